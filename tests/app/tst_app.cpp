// Start-up folders, kind settings, the record file operations and the summary.
#include "IniFile.h"
#include "MainTenvik2kModule.h"
#include "OkresyCzasowe.h"
#include "PlikRekordu.h"
#include "Podsumowanie.h"
#include "SystemFolder.h"
#include "UstawieniaRodzajow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kData = QStringLiteral(TENVIK_TEST_DATA "/");

QByteArray Bajty(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void Zapisz(const QString& plik, const QByteArray& bajty)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

QStringList Pliki(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TDzien D(const char* tekst)
{
    return *Daty::Parsuj(QString::fromLatin1(tekst));
}

// The record of the worked example: Adam Przykładowy, 01-01-2000..31-12-2005
// holding a kind A sub-period 01-03-2002..30-06-2002.
TDaneOsoby DanePrzykladu()
{
    return {QStringLiteral("Adam"), QStringLiteral("Przykładowy"), QStringLiteral("00000000000"),
            QStringLiteral("K-17")};
}

void WypelnijPrzyklad(TOkresyCzasowe& oc)
{
    const int i = oc.DodajDaty(D("01-01-2000"), D("31-12-2005"), 0);
    auto* pod = new TOkresyCzasowe;
    pod->DodajDaty(D("01-03-2002"), D("30-06-2002"), 1);
    oc.UstawOkresCzasowy(pod, i);
}

// The period lines of a collection, sub-periods indented, for comparisons.
QStringList Linie(const TOkresyCzasowe& oc)
{
    QStringList w;
    for (int i = 0; i < oc.Count(); ++i) {
        w << oc.GetStringDates(i);
        if (const TOkresyCzasowe* pod = oc.PodajOkresCzasowy(i)) {
            for (int j = 0; j < pod->Count(); ++j)
                w << QStringLiteral("  ") + pod->GetStringDates(j);
        }
    }
    return w;
}

// Counts the atomic replaces made by every INI file while it lives.
struct TLicznikZapisow
{
    TLicznikZapisow()
    {
        TIniFile::SetDeviceWrapper([this](QIODevice&) -> std::unique_ptr<QIODevice> {
            ++ile;
            return nullptr;
        });
    }
    ~TLicznikZapisow() { TIniFile::SetDeviceWrapper({}); }
    int ile = 0;
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folders();
    void foldersCannotBeCreated();
    void settingsDefaults();
    void settingsRead_data();
    void settingsRead();
    void settingsWriteIsOneReplace();
    void settingsWriteFails();

    void summaryWorkedExample();
    void summaryFolding_data();
    void summaryFolding();
    void summaryCountsKindWhenCounted();
    void periodFigures_data();
    void periodFigures();

    void recordWorkedExampleBytes();
    void recordWriteIsOneReplace();
    void recordWriteKeepsOtherSections();
    void recordWriteFailsOnBadText();
    void recordWriteFailingDisk();
    void openWritesShownRecordFirst();
    void openRoundTrip();
    void openMissingFileGivesEmptyRecord();
    void openStopsWhenWriteFails();
    void openRefusesUnreadable();
    void saveAsCopiesAndSwitches();
    void saveAsOntoCurrentFile_data();
    void saveAsOntoCurrentFile();
    void saveAsFailedCopy_data();
    void saveAsFailedCopy();
    void scratchFile();

private:
    std::unique_ptr<QTemporaryDir> fDir;
    QString fKatalog;
};

void TestApp::init()
{
    fDir = std::make_unique<QTemporaryDir>();
    QVERIFY(fDir->isValid());
    fKatalog = fDir->path() + u'/';
    qputenv("APPDATA", (fKatalog + "appdata").toLocal8Bit());
    qputenv("TEMP", (fKatalog + "temp").toLocal8Bit());
    qputenv("PROGRAMDATA", (fKatalog + "programdata").toLocal8Bit());
    Daty::UstawDzisiaj(D("15-06-2024"));
}

void TestApp::cleanup()
{
    TIniFile::SetDeviceWrapper({});
    FinalizeMainTenvik2kModule();
    // Read-only files and folders must not stop the cleanup.
    QDirIterator it(fDir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fDir.reset();
}

void TestApp::folders()
{
    qputenv("APPDATA", (fKatalog + "appdata/").toLocal8Bit()); // trailing "/" in the variable
    InitMainTenvik2kModule();
    QCOMPARE(APPDATA_PATH, fKatalog + "appdata/Kelvaro/Tenvik Pracy/Dane Stażu Pracy/");
    QCOMPARE(APPCONFIG_PATH, fKatalog + "appdata/Kelvaro/Tenvik Pracy/Config/");
    QVERIFY(QFileInfo(APPDATA_PATH).isDir());
    QVERIFY(QFileInfo(APPCONFIG_PATH).isDir());
    QCOMPARE(PlikUstawien(), APPCONFIG_PATH + "data.ini");
    QVERIFY(!QFile::exists(PlikUstawien())); // start-up does not create "data.ini"
    QCOMPARE(SciezkaAppConfig(), APPCONFIG_PATH);

    InitMainTenvik2kModule(); // second start: the folders are there already
    QVERIFY(QFileInfo(APPDATA_PATH).isDir());
}

void TestApp::foldersCannotBeCreated()
{
    Zapisz(fKatalog + "plik", "x"); // a file where a folder must go
    qputenv("APPDATA", (fKatalog + "plik").toLocal8Bit());
    try {
        InitMainTenvik2kModule();
        QFAIL("a folder that cannot be created went unnoticed");
    } catch (const EStartupError& e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Nie można utworzyć folderu „")),
                 qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(fKatalog + "plik/Kelvaro/Tenvik Pracy/Dane Stażu Pracy/"),
                 qPrintable(e.Message()));
    }
    QVERIFY(APPDATA_PATH.isEmpty());
}

void TestApp::settingsDefaults()
{
    TIniFile ini(fKatalog + "data.ini");
    const TUstawieniaRodzajow u = TUstawieniaRodzajow::Wczytaj(ini);
    QCOMPARE(u.NazwaA, QStringLiteral("Urlop bezpłatny"));
    QCOMPARE(u.NazwaB, QStringLiteral("Służba wojskowa"));
    QCOMPARE(u.NazwaC, QStringLiteral("Warunki szkodliwe"));
    QCOMPARE(u.NiezA, true);
    QCOMPARE(u.NiezB, false);
    QCOMPARE(u.NiezC, false);
    QVERIFY(u == TUstawieniaRodzajow());
    QVERIFY(!QFile::exists(fKatalog + "data.ini")); // reading creates nothing
    QCOMPARE(u.Nazwa(2), u.NazwaB);
    QCOMPARE(u.Nazwa(0), QString());
    QCOMPARE(u.Nazwa(4), QString());

    TOkresyCzasowe oc;
    oc.setBNiezaliczany(true);
    u.UstawFlagi(oc);
    QVERIFY(oc.ANiezaliczany() && !oc.BNiezaliczany() && !oc.CNiezaliczany());
}

void TestApp::settingsRead_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("nazwaA");
    QTest::addColumn<QString>("nazwaB");
    QTest::addColumn<bool>("niezA");
    QTest::addColumn<bool>("niezB");

    QTest::newRow("set values, Windows-1250")
        << QByteArray("[OkresA]\r\nNazwa=Urlop wychowawczy\r\nNiez=0\r\n[OkresB]\r\nNazwa="
                      "S\xB3u\xBF"
                      "ba\r\nNiez=1\r\n")
        << "Urlop wychowawczy"
        << "Służba" << false << true;
    QTest::newRow("empty name stays empty") << QByteArray("[OkresA]\r\nNazwa=\r\n") << ""
                                            << "Służba wojskowa" << true << false;
    QTest::newRow("flag not an integer gives the default")
        << QByteArray("[OkresA]\r\nNiez=tak\r\n[OkresB]\r\nNiez=yes\r\n") << "Urlop bezpłatny"
        << "Służba wojskowa" << true << false;
    QTest::newRow("hex flag, names without case")
        << QByteArray("[okresa]\r\nNIEZ=0x0\r\n[OKRESB]\r\nniez = 0x10 \r\n") << "Urlop bezpłatny"
        << "Służba wojskowa" << false << true;
}

void TestApp::settingsRead()
{
    QFETCH(QByteArray, plik);
    const QString nazwa = fKatalog + "data.ini";
    Zapisz(nazwa, plik);
    TIniFile ini(nazwa);
    const TUstawieniaRodzajow u = TUstawieniaRodzajow::Wczytaj(ini);
    QTEST(u.NazwaA, "nazwaA");
    QTEST(u.NazwaB, "nazwaB");
    QTEST(u.NiezA, "niezA");
    QTEST(u.NiezB, "niezB");
    QCOMPARE(u.NazwaC, QStringLiteral("Warunki szkodliwe"));
    QCOMPARE(Bajty(nazwa), plik);
}

void TestApp::settingsWriteIsOneReplace()
{
    const QString nazwa = fKatalog + "data.ini";
    TUstawieniaRodzajow u;
    u.NazwaA = QStringLiteral("Urlop wychowawczy");
    u.NazwaC = QString();
    u.NiezA = false;
    u.NiezC = true;
    TIniFile ini(nazwa);
    {
        TLicznikZapisow licznik;
        u.Zapisz(ini);
        QCOMPARE(licznik.ile, 1);
    }
    // Names first, then flags: the file the six single writes would give.
    QCOMPARE(Bajty(nazwa), QByteArray("[OkresA]\r\nNazwa=Urlop wychowawczy\r\nNiez=0\r\n"
                                      "[OkresB]\r\nNazwa=S\xB3u\xBF"
                                      "ba wojskowa\r\nNiez=0\r\n"
                                      "[OkresC]\r\nNazwa=\r\nNiez=1\r\n"));
    QVERIFY(TUstawieniaRodzajow::Wczytaj(ini) == u);
}

void TestApp::settingsWriteFails()
{
    const QString nazwa = fKatalog + "data.ini";
    const QByteArray przed("[OkresA]\r\nNazwa=Stara\r\n");
    Zapisz(nazwa, przed);
    TIniFile ini(nazwa);
    TUstawieniaRodzajow u;
    u.NazwaB = QStringLiteral("Okres ✓"); // not in Windows-1250
    QVERIFY_THROWS_EXCEPTION(EIniError, u.Zapisz(ini));
    QCOMPARE(Bajty(nazwa), przed);

    u.NazwaB = QStringLiteral("Nowa");
    QVERIFY(QFile::setPermissions(nazwa, QFile::ReadOwner));
    QVERIFY_THROWS_EXCEPTION(EIniError, u.Zapisz(ini));
    QCOMPARE(Bajty(nazwa), przed);
}

void TestApp::summaryWorkedExample()
{
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TUstawieniaRodzajow().UstawFlagi(oc);
    const TUstawieniaRodzajow u;
    const QStringList oczekiwane{"Ogółem",
                                 "Lat: 5 Miesięcy: 8 Dni: 0",
                                 "w tym",
                                 "Urlop bezpłatny",
                                 "Lat: 0 Miesięcy: 4 Dni: 0",
                                 "Służba wojskowa",
                                 "Lat: 0 Miesięcy: 0 Dni: 0",
                                 "Warunki szkodliwe",
                                 "Lat: 0 Miesięcy: 0 Dni: 0"};
    QCOMPARE(TekstPodsumowania(oc, u.NazwaA, u.NazwaB, u.NazwaC), oczekiwane);
    // A second time, unchanged: the same nine lines, not appended.
    QCOMPARE(TekstPodsumowania(oc, u.NazwaA, u.NazwaB, u.NazwaC), oczekiwane);

    TOkresyCzasowe pusta;
    const QStringList zero = TekstPodsumowania(pusta, "A", "", "C");
    QCOMPARE(zero.size(), 9);
    QCOMPARE(zero[3], QStringLiteral("A"));
    QCOMPARE(zero[5], QStringLiteral("")); // an empty name is an empty caption line
    for (int i : {1, 4, 6, 8})
        QCOMPARE(zero[i], QStringLiteral("Lat: 0 Miesięcy: 0 Dni: 0"));
}

void TestApp::summaryFolding_data()
{
    QTest::addColumn<int>("miesiecy");
    QTest::addColumn<int>("dni");
    QTest::addColumn<QString>("wiersz");
    QTest::newRow("45 days") << 0 << 45 << "Lat: 0 Miesięcy: 1 Dni: 15";
    QTest::newRow("11 months 30 days") << 11 << 30 << "Lat: 1 Miesięcy: 0 Dni: 0";
    QTest::newRow("68 months") << 68 << 0 << "Lat: 5 Miesięcy: 8 Dni: 0";
    QTest::newRow("nothing") << 0 << 0 << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("many days") << 23 << 389 << "Lat: 2 Miesięcy: 11 Dni: 29";
}

void TestApp::summaryFolding()
{
    QFETCH(int, miesiecy);
    QFETCH(int, dni);
    QTEST(WierszLiczb(NaLata(miesiecy, dni)), "wiersz");
}

void TestApp::summaryCountsKindWhenCounted()
{
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    oc.setANiezaliczany(false);
    const TStazRekordu s = ObliczStaz(oc);
    QCOMPARE(s.Ogolem, (TLataMiesiaceDni{6, 0, 0}));
    QCOMPARE(s.A, (TLataMiesiaceDni{0, 4, 0}));
    QCOMPARE(StazRekordu(oc).Ogolem, s.Ogolem);
}

void TestApp::periodFigures_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("do_");
    QTest::addColumn<TLiczbyOkresu>("liczby");
    QTest::newRow("loose days both ends") << "15-03-2001"
                                          << "10-05-2003" << TLiczbyOkresu{2, 1, 17, 10, 27};
    QTest::newRow("whole years") << "01-01-2000"
                                 << "31-12-2005" << TLiczbyOkresu{6, 0, 0, 0, 0};
    QTest::newRow("inside one month") << "10-02-2004"
                                      << "20-02-2004" << TLiczbyOkresu{0, 0, 0, 11, 11};
    QTest::newRow("whole leap February") << "01-02-2004"
                                         << "29-02-2004" << TLiczbyOkresu{0, 1, 0, 0, 0};
    QTest::newRow("one day") << "31-12-2005"
                             << "31-12-2005" << TLiczbyOkresu{0, 0, 0, 1, 1};
}

void TestApp::periodFigures()
{
    QFETCH(QString, od);
    QFETCH(QString, do_);
    QTEST(LiczbyOkresu(*Daty::Parsuj(od), *Daty::Parsuj(do_)), "liczby");
}

void TestApp::recordWorkedExampleBytes()
{
    const QString nazwa = fKatalog + "nowy.tvk";
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TPlikRekordu plik(nazwa);
    plik.ZapiszZmiany(DanePrzykladu(), oc);
    QCOMPARE(Bajty(nazwa), Bajty(kData + "przyklad.tvk"));
    QCOMPARE(Pliki(fKatalog), QStringList{"nowy.tvk"});

    // Reading it back: one period of kind 0 holding one entry of kind 1.
    TOkresyCzasowe wczytane;
    TDaneOsoby dane;
    TPlikRekordu(kData + "przyklad.tvk").Wczytaj(dane, wczytane);
    QCOMPARE(dane, DanePrzykladu());
    QCOMPARE(Linie(wczytane), (QStringList{"36526;38717;0", "  37316;37437;1"}));
}

void TestApp::recordWriteIsOneReplace()
{
    const QString nazwa = fKatalog + "r.tvk";
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    oc.DodajDaty(D("01-01-2010"), D("31-12-2010"), 0);
    TPlikRekordu plik(nazwa);
    plik.ZapiszZmiany(DanePrzykladu(), oc);
    TLicznikZapisow licznik;
    TDaneOsoby dane = DanePrzykladu();
    dane.Imie = QStringLiteral("Ewa");
    plik.ZapiszZmiany(dane, oc);
    QCOMPARE(licznik.ile, 1);
}

void TestApp::recordWriteKeepsOtherSections()
{
    // An older record with three periods and sub-periods, plus a section and
    // a comment the program does not know.
    const QString nazwa = fKatalog + "r.tvk";
    Zapisz(nazwa, "; notatka\r\n[Dane]\r\nImie=Stary\r\nUwagi=zostaje\r\n[Inne]\r\nk=v\r\n"
                  "[Main]\r\nCount=3\r\nMain0=36526;36600;0\r\nMain1=37000;37100;0\r\n"
                  "Main2=38000;38100;0\r\n[Main0]\r\nMain00=36530;36540;2\r\n"
                  "[Main1]\r\nMain10=37010;37020;3\r\n[Main2]\r\nMain20=38010;38020;1\r\n");
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TPlikRekordu(nazwa).ZapiszZmiany(DanePrzykladu(), oc);
    QCOMPARE(Bajty(nazwa), QByteArray("; notatka\r\n[Dane]\r\nImie=Adam\r\nUwagi=zostaje\r\n"
                                      "Nazwisko=Przyk\xB3"
                                      "adowy\r\nPesel=00000000000\r\nIdentyf=K-17\r\n"
                                      "[Inne]\r\nk=v\r\n"
                                      "[Main]\r\nCount=1\r\nMain0=36526;38717;0\r\n"
                                      "[Main0]\r\nMain00=37316;37437;1\r\n"));
}

void TestApp::recordWriteFailsOnBadText()
{
    const QString nazwa = fKatalog + "r.tvk";
    QVERIFY(QFile::copy(kData + "przyklad.tvk", nazwa));
    TOkresyCzasowe oc;
    oc.DodajDaty(D("01-01-2010"), D("31-12-2010"), 0);
    TDaneOsoby dane = DanePrzykladu();
    dane.Nazwisko = QStringLiteral("Smith ☺");
    TPlikRekordu plik(nazwa);
    try {
        plik.ZapiszZmiany(dane, oc);
        QFAIL("a surname Windows-1250 cannot hold was written");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().contains(nazwa), qPrintable(e.Message()));
    }
    QCOMPARE(Bajty(nazwa), Bajty(kData + "przyklad.tvk")); // neither half of the record
}

void TestApp::recordWriteFailingDisk()
{
    const QString nazwa = fKatalog + "r.tvk";
    QVERIFY(QFile::copy(kData + "przyklad.tvk", nazwa));
    QVERIFY(QFile::setPermissions(nazwa, QFile::ReadOwner | QFile::WriteOwner));
    TIniFile::SetDeviceWrapper([](QIODevice& cel) -> std::unique_ptr<QIODevice> {
        // Passes 20 bytes, then reports a full disk.
        class TPelnyDysk : public QIODevice
        {
        public:
            explicit TPelnyDysk(QIODevice& c) : fCel(c) { open(WriteOnly | Unbuffered); }

        protected:
            qint64 readData(char*, qint64) override { return -1; }
            qint64 writeData(const char* d, qint64 n) override
            {
                if (fZostalo <= 0)
                    return -1;
                const qint64 w = fCel.write(d, qMin(n, fZostalo));
                fZostalo -= w;
                return w;
            }

        private:
            QIODevice& fCel;
            qint64 fZostalo = 20;
        };
        return std::make_unique<TPelnyDysk>(cel);
    });
    TOkresyCzasowe oc;
    TPlikRekordu plik(nazwa);
    QVERIFY_THROWS_EXCEPTION(EIniError, plik.ZapiszZmiany(TDaneOsoby{}, oc));
    QCOMPARE(Bajty(nazwa), Bajty(kData + "przyklad.tvk"));
    QCOMPARE(Pliki(fKatalog), QStringList{"r.tvk"});
}

void TestApp::openWritesShownRecordFirst()
{
    const QString stary = fKatalog + "stary.tvk";
    const QString nowy = fKatalog + "nowy.tvk";
    QVERIFY(QFile::copy(kData + "przyklad.tvk", nowy));
    TPlikRekordu plik(stary);
    TOkresyCzasowe oc;
    oc.DodajDaty(D("01-01-2010"), D("31-12-2010"), 0);
    TDaneOsoby dane{"Ewa", "Nowak", "1", "2"};

    const TSkutekPliku s = plik.WczytajZPliku(nowy, dane, oc);
    QCOMPARE(s.NazwaPliku, nowy);
    QVERIFY(s.WyczyscPlikEdytowany);
    QVERIFY(!s.WyczyscPlikPierwotny);
    QCOMPARE(plik.CurrFileDataName(), nowy);
    QCOMPARE(plik.DataIni().FileName(), nowy);
    QCOMPARE(dane, DanePrzykladu());
    QCOMPARE(Linie(oc), (QStringList{"36526;38717;0", "  37316;37437;1"}));
    QCOMPARE(Bajty(nowy), Bajty(kData + "przyklad.tvk")); // opening writes nothing into it

    // The record shown before went into the file that was current.
    TDaneOsoby wStarym;
    TOkresyCzasowe okresyStarego;
    TPlikRekordu(stary).Wczytaj(wStarym, okresyStarego);
    QCOMPARE(wStarym, (TDaneOsoby{"Ewa", "Nowak", "1", "2"}));
    QCOMPARE(Linie(okresyStarego), QStringList{"40179;40543;0"});
}

void TestApp::openRoundTrip()
{
    // Three periods, sub-periods on two of them, saved and opened again.
    const QString a = fKatalog + "a.tvk";
    TOkresyCzasowe oc;
    for (int k = 0; k < 12; ++k)
        oc.DodajDaty(40000 + k * 100, 40000 + k * 100 + 50, 0);
    auto* pod1 = new TOkresyCzasowe;
    pod1->DodajDaty(40101, 40110, 2);
    pod1->DodajDaty(40120, 40121, 3);
    oc.UstawOkresCzasowy(pod1, 1);
    auto* pod11 = new TOkresyCzasowe;
    pod11->DodajDaty(41105, 41106, 1);
    oc.UstawOkresCzasowy(pod11, 11);
    oc.UstawOkresCzasowy(new TOkresyCzasowe, 5); // empty: leaves no section
    const QStringList przed = Linie(oc);

    TPlikRekordu plik(a);
    plik.ZapiszZmiany(DanePrzykladu(), oc);
    TIniFile ini(a);
    QVERIFY(ini.SectionExists("Main1") && ini.SectionExists("Main11"));
    QVERIFY(!ini.SectionExists("Main5"));
    QCOMPARE(ini.ReadString("Main1", "Main11", ""), QStringLiteral("40120;40121;3"));
    QCOMPARE(ini.ReadString("Main11", "Main110", ""), QStringLiteral("41105;41106;1"));

    TOkresyCzasowe wczytane;
    TDaneOsoby dane;
    TPlikRekordu drugi(fKatalog + "b.tvk");
    drugi.WczytajZPliku(a, dane, wczytane);
    QCOMPARE(Linie(wczytane), przed);
    QVERIFY(!wczytane.PodajOkresCzasowy(5));
    QCOMPARE(dane, DanePrzykladu());
}

void TestApp::openMissingFileGivesEmptyRecord()
{
    TPlikRekordu plik(fKatalog + "a.tvk");
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TDaneOsoby dane = DanePrzykladu();
    plik.WczytajZPliku(fKatalog + "brak.tvk", dane, oc);
    QCOMPARE(dane, TDaneOsoby{});
    QCOMPARE(oc.Count(), 0);
    QVERIFY(!QFile::exists(fKatalog + "brak.tvk")); // nothing written until the next save
}

void TestApp::openStopsWhenWriteFails()
{
    const QString biezacy = fKatalog + "biezacy.tvk";
    const QString nowy = fKatalog + "nowy.tvk";
    Zapisz(nowy, "[Dane]\r\nImie=Inny\r\n[Main]\r\nMain0=40000;40010;0\r\n");
    Zapisz(biezacy, "[Dane]\r\nImie=Stary\r\n");
    QVERIFY(QFile::setPermissions(biezacy, QFile::ReadOwner)); // read-only: the write fails

    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TDaneOsoby dane = DanePrzykladu();
    try {
        plik.WczytajZPliku(nowy, dane, oc);
        QFAIL("the open went on after the write failed");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().contains(biezacy), qPrintable(e.Message()));
    }
    QCOMPARE(plik.CurrFileDataName(), biezacy);
    QCOMPARE(plik.DataIni().FileName(), biezacy);
    QCOMPARE(dane, DanePrzykladu());
    QCOMPARE(Linie(oc), (QStringList{"36526;38717;0", "  37316;37437;1"}));
    QCOMPARE(Bajty(biezacy), QByteArray("[Dane]\r\nImie=Stary\r\n"));
}

void TestApp::openRefusesUnreadable()
{
    const QString folder = fKatalog + "folder.tvk";
    QVERIFY(QDir().mkpath(folder));
    TPlikRekordu plik(fKatalog + "a.tvk");
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TDaneOsoby dane = DanePrzykladu();
    try {
        plik.WczytajZPliku(folder, dane, oc);
        QFAIL("a folder opened as a record");
    } catch (const EPlikRekordu& e) {
        QCOMPARE(e.Message(),
                 QStringLiteral("Nie można otworzyć pliku „%1”: to jest folder.").arg(folder));
    }
    QCOMPARE(plik.CurrFileDataName(), fKatalog + "a.tvk");
    QCOMPARE(dane, DanePrzykladu());
    QCOMPARE(oc.Count(), 1);
}

void TestApp::saveAsCopiesAndSwitches()
{
    const QString biezacy = fKatalog + "temp.ini";
    const QString cel = fKatalog + "cel.tvk";
    Zapisz(biezacy, "[Moje]\r\nx=1\r\n");
    Zapisz(cel, "[Stare]\r\nzniknie=1\r\n");
    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);

    const TSkutekPliku s = plik.ZapiszDoPliku(cel, DanePrzykladu(), oc);
    QCOMPARE(s.NazwaPliku, cel);
    QVERIFY(s.WyczyscPlikEdytowany && s.WyczyscPlikPierwotny);
    QCOMPARE(plik.CurrFileDataName(), cel);
    QCOMPARE(plik.DataIni().FileName(), cel);
    QCOMPARE(Bajty(cel), Bajty(biezacy)); // byte for byte, the target replaced
    QVERIFY(Bajty(cel).startsWith("[Moje]\r\nx=1\r\n[Dane]\r\nImie=Adam\r\n"));
    QCOMPARE(Pliki(fKatalog), (QStringList{"cel.tvk", "temp.ini"}));

    // Further writes go to the new file only.
    const QByteArray tymczasowy = Bajty(biezacy);
    plik.ZapiszZmiany(TDaneOsoby{"Ewa", "", "", ""}, oc);
    QCOMPARE(Bajty(biezacy), tymczasowy);
    QVERIFY(Bajty(cel).contains("Imie=Ewa\r\n"));
}

void TestApp::saveAsOntoCurrentFile_data()
{
    QTest::addColumn<QString>("jak");
    QTest::newRow("same path") << "same";
    QTest::newRow("other spelling") << "dots";
    QTest::newRow("symbolic link") << "symlink";
    QTest::newRow("hard link") << "hardlink";
}

void TestApp::saveAsOntoCurrentFile()
{
    QFETCH(QString, jak);
    const QString biezacy = fKatalog + "rekord.tvk";
    QVERIFY(QFile::copy(kData + "przyklad.tvk", biezacy));
    QVERIFY(QFile::setPermissions(biezacy, QFile::ReadOwner | QFile::WriteOwner));
    QString cel = biezacy;
    if (jak == "dots") {
        QVERIFY(QDir().mkpath(fKatalog + "sub"));
        cel = fKatalog + "sub/../rekord.tvk";
    } else if (jak == "symlink") {
        cel = fKatalog + "link.tvk";
        QVERIFY(QFile::link(biezacy, cel));
    } else if (jak == "hardlink") {
        cel = fKatalog + "twardy.tvk";
        QVERIFY(::link(QFile::encodeName(biezacy).constData(),
                       QFile::encodeName(cel).constData()) == 0);
    }
    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    TDaneOsoby dane;
    plik.Wczytaj(dane, oc);
    oc.DodajDaty(D("01-01-2010"), D("31-12-2010"), 0);

    const TSkutekPliku s = plik.ZapiszDoPliku(cel, dane, oc);
    QCOMPARE(s.NazwaPliku, cel);
    QCOMPARE(plik.CurrFileDataName(), cel);
    TOkresyCzasowe wczytane;
    TDaneOsoby wDanych;
    TPlikRekordu(biezacy).Wczytaj(wDanych, wczytane);
    QCOMPARE(wDanych, DanePrzykladu());
    QCOMPARE(Linie(wczytane), (QStringList{"36526;38717;0", "  37316;37437;1", "40179;40543;0"}));
    if (jak == "symlink")
        QVERIFY(QFileInfo(cel).isSymLink());
}

void TestApp::saveAsFailedCopy_data()
{
    QTest::addColumn<QString>("cel");
    QTest::addColumn<QString>("powod");
    QTest::newRow("missing folder") << "brak/cel.tvk"
                                    << "folder nie istnieje";
    QTest::newRow("read-only target") << "tylkoodczyt.tvk"
                                      << "plik jest tylko do odczytu";
    QTest::newRow("folder as target") << "folder"
                                      << "to jest folder";
    QTest::newRow("read-only folder") << "zamkniety/cel.tvk"
                                      << "";
}

void TestApp::saveAsFailedCopy()
{
    QFETCH(QString, cel);
    QFETCH(QString, powod);
    const QString biezacy = fKatalog + "temp.ini";
    const QString pelny = fKatalog + cel;
    Zapisz(fKatalog + "tylkoodczyt.tvk", "[Dane]\r\nImie=Cudzy\r\n");
    QVERIFY(QFile::setPermissions(fKatalog + "tylkoodczyt.tvk", QFile::ReadOwner));
    QVERIFY(QDir().mkpath(fKatalog + "folder"));
    QVERIFY(QDir().mkpath(fKatalog + "zamkniety"));
    QVERIFY(QFile::setPermissions(fKatalog + "zamkniety", QFile::ReadOwner | QFile::ExeOwner));
    if (cel.startsWith("zamkniety") && QFileInfo(fKatalog + "zamkniety").isWritable())
        QSKIP("running with rights that write into a read-only folder");

    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    try {
        plik.ZapiszDoPliku(pelny, DanePrzykladu(), oc);
        QFAIL("a failed copy went unnoticed");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Nie można zapisać pliku „%1”").arg(pelny)),
                 qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(powod), qPrintable(e.Message()));
    }
    QCOMPARE(plik.CurrFileDataName(), biezacy);
    QCOMPARE(plik.DataIni().FileName(), biezacy);
    QCOMPARE(Bajty(biezacy), Bajty(kData + "przyklad.tvk")); // the record was written first
    QCOMPARE(Bajty(fKatalog + "tylkoodczyt.tvk"), QByteArray("[Dane]\r\nImie=Cudzy\r\n"));
    QCOMPARE(Pliki(fKatalog), (QStringList{"temp.ini", "tylkoodczyt.tvk"}));
    QCOMPARE(Pliki(fKatalog + "zamkniety"), QStringList());
}

void TestApp::scratchFile()
{
    InitMainTenvik2kModule();
    QCOMPARE(TPlikRekordu::PlikTymczasowy(), APPDATA_PATH + "temp.ini");
    Zapisz(TPlikRekordu::PlikTymczasowy(), "[Dane]\r\nImie=Wczoraj\r\n");
    TPlikRekordu::UsunPlikTymczasowy();
    QVERIFY(!QFile::exists(TPlikRekordu::PlikTymczasowy()));
    TPlikRekordu::UsunPlikTymczasowy(); // nothing to delete: no error

    TPlikRekordu plik(TPlikRekordu::PlikTymczasowy());
    TOkresyCzasowe oc;
    TDaneOsoby dane{"x", "", "", ""};
    plik.Wczytaj(dane, oc);
    QCOMPARE(dane, TDaneOsoby{});
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
