#pragma once

#include "base/Prompts.h"

class QWidget;

// Questions and messages as modal message boxes over the given window.
class MessageBoxPrompts : public Prompts {
public:
    explicit MessageBoxPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, Icon icon = Icon::None) override;
    bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::None,
                     DefaultButton button = DefaultButton::First) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::None,
                  DefaultButton button = DefaultButton::First) override;

private:
    QWidget* m_parent;
};
