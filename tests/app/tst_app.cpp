// Start-up folders, kind settings, the record file operations and the summary.
#include "DzienTestowy.h"
#include "core/MainTenvik2kModule.h"
#include "core/PlikRekordu.h"
#include "core/Podsumowanie.h"
#include "core/UstawieniaRodzajow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/SystemFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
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
    void filesOfAPersonAreTheOwnersAlone();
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
    void saveAsWhenCurrentCannotBeWritten();
    void openRefusesWhatIsNoRecord_data();
    void openRefusesWhatIsNoRecord();
    void loadReportsWhatItLeavesOut_data();
    void loadReportsWhatItLeavesOut();
    void schoolSectionRoundTrip();
    void schoolSectionRefused();
    void schoolLevelSixRoundTrip();
    void subPeriodPastItsPeriodIsCut_data();
    void subPeriodPastItsPeriodIsCut();
    void presentedDayRefused();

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

namespace {
mode_t Tryb(const QString& sciezka)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(sciezka).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

// Under the usual umask 022 every file that holds a record (the scratch
// record, a record saved under a name, its ".bak") and the folders made for
// them are their owner's alone; a record that was there keeps its mode.
void TestApp::filesOfAPersonAreTheOwnersAlone()
{
    const mode_t dawna = ::umask(022);
    const auto przywroc = qScopeGuard([dawna] { ::umask(dawna); });
    InitMainTenvik2kModule();
    for (const QString& folder :
         {fKatalog + "appdata/Kelvaro", fKatalog + "appdata/Kelvaro/Tenvik Pracy", APPDATA_PATH,
          APPCONFIG_PATH})
        QCOMPARE(Tryb(folder), mode_t(0700));

    TDaneOsoby dane{"Jan", "Nowak", "80022912345", ""};
    TOkresyCzasowe oc;
    oc.AddStringDates("36526;38717;0");
    TPlikRekordu rekord(TPlikRekordu::PlikTymczasowy());
    rekord.ZapiszZmiany(dane, oc);
    QCOMPARE(Tryb(TPlikRekordu::PlikTymczasowy()), mode_t(0600));
    const QString nazwany = fKatalog + "nowak.tvk";
    rekord.ZapiszDoPliku(nazwany, dane, oc);
    QCOMPARE(Tryb(nazwany), mode_t(0600));

    // A damaged record: its ".bak" too.
    const QString reczny = fKatalog + "reczny.tvk";
    Zapisz(reczny, "[Dane]\r\nImie=Jan\r\n[Main]\r\nMain0=36526;38717;0\r\nMain1=x\r\n");
    QVERIFY(QFile::setPermissions(reczny, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther));
    TPlikRekordu wczytany(reczny);
    TDaneOsoby d;
    TOkresyCzasowe o;
    QCOMPARE(wczytany.Wczytaj(d, o).size(), 1);
    wczytany.ZapiszZmiany(d, o);
    QCOMPARE(Tryb(reczny + ".bak"), mode_t(0600));
    QCOMPARE(Tryb(reczny), mode_t(0644)); // replaced, with the mode it had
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

void TestApp::saveAsWhenCurrentCannotBeWritten()
{
    // The current file is read-only: its content, other sections included,
    // goes with the record into the chosen file, and a stranger's file named
    // like a scratch file of that name stays.
    const QString biezacy = fKatalog + "biezacy.tvk";
    const QString cel = fKatalog + "cel.tvk";
    Zapisz(biezacy, "[Moje]\r\nx=1\r\n[Dane]\r\nImie=Stary\r\n");
    QVERIFY(QFile::setPermissions(biezacy, QFile::ReadOwner));
    Zapisz(cel + ".zapis", "cudzy");
    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);

    plik.ZapiszDoPliku(cel, DanePrzykladu(), oc);
    QCOMPARE(plik.CurrFileDataName(), cel);
    QVERIFY2(Bajty(cel).startsWith("[Moje]\r\nx=1\r\n[Dane]\r\nImie=Adam\r\n"), Bajty(cel));
    TOkresyCzasowe wczytane;
    TDaneOsoby dane;
    TPlikRekordu(cel).Wczytaj(dane, wczytane);
    QCOMPARE(Linie(wczytane), (QStringList{"36526;38717;0", "  37316;37437;1"}));
    QCOMPARE(Bajty(cel + ".zapis"), QByteArray("cudzy"));
    QCOMPARE(Bajty(biezacy), QByteArray("[Moje]\r\nx=1\r\n[Dane]\r\nImie=Stary\r\n"));
    QCOMPARE(Pliki(fKatalog), (QStringList{"biezacy.tvk", "cel.tvk", "cel.tvk.zapis"}));
}

void TestApp::openRefusesWhatIsNoRecord_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("powod");
    QTest::newRow("a picture") << "obraz" << "to nie jest plik stażu pracy";
    QTest::newRow("a letter") << "list" << "to nie jest plik stażu pracy";
    QTest::newRow("a pipe") << "fifo" << "to nie jest zwykły plik";
    QTest::newRow("a device") << "urzadzenie" << "to nie jest zwykły plik";
    QTest::newRow("a huge file") << "duzy" << "za dużo";
    QTest::newRow("unreadable") << "bez-praw" << "brak dostępu do odczytu";
    QTest::newRow("a folder") << "folder" << "to jest folder";
}

void TestApp::openRefusesWhatIsNoRecord()
{
    QFETCH(QString, rodzaj);
    QFETCH(QString, powod);
    QString obcy = fKatalog + rodzaj;
    QByteArray tresc;
    if (rodzaj == "obraz") {
        tresc = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    } else if (rodzaj == "list") {
        tresc = "Szanowni Państwo,\nw załączeniu świadectwo pracy.\n";
    } else if (rodzaj == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(obcy).constData(), 0600), 0);
    } else if (rodzaj == "urzadzenie") {
        obcy = "/dev/zero";
    } else if (rodzaj == "duzy") {
        QFile f(obcy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(TPlikRekordu::kMaksRozmiar + 1)); // sparse
    } else if (rodzaj == "bez-praw") {
        tresc = "[Dane]\r\nImie=Ktos\r\n";
    } else {
        QVERIFY(QDir().mkpath(obcy));
    }
    if (!tresc.isEmpty())
        Zapisz(obcy, tresc);
    if (rodzaj == "bez-praw") {
        QVERIFY(QFile::setPermissions(obcy, QFile::WriteOwner));
        if (QFile(obcy).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }

    // On open: refused before anything is written, nothing changed.
    const QString biezacy = fKatalog + "a.tvk";
    TPlikRekordu plik(biezacy);
    TOkresyCzasowe oc;
    WypelnijPrzyklad(oc);
    TDaneOsoby dane = DanePrzykladu();
    try {
        plik.WczytajZPliku(obcy, dane, oc);
        QFAIL("opened as a record");
    } catch (const EPlikRekordu& e) {
        QVERIFY2(e.Message().startsWith(QStringLiteral("Nie można otworzyć pliku „%1”: ").arg(obcy)),
                 qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(powod), qPrintable(e.Message()));
    }
    QCOMPARE(plik.CurrFileDataName(), biezacy);
    QCOMPARE(dane, DanePrzykladu());
    QCOMPARE(oc.Count(), 1);
    QVERIFY(!QFile::exists(biezacy));

    // As the current file: refused the same way, the file untouched.
    TPlikRekordu wprost(obcy);
    TDaneOsoby pusta;
    QVERIFY_THROWS_EXCEPTION(EPlikRekordu, wprost.Wczytaj(pusta, oc));
    QCOMPARE(oc.Count(), 1);
    if (!tresc.isEmpty()) {
        QVERIFY(QFile::setPermissions(obcy, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(Bajty(obcy), tresc);
    }
}

void TestApp::loadReportsWhatItLeavesOut_data()
{
    // A hand-edited record; "left out" lists what the load drops, as
    // section/key=value.
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QStringList>("pominiete");
    const QByteArray dane = "[Dane]\r\nImie=Jan\r\n";
    QTest::newRow("a clean record") << dane + "[Main]\r\nCount=1\r\nMain0=36526;36891;0\r\n"
                                    << QStringList();
    QTest::newRow("form only: text after the kind, lower-case names")
        << dane + "[main]\r\nCOUNT=7\r\nmain0=36526;36891;0;x\r\n[MAIN0]\r\nmain00=36530;36531;1\r\n"
        << QStringList();
    QTest::newRow("overlap, unreadable, gap")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain1=36800;37000;0\r\n"
                  "Main2=abc\r\nMain4=38000;38100;0\r\n"
        << QStringList{"Main/Main1=36800;37000;0", "Main/Main2=abc", "Main/Main4=38000;38100;0"};
    QTest::newRow("a key twice, a section twice")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain0=37000;37100;0\r\n"
                  "[Main]\r\nMain1=38000;38100;0\r\n"
        << QStringList{"Main/Main0=37000;37100;0", "Main/Main1=38000;38100;0"};
    QTest::newRow("Count written twice, nothing else")
        << dane + "[Main]\r\nCount=1\r\nMain0=36526;36891;0\r\nCount=1\r\n" << QStringList();
    QTest::newRow("a key that is no period number")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain0x=1\r\n"
        << QStringList{"Main/Main0x=1"};
    // The line the load read is the one kept, not the first of its value.
    QTest::newRow("a key after a gap, before the read line of the same value")
        << dane + "[Main]\r\nMain5=36526;36891;0\r\nMain0=36526;36891;0\r\n"
        << QStringList{"Main/Main5=36526;36891;0"};
    QTest::newRow("a reversed line with days out of bounds")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain1=2147483647;-2147483648;0\r\n"
        << QStringList{"Main/Main1=2147483647;-2147483648;0"};
    QTest::newRow("the same period twice")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain1=36526;36891;0\r\n"
        << QStringList{"Main/Main1=36526;36891;0"};
    QTest::newRow("sub-periods: overlapping, of a refused period, of no period")
        << dane + "[Main]\r\nMain0=36526;36891;0\r\nMain1=36600;36700;0\r\n"
                  "[Main0]\r\nMain00=36530;36540;1\r\nMain01=36535;36545;2\r\n"
                  "[Main1]\r\nMain10=36610;36620;1\r\n[Main7]\r\nMain70=36530;36531;1\r\n"
                  "[Domain]\r\nx=1\r\n[XMainY]\r\ny=1\r\n"
        << QStringList{"Main/Main1=36600;36700;0", "Main0/Main01=36535;36545;2",
                       "Main1/Main10=36610;36620;1", "Main7/Main70=36530;36531;1",
                       "XMainY/y=1"};
    // A read stops at 2047 characters: a longer value would be saved cut.
    QTest::newRow("a first name over 2047 characters, Windows-1250")
        << "[Dane]\r\nImie=" + QByteArray(3000, '\xBF') + "\r\n[Main]\r\nMain0=36526;36891;0\r\n"
        << QStringList{"Dane/Imie=" + QString(40, QChar(0x017C)) + QChar(0x2026)};
    QTest::newRow("a surname over 2047 characters, UTF-8")
        << "[Dane]\r\nNazwisko=" + QString(2100, QChar(0x0142)).toUtf8() + "\r\n"
        << QStringList{"Dane/Nazwisko=" + QString(40, QChar(0x0142)) + QChar(0x2026)};
    QTest::newRow("a value of exactly 2047 characters")
        << "[Dane]\r\nPesel=" + QByteArray(2047, '7') + "\r\n"
        << QStringList();
    QTest::newRow("sub-periods follow their period when it moves")
        << dane + "[Main]\r\nMain0=37000;37100;0\r\nMain1=36526;36891;0\r\n"
                  "[Main1]\r\nMain10=36530;36540;1\r\n[Main0]\r\nMain00=37010;37020;3\r\n"
        << QStringList();
}

void TestApp::loadReportsWhatItLeavesOut()
{
    QFETCH(QByteArray, plik);
    QFETCH(QStringList, pominiete);
    const QString sciezka = fKatalog + "reczny.tvk";
    Zapisz(sciezka, plik);
    TPlikRekordu rekord(sciezka);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    QStringList opis;
    for (const TPominietaLinia& l : rekord.Wczytaj(dane, oc))
        opis << l.Sekcja + "/" + l.Klucz + "=" + l.Wartosc;
    QCOMPARE(opis, pominiete);

    // The first write keeps the file as it was beside it, once; a clean
    // record gets no copy.
    rekord.ZapiszZmiany(dane, oc);
    QCOMPARE(QFile::exists(sciezka + ".bak"), !pominiete.isEmpty());
    if (!pominiete.isEmpty()) {
        QCOMPARE(Bajty(sciezka + ".bak"), plik);
        QFile::remove(sciezka + ".bak");
        rekord.ZapiszZmiany(dane, oc);
        QVERIFY(!QFile::exists(sciezka + ".bak"));
    }
    // What was kept reads back with nothing more left out.
    TDaneOsoby dane2;
    TOkresyCzasowe oc2;
    QCOMPARE(TPlikRekordu(sciezka).Wczytaj(dane2, oc2), TPominiete());
    QCOMPARE(Linie(oc2), Linie(oc));
}

// The school's section reads and writes back byte for byte beside the extra
// lines; a record without it stays as it was; a school added once keeps its
// place from then on.
void TestApp::schoolSectionRoundTrip()
{
    const QString bez = fKatalog + "bez.tvk";
    QVERIFY(QFile::copy(kData + "przyklad.tvk", bez));
    QFile::setPermissions(bez, QFile::ReadOwner | QFile::WriteOwner);
    {
        TPlikRekordu rekord(bez);
        TDaneOsoby dane;
        TOkresyCzasowe oc;
        TDoliczane doliczane;
        TSzkola szkola = TWyksztalcenie{1, 0, 0, 0};
        QCOMPARE(rekord.Wczytaj(dane, oc, &doliczane, &szkola), TPominiete());
        QCOMPARE(szkola, std::nullopt);
        rekord.ZapiszZmiany(dane, oc, &doliczane, &szkola);
    }
    QCOMPARE(Bajty(bez), Bajty(kData + "przyklad.tvk"));

    // The layout every save keeps: the school before the periods.
    const QByteArray zeSzkola = "[Dane]\r\nImie=Adam\r\nNazwisko=Przyk\xB3"
                                "adowy\r\nPesel=00000000000\r\nIdentyf=K-17\r\n"
                                "[Wyksztalcenie]\r\nPoziom=2\r\nOd=35309\r\nDo=36707\r\nLata=4\r\n"
                                "[Main]\r\nCount=1\r\nMain0=36526;38717;0\r\n"
                                "[Main0]\r\nMain00=37316;37437;1\r\n"
                                "[Doliczane]\r\nCount=1\r\nDoliczane0=36526;36891;2\r\n"
                                "[Doliczane0]\r\nPlatnik=Sp\xF3\xB3dzielnia\r\n"
                                "Przedlozono=46203\r\n";
    const QString nazwa = fKatalog + "szkola.tvk";
    Zapisz(nazwa, zeSzkola);
    TPlikRekordu rekord(nazwa);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    TDoliczane doliczane;
    TSzkola szkola;
    QCOMPARE(rekord.Wczytaj(dane, oc, &doliczane, &szkola), TPominiete());
    QCOMPARE(szkola, (TWyksztalcenie{2, D("01-09-1996"), D("30-06-2000"), 4}));
    QCOMPARE(doliczane.front().Przedlozono, std::optional(D("30-06-2026")));
    rekord.ZapiszZmiany(dane, oc, &doliczane, &szkola);
    QCOMPARE(Bajty(nazwa), zeSzkola);

    // Saved without a pointer, the section stays as it is.
    rekord.ZapiszZmiany(dane, oc, &doliczane);
    QCOMPARE(Bajty(nazwa), zeSzkola);

    // Taken away, then added again: before the extra lines, and it stays there.
    szkola.reset();
    rekord.ZapiszZmiany(dane, oc, &doliczane, &szkola);
    QVERIFY(!Bajty(nazwa).contains("Wyksztalcenie"));
    szkola = TWyksztalcenie{2, D("01-09-1996"), D("30-06-2000"), 4};
    rekord.ZapiszZmiany(dane, oc, &doliczane, &szkola);
    QCOMPARE(Bajty(nazwa), zeSzkola);
}

// A school that does not parse is reported line by line with the reason,
// taken as none, and the file as it was is kept as ".bak" by the next save.
void TestApp::schoolSectionRefused()
{
    const QByteArray plik =
        Bajty(kData + "przyklad.tvk") + "[Wyksztalcenie]\r\nPoziom=1\r\nOd=35309\r\nDo=36707\r\n";
    const QString nazwa = fKatalog + "zla.tvk";
    Zapisz(nazwa, plik);
    TPlikRekordu rekord(nazwa);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    TSzkola szkola = TWyksztalcenie{5, 1, 2, 0};
    const TPominiete pominiete = rekord.Wczytaj(dane, oc, nullptr, &szkola);
    QCOMPARE(szkola, std::nullopt);
    QStringList opis;
    for (const TPominietaLinia& l : pominiete)
        opis << l.Sekcja + "/" + l.Klucz + "=" + l.Wartosc + ": " + PowodPominiecia(l, pominiete);
    const QString powod = QStringLiteral("wykształcenie pominięte w całości: brak długości "
                                         "programu nauczania (1 do 9 lat) dla szkoły zawodowej");
    QCOMPARE(opis,
             (QStringList{"Wyksztalcenie/Poziom=1: " + powod, "Wyksztalcenie/Od=35309: " + powod,
                          "Wyksztalcenie/Do=36707: " + powod}));
    rekord.ZapiszZmiany(dane, oc, nullptr, &szkola);
    QCOMPARE(Bajty(nazwa + ".bak"), plik);
    QCOMPARE(Bajty(nazwa), Bajty(kData + "przyklad.tvk"));
}

// The level for graduates of a basic vocational school has its own code:
// read, written back byte for byte, without a programme length.
void TestApp::schoolLevelSixRoundTrip()
{
    const QByteArray plik = "[Dane]\r\nImie=Ewa\r\nNazwisko=\r\nPesel=\r\nIdentyf=\r\n"
                            "[Wyksztalcenie]\r\nPoziom=6\r\nOd=35309\r\nDo=36707\r\n"
                            "[Main]\r\nCount=1\r\nMain0=36708;38717;0\r\n";
    const QString nazwa = fKatalog + "szkola6.tvk";
    Zapisz(nazwa, plik);
    TPlikRekordu rekord(nazwa);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    TSzkola szkola;
    QCOMPARE(rekord.Wczytaj(dane, oc, nullptr, &szkola), TPominiete());
    QCOMPARE(szkola, (TWyksztalcenie{6, D("01-09-1996"), D("30-06-2000"), 0}));
    QCOMPARE(Wyksztalcenie::LataZaliczone(*szkola), 5);
    rekord.ZapiszZmiany(dane, oc, nullptr, &szkola);
    QCOMPARE(Bajty(nazwa), plik);
    QVERIFY(!QFile::exists(nazwa + ".bak"));
}

void TestApp::subPeriodPastItsPeriodIsCut_data()
{
    // One period, 01-01-2020..27-03-2020 (0-2-27), and its sub-periods as
    // from;to;kind in days; "opis" lists the lines told, as
    // section/key=value [-> as taken]: why.
    QTest::addColumn<QByteArray>("podokresy");
    QTest::addColumn<QStringList>("opis");
    QTest::addColumn<QStringList>("linie"); // the sub-periods taken
    QTest::addColumn<QString>("rodzajC");   // the kind C total after the cut

    const auto linia = [](const char* od, const char* doo, int typ) {
        return QStringLiteral("%1;%2;%3").arg(D(od)).arg(D(doo)).arg(typ);
    };
    const QString okres = QStringLiteral("01-01-2020 – 27-03-2020");
    const QString wykracza = QStringLiteral("wykracza poza swój okres zatrudnienia ") + okres +
                             QStringLiteral("; wczytano go jako ");
    const QString wszystko = linia("01-01-2020", "27-03-2020", 3);

    QTest::newRow("runs years past the end")
        << ("Main00=" + linia("01-01-2020", "20-07-2026", 3)).toLatin1()
        << QStringList{"Main0/Main00=" + linia("01-01-2020", "20-07-2026", 3) + " -> " + wszystko +
                       ": " + wykracza + okres}
        << QStringList{wszystko} << "Lat: 0 Miesięcy: 2 Dni: 27";
    QTest::newRow("starts before the period")
        << ("Main00=" + linia("15-12-2019", "31-01-2020", 3)).toLatin1()
        << QStringList{"Main0/Main00=" + linia("15-12-2019", "31-01-2020", 3) + " -> " +
                       linia("01-01-2020", "31-01-2020", 3) + ": " + wykracza +
                       "01-01-2020 – 31-01-2020"}
        << QStringList{linia("01-01-2020", "31-01-2020", 3)} << "Lat: 0 Miesięcy: 1 Dni: 0";
    QTest::newRow("both ends outside")
        << ("Main00=" + linia("01-06-2019", "30-06-2021", 3)).toLatin1()
        << QStringList{"Main0/Main00=" + linia("01-06-2019", "30-06-2021", 3) + " -> " + wszystko +
                       ": " + wykracza + okres}
        << QStringList{wszystko} << "Lat: 0 Miesięcy: 2 Dni: 27";
    QTest::newRow("an end past the calendar's last day")
        << ("Main00=" + QString::number(D("01-03-2020")) + ";1000004;3").toLatin1()
        << QStringList{"Main0/Main00=" + QString::number(D("01-03-2020")) + ";1000004;3 -> " +
                       linia("01-03-2020", "27-03-2020", 3) + ": " + wykracza +
                       "01-03-2020 – 27-03-2020"}
        << QStringList{linia("01-03-2020", "27-03-2020", 3)} << "Lat: 0 Miesięcy: 0 Dni: 27";
    QTest::newRow("wholly after the period, beside one within")
        << ("Main00=" + linia("01-02-2020", "29-02-2020", 3) +
            "\r\nMain01=" + linia("01-04-2020", "30-04-2020", 3))
               .toLatin1()
        << QStringList{"Main0/Main01=" + linia("01-04-2020", "30-04-2020", 3) +
                       ": leży w całości poza swoim okresem zatrudnienia " + okres}
        << QStringList{linia("01-02-2020", "29-02-2020", 3)} << "Lat: 0 Miesięcy: 1 Dni: 0";
    QTest::newRow("reversed, an end outside")
        << ("Main00=" + linia("10-04-2020", "10-03-2020", 3)).toLatin1()
        << QStringList{"Main0/Main00=" + linia("10-04-2020", "10-03-2020", 3) +
                       ": kończy się przed swoim początkiem i wykracza poza swój okres "
                       "zatrudnienia " +
                       okres}
        << QStringList() << "Lat: 0 Miesięcy: 0 Dni: 0";
    // Cut, it would share days with one already within: an overlap.
    QTest::newRow("cut into another one")
        << ("Main00=" + linia("20-03-2020", "27-03-2020", 3) +
            "\r\nMain01=" + linia("25-03-2020", "10-04-2020", 1))
               .toLatin1()
        << QStringList{"Main0/Main01=" + linia("25-03-2020", "10-04-2020", 1) +
                       ": okres nakłada się na wcześniej wczytany, powtarza klucz albo stoi po "
                       "luce w numeracji kluczy"}
        << QStringList{linia("20-03-2020", "27-03-2020", 3)} << "Lat: 0 Miesięcy: 0 Dni: 8";
    QTest::newRow("a key of its own spelling")
        << ("main00=" + linia("01-03-2020", "30-04-2020", 3)).toLatin1()
        << QStringList{"Main0/main00=" + linia("01-03-2020", "30-04-2020", 3) + " -> " +
                       linia("01-03-2020", "27-03-2020", 3) + ": " + wykracza +
                       "01-03-2020 – 27-03-2020"}
        << QStringList{linia("01-03-2020", "27-03-2020", 3)} << "Lat: 0 Miesięcy: 0 Dni: 27";
}

// The load takes of a sub-period only its days within its period (none:
// left out), tells each such line with the reason, counts the kind from
// what it took, and the next write keeps the file as it was as ".bak".
void TestApp::subPeriodPastItsPeriodIsCut()
{
    QFETCH(QByteArray, podokresy);
    QFETCH(QStringList, opis);
    QFETCH(QStringList, linie);
    QFETCH(QString, rodzajC);
    const QByteArray plik = "[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=1\r\nMain0=" +
                            QString::number(D("01-01-2020")).toLatin1() + ";" +
                            QString::number(D("27-03-2020")).toLatin1() + ";0\r\n[Main0]\r\n" +
                            podokresy + "\r\n";
    const QString sciezka = fKatalog + "przyciety.tvk";
    Zapisz(sciezka, plik);
    TPlikRekordu rekord(sciezka);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    const TPominiete pominiete = rekord.Wczytaj(dane, oc);
    QStringList tekst;
    for (const TPominietaLinia& l : pominiete) {
        tekst << l.Sekcja + "/" + l.Klucz + "=" + l.Wartosc +
                     (l.Wczytano.isEmpty() ? QString() : " -> " + l.Wczytano) + ": " +
                     PowodPominiecia(l, pominiete);
    }
    QCOMPARE(tekst, opis);
    QStringList wczytane = Linie(oc);
    QCOMPARE(wczytane.takeFirst(),
             QStringLiteral("%1;%2;0").arg(D("01-01-2020")).arg(D("27-03-2020")));
    for (QString& l : wczytane)
        l = l.trimmed();
    QCOMPARE(wczytane, linie);
    const TUstawieniaRodzajow u;
    u.UstawFlagi(oc);
    QCOMPARE(TekstPodsumowania(oc, u.NazwaA, u.NazwaB, u.NazwaC).at(8), rodzajC);

    rekord.ZapiszZmiany(dane, oc);
    QCOMPARE(Bajty(sciezka + ".bak"), plik);
    TDaneOsoby dane2;
    TOkresyCzasowe oc2;
    QCOMPARE(TPlikRekordu(sciezka).Wczytaj(dane2, oc2), TPominiete());
    QCOMPARE(Linie(oc2), Linie(oc));
}

// A day of presentation that is no day number: the line stays, the value is
// reported with its reason, and the next save keeps the file as ".bak".
void TestApp::presentedDayRefused()
{
    const QByteArray plik = Bajty(kData + "przyklad.tvk") +
                            "[Doliczane]\r\nCount=1\r\nDoliczane0=36526;36891;2\r\n"
                            "[Doliczane0]\r\nPrzedlozono=1 maja\r\n";
    const QString nazwa = fKatalog + "przedlozono.tvk";
    Zapisz(nazwa, plik);
    TPlikRekordu rekord(nazwa);
    TDaneOsoby dane;
    TOkresyCzasowe oc;
    TDoliczane doliczane;
    const TPominiete pominiete = rekord.Wczytaj(dane, oc, &doliczane);
    QCOMPARE(doliczane.size(), std::size_t(1));
    QCOMPARE(doliczane.front().Przedlozono, std::nullopt);
    QCOMPARE(pominiete.size(), 1);
    QCOMPARE(pominiete.front().Sekcja + "/" + pominiete.front().Klucz + "=" +
                 pominiete.front().Wartosc + ": " + PowodPominiecia(pominiete.front(), pominiete),
             QStringLiteral("Doliczane0/Przedlozono=1 maja: dzień przedłożenia dokumentu nie jest "
                            "dniem z zakresu dat rekordu"));
    rekord.ZapiszZmiany(dane, oc, &doliczane);
    QCOMPARE(Bajty(nazwa + ".bak"), plik);
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
