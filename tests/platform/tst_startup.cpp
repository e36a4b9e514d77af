// Start-up: folder lookups, the application constants and the version stamp.
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/KelvaroUtils.h"
#include "platform/SystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace {

// The variables that initTestCase() saves and cleanup() restores. A test that sets another one in
// this process must add it here, or the change leaks into later tests.
const QStringList kVariables{"APPDATA", "XDG_CONFIG_HOME", "TEMP",          "TMPDIR",
                             "HOME",    "PROGRAMDATA",     "XDG_DATA_HOME", "TENVIK_X"};

// "NAME=value" sets a variable, "NAME" removes it.
void SetEnvironment(const QStringList& settings)
{
    for (const QString& s : settings) {
        // Only the first "=" splits, so a value may contain more of them. "TEMP=" sets an empty
        // value, while "TEMP" removes the variable.
        const qsizetype eq = s.indexOf(u'=');
        if (eq < 0)
            qunsetenv(s.toLocal8Bit().constData());
        else
            qputenv(s.left(eq).toLocal8Bit().constData(), s.mid(eq + 1).toLocal8Bit());
    }
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with an empty array does not
    // prove that the file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The marker of a version stamp, put together here so that this program's own
// file does not carry extra copies of it.
QByteArray Marker()
{
    return QByteArray("TENVIK-FILE") + "-VERSION=";
}

} // namespace

// Tests that work on the process environment and on real files. init() points the folder variables
// into fDir before each test or data row, the test then overrides what it needs through
// SetEnvironment(), and cleanup() undoes the global state. Data-driven tests use their error or
// found column to say which outcome is expected.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void systemFolderText_data();
    void systemFolderText();
    void systemFolderNumber_data();
    void systemFolderNumber();
    void firstRun();
    void secondRunRewritesAppLocated();
    void programFolderWindows1250CannotName();
    void startupFailures();
    void versionStamp_data();
    void versionStamp();
    void versionOfBuiltFiles();

private:
    // One folder shared by all tests and not emptied between them, so tests use their own
    // subfolders such as "first", "second" and "ro".
    QTemporaryDir fDir;
    // Holds only the variables that were set at the start; a name missing here tells cleanup() to
    // remove it.
    QHash<QString, QByteArray> fSaved;
};

void TestStartup::initTestCase()
{
    QVERIFY(fDir.isValid());
    for (const QString& name : kVariables) {
        // Asking whether the variable is set keeps an empty value apart from an absent one, which
        // qgetenv alone would not.
        if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            fSaved.insert(name, qgetenv(name.toLocal8Bit().constData()));
    }
}

void TestStartup::init()
{
    // Nothing reaches the real home folder: every lookup lands in fDir.
    SetEnvironment({"APPDATA=" + fDir.filePath("appdata"), "TEMP=" + fDir.filePath("temp"),
                    "PROGRAMDATA=" + fDir.filePath("programdata"), "XDG_CONFIG_HOME", "TMPDIR",
                    "XDG_DATA_HOME", "TENVIK_X", "HOME=" + fDir.filePath("home")});
}

// Runs after failed tests too, and after rows that never called InitAppConsts(), so
// FinalizeAppConsts() must cope with having nothing to release and with a second call, as after
// firstRun().
void TestStartup::cleanup()
{
    FinalizeAppConsts();
    // Drops the fixed date that firstRun() sets, so that later tests do not inherit it.
    Daty::UstawDzisiaj(std::nullopt);
    for (const QString& name : kVariables) {
        if (fSaved.contains(name))
            qputenv(name.toLocal8Bit().constData(), fSaved.value(name));
        else
            qunsetenv(name.toLocal8Bit().constData());
    }
}

void TestStartup::systemFolderText_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // null when an error is expected
    // An empty text selects the success branch in systemFolderText(); otherwise it is the exact
    // message expected.
    QTest::addColumn<QString>("error");

    const QString bad = QStringLiteral("SystemFolder - nieprawidłowa wartość wejściowa: ");
    QTest::newRow("APPDATA") << QStringList{"APPDATA=/x/appdata"} << "%APPDATA%"
                             << "/x/appdata"
                             << "";
    QTest::newRow("APPDATA from XDG_CONFIG_HOME")
        << QStringList{"APPDATA", "XDG_CONFIG_HOME=/x/config"} << "%APPDATA%"
        << "/x/config"
        << "";
    QTest::newRow("APPDATA from the home folder")
        << QStringList{"APPDATA", "HOME=/home/ktos"} << "%appdata%"
        << "/home/ktos/.config"
        << "";
    // The message quotes the upper-cased input, so "%AppData%" is reported as "%APPDATA%".
    QTest::newRow("APPDATA without any home")
        << QStringList{"APPDATA", "HOME"} << "%AppData%" << QString() << bad + "%APPDATA%";
    QTest::newRow("lower-case temp") << QStringList{"TEMP=/x/temp"} << "%temp%"
                                     << "/x/temp"
                                     << "";
    QTest::newRow("TEMP from TMPDIR") << QStringList{"TEMP", "TMPDIR=/x/tmpdir"} << "%TEMP%"
                                      << "/x/tmpdir"
                                      << "";
    QTest::newRow("TEMP default") << QStringList{"TEMP"} << "%TEMP%"
                                  << "/tmp"
                                  << "";
    // Only the text from the input changes case; the value "/x/t" is inserted as it is.
    QTest::newRow("text around is upper-cased") << QStringList{"TEMP=/x/t"} << "%temp%/podfolder"
                                                << "/x/t/PODFOLDER"
                                                << "";
    QTest::newRow("any variable") << QStringList{"TENVIK_X=abc"} << "%tenvik_x%"
                                  << "abc"
                                  << "";
    // "%NIEMA%" is unknown, so its closing percent sign is used again as the opening one of
    // "%TEMP%". That leaves "%NIEMA" followed by "/t".
    QTest::newRow("unknown name, then a known one") << QStringList{"TEMP=/t"} << "%niema%temp%"
                                                    << "%NIEMA/t"
                                                    << "";
    // Input without any reference is an error and is not handed back unchanged.
    QTest::newRow("nothing to expand")
        << QStringList{} << "C:\\Dane" << QString() << bad + "C:\\DANE";
    QTest::newRow("Polish letters upper-cased in the message")
        << QStringList{} << QStringLiteral("c:\\żółw") << QString()
        << bad + QStringLiteral("C:\\ŻÓŁW");
    QTest::newRow("unknown variable") << QStringList{} << "%niema%" << QString() << bad + "%NIEMA%";
    QTest::newRow("unclosed reference") << QStringList{} << "%TEMP" << QString() << bad + "%TEMP";
    // The expected text has 2003 characters: the slash, 2000 letters and "/X". A fixed-size buffer
    // that cut the value would show here.
    QTest::newRow("long expansion is kept whole")
        << QStringList{"TEMP=/" + QString(2000, u'a')} << "%TEMP%/x"
        << "/" + QString(2000, u'a') + "/X"
        << "";
}

void TestStartup::systemFolderText()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    SetEnvironment(environment);
    if (error.isEmpty()) {
        QCOMPARE(SystemFolder(input), expected);
        return;
    }
    try {
        SystemFolder(input);
        QFAIL("no error");
    } catch (const EStartupError& e) {
        QCOMPARE(e.Message(), error);
    }
}

void TestStartup::systemFolderNumber_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("folder");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    // Outer spaces go first, then both slashes: " /x/pd// " becomes "/x/pd".
    QTest::newRow("PROGRAMDATA trimmed, no trailing separator")
        << QStringList{"PROGRAMDATA= /x/pd// "} << 35 << "/x/pd"
        << "";
    // The expected folder depends on who runs the test: /var/lib where it is writable, as for
    // root, and XDG_DATA_HOME otherwise. It is therefore worked out at run time.
    const bool varLib = QFileInfo(QStringLiteral("/var/lib")).isWritable();
    QTest::newRow("without PROGRAMDATA")
        << QStringList{"PROGRAMDATA", "XDG_DATA_HOME=/x/data"} << 35
        << (varLib ? QStringLiteral("/var/lib") : QStringLiteral("/x/data")) << "";
    QTest::newRow("user data folder") << QStringList{"APPDATA=/x/ad/"} << 26 << "/x/ad"
                                      << "";
    // 26 is a known number, but all three sources of its folder are removed. The message differs
    // from the one for a number that is not handled at all, such as 5 below.
    QTest::newRow("no folder") << QStringList{"APPDATA", "XDG_CONFIG_HOME", "HOME"} << 26
                               << QString() << "SystemFolder2 - brak folderu: 26";
    QTest::newRow("unknown number")
        << QStringList{} << 5 << QString() << "SystemFolder2 - nieprawidłowa wartość wejściowa: 5";
}

void TestStartup::systemFolderNumber()
{
    QFETCH(QStringList, environment);
    QFETCH(int, folder);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    SetEnvironment(environment);
    if (error.isEmpty()) {
        QCOMPARE(SystemFolder(folder), expected);
        return;
    }
    try {
        SystemFolder(folder);
        QFAIL("no error");
    } catch (const EStartupError& e) {
        QCOMPARE(e.Message(), error);
    }
}

void TestStartup::firstRun()
{
    // None of these nested folders exists yet, so InitAppConsts() has to create several levels at
    // once.
    const QString machine = fDir.filePath("first/a/b");
    // TEMP already ends with a slash here, and TEMP_PATH must not gain a second one. The opposite
    // case is in secondRunRewritesAppLocated().
    SetEnvironment({"PROGRAMDATA=" + machine, "TEMP=" + fDir.filePath("temp") + "/"});
    // The date must be fixed before InitAppConsts(), which takes CURRENT_DATE from it.
    Daty::UstawDzisiaj(TDzien(45000));
    InitAppConsts();

    QCOMPARE(CURRENT_DATE, TDateTime(45000));
    QCOMPARE(COMMON_APPDATA, machine);
    QCOMPARE(PROGRAMDATA_PATH, machine + "/Kelvaro/Tenvik/");
    QCOMPARE(UPDATE_PATH, machine + "/Kelvaro/Tenvik/update/");
    QVERIFY(QFileInfo(UPDATE_PATH).isDir());
    QCOMPARE(SHARED_UPDATES_PATH, machine + "/Kelvaro/Updates/");
    // The shared folder is only named at start-up, unlike the update folder, which is created.
    QVERIFY(!QFileInfo::exists(SHARED_UPDATES_PATH));
    QCOMPARE(EXE_PATH, QCoreApplication::applicationDirPath() + "/");
    QCOMPARE(EXE_NAME, QStringLiteral("tst_startup"));
    QCOMPARE(TEMP_PATH, fDir.filePath("temp") + "/");
    QCOMPARE(sSystemVersionInfo, QStringLiteral(TENVIK_EXPECTED_VERSION));
    // Joining the four numbers must give the version text again, which catches parts stored in the
    // wrong order.
    QCOMPARE(
        QStringLiteral("%1.%2.%3.%4").arg(VER_MAJOR).arg(VER_MINOR).arg(VER_REL).arg(VER_BUILD),
        sSystemVersionInfo);

    QVERIFY(MainIni);
    QCOMPARE(MainIni->FileName(), PROGRAMDATA_PATH + "config.ini");
    // The file is compared byte for byte, so CRLF line ends and the absence of any other key are
    // part of the check.
    QByteArray expected = "[System]\r\nAppLocated=" + EXE_PATH.toLatin1() + "\r\n";
    QCOMPARE(ReadBytes(PROGRAMDATA_PATH + "config.ini"), expected);
    // Hidden entries are listed too, so a leftover temporary or lock file would fail the test.
    // entryList sorts by name, which fixes the order expected here.
    QCOMPARE(
        QDir(PROGRAMDATA_PATH).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{"config.ini", "update"}));

    // Called here and not left to cleanup(), so that the reset state can be checked: no MainIni,
    // empty paths and -1 as the version.
    FinalizeAppConsts();
    QVERIFY(!MainIni);
    QVERIFY(PROGRAMDATA_PATH.isEmpty());
    QCOMPARE(VER_MAJOR, -1);
}

void TestStartup::secondRunRewritesAppLocated()
{
    // The program was moved: the old folder is replaced in place and other
    // settings survive. A TEMP without a trailing separator gets one.
    const QString machine = fDir.filePath("second");
    SetEnvironment({"PROGRAMDATA=" + machine, "TEMP=" + fDir.filePath("t2")});
    const QString config = machine + "/Kelvaro/Tenvik/config.ini";
    QVERIFY(QDir().mkpath(machine + "/Kelvaro/Tenvik"));
    {
        // The inner block closes the file, which flushes it before InitAppConsts() reads it.
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "; ustawienia\r\n[System]\r\nAppLocated=/stary/folder/\r\nInny=1\r\n[Inne]\r\nx=y\r\n");
    }
    InitAppConsts();
    QCOMPARE(TEMP_PATH, fDir.filePath("t2") + "/");
    QCOMPARE(ReadBytes(config), "; ustawienia\r\n[System]\r\nAppLocated=" + EXE_PATH.toLatin1() +
                                    "\r\nInny=1\r\n[Inne]\r\nx=y\r\n");
    QCOMPARE(MainIni->ReadString("System", "AppLocated", ""), EXE_PATH);

    // Started again from the same folder: the file is left as it is (no
    // synchronous rewrite at every start).
    const QDateTime dawno(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile f(config);
        // ReadWrite keeps the content, where WriteOnly alone would truncate it. setFileTime needs
        // an open file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(dawno, QFileDevice::FileModificationTime));
    }
    // There is no FinalizeAppConsts() in between, so InitAppConsts() must also work when the
    // constants are already set up.
    InitAppConsts();
    // Any rewrite would move the time from 2001 to the present, even if the bytes came out the
    // same.
    QCOMPARE(QFileInfo(config).lastModified(), dawno);
    QCOMPARE(MainIni->ReadString("System", "AppLocated", ""), EXE_PATH);
}

void TestStartup::programFolderWindows1250CannotName()
{
    // This test program, copied into a folder with Cyrillic and CJK letters,
    // starts up there; config.ini notes the folder with "?" for them.
    if (qEnvironmentVariableIsSet("TENVIK_KOPIA")) {
        // init() in the child has pointed PROGRAMDATA into the child's own temporary folder, so it
        // is set again to the one the parent will read.
        SetEnvironment({"PROGRAMDATA=" + qEnvironmentVariable("TENVIK_KOPIA")});
        InitAppConsts();
        return;
    }
    const QString folder = fDir.filePath(QStringLiteral("Программа 程序"));
    QVERIFY(QDir().mkpath(folder));
    const QString kopia = folder + "/tst_startup";
    // QFile::copy does not overwrite, so an earlier copy has to go first. Having nothing to remove
    // is fine.
    QFile::remove(kopia);
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), kopia));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TENVIK_KOPIA", fDir.filePath("programdata"));
    p.setProcessEnvironment(env);
    // The function name as argument makes the copy run this one test, not the whole suite.
    p.start(kopia, {"programFolderWindows1250CannotName"});
    QVERIFY(p.waitForFinished(30000));
    // A QTest program exits with the number of failures, so zero means the child passed; otherwise
    // its output becomes the failure message.
    QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    QCOMPARE(ReadBytes(fDir.filePath("programdata") + "/Kelvaro/Tenvik/config.ini"),
             "[System]\r\nAppLocated=" + QFile::encodeName(fDir.path()) + "/????????? ?\?/\r\n");
}

void TestStartup::startupFailures()
{
    // The machine folder lies under a regular file: it cannot be created.
    QFile blocker(fDir.filePath("zwykly-plik"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetEnvironment({"PROGRAMDATA=" + fDir.filePath("zwykly-plik/pd")});
    try {
        InitAppConsts();
        QFAIL("no error");
    } catch (const EStartupError& e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Nie można utworzyć folderu")),
                 qPrintable(e.Message()));
    }

    // A read-only "config.ini" does not stop the start: the folder note is
    // all it would get, and nothing reads that back.
    const QString machine = fDir.filePath("ro");
    SetEnvironment({"PROGRAMDATA=" + machine});
    const QString config = machine + "/Kelvaro/Tenvik/config.ini";
    QVERIFY(QDir().mkpath(machine + "/Kelvaro/Tenvik"));
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(config, QFile::ReadOwner));
    InitAppConsts();
    QVERIFY(MainIni);
    // The file was created empty, so empty content means that the folder note was not written.
    QCOMPARE(ReadBytes(config), QByteArray());
}

void TestStartup::versionStamp_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("version");

    const QByteArray m = Marker();
    // Explicit lengths keep the zero bytes, at which a plain literal would end. "\x7f" stands
    // apart from "ELF" because E is a hex digit and would be read as part of the escape.
    QTest::newRow("stamp in the middle") << QByteArray("\x7f"
                                                       "ELF\0\0junk",
                                                       9) +
                                                m + QByteArray("1.6.0.94\0tail", 13)
                                         << true << "1.6.0.94";
    // The first stamp has only three numbers, so the search has to go on to the next marker.
    QTest::newRow("broken stamp, then a good one")
        << m + QByteArray("1.2.3\0", 6) + m + QByteArray("4.5.6.7\0", 8) << true << "4.5.6.7";
    // 70000 is above 65535 and spoils the whole stamp; it must not wrap round to 4464.
    QTest::newRow("number above 16 bits")
        << m + QByteArray("1.2.3.70000\0", 12) << false << "-1.-1.-1.-1";
    // No zero byte follows the last digit, so the number might be incomplete and the stamp is
    // refused.
    QTest::newRow("stamp cut at the end of the file") << m + "1.2.3.4" << false << "-1.-1.-1.-1";
    // A 64-bit ELF header whose section table lies past the end of the file:
    // the whole file is searched instead.
    QByteArray elf(64, '\0');
    // Byte 4, with the value 2, marks the file as 64-bit.
    elf.replace(0, 5,
                "\x7f"
                "ELF\x02");
    // An offset of 1 GiB, while the whole content is only 92 bytes: the header, a marker of 20 and
    // the version with its zero byte.
    const quint64 pozaPlikiem = 1u << 30;
    std::memcpy(elf.data() + 0x28, &pozaPlikiem, 8); // e_shoff
    const quint16 pola[] = {64, 5, 1};               // e_shentsize, e_shnum, e_shstrndx
    // The three values take six bytes from 0x3a, which is 58, and so end exactly at the end of the
    // 64-byte header.
    std::memcpy(elf.data() + 0x3a, pola, sizeof pola);
    QTest::newRow("ELF headers that do not hold together")
        << elf + m + QByteArray("3.1.4.1\0", 8) << true << "3.1.4.1";
    QTest::newRow("no stamp") << QByteArray("zwykly tekst") << false << "-1.-1.-1.-1";
    QTest::newRow("empty file") << QByteArray() << false << "-1.-1.-1.-1";
}

void TestStartup::versionStamp()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(QString, version);
    const QString path = fDir.filePath("wersja.bin");
    QFile f(path);
    // Every row writes to the same path, so Truncate is needed to keep the tail of a longer
    // earlier row from leaving a stamp behind.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // Starting from 0 shows that a failed read really stores -1 in all four and does not leave
    // them alone.
    int a = 0, b = 0, c = 0, d = 0;
    QCOMPARE(GetFileVersionNumbers(path, a, b, c, d), found);
    QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d), version);
}

void TestStartup::versionOfBuiltFiles()
{
    int a = 0, b = 0, c = 0, d = 0;
    QVERIFY(GetFileVersionNumbers(QStringLiteral(TENVIK_VERSION_PROBE), a, b, c, d));
    // Four different numbers reveal swapped parts, and 4321 would not survive being cut to one
    // byte.
    QCOMPARE((QList<int>{a, b, c, d}), (QList<int>{2, 7, 13, 4321}));

    // The library holding the reader but no stamp.
    a = b = c = d = 0;
    QVERIFY(!GetFileVersionNumbers(QStringLiteral(TENVIK_UNSTAMPED_FILE), a, b, c, d));
    QCOMPARE((QList<int>{a, b, c, d}), (QList<int>{-1, -1, -1, -1}));

    // Reset again, since the -1 values left by the previous call would otherwise let this check
    // pass by themselves.
    a = b = c = d = 0;
    QVERIFY(!GetFileVersionNumbers(fDir.filePath("nie-ma-takiego"), a, b, c, d));
    QCOMPARE((QList<int>{a, b, c, d}), (QList<int>{-1, -1, -1, -1}));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
