#include "files/TypedLength.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace {
const char* const LimitProperty = "typedLengthLimit";

int limitOf(const QLineEdit* edit) {
    return edit->property(LimitProperty).toInt();
}
} // namespace

void LimitTypedLength(QLineEdit* edit, int max) {
    edit->setProperty(LimitProperty, max);
    edit->setMaxLength(max);
    // A longer text put in whole keeps the room it has, and gives it up as the user shortens it.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit](const QString& text) { edit->setMaxLength(std::max(limitOf(edit), int(text.size()))); });
}

void SetWholeText(QLineEdit* edit, const QString& text) {
    // The maximum length also cuts what setText() puts in; it is widened first.
    edit->setMaxLength(std::max(limitOf(edit), int(text.size())));
    edit->setText(text);
}
