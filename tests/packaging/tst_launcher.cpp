#include <QtTest>

// The menu entry's launcher: the per-user working folder, prepared on the first start only.
class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void firstStartPreparesTheFolder_data();
    void firstStartPreparesTheFolder();
    void laterStartsKeepTheFolder();

private:
    // Runs the launcher; the folder it started the tool in, or empty.
    static QString launch(const QString& home, const QString& dataHome);
};

QString TestLauncher::launch(const QString& home, const QString& dataHome) {
    // The launcher beside a stand-in for the tool that tells where it was started.
    QTemporaryDir bin;
    const QString launcher = bin.filePath(QStringLiteral("vrk740-customizer-start"));
    QFile tool(bin.filePath(QStringLiteral("vrk740-customizer")));
    if (!QFile::copy(QStringLiteral(VRK_LAUNCHER_PATH), launcher) || !tool.open(QIODevice::WriteOnly))
        return {};
    tool.write("#!/bin/sh\npwd\n");
    tool.close();
    if (!tool.setPermissions(tool.permissions() | QFile::ExeOwner))
        return {};
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    if (dataHome.isEmpty())
        env.remove(QStringLiteral("XDG_DATA_HOME"));
    else
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"), {launcher});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void TestLauncher::firstStartPreparesTheFolder_data() {
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_DATA_HOME set") << QStringLiteral("xdg") << QStringLiteral("xdg/vrk740-customizer");
    QTest::newRow("XDG_DATA_HOME unset") << QString() << QStringLiteral(".local/share/vrk740-customizer");
}

void TestLauncher::firstStartPreparesTheFolder() {
    QFETCH(QString, dataHome);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath(expected);
    QCOMPARE(launch(home.path(), dataHome.isEmpty() ? QString() : home.filePath(dataHome)), folder);
    QVERIFY(QFileInfo(folder + QStringLiteral("/NVBI/Dummy")).isFile());
    QVERIFY(QFileInfo(folder + QStringLiteral("/CmdData/Dummy")).isFile());
    // Nothing is left behind beside the folder.
    QCOMPARE(QDir(folder + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("vrk740-customizer")});
}

void TestLauncher::laterStartsKeepTheFolder() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath(QStringLiteral("vrk740-customizer"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/cmddata")));
    QFile ini(folder + QStringLiteral("/VRK740TL.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("VRK740TL\r\n");
    ini.close();
    QCOMPARE(launch(home.path(), home.path()), folder);
    // The user's own folder is theirs: no second data folder beside one in other letter case, no new
    // markers; the tool's own check reports what is missing.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("VRK740TL.ini"), QStringLiteral("cmddata")}));
    QCOMPARE(QDir(folder + QStringLiteral("/cmddata")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{});
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), QByteArray("VRK740TL\r\n"));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
