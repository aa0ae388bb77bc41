// The busy state and progress of a window, on real widgets.

#include "base/ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

// Member order matters: window is built first and destroyed last, so bar and label leave their
// parent before it goes and are not deleted twice. The panel comes last because the constructor
// hands it the bar and the label.
struct Window {
    Window() {
        bar.setRange(0, 50);
        panel.showProgressIn(bar, &label);
    }
    QWidget window;
    QProgressBar bar{&window};
    QLabel label{&window};
    ProgressPanel panel{&window};
};

} // namespace

class TestProgressPanel : public QObject {
    Q_OBJECT
private slots:
    void busyTakesInputAndShowsHourglass();
    void valueAboveMaximumShowsBarFull_data();
    void valueAboveMaximumShowsBarFull();
    void progressLabel();
};

// Busy twice is one hourglass: it goes with the first not-busy.
void TestProgressPanel::busyTakesInputAndShowsHourglass() {
    Window w;
    w.panel.SetBusy(true);
    // Override cursors form a stack in Qt: a second push here would leave an hourglass behind
    // after the single SetBusy(false) below.
    w.panel.SetBusy(true);
    QVERIFY(!w.window.isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.panel.SetBusy(false);
    QVERIFY(w.window.isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // One call too many must change nothing.
    w.panel.SetBusy(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TestProgressPanel::valueAboveMaximumShowsBarFull_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("within") << 50 << 20 << 20;
    QTest::newRow("at the maximum") << 50 << 50 << 50;
    QTest::newRow("above the maximum") << 50 << 51 << 50;
    // A value of 40 against a maximum of 12 has to show as 12, although it lies within the initial
    // range of 50.
    QTest::newRow("above a new maximum") << 12 << 40 << 12;
}

void TestProgressPanel::valueAboveMaximumShowsBarFull() {
    QFETCH(int, maximum);
    QFETCH(int, value);
    Window w;
    w.panel.setProgressMaximum(maximum);
    w.panel.setProgressValue(value);
    QCOMPARE(w.panel.progressMaximum(), maximum);
    // QTEST reads the expected column itself, so it needs no QFETCH.
    QTEST(w.bar.value(), "shown");
}

void TestProgressPanel::progressLabel() {
    Window w;
    // A child widget counts as visible only while its window is shown.
    w.window.show();
    w.panel.setProgressVisible(true);
    QVERIFY(w.bar.isVisible());
    w.panel.showProgressLabel(QStringLiteral("Now Receiving"));
    QVERIFY(w.label.isVisible());
    QCOMPARE(w.label.text(), QStringLiteral("Now Receiving"));
    w.panel.hideProgressLabel();
    QVERIFY(!w.label.isVisible());
    w.panel.setProgressVisible(false);
    QVERIFY(!w.bar.isVisible());
}

QTEST_MAIN(TestProgressPanel)
#include "tst_progresspanel.moc"
