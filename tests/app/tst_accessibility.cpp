#include "app/Application.h"
#include "app/Main.h"
#include "files/DlgFile.h"
#include "link/DlgIF.h"
#include "nvimage/DlgNVBI.h"
#include "nvimage/DlgNVFil.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/StartedWindow.h"
#include "support/WorkFolder.h"

#include <QAccessible>
#include <QtTest>
#include <functional>

namespace {

// The roles of the controls a user acts on or reads a state from.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Indicator:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* control) {
    const QObject* object = control->object();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// The name a screen reader says. On Linux a list box's name is its current entry: it is known by the
// label that names it (its buddy), as the accessibility bridge hands it on.
QString spokenName(QAccessibleInterface* control) {
    if (control->role() != QAccessible::ComboBox)
        return control->text(QAccessible::Name).trimmed();
    QStringList labels;
    for (const auto& [label, relation] : control->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name).trimmed();
    return labels.join(QLatin1Char(' '));
}

// Every control below `root` in the accessibility tree, hidden ones included (the other pages' lists).
void collectControls(QAccessibleInterface* node, QList<QAccessibleInterface*>& found) {
    if (isControl(node->role()))
        found << node;
    // A control's own parts (a list's entries, a box's button) are named by the control.
    if (node->role() == QAccessible::ComboBox || node->role() == QAccessible::List)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            collectControls(child, found);
}

} // namespace

// What a screen reader (and an end-to-end test driving the accessibility tree) finds in every window.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void onlineLampTellsItsState_data();
    void onlineLampTellsItsState();
};

Q_DECLARE_METATYPE(IFCommon::Lamp)

using Window = std::function<void(Started&, const std::function<void(QWidget*)>&)>;
Q_DECLARE_METATYPE(Window)

void TestAccessibility::everyControlIsNamed_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<Window>("open");
    const Window main = [](Started& s, const auto& check) { check(&s.window); };
    const Window dlgIF = [](Started& s, const auto& check) {
        DlgIF dialog(s.window.state(), &s.window);
        check(&dialog);
    };
    const auto dlgFile = [](FileDialogRole role) {
        return Window([role](Started& s, const auto& check) {
            DlgFile dialog(role, s.window.state(), s.window.log(), s.prompts, s.clock, s.window,
                           s.window.pages().controls(), &s.window);
            check(&dialog);
        });
    };
    const Window dlgNVBI = [](Started& s, const auto& check) {
        DlgNVBI dialog(s.window.port(), &s.window);
        check(&dialog);
    };
    const Window dlgNVFil = [](Started& s, const auto& check) {
        DlgNVFil dialog(s.window.state().AppPath, s.prompts, &s.window);
        check(&dialog);
    };
    for (const bool japanese : {false, true}) {
        const char* language = japanese ? "Japanese" : "English";
        QTest::addRow("main window, %s", language) << japanese << main;
        QTest::addRow("interface settings, %s", language) << japanese << dlgIF;
        QTest::addRow("open a data file, %s", language) << japanese << dlgFile(FileDialogRole::Load);
        QTest::addRow("save a data file, %s", language) << japanese << dlgFile(FileDialogRole::Save);
        QTest::addRow("NV bit images, %s", language) << japanese << dlgNVBI;
        QTest::addRow("NVB file name, %s", language) << japanese << dlgNVFil;
    }
}

// Each control has a name, and a description only where it adds to the name (a description that repeats the
// name is read out twice).
void TestAccessibility::everyControlIsNamed() {
    QFETCH(bool, japanese);
    QFETCH(Window, open);
    WorkFolder folder;
    Started s(folder, false, {JapaneseFamily});
    QVERIFY(s.loaded);
    if (japanese)
        s.window.findChild<QAction*>(QStringLiteral("MnuViewJapanese"))->trigger();
    QStringList problems;
    int checked = 0;
    open(s, [&](QWidget* window) {
        QList<QAccessibleInterface*> controls;
        collectControls(QAccessible::queryAccessibleInterface(window), controls);
        for (QAccessibleInterface* control : controls) {
            const QString name = spokenName(control);
            if (name.isEmpty())
                problems << describe(control) + QStringLiteral(" has no name");
            else if (control->text(QAccessible::Description).trimmed() == name)
                problems << describe(control) + QStringLiteral(" has its name as its description: ") + name;
            ++checked;
        }
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(checked >= 3, qPrintable(QString::number(checked)));
}

void TestAccessibility::onlineLampTellsItsState_data() {
    QTest::addColumn<IFCommon::Lamp>("lamp");
    QTest::addColumn<QString>("state");
    QTest::newRow("port closed") << IFCommon::Lamp::Hidden << "off";
    QTest::newRow("printer ready") << IFCommon::Lamp::Green << "on";
    QTest::newRow("printer busy") << IFCommon::Lamp::Red << "busy";
}

// The lamp's colour is its state; a screen reader hears the state in words.
void TestAccessibility::onlineLampTellsItsState() {
    QFETCH(IFCommon::Lamp, lamp);
    QFETCH(QString, state);
    WorkFolder folder;
    Started s(folder, false, {JapaneseFamily});
    QVERIFY(s.loaded);
    QWidget* led = child<QWidget>(&s.window, "LEDOnline");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(led);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Online"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("off"));

    // From another state, so that this one is a change.
    emit s.window.port().lampChanged(lamp == IFCommon::Lamp::Red ? IFCommon::Lamp::Green : IFCommon::Lamp::Red);
    emit s.window.port().lampChanged(lamp);
    QCOMPARE(accessible->text(QAccessible::Description), state);
    QCOMPARE(led->isVisible(), lamp != IFCommon::Lamp::Hidden);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
