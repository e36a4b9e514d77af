// tenvik-cli as cron runs it: no display, no XDG_RUNTIME_DIR, no Qt
// platform chosen. A good record gives output and nothing on stderr; what
// does reach stderr carries the program's prefix.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Runs the built command-line program as a separate process and checks what it leaves on stdout,
// on stderr and in the files it writes. Before every test row, init() makes a fresh folder.
// Uruchom() points the child's home, settings and temporary paths into it, and the tests send
// their PDF and RTF files there too. The results come back as one exit code and two byte strings.
const QString kData = QStringLiteral(TENVIK_TEST_DATA "/");
// Built from kData, so it must stay below it: globals of one file are initialised in order of
// definition.
const QString kPrzyklad = kData + "przyklad.tvk";

struct TWynik
{
    int kod = -1;
    QByteArray wyjscie;
    QByteArray bledy;
};

} // namespace

class TestCliCisza : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void goodRecordPrintsNoMessages_data();
    void goodRecordPrintsNoMessages();
    void templateWarningsCarryTheirPrefix();

private:
    TWynik Uruchom(const QStringList& Argumenty);

    std::unique_ptr<QTemporaryDir> FKatalog;
};

void TestCliCisza::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    QVERIFY(FKatalog->isValid());
}

TWynik TestCliCisza::Uruchom(const QStringList& Argumenty)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* zmienna : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY",
                                "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "PROGRAMDATA"})
        env.remove(QString::fromLatin1(zmienna));
    env.insert("HOME", FKatalog->path());
    env.insert("APPDATA", FKatalog->filePath("appdata"));
    env.insert("TEMP", FKatalog->filePath("temp"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TENVIK_CLI), Argumenty);
    if (!p.waitForFinished(60000))
        p.kill();
    // A crashed child has no meaningful exit code; -1 keeps it from passing as 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput(), p.readAllStandardError()};
}

void TestCliCisza::goodRecordPrintsNoMessages_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("wynik"); // a file the run writes, or none
    QTest::newRow("summary") << QStringList{"summary", kPrzyklad} << QString();
    QTest::newRow("summary --csv") << QStringList{"summary", "--csv", kPrzyklad} << QString();
    QTest::newRow("milestones") << QStringList{"milestones", kPrzyklad} << QString();
    QTest::newRow("report --pdf") << QStringList{"report", kPrzyklad, "--pdf", "WYNIK/staz.pdf"}
                                  << "staz.pdf";
    QTest::newRow("report --rtf") << QStringList{"report", kPrzyklad, "--rtf", "WYNIK/staz.rtf"}
                                  << "staz.rtf";
}

void TestCliCisza::goodRecordPrintsNoMessages()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QString, wynik);
    // The data rows are made before init() has created a folder, so they hold the word WYNIK and
    // the real path goes in here.
    for (QString& a : argumenty)
        a.replace("WYNIK", FKatalog->path());
    const TWynik w = Uruchom(argumenty);
    // Compared before the exit code, so that a failing run shows its messages first.
    QCOMPARE(w.bledy, QByteArray());
    QCOMPARE(w.kod, 0);
    // QFileInfo gives size 0 for a missing file, so the one check covers both a missing and an
    // empty result.
    if (wynik.isEmpty())
        QVERIFY(!w.wyjscie.isEmpty());
    else
        QVERIFY(QFileInfo(FKatalog->filePath(wynik)).size() > 0);
}

// A template with what the engine skips: every line on stderr names the
// program, as its other messages do.
void TestCliCisza::templateWarningsCarryTheirPrefix()
{
    const TWynik w = Uruchom({"report", kPrzyklad, "--pdf", FKatalog->filePath("staz.pdf"),
                              "--template", kData + "raport/male.fr3"});
    QCOMPARE(w.kod, 0);
    // Without trimmed() the last newline would add an empty element, which has no prefix.
    const QList<QByteArray> linie = w.bledy.trimmed().split('\n');
    QVERIFY2(linie.size() >= 2, w.bledy.constData());
    for (const QByteArray& l : linie)
        QVERIFY2(l.startsWith("tenvik-cli: szablon wydruku: "), l.constData());
}

QTEST_GUILESS_MAIN(TestCliCisza)
#include "tst_cli_cisza.moc"
