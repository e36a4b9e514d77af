// tenvik-cli: outputs, messages and exit statuses, on the worked example and
// on badly hand-edited records.
#include "PelnyDysk.h"
#include "cli/TenvikCli.h"
#include "core/PlikRekordu.h"
#include "model/OkresyCzasowe.h"
#include "model/Wyksztalcenie.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QString kData = QStringLiteral(TENVIK_TEST_DATA "/");
const QString kPrzyklad = kData + "przyklad.tvk";
const QString kReczny = kData + "cli/reczny-utf8.tvk";

const QByteArray kBom("\xEF\xBB\xBF");

struct TWynik
{
    int kod = -1;
    QByteArray wyjscie;
    QByteArray bledy;
};

// The real program; Wyjscie names the file its standard output goes to.
TWynik UruchomProgram(const QStringList& argumenty, const QString& wyjscie = {})
{
    QProcess p;
    if (!wyjscie.isEmpty())
        p.setStandardOutputFile(wyjscie);
    p.start(QStringLiteral(TENVIK_CLI), argumenty);
    if (!p.waitForFinished(60000))
        p.kill();
    return TWynik{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                  wyjscie.isEmpty() ? p.readAllStandardOutput() : QByteArray(),
                  p.readAllStandardError()};
}

TWynik Uruchom(const QStringList& argumenty)
{
    QBuffer wyjscie;
    QBuffer bledy;
    wyjscie.open(QIODevice::WriteOnly);
    bledy.open(QIODevice::WriteOnly);
    TWynik w;
    w.kod = UruchomTenvikCli(argumenty, wyjscie, bledy);
    w.wyjscie = wyjscie.data();
    w.bledy = bledy.data();
    return w;
}

void Zapisz(const QString& plik, const QByteArray& bajty)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

// Every file under a folder with a digest of its bytes and its change time.
QStringList Stan(const QString& folder)
{
    QStringList w;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        QByteArray skrot;
        if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
            skrot = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        w << p + u' ' + skrot + u' ' +
                 QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    w.sort();
    return w;
}

const QByteArray kPodsumowaniePrzykladu = "Ogółem\n"
                                          "Lat: 5 Miesięcy: 8 Dni: 0\n"
                                          "w tym\n"
                                          "Urlop bezpłatny\n"
                                          "Lat: 0 Miesięcy: 4 Dni: 0\n"
                                          "Służba wojskowa\n"
                                          "Lat: 0 Miesięcy: 0 Dni: 0\n"
                                          "Warunki szkodliwe\n"
                                          "Lat: 0 Miesięcy: 0 Dni: 0\n";

const QByteArray kNaglowekCsv =
    "Plik;Imię;Nazwisko;PESEL;Identyfikator dodatkowy;Ogółem lat;Ogółem miesięcy;Ogółem dni;"
    "Urlop bezpłatny lat;Urlop bezpłatny miesięcy;Urlop bezpłatny dni;"
    "Służba wojskowa lat;Służba wojskowa miesięcy;Służba wojskowa dni;"
    "Warunki szkodliwe lat;Warunki szkodliwe miesięcy;Warunki szkodliwe dni;"
    "Zatrudnienie z okresami równoległymi lat;Zatrudnienie z okresami równoległymi miesięcy;"
    "Zatrudnienie z okresami równoległymi dni;Łącznie z okresami z art. 302¹ KP lat;"
    "Łącznie z okresami z art. 302¹ KP miesięcy;Łącznie z okresami z art. 302¹ KP dni\r\n";

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void summaryWorkedExample();
    void summaryHandEdited();
    void summaryOfJunk();
    void periods();
    void csv();
    void csvBatchGoesOnPastBadFiles();
    void csvField_data();
    void csvField();
    void unreadableFile_data();
    void unreadableFile();
    void notARecord();
    void usage_data();
    void usage();
    void help_data();
    void help();
    void version();
    void standardInput_data();
    void standardInput();
    void standardInputOfTheProgram();
    void settingsFromConfigFolder();
    void settingsFromOption();
    void missingConfigOption();
    void programWritesNothing();
    void lostOutputFails_data();
    void lostOutputFails();
    void reportOntoFullDiskOrDevice_data();
    void reportOntoFullDiskOrDevice();
    void droppedLinesAreWarned();
    void hostileRecord_data();
    void hostileRecord();
    void reportOverItsInput_data();
    void reportKeepsEveryText();
    void reportOverItsInput();
    void subPeriodPastItsPeriod_data();
    void subPeriodPastItsPeriod();
    void entitlementsHelpNamesTheSchools();
    void fileNameThatIsNoUtf8();

private:
    std::unique_ptr<QTemporaryDir> fDir;
    QString fKatalog;
};

void TestCli::init()
{
    fDir = std::make_unique<QTemporaryDir>();
    QVERIFY(fDir->isValid());
    fKatalog = fDir->path() + u'/';
    qputenv("APPDATA", (fKatalog + "appdata").toLocal8Bit());
    qputenv("TEMP", (fKatalog + "temp").toLocal8Bit());
    qputenv("PROGRAMDATA", (fKatalog + "programdata").toLocal8Bit());
}

void TestCli::cleanup()
{
    fDir.reset();
}

void TestCli::summaryWorkedExample()
{
    const TWynik w = Uruchom({"summary", kPrzyklad});
    QCOMPARE(w.wyjscie, kPodsumowaniePrzykladu);
    QCOMPARE(w.bledy, QByteArray());
    QCOMPARE(w.kod, kCliOk);
}

// UTF-8 with a byte-order mark and LF line ends, names in other case, blanks
// around values, keys out of date order, a two-field line, an overlapping
// line, a line that is no numbers, a trailing ";x" and a gap before Main7.
void TestCli::summaryHandEdited()
{
    const TWynik w = Uruchom({"summary", kReczny});
    QCOMPARE(w.wyjscie, QByteArray("Ogółem\n"
                                   "Lat: 7 Miesięcy: 8 Dni: 0\n"
                                   "w tym\n"
                                   "Urlop bezpłatny\n"
                                   "Lat: 0 Miesięcy: 4 Dni: 0\n"
                                   "Służba wojskowa\n"
                                   "Lat: 0 Miesięcy: 1 Dni: 0\n"
                                   "Warunki szkodliwe\n"
                                   "Lat: 0 Miesięcy: 0 Dni: 7\n"));
    QCOMPARE(w.kod, kCliOk);
}

void TestCli::summaryOfJunk()
{
    // Not a record at all: reads as an empty one.
    QByteArray smieci;
    for (int i = 0; i < 1024; ++i)
        smieci.append(char((i * 37 + 11) % 256));
    smieci.append("\n[Main]\nMain0=\xFF\xFE;;\n[Dane]\nImie\n=x\n");
    Zapisz(fKatalog + "smieci.tvk", smieci);
    const TWynik w = Uruchom({"summary", fKatalog + "smieci.tvk"});
    QCOMPARE(w.kod, kCliOk);
    const QList<QByteArray> linie = w.wyjscie.split('\n');
    QCOMPARE(linie.size(), 10);
    QCOMPARE(linie[1], QByteArray("Lat: 0 Miesięcy: 0 Dni: 0"));
    QCOMPARE(linie[9], QByteArray());
}

void TestCli::periods()
{
    TWynik w = Uruchom({"periods", kPrzyklad});
    QCOMPARE(w.wyjscie,
             QByteArray("01-01-2000 - 31-12-2005 Lat: 6 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0\n"
                        "    01-03-2002 - 30-06-2002 Urlop bezpłatny\n"));
    QCOMPARE(w.kod, kCliOk);

    w = Uruchom({"periods", kReczny});
    QCOMPARE(w.wyjscie,
             QByteArray("01-01-2000 - 31-12-2005 Lat: 6 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0\n"
                        "    01-03-2002 - 30-06-2002 Urlop bezpłatny\n"
                        "01-01-2010 - 31-12-2010 Lat: 1 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0\n"
                        "01-01-2013 - 31-12-2013 Lat: 1 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0\n"
                        "    01-02-2013 - 28-02-2013 Służba wojskowa\n"
                        "    01-03-2013 - 07-03-2013 Warunki szkodliwe\n"));

    // Loose days at both ends; a sub-period of a kind that has no name.
    Zapisz(fKatalog + "luzne.tvk", "[Main]\r\nMain0=36965;37751;0\r\n[Main0]\r\n"
                                   "Main00=37000;37001;7\r\n");
    w = Uruchom({"periods", fKatalog + "luzne.tvk"});
    QCOMPARE(
        w.wyjscie,
        QByteArray("15-03-2001 - 10-05-2003 Lat: 2 Miesiecy: 1 DniPrzed: 17 DniPo: 10 Dni: 27\n"
                   "    19-04-2001 - 20-04-2001\n"));

    // An empty file holds no record: no zero seniority for it, even without
    // --strict. A record without periods has none.
    Zapisz(fKatalog + "pusty.tvk", "");
    w = Uruchom({"periods", fKatalog + "pusty.tvk"});
    QCOMPARE(w.wyjscie, QByteArray());
    QCOMPARE(w.kod, kCliBladPliku);
    QVERIFY2(w.bledy.startsWith("tenvik-cli: nie można odczytać pliku „" +
                                (fKatalog + "pusty.tvk").toUtf8() +
                                "”: to nie jest plik stażu pracy: jest pusty"),
             w.bledy.constData());
    Zapisz(fKatalog + "bez-okresow.tvk", "[Dane]\r\nImie=Jan\r\n");
    w = Uruchom({"periods", fKatalog + "bez-okresow.tvk"});
    QCOMPARE(w.wyjscie, QByteArray());
    QCOMPARE(w.kod, kCliOk);
}

void TestCli::csv()
{
    const TWynik w = Uruchom({"summary", "--csv", kPrzyklad, kReczny});
    QCOMPARE(w.wyjscie,
             kBom + kNaglowekCsv + kPrzyklad.toUtf8() +
                 ";Adam;Przykładowy;00000000000;K-17;5;8;0;0;4;0;0;0;0;0;0;0;5;8;0;5;8;0\r\n" +
                 kReczny.toUtf8() +
                 ";Zażółć;Gęślą-Jaźń;85010112345;\"Dział \"\"Kadry\"\"; pokój 3\";"
                 "7;8;0;0;4;0;0;1;0;0;0;7;7;8;0;7;8;0\r\n");
    // A warning for each line of the hand-edited record left out, with why.
    const QString bledy = QString::fromUtf8(w.bledy);
    QCOMPARE(bledy.count(u'\n'), 7);
    QCOMPARE(
        bledy.count(
            QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: pominięto wiersz ").arg(kReczny)),
        7);
    QVERIFY2(bledy.contains("[MAIN] Main4=abc;def;0: to nie jest poprawny okres"),
             qPrintable(bledy));
    QVERIFY2(bledy.contains("[Main2] Main20=40200;40210;2: należy do okresu Main2, który został "
                            "pominięty"),
             qPrintable(bledy));
    QCOMPARE(w.kod, kCliOk);
}

void TestCli::csvBatchGoesOnPastBadFiles()
{
    const QString brak = fKatalog + "brak.tvk";
    const TWynik w = Uruchom({"summary", "--csv", brak, kPrzyklad, fKatalog});
    QCOMPARE(w.kod, kCliBladPliku);
    QCOMPARE(w.wyjscie,
             kBom + kNaglowekCsv + kPrzyklad.toUtf8() +
                 ";Adam;Przykładowy;00000000000;K-17;5;8;0;0;4;0;0;0;0;0;0;0;5;8;0;5;8;0\r\n");
    QCOMPARE(QString::fromUtf8(w.bledy),
             QStringLiteral("tenvik-cli: nie można odczytać pliku „%1”: plik nie istnieje.\n"
                            "tenvik-cli: nie można odczytać pliku „%2”: to jest folder.\n")
                 .arg(brak, fKatalog));
}

void TestCli::csvField_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("pole");
    QTest::newRow("plain") << "Kowalski"
                           << "Kowalski";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Polish letters") << "Źdźbło"
                                    << "Źdźbło";
    QTest::newRow("separator") << "a;b"
                               << "\"a;b\"";
    QTest::newRow("quote") << "a\"b"
                           << "\"a\"\"b\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    QTest::newRow("comma stays bare") << "a, b"
                                      << "a, b";
    QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                             << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+48 123"
                          << "\"'+48 123\"";
    QTest::newRow("minus") << "-1"
                           << "\"'-1\"";
    QTest::newRow("at") << "@SUM(A1)"
                        << "\"'@SUM(A1)\"";
    QTest::newRow("dash inside") << "K-17"
                                 << "K-17";
}

void TestCli::csvField()
{
    QFETCH(QString, tekst);
    QTEST(PoleCsv(tekst), "pole");
}

void TestCli::unreadableFile_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("powod");
    QTest::newRow("missing") << "brak.tvk"
                             << "plik nie istnieje";
    QTest::newRow("folder") << "folder"
                            << "to jest folder";
    QTest::newRow("line break in the name") << "a\nb.tvk"
                                            << "plik nie istnieje";
    // Read without end or without reason: refused before a byte is read.
    QTest::newRow("a device") << "/dev/zero"
                              << "to nie jest zwykły plik";
    QTest::newRow("a pipe") << "fifo"
                            << "to nie jest zwykły plik";
    QTest::newRow("a huge file") << "duzy.tvk"
                                 << "plik ma ponad 32 MB, to za dużo jak na zapis stażu pracy";
}

void TestCli::unreadableFile()
{
    QFETCH(QString, plik);
    QFETCH(QString, powod);
    QDir().mkpath(fKatalog + "folder");
    const QString pelny = plik.startsWith(u'/') ? plik : fKatalog + plik;
    if (plik == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(pelny).constData(), 0600), 0);
    if (plik == "duzy.tvk") {
        QFile f(pelny);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(33) * 1024 * 1024)); // sparse
    }
    for (const char* polecenie : {"summary", "periods"}) {
        const TWynik w = Uruchom({polecenie, pelny});
        QCOMPARE(w.kod, kCliBladPliku);
        QCOMPARE(w.wyjscie, QByteArray());
        QCOMPARE(QString::fromUtf8(w.bledy),
                 QStringLiteral("tenvik-cli: nie można odczytać pliku „%1”: %2.\n")
                     .arg(QString(pelny).replace(u'\n', u'?'), powod));
    }
}

void TestCli::notARecord()
{
    // Text with neither section is something else given by mistake.
    Zapisz(fKatalog + "list.txt", "Szanowni Państwo,\nw załączeniu świadectwo.\n");
    const TWynik w = Uruchom({"summary", fKatalog + "list.txt"});
    QCOMPARE(w.kod, kCliBladPliku);
    QCOMPARE(w.wyjscie, QByteArray());
    QVERIFY2(w.bledy.contains("to nie jest plik stażu pracy"), w.bledy.constData());
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("nothing") << QStringList{} << "nie podano polecenia.";
    QTest::newRow("unknown command")
        << QStringList{"total", "a.tvk"} << "nieznane polecenie „total”.";
    QTest::newRow("unknown option")
        << QStringList{"summary", "-x", "a.tvk"} << "nieznana opcja „-x”.";
    QTest::newRow("no file") << QStringList{"summary"} << "nie podano pliku.";
    QTest::newRow("csv without files") << QStringList{"summary", "--csv"} << "nie podano pliku.";
    QTest::newRow("two files without csv")
        << QStringList{"summary", "a.tvk", "b.tvk"} << "kilka plików wymaga opcji --csv.";
    QTest::newRow("periods of two files")
        << QStringList{"periods", "a.tvk", "b.tvk"} << "polecenie periods przyjmuje jeden plik.";
    QTest::newRow("periods with csv") << QStringList{"periods", "--csv", "a.tvk"}
                                      << "opcja --csv należy do poleceń summary, milestones i entitlements.";
    QTest::newRow("config without a file")
        << QStringList{"summary", "a.tvk", "--config"} << "po --config brakuje nazwy pliku.";
    QTest::newRow("config with an empty name")
        << QStringList{"summary", "--config=", "a.tvk"} << "po --config brakuje nazwy pliku.";
    QTest::newRow("unknown option before the command")
        << QStringList{"--pomoc", "summary", "a.tvk"} << "nieznana opcja „--pomoc”.";
    QTest::newRow("unknown option with a value")
        << QStringList{"periods", "--kolor=red", "a.tvk"} << "nieznana opcja „--kolor”.";
    QTest::newRow("another command's option before the command")
        << QStringList{"--pdf", "a.pdf", "summary", "a.tvk"}
        << "opcja --pdf należy do polecenia report.";
    QTest::newRow("a flag given a value")
        << QStringList{"summary", "--csv=tak", "a.tvk"} << "opcja --csv nie przyjmuje wartości.";
    QTest::newRow("an option twice")
        << QStringList{"summary", "--method", "calendar", "--method", "anniversary", "a.tvk"}
        << "opcja --method podana dwa razy.";
    QTest::newRow("standard input twice")
        << QStringList{"summary", "--csv", "-", "a.tvk", "-"}
        << "standardowe wejście („-”) można przeczytać tylko raz.";
    QTest::newRow("report onto standard output")
        << QStringList{"report", "a.tvk", "--pdf", "-"}
        << "wydruk nie trafia na standardowe wyjście: podaj nazwę pliku po --pdf.";
}

void TestCli::usage()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QString, komunikat);
    const TWynik w = Uruchom(argumenty);
    QCOMPARE(w.kod, kCliBladUzycia);
    QCOMPARE(w.wyjscie, QByteArray());
    const QString bledy = QString::fromUtf8(w.bledy);
    QVERIFY2(bledy.startsWith("tenvik-cli: " + komunikat + "\nUżycie:\n"), qPrintable(bledy));
    // The usage of the command given, or of every command when none is.
    const QString uzycie = bledy.mid(bledy.indexOf("Użycie:\n"));
    const QStringList polecenia{"summary", "milestones", "periods", "report"};
    QString polecenie;
    for (const QString& a : argumenty) {
        if (polecenia.contains(a)) {
            polecenie = a;
            break;
        }
    }
    for (const QString& p : polecenia) {
        QCOMPARE(uzycie.contains(" " + p + " "), polecenie.isEmpty() || p == polecenie);
    }
    QVERIFY(uzycie.endsWith(polecenie.isEmpty() ? "tenvik-cli --version\n"
                                                : "tenvik-cli " + polecenie + " --help\n"));
}

void TestCli::help_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QStringList>("jest");
    QTest::addColumn<QStringList>("brak");
    const QStringList ogolne{"summary PLIK ", "summary --csv PLIK...",
                             "periods PLIK ", "milestones PLIK",
                             "report PLIK",   "--config PLIK ",
                             "--as-of",       "--pdf WYNIK",
                             "DniPrzed",      "BOM",
                             "Plik „-”",      "Kod wyjścia"};
    QTest::newRow("--help") << QStringList{"--help"} << ogolne << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << ogolne << QStringList{};
    QTest::newRow("summary --help, a file after it")
        << QStringList{"summary", "--help", "brak.tvk"}
        << QStringList{"tenvik-cli [--config PLIK] [--strict] summary",
                       "summary --csv PLIK...",
                       "--as-of DD-MM-RRRR",
                       "--method calendar|anniversary",
                       "--csv",
                       "--config PLIK",
                       "--strict",
                       "Kod wyjścia"}
        << QStringList{"periods", "--pdf", "--template"};
    QTest::newRow("--help before the command")
        << QStringList{"--help", "periods"}
        << QStringList{"tenvik-cli [--config PLIK] periods PLIK", "DniPrzed", "--config PLIK"}
        << QStringList{"summary", "--as-of", "--method", "--csv"};
    QTest::newRow("milestones -h")
        << QStringList{"milestones", "-h"}
        << QStringList{"milestones --csv PLIK...", "(prognoza)", "--method"}
        << QStringList{"--as-of", "--pdf", "DniPrzed"};
    QTest::newRow("report --help")
        << QStringList{"report", "--help"}
        << QStringList{"--pdf WYNIK", "--rtf WYNIK", "--template SZABLON", "--as-of DD-MM-RRRR"}
        << QStringList{"--method", "--csv", "summary"};
}

// --help answers on standard output, for the whole program or for the
// command it follows or precedes, and does nothing else.
void TestCli::help()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QStringList, jest);
    QFETCH(QStringList, brak);
    const TWynik w = Uruchom(argumenty);
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.bledy, QByteArray());
    const QString pomoc = QString::fromUtf8(w.wyjscie);
    QVERIFY(pomoc.contains("Użycie:\n"));
    for (const QString& s : jest)
        QVERIFY2(pomoc.contains(s), qPrintable(s + "\n" + pomoc));
    for (const QString& s : brak)
        QVERIFY2(!pomoc.contains(s), qPrintable(s + "\n" + pomoc));
    for (const QString& linia : pomoc.split(u'\n'))
        QVERIFY2(linia.size() <= 80, qPrintable(linia));
}

// The version the build stamped into the program file, on standard output,
// also after a command.
void TestCli::version()
{
    for (const QStringList& a : {QStringList{"--version"}, QStringList{"summary", "--version"}}) {
        const TWynik w = UruchomProgram(a);
        QCOMPARE(w.kod, 0);
        QCOMPARE(w.bledy, QByteArray());
        QVERIFY2(QRegularExpression("^tenvik-cli \\(KELVARO Tenvik\\) \\d+\\.\\d+\\.\\d+\\.\\d+\n$")
                     .match(QString::fromUtf8(w.wyjscie))
                     .hasMatch(),
                 w.wyjscie.constData());
    }
}

void TestCli::standardInput_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QByteArray>("wejscie");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QByteArray>("wyjscie");
    QTest::addColumn<QString>("bledy");
    QFile f(kPrzyklad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray przyklad = f.readAll();
    QTest::newRow("summary") << QStringList{"summary", "-"} << przyklad << kCliOk
                             << kPodsumowaniePrzykladu << "";
    QTest::newRow("periods, after --")
        << QStringList{"periods", "--", "-"} << przyklad << kCliOk
        << QByteArray("01-01-2000 - 31-12-2005 Lat: 6 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0\n"
                      "    01-03-2002 - 30-06-2002 Urlop bezpłatny\n")
        << "";
    QTest::newRow("csv: the file column names it \"-\"")
        << QStringList{"summary", "--csv", "-"} << przyklad << kCliOk
        << kBom + kNaglowekCsv +
               "\"'-\";Adam;Przykładowy;00000000000;K-17;5;8;0;0;4;0;0;0;0;0;0;0;5;8;0;5;8;0\r\n"
        << "";
    for (const char* polecenie : {"milestones", "summary"}) {
        QTest::addRow("nothing on it: no record (%s)", polecenie)
            << QStringList{polecenie, "-"} << QByteArray() << kCliBladPliku << QByteArray()
            << "tenvik-cli: nie można odczytać pliku „-”: to nie jest plik stażu pracy: jest "
               "pusty, nie ma w nim sekcji [Dane] ani [Main].\n";
    }
    QTest::newRow("a dropped line is told as of \"-\"")
        << QStringList{"summary", "--strict", "-"}
        << QByteArray("[Main]\r\nMain0=36526;38717;0\r\nMain1=1;2;O\r\n") << kCliBladPliku
        << QByteArray() << "tenvik-cli: ostrzeżenie: plik „-”: pominięto wiersz [Main] Main1=1;2;O";
    QTest::newRow("not a record, named \"-\"")
        << QStringList{"summary", "-"} << QByteArray("Szanowni Państwo,\n") << kCliBladPliku
        << QByteArray() << "tenvik-cli: Nie można otworzyć pliku „-”: to nie jest plik stażu pracy";
    QTest::newRow("too large") << QStringList{"summary", "-"} << QByteArray(33 * 1024 * 1024, ' ')
                               << kCliBladPliku << QByteArray()
                               << "tenvik-cli: nie można odczytać pliku „-”: plik ma ponad 32 MB";
    QTest::newRow("no input") << QStringList{"summary", "-"} << QByteArray("closed")
                              << kCliBladPliku << QByteArray()
                              << "tenvik-cli: nie można odczytać standardowego wejścia: "
                                 "standardowe wejście jest zamknięte.";
}

// "-" reads the record from standard input, to its end, as a file is read.
void TestCli::standardInput()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QByteArray, wejscie);
    QFETCH(int, kod);
    QFETCH(QByteArray, wyjscie);
    QFETCH(QString, bledy);
    QBuffer we(&wejscie);
    if (wejscie != "closed")
        QVERIFY(we.open(QIODevice::ReadOnly));
    QBuffer wy;
    QBuffer bl;
    wy.open(QIODevice::WriteOnly);
    bl.open(QIODevice::WriteOnly);
    QCOMPARE(UruchomTenvikCli(argumenty, wy, bl, &we), kod);
    QCOMPARE(wy.data(), wyjscie);
    const QString b = QString::fromUtf8(bl.data());
    QVERIFY2(bledy.isEmpty() ? b.isEmpty() : b.startsWith(bledy), qPrintable(b));
}

// The program itself: a record piped in, and standard input closed.
void TestCli::standardInputOfTheProgram()
{
    QFile f(kPrzyklad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QProcess p;
    p.start(QStringLiteral(TENVIK_CLI), {"summary", "-"});
    QVERIFY(p.waitForStarted());
    p.write(f.readAll());
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), kPodsumowaniePrzykladu);

    p.start("/bin/sh", {"-c", "exec \"$0\" summary - <&-", TENVIK_CLI});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QVERIFY2(p.readAllStandardError().contains("standardowe wejście jest zamknięte"), "closed");

    // An empty input is no record, also with --strict.
    p.start("/bin/sh", {"-c", "exec \"$0\" summary --strict - </dev/null", TENVIK_CLI});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QVERIFY2(p.readAllStandardError().contains("jest pusty"), "empty");
}

void TestCli::settingsFromConfigFolder()
{
    // Kind A counted and renamed in the user's "data.ini" (Windows-1250).
    Zapisz(fKatalog + "appdata/Kelvaro/Tenvik Pracy/Config/data.ini",
           "[OkresA]\r\nNazwa=Urlop wychowawczy\r\nNiez=0\r\n[OkresC]\r\nNazwa=Praca w "
           "szkodliwych warunkach\r\n");
    const TWynik w = Uruchom({"summary", kPrzyklad});
    QCOMPARE(w.wyjscie, QByteArray("Ogółem\n"
                                   "Lat: 6 Miesięcy: 0 Dni: 0\n"
                                   "w tym\n"
                                   "Urlop wychowawczy\n"
                                   "Lat: 0 Miesięcy: 4 Dni: 0\n"
                                   "Służba wojskowa\n"
                                   "Lat: 0 Miesięcy: 0 Dni: 0\n"
                                   "Praca w szkodliwych warunkach\n"
                                   "Lat: 0 Miesięcy: 0 Dni: 0\n"));
    QVERIFY(Uruchom({"periods", kPrzyklad})
                .wyjscie.contains("    01-03-2002 - 30-06-2002 Urlop "
                                  "wychowawczy\n"));
}

void TestCli::settingsFromOption()
{
    Zapisz(fKatalog + "appdata/Kelvaro/Tenvik Pracy/Config/data.ini",
           "[OkresA]\r\nNazwa=Z folderu\r\n");
    const QString config = fKatalog + "inne.ini";
    Zapisz(config, "[OkresA]\r\nNazwa=Z opcji; \"A\"\r\nNiez=0x0\r\n");
    for (const QStringList& a :
         {QStringList{"--config", config, "summary", "--csv", kPrzyklad},
          QStringList{"summary", "--csv", "--config=" + config, kPrzyklad}}) {
        const TWynik w = Uruchom(a);
        QCOMPARE(w.kod, kCliOk);
        const QList<QByteArray> linie = w.wyjscie.split('\n');
        QVERIFY2(linie[0].contains(";\"Z opcji; \"\"A\"\" lat\";"), linie[0].constData());
        QVERIFY2(linie[1].endsWith(";6;0;0;0;4;0;0;0;0;0;0;0;6;0;0;6;0;0\r"), linie[1].constData());
    }
}

void TestCli::missingConfigOption()
{
    const QString config = fKatalog + "brak.ini";
    const TWynik w = Uruchom({"summary", kPrzyklad, "--config", config});
    QCOMPARE(w.kod, kCliBladPliku);
    QCOMPARE(w.wyjscie, QByteArray());
    QCOMPARE(QString::fromUtf8(w.bledy),
             QStringLiteral("tenvik-cli: nie można odczytać pliku „%1”: plik nie istnieje.\n")
                 .arg(config));
}

// The real program: exit statuses, the two streams, and not one file written
// (records, settings, the program's own folders).
void TestCli::programWritesNothing()
{
    const QString rekord = fKatalog + "rekordy/przyklad.tvk";
    Zapisz(rekord, QByteArray());
    QFile::remove(rekord);
    QVERIFY(QFile::copy(kPrzyklad, rekord));
    QVERIFY(QFile::copy(kReczny, fKatalog + "rekordy/reczny.tvk"));
    QVERIFY(QFile::setPermissions(fKatalog + "rekordy/reczny.tvk", QFile::ReadOwner));
    Zapisz(fKatalog + "appdata/Kelvaro/Tenvik Pracy/Config/data.ini", "[OkresB]\r\nNiez=1\r\n");
    const QStringList przed = Stan(fKatalog);

    const auto uruchom = [](const QStringList& argumenty) {
        QProcess p;
        p.start(QStringLiteral(TENVIK_CLI), argumenty);
        if (!p.waitForFinished(30000))
            p.kill();
        return TWynik{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                      p.readAllStandardOutput(), p.readAllStandardError()};
    };
    TWynik w = uruchom({"summary", rekord});
    QCOMPARE(w.kod, 0);
    QCOMPARE(w.wyjscie, kPodsumowaniePrzykladu);
    QCOMPARE(w.bledy, QByteArray());

    w = uruchom(
        {"summary", "--csv", rekord, fKatalog + "brak.tvk", fKatalog + "rekordy/reczny.tvk"});
    QCOMPARE(w.kod, 1);
    QCOMPARE(w.wyjscie.count("\r\n"), 3);
    // One error, and a warning for each line of the hand-edited record left out.
    QCOMPARE(w.bledy.count('\n') - w.bledy.count("ostrzeżenie"), 1);
    QVERIFY(w.bledy.contains("brak.tvk"));

    w = uruchom({"periods", fKatalog + "rekordy/reczny.tvk"});
    QCOMPARE(w.kod, 0);
    QCOMPARE(w.wyjscie.count('\n'), 6);

    w = uruchom({"periods"});
    QCOMPARE(w.kod, 2);
    QVERIFY(w.wyjscie.isEmpty());
    QVERIFY(w.bledy.contains("Użycie:"));

    w = uruchom({"--help"});
    QCOMPARE(w.kod, 0);
    QVERIFY(w.wyjscie.contains("periods PLIK"));

    QCOMPARE(Stan(fKatalog), przed);
}

void TestCli::lostOutputFails_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("gdzie");
    QTest::addColumn<QString>("powod");
    const QStringList podsumowanie{"summary", kPrzyklad};
    const QStringList csv{"summary", "--csv", kPrzyklad, kPrzyklad};
    QTest::newRow("summary > /dev/full") << podsumowanie << "/dev/full"
                                         << "brak miejsca na dysku";
    QTest::newRow("help > /dev/full") << QStringList{"--help"} << "/dev/full"
                                      << "brak miejsca na dysku";
    QTest::newRow("summary, output closed") << podsumowanie << "closed"
                                            << "zamknięte";
    QTest::newRow("summary on a full disk") << podsumowanie << "tmpfs"
                                            << "brak miejsca na dysku";
    QTest::newRow("summary --csv on a full disk") << csv << "tmpfs"
                                                  << "brak miejsca na dysku";
    QTest::newRow("milestones on a full disk") << QStringList{"milestones", kPrzyklad} << "tmpfs"
                                               << "brak miejsca na dysku";
    QTest::newRow("periods on a full disk") << QStringList{"periods", kPrzyklad} << "tmpfs"
                                            << "brak miejsca na dysku";
}

// Output that does not reach its file is an error: exit 1 and the reason, in
// Polish, on standard error.
void TestCli::lostOutputFails()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QString, gdzie);
    QFETCH(QString, powod);
    std::unique_ptr<TPelnyDysk> dysk;
    QString wyjscie = gdzie;
    TWynik w;
    if (gdzie == "tmpfs") {
        dysk = std::make_unique<TPelnyDysk>(fKatalog + "mnt");
        if (!dysk->Zamontowany())
            QSKIP("mounting a tmpfs needs root");
        QVERIFY(dysk->Wypelnij(0));
        wyjscie = dysk->Folder() + "/wynik.txt";
    }
    if (gdzie == "closed") {
        QProcess p;
        p.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" >&-", TENVIK_CLI} + argumenty);
        QVERIFY(p.waitForFinished(60000));
        w = TWynik{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                   {},
                   p.readAllStandardError()};
    } else {
        w = UruchomProgram(argumenty, wyjscie);
    }
    QCOMPARE(w.kod, 1);
    const QString bledy = QString::fromUtf8(w.bledy);
    QVERIFY2(bledy.startsWith("tenvik-cli: nie można zapisać wyniku"), qPrintable(bledy));
    QVERIFY2(bledy.contains(powod), qPrintable(bledy));
    QCOMPARE(bledy.count(u'\n'), 1);
}

void TestCli::reportOntoFullDiskOrDevice_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("cel");
    QTest::addColumn<QString>("powod");
    QTest::newRow("RTF, full disk") << "--rtf"
                                    << "tmpfs"
                                    << "brak miejsca na dysku";
    QTest::newRow("PDF, full disk") << "--pdf"
                                    << "tmpfs"
                                    << "brak miejsca na dysku";
    QTest::newRow("RTF onto a device") << "--rtf"
                                       << "device"
                                       << "to nie jest zwykły plik";
    QTest::newRow("PDF onto a pipe") << "--pdf"
                                     << "fifo"
                                     << "to nie jest zwykły plik";
}

// "report" onto a full disk leaves the old file, onto a device node or a pipe
// leaves the node; both exit 1 with the reason.
void TestCli::reportOntoFullDiskOrDevice()
{
    QFETCH(QString, format);
    QFETCH(QString, cel);
    QFETCH(QString, powod);
    std::unique_ptr<TPelnyDysk> dysk;
    QString wynik = fKatalog + "wezel";
    const QByteArray n = QFile::encodeName(wynik);
    if (cel == "tmpfs") {
        dysk = std::make_unique<TPelnyDysk>(fKatalog + "mnt");
        if (!dysk->Zamontowany())
            QSKIP("mounting a tmpfs needs root");
        wynik = dysk->Folder() + "/raport";
        Zapisz(wynik, "stary raport");
        QVERIFY(dysk->Wypelnij(4096));
    } else if (cel == "fifo") {
        QCOMPARE(::mkfifo(n.constData(), 0644), 0);
    } else if (::mknod(n.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP("making a device node needs root");
    }
    const TWynik w = UruchomProgram({"report", kPrzyklad, format, wynik});
    QCOMPARE(w.kod, 1);
    QVERIFY2(QString::fromUtf8(w.bledy).contains(powod), w.bledy.constData());
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(wynik).constData(), &st), 0);
    if (cel == "tmpfs") {
        QFile f(wynik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("stary raport"));
        QCOMPARE(QDir(dysk->Folder()).entryList(QDir::Files), QStringList{"raport"});
    } else {
        QCOMPARE(st.st_mode & S_IFMT, cel == "fifo" ? S_IFIFO : S_IFCHR);
    }
}

// A period line the load leaves out (a letter O for a zero) is named on
// standard error; --strict makes it an unreadable file.
void TestCli::droppedLinesAreWarned()
{
    const QString plik = fKatalog + "zero.tvk";
    Zapisz(plik, "[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=2\r\nMain0=36526;38717;0\r\n"
                 "Main1=38718;40543;O\r\n");
    const QByteArray ostrzezenie =
        QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: pominięto wiersz [Main] "
                       "Main1=38718;40543;O: to nie jest poprawny okres")
            .arg(plik)
            .toUtf8();
    for (const QStringList& argumenty :
         {QStringList{"summary", plik}, QStringList{"summary", "--csv", plik},
          QStringList{"periods", plik}}) {
        const TWynik w = Uruchom(argumenty);
        QCOMPARE(w.kod, kCliOk);
        QVERIFY2(w.bledy.startsWith(ostrzezenie), w.bledy.constData());
        QCOMPARE(w.bledy.count('\n'), 1);
        QVERIFY(!w.wyjscie.isEmpty());
    }
    TWynik w = Uruchom({"--strict", "summary", plik});
    QCOMPARE(w.kod, kCliBladPliku);
    QVERIFY(w.wyjscie.isEmpty());
    QVERIFY2(w.bledy.startsWith(ostrzezenie), w.bledy.constData());
    QVERIFY(w.bledy.contains("--strict"));
    // A whole record gives no warning, also with --strict.
    w = Uruchom({"--strict", "summary", kPrzyklad});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.bledy, QByteArray());
}

// Hand-edited and damaged records: what the next save would drop is told
// (and --strict fails), nothing read from the file sizes anything, and old
// Mac line ends are read.
void TestCli::hostileRecord_data()
{
    QTest::addColumn<QByteArray>("bajty");
    QTest::addColumn<QString>("wyjscie"); // the first line of "periods"
    QTest::addColumn<QStringList>("ostrzezenia");

    const QByteArray dane = "[Dane]\r\nImie=Jan\r\nNazwisko=Nowak\r\nPesel=\r\nIdentyf=\r\n[Main]"
                            "\r\nCount=1\r\nMain0=36526;38717;0\r\n";
    const QString okres = "01-01-2000 - 31-12-2005 Lat: 6 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0";
    QTest::newRow("a whole record with details")
        << dane + "[Doliczane]\r\nCount=2\r\nDoliczane0=36526;36891;2\r\n"
                  "Doliczane1=36526;36891;1\r\n[Doliczane1]\r\nPlatnik=Firma\r\n"
        << okres << QStringList();
    QTest::newRow("Count=2000000000 in a small file")
        << dane + "[Doliczane]\r\nCount=2000000000\r\nDoliczane0=36526;36891;2\r\n"
        << okres
        << QStringList{"[Doliczane] Doliczane1=: brak tej linii, choć „Count” ją zapowiada."};
    QTest::newRow("an extra line after a gap")
        << dane + "[Doliczane]\r\nCount=2\r\nDoliczane0=36526;36891;2\r\n"
                  "Doliczane2=36526;36891;1\r\n"
        << okres
        << QStringList{"[Doliczane] Doliczane1=: brak tej linii",
                       "[Doliczane] Doliczane2=36526;36891;1: linia powtarza klucz, stoi po luce"};
    QTest::newRow("a key written twice")
        << dane + "[Doliczane]\r\nDoliczane0=36526;36891;2\r\nDoliczane0=36526;36891;3\r\n"
        << okres << QStringList{"[Doliczane] Doliczane0=36526;36891;3: linia powtarza klucz"};
    QTest::newRow("a section written twice")
        << dane + "[Doliczane]\r\nDoliczane0=36526;36891;2\r\n[Doliczane]\r\n"
                  "Doliczane1=36526;36891;3\r\n"
        << okres << QStringList{"[Doliczane] Doliczane1=36526;36891;3: linia powtarza klucz"};
    QTest::newRow("details without their line")
        << dane + "[Doliczane]\r\nDoliczane0=36526;36891;2\r\n[Doliczane1]\r\nPlatnik=Firma\r\n"
        << okres << QStringList{"[Doliczane1] Platnik=Firma: szczegóły bez swojej linii"};
    QTest::newRow("details under a number the load never reads")
        << dane + "[Doliczane]\r\nDoliczane0=36526;36891;2\r\n[Doliczane00]\r\nUwagi=x\r\n"
        << okres << QStringList{"[Doliczane00] Uwagi=x: szczegóły bez swojej linii"};
    QTest::newRow("details of a refused line")
        << dane + "[Doliczane]\r\nDoliczane0=36526;36891;9\r\n[Doliczane0]\r\nPlatnik=Firma\r\n"
        << okres
        << QStringList{"[Doliczane] Doliczane0=36526;36891;9: nieznany rodzaj okresu 9",
                       "[Doliczane0] Platnik=Firma: szczegóły linii Doliczane0, która została "
                       "pominięta"};
    QTest::newRow("old Mac line ends")
        << QByteArray("[Dane]\rImie=Jan\r[Main]\rCount=1\rMain0=36526;38717;0\r") << okres
        << QStringList();
}

void TestCli::hostileRecord()
{
    QFETCH(QByteArray, bajty);
    QFETCH(QString, wyjscie);
    QFETCH(QStringList, ostrzezenia);
    const QString plik = fKatalog + "wrogi.tvk";
    Zapisz(plik, bajty);
    // The real program, with little memory: a count that sized anything
    // would end it.
    for (const bool scisle : {false, true}) {
        QProcess p;
        p.start("/bin/sh", {"-c", "ulimit -v 1500000; exec \"$0\" \"$@\"", TENVIK_CLI, "periods",
                            scisle ? "--strict" : "--", plik});
        QVERIFY(p.waitForFinished(60000));
        const QString bledy = QString::fromUtf8(p.readAllStandardError());
        const QStringList linie = bledy.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), scisle && !ostrzezenia.isEmpty() ? 1 : 0);
        if (!scisle) {
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).section(u'\n', 0, 0), wyjscie);
            QCOMPARE(linie.size(), ostrzezenia.size());
        }
        for (qsizetype i = 0; i < ostrzezenia.size(); ++i) {
            const QString poczatek =
                QStringLiteral("tenvik-cli: ostrzeżenie: plik „%1”: pominięto wiersz ").arg(plik);
            QVERIFY2(linie.value(i).startsWith(poczatek + ostrzezenia[i]), qPrintable(bledy));
        }
    }
    // What was told goes at the next save, with the file as it was kept
    // beside it; a whole record is written back as it was.
    TPlikRekordu rekord(plik);
    TDaneOsoby osoba;
    TOkresyCzasowe okresy;
    TDoliczane doliczane;
    QCOMPARE(rekord.Wczytaj(osoba, okresy, &doliczane).size(), ostrzezenia.size());
    rekord.ZapiszZmiany(osoba, okresy, &doliczane);
    QCOMPARE(QFile::exists(plik + ".bak"), !ostrzezenia.isEmpty());
    if (ostrzezenia.isEmpty() && bajty.contains('\n')) {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bajty);
    } else if (!ostrzezenia.isEmpty()) {
        QFile f(plik + ".bak");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bajty);
    }
    QFile::remove(plik + ".bak");
}

// The printout never replaces a file the command reads.
void TestCli::reportOverItsInput_data()
{
    QTest::addColumn<QString>("wynik");
    QTest::addColumn<QStringList>("dodatkowe");
    QTest::newRow("the record itself") << "rekord.tvk" << QStringList();
    QTest::newRow("the record by another path") << "./../x/rekord.tvk" << QStringList();
    QTest::newRow("a hard link to the record") << "dowiazanie.tvk" << QStringList();
    QTest::newRow("the template") << "szablon.fr3" << QStringList{"--template", "szablon.fr3"};
    QTest::newRow("the settings") << "data.ini" << QStringList{"--config", "data.ini"};
}

void TestCli::reportOverItsInput()
{
    QFETCH(QString, wynik);
    QFETCH(QStringList, dodatkowe);
    const QString folder = fKatalog + "x/";
    QFile przyklad(kPrzyklad);
    QVERIFY(przyklad.open(QIODevice::ReadOnly));
    const QByteArray rekord = przyklad.readAll();
    Zapisz(folder + "rekord.tvk", rekord);
    QFile::remove(folder + "dowiazanie.tvk");
    QVERIFY(::link(QFile::encodeName(folder + "rekord.tvk").constData(),
                   QFile::encodeName(folder + "dowiazanie.tvk").constData()) == 0);
    Zapisz(folder + "szablon.fr3", "<?xml version=\"1.0\"?><TfrxReport/>");
    Zapisz(folder + "data.ini", "[OkresA]\r\nNiez=1\r\n");
    QFile wejscie(folder + (dodatkowe.isEmpty() ? "rekord.tvk" : dodatkowe[1]));
    QVERIFY(wejscie.open(QIODevice::ReadOnly));
    const QByteArray przed = wejscie.readAll();
    wejscie.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(TENVIK_CLI, QStringList{"report", "rekord.tvk", "--pdf", wynik} + dodatkowe);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), kCliBladUzycia);
    QVERIFY2(p.readAllStandardError().contains("zastąpiłby plik wejściowy"), "refused");
    QVERIFY(wejscie.open(QIODevice::ReadOnly));
    QCOMPARE(wejscie.readAll(), przed);
}

// Every text typed into a record reaches the printout whole, however long:
// a text wider than its box wraps and its row grows.
void TestCli::reportKeepsEveryText()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils): scripts/install-deps.sh");
    const QStringList teksty{
        "Anna Maria Konstancja",
        "Przykładowa-Wiśniewska-Brzęczyszczykiewicz-Dąbrowska",
        "44051401359",
        "Teczka akt osobowych nr 2026/KADRY/0001234, dział płac, pokój 12",
        "Firma Sp. z o.o., NIP 5250001234",
        "zaświadczenie ZUS (USP) nr 12/2026 z dnia 10-02-2026, korekta z 15-03-2026",
        "praca w Niemczech, potwierdzona przez instytucję łącznikową, tłumaczenie przysięgłe",
        "Spółdzielnia Pracy „Jedność” w Łodzi, REGON 000123456, oddział terenowy",
    };
    const QString plik = fKatalog + "teksty.tvk";
    Zapisz(plik, ("[Dane]\r\nImie=" + teksty[0] + "\r\nNazwisko=" + teksty[1] +
                  "\r\nPesel=" + teksty[2] + "\r\nIdentyf=" + teksty[3] +
                  "\r\n[Main]\r\nCount=1\r\nMain0=36526;38717;0\r\n[Doliczane]\r\nCount=2\r\n"
                  "Doliczane0=36526;36891;2\r\nDoliczane1=37000;37300;4\r\n[Doliczane0]\r\n"
                  "Platnik=" +
                  teksty[4] + "\r\nDokument=" + teksty[5] +
                  "\r\n[Doliczane1]\r\n"
                  "Platnik=" +
                  teksty[7] + "\r\nUwagi=" + teksty[6] + "\r\n")
                     .toUtf8());
    const QString pdf = fKatalog + "teksty.pdf";
    const TWynik w = UruchomProgram({"report", plik, "--pdf", pdf});
    QCOMPARE(w.kod, 0);
    QProcess p;
    // In the order drawn: a wrapped text's lines follow one another.
    p.start(pdftotext, {"-raw", pdf, "-"});
    QVERIFY(p.waitForFinished(60000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const QString& t : teksty)
        QVERIFY2(tekst.contains(t), qPrintable(t + "\n---\n" + tekst));
}

void TestCli::subPeriodPastItsPeriod_data()
{
    // Harmful conditions in a period of 01-01-2020..27-03-2020 (0-2-27).
    QTest::addColumn<QByteArray>("podokres");
    QTest::addColumn<QByteArray>("ostrzezenie"); // after "plik „…”: "
    QTest::addColumn<QString>("rodzajC");
    // 01-01-2020..20-07-2026, counted as it stands: 6-6-20.
    QTest::newRow("runs past the end: cut")
        << QByteArray("Main00=43831;46223;3")
        << QByteArray("przycięto wiersz [Main0] Main00=43831;46223;3: wykracza poza swój okres "
                      "zatrudnienia 01-01-2020 – 27-03-2020; wczytano go jako 01-01-2020 – "
                      "27-03-2020.\n")
        << "Lat: 0 Miesięcy: 2 Dni: 27";
    QTest::newRow("wholly after: left out")
        << QByteArray("Main00=43922;43951;3")
        << QByteArray("pominięto wiersz [Main0] Main00=43922;43951;3: leży w całości poza swoim "
                      "okresem zatrudnienia 01-01-2020 – 27-03-2020.\n")
        << "Lat: 0 Miesięcy: 0 Dni: 0";
}

// A sub-period past its period counts only within it and is named on
// standard error; --strict makes the file unreadable, as for a line left out.
void TestCli::subPeriodPastItsPeriod()
{
    QFETCH(QByteArray, podokres);
    QFETCH(QByteArray, ostrzezenie);
    QFETCH(QString, rodzajC);
    const QString plik = fKatalog + "podokres.tvk";
    Zapisz(plik, "[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=1\r\nMain0=43831;43917;0\r\n[Main0]\r\n" +
                     podokres + "\r\n");
    const QByteArray poczatek = "tenvik-cli: ostrzeżenie: plik „" + plik.toUtf8() + "”: ";
    TWynik w = Uruchom({"summary", plik});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.bledy, poczatek + ostrzezenie);
    QCOMPARE(QString::fromUtf8(w.wyjscie).split(u'\n').value(8), rodzajC);

    w = UruchomProgram({"--strict", "summary", plik});
    QCOMPARE(w.kod, kCliBladPliku);
    QVERIFY(w.wyjscie.isEmpty());
    QVERIFY2(w.bledy.startsWith(poczatek + ostrzezenie), w.bledy.constData());
    QVERIFY(w.bledy.contains("--strict"));
}

// The help of "entitlements" names every school level with its code, in the
// order the school tab lists them, and the articles of the credit; the
// entitlements name a record's school of level 6.
void TestCli::entitlementsHelpNamesTheSchools()
{
    const TWynik w = Uruchom({"entitlements", "--help"});
    QCOMPARE(w.kod, kCliOk);
    const QString pomoc = QString::fromUtf8(w.wyjscie).simplified();
    qsizetype od = 0;
    for (const int p : Wyksztalcenie::Poziomy()) {
        const QString nazwa = QString::number(p) + u' ' + Wyksztalcenie::NazwaPoziomu(p);
        const qsizetype gdzie = pomoc.indexOf(nazwa, od);
        QVERIFY2(gdzie >= 0, qPrintable(nazwa));
        od = gdzie + nazwa.size();
    }
    QVERIFY(pomoc.contains("art. 155 § 1 KP"));
    QVERIFY(pomoc.contains("art. 155 § 2 KP"));
    QVERIFY(!pomoc.contains("155¹"));

    // A record's school of level 6 is named with its 5 years, whatever its length.
    const QString plik = fKatalog + "szkola6.tvk";
    Zapisz(plik, "[Dane]\r\nImie=Ewa\r\n[Wyksztalcenie]\r\nPoziom=6\r\nOd=36404\r\n"
                 "Do=36707\r\nLata=1\r\n[Main]\r\nCount=1\r\nMain0=36708;40359;0\r\n");
    const TWynik u = Uruchom({"entitlements", "--as-of", "31-12-2009", plik});
    QCOMPARE(u.kod, kCliOk);
    QCOMPARE(u.bledy, QByteArray());
    QVERIFY2(u.wyjscie.contains("Szkoła: średnia szkoła zawodowa dla absolwentów zasadniczych "
                                "(branżowych) szkół zawodowych, ukończona 30-06-2000: 5 lat do "
                                "stażu urlopowego\n"),
             u.wyjscie.constData());
}

// A name in Windows-1250 bytes (as unpacked from a zip) names its file: the
// program opens the bytes it is given.
void TestCli::fileNameThatIsNoUtf8()
{
    const QByteArray nazwa = QFile::encodeName(fKatalog) + "Zak\xB3"
                                                           "ad pracy.tvk";
    {
        QFile przyklad(kPrzyklad);
        QVERIFY(przyklad.open(QIODevice::ReadOnly));
        const QByteArray bajty = przyklad.readAll();
        const int fd = ::open(nazwa.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bajty.constData(), bajty.size()), ssize_t(bajty.size()));
        ::close(fd);
    }
    const auto uruchom = [&](const QStringList& przed) {
        QProcess p;
        // The shell hands the bytes over as they are; QProcess would take text.
        qputenv("TENVIK_PLIK", nazwa);
        p.start("/bin/sh",
                QStringList{"-c", "exec \"$0\" \"$@\" \"$TENVIK_PLIK\"", TENVIK_CLI} + przed);
        p.waitForFinished(60000);
        qunsetenv("TENVIK_PLIK");
        return TWynik{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                      p.readAllStandardOutput(), p.readAllStandardError()};
    };
    TWynik w = uruchom({"summary"});
    QCOMPARE(w.kod, 0);
    QCOMPARE(w.wyjscie, kPodsumowaniePrzykladu);
    w = uruchom({"summary", "--csv"});
    QCOMPARE(w.kod, 0);
    // The file column shows the name, the byte that is no UTF-8 as U+FFFD.
    QVERIFY2(w.wyjscie.contains(QFile::encodeName(fKatalog) + "Zak\xEF\xBF\xBD"
                                                              "ad pracy.tvk;Adam"),
             w.wyjscie.constData());
    // Outputs are made under the bytes given: two names that differ only in
    // a byte that is no UTF-8 make two files.
    const QByteArray pdf1 = QFile::encodeName(fKatalog) + "Wydruk \xB3.pdf";
    const QByteArray pdf2 = QFile::encodeName(fKatalog) + "Wydruk \xB9.pdf";
    for (const QByteArray& pdf : {pdf1, pdf2}) {
        QProcess p;
        qputenv("TENVIK_PDF", pdf);
        qputenv("TENVIK_PLIK", nazwa);
        p.start("/bin/sh", QStringList{"-c",
                                       "exec \"$0\" report \"$TENVIK_PLIK\" --pdf "
                                       "\"$TENVIK_PDF\"",
                                       TENVIK_CLI});
        p.waitForFinished(60000);
        qunsetenv("TENVIK_PDF");
        qunsetenv("TENVIK_PLIK");
        QCOMPARE(p.exitCode(), 0);
    }
    QVERIFY(::access(pdf1.constData(), F_OK) == 0);
    QVERIFY(::access(pdf2.constData(), F_OK) == 0);
    ::unlink(pdf1.constData());
    ::unlink(pdf2.constData());

    // A missing name of that kind is reported as missing.
    QVERIFY(QFile::remove(QFile::decodeName(nazwa)) || ::unlink(nazwa.constData()) == 0);
    w = uruchom({"summary"});
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.bledy.contains("plik nie istnieje"), w.bledy.constData());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
