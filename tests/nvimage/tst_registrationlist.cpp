// The registration list's rules for Add, U, D, Del and Register, without a window.

#include "nvimage/RegistrationList.h"

#include <QtTest>

namespace {

// Runs steps such as "stored", "new", "add A", "add A*10", "select 1", "up", "down", "del".
void run(RegistrationList& list, const QStringList& steps) {
    for (const QString& step : steps) {
        // A step is one verb and at most one argument, parted by a single space, so "select -1"
        // gives the words "select" and "-1".
        const QStringList words = step.split(QLatin1Char(' '));
        const QString& verb = words.first();
        if (verb == QLatin1String("stored") || verb == QLatin1String("new")) {
            list.setStoredFileChosen(verb == QLatin1String("stored"));
        } else if (verb == QLatin1String("add")) {
            // "A*10" splits into "A" and "10" and calls add ten times; plain "A" has no second
            // part and is added once. The calls are made whether or not Add is enabled, so the
            // rows also test what the list itself refuses.
            const QStringList nameTimes = words.at(1).split(QLatin1Char('*'));
            for (int i = 0; i < (nameTimes.size() > 1 ? nameTimes.at(1).toInt() : 1); ++i)
                list.add(nameTimes.first());
        } else if (verb == QLatin1String("select")) {
            list.select(words.at(1).toInt());
        } else if (verb == QLatin1String("up") || verb == QLatin1String("down")) {
            list.move(verb == QLatin1String("up") ? -1 : 1);
        } else if (verb == QLatin1String("del")) {
            list.remove();
        } else {
            // QFAIL records the failure and returns from run; rules still goes on to its
            // comparisons.
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
    }
}

// The names come out in the fixed order Add, U, D, Del, Register, so the expected strings in the
// table must keep that order. With no button enabled the result is empty and equals "".
QString enabledButtons(const RegistrationList& list) {
    QStringList names;
    const std::pair<bool, const char*> buttons[] = {{list.addEnabled(), "Add"},
                                                    {list.upEnabled(), "U"},
                                                    {list.downEnabled(), "D"},
                                                    {list.removeEnabled(), "Del"},
                                                    {list.registerEnabled(), "Register"}};
    for (const auto& [enabled, name] : buttons)
        if (enabled)
            names << QString::fromLatin1(name);
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestRegistrationList : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

void TestRegistrationList::rules_data() {
    // The column names must match those in QFETCH and QTEST, and each row gives its values in the
    // order of these four calls.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("enabled");

    const QStringList ten(10, QStringLiteral("A"));
    QTest::newRow("window opened") << QStringList{} << QStringList{} << -1 << "";
    QTest::newRow("a stored file enables Add") << QStringList{"stored"} << QStringList{} << -1 << "Add";
    // The add step still calls the list here, so the refusal comes from the list and not from a
    // disabled button.
    QTest::newRow("New File adds nothing") << QStringList{"new", "add A"} << QStringList{} << -1 << "";
    // An added entry is not chosen: the selection stays -1, and with it U, D and Del stay off.
    QTest::newRow("Add enables Register only")
        << QStringList{"stored", "add A"} << QStringList{"A"} << -1 << "Add Register";
    QTest::newRow("the same file twice") << QStringList{"stored", "add A", "add A"} << QStringList{"A", "A"} << -1
                                         << "Add Register";
    QTest::newRow("tenth Add disables Add") << QStringList{"stored", "add A*10"} << ten << -1 << "Register";
    QTest::newRow("no eleventh entry") << QStringList{"stored", "add A*10", "add B"} << ten << -1 << "Register";
    // Choosing a stored file again must not turn Add back on while ten entries are held.
    QTest::newRow("full list and another stored file")
        << QStringList{"stored", "add A*10", "new", "stored"} << ten << -1 << "Register";

    // Row 0 of a single entry is first and last at once, which rules out both moves.
    QTest::newRow("only entry chosen: no U, no D")
        << QStringList{"stored", "add A", "select 0"} << QStringList{"A"} << 0 << "Add Del Register";
    QTest::newRow("first chosen: no U") << QStringList{"stored", "add A", "add B", "add C", "select 0"}
                                        << QStringList{"A", "B", "C"} << 0 << "Add D Del Register";
    QTest::newRow("middle chosen: U and D") << QStringList{"stored", "add A", "add B", "add C", "select 1"}
                                            << QStringList{"A", "B", "C"} << 1 << "Add U D Del Register";
    QTest::newRow("last chosen: no D") << QStringList{"stored", "add A", "add B", "add C", "select 2"}
                                       << QStringList{"A", "B", "C"} << 2 << "Add U Del Register";
    // B is last when it is chosen, so D goes off. Adding C puts an entry below B, yet D stays off:
    // add does not work out the move buttons anew.
    QTest::newRow("Add leaves U, D and Del as they were")
        << QStringList{"stored", "add A", "add B", "select 1", "add C"} << QStringList{"A", "B", "C"} << 1
        << "Add U Del Register";
    // Selecting -1 clears the selection but keeps the buttons that row 0 of two entries had set: D
    // and Del on, U off.
    QTest::newRow("choosing none leaves the buttons")
        << QStringList{"stored", "add A", "add B", "select 0", "select -1"} << QStringList{"A", "B"} << -1
        << "Add D Del Register";
    // With one entry the valid rows end at 0, so row 1 changes neither the selection nor the
    // buttons.
    QTest::newRow("a row beyond the list is ignored")
        << QStringList{"stored", "add A", "select 0", "select 1"} << QStringList{"A"} << 0 << "Add Del Register";

    // C goes from row 2 to row 1 and the selection follows it; the buttons are then those of a
    // middle row, so D comes on.
    QTest::newRow("U moves and keeps the entry chosen")
        << QStringList{"stored", "add A", "add B", "add C", "select 2", "up"} << QStringList{"A", "C", "B"} << 1
        << "Add U D Del Register";
    QTest::newRow("D to the end") << QStringList{"stored", "add A", "add B", "add C", "select 1", "down"}
                                  << QStringList{"A", "C", "B"} << 2 << "Add U Del Register";
    QTest::newRow("U on the first does nothing") << QStringList{"stored", "add A", "add B", "select 0", "up"}
                                                 << QStringList{"A", "B"} << 0 << "Add D Del Register";
    QTest::newRow("D on the last does nothing") << QStringList{"stored", "add A", "add B", "select 1", "down"}
                                                << QStringList{"A", "B"} << 1 << "Add U Del Register";
    QTest::newRow("U with nothing chosen does nothing")
        << QStringList{"stored", "add A", "add B", "up"} << QStringList{"A", "B"} << -1 << "Add Register";

    // Removing B at row 1 moves C up into row 1. The selection keeps its number, and since C is
    // now last, D is off.
    QTest::newRow("Del chooses the entry now in its place")
        << QStringList{"stored", "add A", "add B", "add C", "select 1", "del"} << QStringList{"A", "C"} << 1
        << "Add U Del Register";
    // Row 2 no longer exists after the removal, so the selection steps back to row 1.
    QTest::newRow("Del of the last chooses the new last")
        << QStringList{"stored", "add A", "add B", "add C", "select 2", "del"} << QStringList{"A", "B"} << 1
        << "Add U Del Register";
    QTest::newRow("Del of the only entry disables all but Add")
        << QStringList{"stored", "add A", "select 0", "del"} << QStringList{} << -1 << "Add";
    // An empty list alone does not enable Add; a stored file must be chosen as well.
    QTest::newRow("Del of the only entry with New File chosen")
        << QStringList{"stored", "add A", "new", "select 0", "del"} << QStringList{} << -1 << "";
    // Ten entries become nine, and since the stored file is still chosen, Add comes back.
    QTest::newRow("Del on a full list enables Add") << QStringList{"stored", "add A*10", "select 0", "del"}
                                                    << QStringList(9, QStringLiteral("A")) << 0 << "Add D Del Register";
    QTest::newRow("Del on a full list, New File chosen")
        << QStringList{"stored", "add A*10", "new", "select 0", "del"} << QStringList(9, QStringLiteral("A")) << 0
        << "D Del Register";
    // Del is still enabled from the earlier choice of row 0, but remove goes by the selection,
    // which is -1, and leaves both entries.
    QTest::newRow("Del with nothing chosen does nothing")
        << QStringList{"stored", "add A", "add B", "select 0", "select -1", "del"} << QStringList{"A", "B"} << -1
        << "Add D Del Register";
}

void TestRegistrationList::rules() {
    QFETCH(QStringList, steps);
    // A fresh list for each row keeps the rows independent of their order.
    RegistrationList list;
    run(list, steps);
    QTEST(list.names(), "names");
    QTEST(list.selected(), "selected");
    QTEST(enabledButtons(list), "enabled");
}

QTEST_GUILESS_MAIN(TestRegistrationList)
#include "tst_registrationlist.moc"
