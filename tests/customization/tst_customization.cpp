/*
 * Checks the customization items without a window: the catalogue, the defaults per base model, and
 * the ways values travel. Stored data is indexed by item code; ShowCustomizationData turns it into
 * control contents and CollectCustomizationData turns those back, while ConvertReceivedData
 * replaces unacceptable values in place and logs each one. Test functions with a _data partner run
 * once per row. Items are mostly addressed by bare number, so renumbering the codes breaks these
 * tests.
 */
#include "base/Log.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemControls.h"

#include <QtTest>

class TestCustomization : public QObject {
    Q_OBJECT
private slots:
    void catalogueCoversEveryTransferableItem();
    void defaultsPerBaseModel_data();
    void defaultsPerBaseModel();
    void numericListEntries();
    void collectCutAndTwoWay_data();
    void collectCutAndTwoWay();
    void showNumericItems_data();
    void showNumericItems();
    void showThenCollectKeepsEveryValue();
    void convertReceivedData_data();
    void convertReceivedData();
    void convertLogsInTableOrder();
};

void TestCustomization::catalogueCoversEveryTransferableItem() {
    QSet<int> labels;
    for (int code : TransferableItems) {
        const CustomizationItem* item = FindItem(code);
        QVERIFY2(item, qPrintable(QString::number(code)));
        QVERIFY(*item->key);
        QVERIFY(*item->messageName);
        // The fallback must itself be acceptable, and for a list item every accepted value must be
        // a valid row: an acceptedMax of 3 needs at least four entries.
        QVERIFY(item->fallback >= 0 && item->fallback <= item->acceptedMax);
        if (item->isList())
            QVERIFY(item->acceptedMax < item->entries.size());
        labels.insert(item->labelIndex);
    }
    // The interface item is in the catalogue but not transferable, hence 29 items against 28
    // labels. Two transferable items sharing a label would shrink the set.
    QVERIFY(FindItem(ItemCode::Interface));
    QCOMPARE(labels.size(), 28);
    QCOMPARE(Catalogue().size(), size_t(29));
}

void TestCustomization::defaultsPerBaseModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("autoCutter");
    QTest::addColumn<int>("takeUp");
    QTest::newRow("VR-K740") << 0 << 0 << 0;
    QTest::newRow("VR-K741") << 1 << 1 << 0;
    QTest::newRow("VR-K743") << 2 << 1 << 1;
}

void TestCustomization::defaultsPerBaseModel() {
    QFETCH(int, model);
    CustomizationData data{};
    // Seven marks the codes that SetDefaultData leaves alone; a zero could be mistaken for a
    // default.
    data.fill(7);
    SetDefaultData(data, model);
    QFETCH(int, autoCutter);
    QCOMPARE(data[20], autoCutter);
    QFETCH(int, takeUp);
    QCOMPARE(data[22], takeUp);
    QCOMPARE(data[5], 0);
    QCOMPARE(data[8], 1);
    QCOMPARE(data[14], 1);
    QCOMPARE(data[21], 1);
    QCOMPARE(data[37], 4);
    QCOMPARE(data[42], 1);
    QCOMPARE(data[43], 1);
    QCOMPARE(data[35], 7); // the interface item and the codes without an item stay
    QCOMPARE(data[6], 7);
}

void TestCustomization::numericListEntries() {
    const QStringList cut = CutPositionEntries();
    // Rows run from -35 to 35, so a value sits at row value + 35 and zero at row 35.
    QCOMPARE(cut.size(), 71);
    QCOMPARE(cut.at(0), QStringLiteral(" -35 (-35/144)"));
    QCOMPARE(cut.at(35), QStringLiteral("   0 (0/144)"));
    QCOMPARE(cut.at(70), QStringLiteral("  35 (35/144)"));
    const QStringList twoWay = TwoWayPrintEntries();
    QCOMPARE(twoWay.size(), 256);
    QCOMPARE(twoWay.at(0), QStringLiteral("   0 (0microsec.)"));
    QCOMPARE(twoWay.at(255), QStringLiteral(" 255 (1275microsec.)"));
}

void TestCustomization::collectCutAndTwoWay_data() {
    QTest::addColumn<QString>("cutText");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("twoWayText");
    QTest::addColumn<int>("twoWay");
    // Negative cut positions are stored in 16-bit two's complement: -35 becomes 65536 - 35 =
    // 65501.
    QTest::newRow("entries") << " -35 (-35/144)" << 65501 << " 255 (1275microsec.)" << 255;
    QTest::newRow("typed -100 and 300") << "-100" << 65436 << "300" << 300;
    QTest::newRow("out of range") << "1000" << 0 << "65536" << 0;
    QTest::newRow("below range") << "-1000" << 0 << "-1" << 0;
    QTest::newRow("between -1 and 0") << "-0.5" << 0 << "0" << 0;
    QTest::newRow("halves to even") << "12.5" << 12 << "13.5" << 14;
    QTest::newRow("paren too early is not cut") << "(5" << 0 << "(5" << 0;
    QTest::newRow("no number") << "abc" << 0 << "" << 0;
    // Half to even takes 65535.5 to 65536, one past the two-way maximum, and the result is 0
    // rather than the limit.
    QTest::newRow("two-way cannot round up to 65536") << "0" << 0 << "65535.5" << 0;
    QTest::newRow("rounded before the range test") << "999.4" << 999 << "65535.4" << 65535;
    QTest::newRow("negative rounded before the range test") << "-999.4" << 64537 << "-0.4" << 0;
    QTest::newRow("rounds to -1") << "-0.6" << 65535 << "-0.6" << 0;
}

void TestCustomization::collectCutAndTwoWay() {
    // The two texts are replaced while the list rows still point at zero, so the expected values
    // show that collecting goes by the text, not by the row.
    ItemControls controls = ShowCustomizationData(CustomizationData{});
    QFETCH(QString, cutText);
    controls.cutPositionText = cutText;
    QFETCH(QString, twoWayText);
    controls.twoWayPrintText = twoWayText;
    CustomizationData data{};
    CollectCustomizationData(controls, data);
    QFETCH(int, cut);
    QCOMPARE(data[24], cut);
    QFETCH(int, twoWay);
    QCOMPARE(data[25], twoWay);
}

void TestCustomization::showNumericItems_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("cutIndex");
    QTest::addColumn<QString>("cutText");
    QTest::addColumn<int>("twoWay");
    QTest::addColumn<int>("twoWayIndex");
    QTest::addColumn<QString>("twoWayText");
    QTest::newRow("zero") << 0 << 35 << "   0 (0/144)" << 0 << 0 << "   0 (0microsec.)";
    QTest::newRow("-35 and 255") << 65501 << 0 << " -35 (-35/144)" << 255 << 255 << " 255 (1275microsec.)";
    QTest::newRow("-100 and 300") << 65436 << -1 << "-100" << 300 << -1 << "300";
    QTest::newRow("36 typed") << 36 << -1 << "36" << 65535 << -1 << "65535";
    // 65536 does not fit in 16 bits and stands for an item not received; it is shown as it is, not
    // wrapped to 0.
    QTest::newRow("not received") << 65536 << -1 << "65536" << 65536 << -1 << "65536";
}

void TestCustomization::showNumericItems() {
    CustomizationData data{};
    QFETCH(int, cut);
    data[24] = cut;
    QFETCH(int, twoWay);
    data[25] = twoWay;
    const ItemControls controls = ShowCustomizationData(data);
    QFETCH(int, cutIndex);
    QCOMPARE(controls.index[24], cutIndex);
    QFETCH(QString, cutText);
    QCOMPARE(controls.cutPositionText, cutText);
    QFETCH(int, twoWayIndex);
    QCOMPARE(controls.index[25], twoWayIndex);
    QFETCH(QString, twoWayText);
    QCOMPARE(controls.twoWayPrintText, twoWayText);
}

void TestCustomization::showThenCollectKeepsEveryValue() {
    // The values straddle the boundaries: 35 is the last list entry and 36 the first typed one,
    // 65501 (-35) and 65500 (-36) likewise; 999 and 64537 (-999) end the accepted range.
    for (qint32 cut : {0, 35, 36, 999, 65535, 65501, 65500, 65436, 64537}) {
        CustomizationData data{};
        SetDefaultData(data, 2);
        // ConvertReceivedData refuses code page 11, yet showing and collecting must carry it
        // through unchanged.
        data[16] = 11;
        data[24] = cut;
        data[25] = 4000;
        CustomizationData back{};
        CollectCustomizationData(ShowCustomizationData(data), back);
        for (int code : TransferableItems)
            QCOMPARE(back[code], data[code]);
    }
}

void TestCustomization::convertReceivedData_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("received");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<int>("stored");
    QTest::newRow("buzzer not received") << 18 << 255 << "CMD_BUZZER Error: N= 255" << 1;
    QTest::newRow("cut not received") << 24 << 65536 << "CMD_CUTADJUST Error: N= 65536" << 0;
    QTest::newRow("two-way not received") << 25 << 65536 << "CMD_PRINTADJUST Error: N= 65536" << 0;
    QTest::newRow("malformed cut is a number") << 24 << 255 << "" << 255;
    QTest::newRow("code page 11") << 16 << 11 << "CMD_CODEPAGE Error: N= 11" << 0;
    QTest::newRow("command type 3 passes") << 5 << 3 << "" << 3;
    QTest::newRow("command type 4") << 5 << 4 << "CMD_TYPE Error: N= 4" << 0;
    QTest::newRow("negative") << 37 << -1 << "CMD_BAUDRATE Error: N=-1" << 4;
    // The fallback for a bad value can differ from the model default: SetDefaultData gives 1 for
    // code 14, this gives 0.
    QTest::newRow("direction falls back to uni") << 14 << 2 << "CMD_BIDIRECT Error: N= 2" << 0;
}

void TestCustomization::convertReceivedData() {
    QFETCH(int, code);
    QFETCH(QString, logLine);
    CustomizationData data{};
    // Defaults in the other codes keep them out of the log, leaving the opening line and at most
    // one for the tested code.
    SetDefaultData(data, 0);
    QFETCH(int, received);
    data[code] = received;
    Log log;
    ConvertReceivedData(data, log);
    QStringList expected{QStringLiteral("Converting receive data.")};
    if (!logLine.isEmpty())
        expected << logLine;
    QCOMPARE(log.messages(), expected);
    QFETCH(int, stored);
    QCOMPARE(data[code], stored);
}

void TestCustomization::convertLogsInTableOrder() {
    CustomizationData data{};
    data.fill(255);
    // 255 would pass as a number for these two, so they need 65536 to be rejected like the rest.
    data[24] = data[25] = 65536;
    Log log;
    ConvertReceivedData(data, log);
    QCOMPARE(log.messages().size(), 1 + 28);
    QVERIFY(log.messages().at(1).startsWith(QLatin1String("CMD_TYPE ")));
    QVERIFY(log.messages().at(5).startsWith(QLatin1String("CMD_PE ")));
    QVERIFY(log.messages().at(28).startsWith(QLatin1String("CMD_PRIMEMASKTIME ")));
    QCOMPARE(data[43], 1);
    QCOMPARE(data[20], 0);
}

QTEST_GUILESS_MAIN(TestCustomization)
#include "tst_customization.moc"
