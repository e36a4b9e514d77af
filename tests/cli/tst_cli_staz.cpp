// tenvik-cli: seniority as of a day, by either method, and the threshold days.
#include "cli/TenvikCli.h"
#include "model/Daty.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct TWynik
{
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

TWynik Uruchom(const QStringList& argumenty)
{
    QBuffer wyjscie;
    QBuffer bledy;
    wyjscie.open(QIODevice::WriteOnly);
    bledy.open(QIODevice::WriteOnly);
    TWynik w;
    w.kod = UruchomTenvikCli(argumenty, wyjscie, bledy);
    w.wyjscie = QString::fromUtf8(wyjscie.data());
    w.bledy = QString::fromUtf8(bledy.data());
    return w;
}

QString Dzien(const char* tekst)
{
    return QString::number(*Daty::Parsuj(QString::fromLatin1(tekst)));
}

// A record of one employment period, optionally holding one sub-period.
void Rekord(const QString& plik, const char* od, const char* doo, const char* subOd = nullptr,
            const char* subDo = nullptr, int subTyp = 1)
{
    QByteArray tresc = "[Main]\r\nMain0=" + (Dzien(od) + u';' + Dzien(doo)).toLatin1() + ";0\r\n";
    if (subOd) {
        tresc += "[Main0]\r\nMain00=" +
                 (Dzien(subOd) + u';' + Dzien(subDo) + u';' + QString::number(subTyp)).toLatin1() +
                 "\r\n";
    }
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tresc);
}

QString Linia(const TWynik& w, int i)
{
    return w.wyjscie.split(u'\n').value(i);
}

} // namespace

class TestCliStaz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryAsOfAndByMethod_data();
    void summaryAsOfAndByMethod();
    void milestones();
    void summaryWithExtraLines();
    void milestonesCsv();
    void summaryCsvAsOfAndByMethod();
    void entitlements();
    void entitlementsCsv();
    void extraLines_data();
    void extraLines();
    void usageErrors_data();
    void usageErrors();

private:
    QTemporaryDir FKatalog;
    QString FJeden, FPrzyklad, FZUrlopem, FPusty, FDoliczane;
};

void TestCliStaz::initTestCase()
{
    QVERIFY(FKatalog.isValid());
    // Settings come from a folder of the test's own: the defaults hold.
    qputenv("APPDATA", QFile::encodeName(FKatalog.path() + "/appdata"));
    FJeden = FKatalog.filePath("jeden.tvk");
    FPrzyklad = FKatalog.filePath("przyklad.tvk");
    FZUrlopem = FKatalog.filePath("urlop.tvk");
    FPusty = FKatalog.filePath("pusty.tvk");
    Rekord(FJeden, "01-08-2009", "31-12-2015");
    Rekord(FPrzyklad, "14-01-2012", "20-05-2015");
    Rekord(FZUrlopem, "15-03-2001", "31-12-2005", "01-06-2003", "31-08-2003");
    QFile pusty(FPusty);
    QVERIFY(pusty.open(QIODevice::WriteOnly));
    QVERIFY(pusty.write("[Main]\r\nCount=0\r\n") > 0); // a record without periods

    // Six years of employment; before it a contract that ends the day before
    // (one stretch under "all") and, apart, a parallel employment with its
    // payer, listed in the file after the contract.
    FDoliczane = FKatalog.filePath("doliczane-trzy.tvk");
    Rekord(FDoliczane, "01-01-2010", "31-12-2015");
    QFile f(FDoliczane);
    QVERIFY(f.open(QIODevice::Append));
    f.write("[Doliczane]\r\nCount=2\r\nDoliczane0=" +
            (Dzien("01-01-2005") + u';' + Dzien("31-12-2009")).toLatin1() +
            ";2\r\nDoliczane1=" + (Dzien("01-01-2000") + u';' + Dzien("31-12-2002")).toLatin1() +
            ";1\r\n[Doliczane1]\r\nPlatnik=Huta \xA3" // "Ł" in Windows-1250
            "ab\xEA"
            "dy S.A.\r\n");
}

void TestCliStaz::summaryAsOfAndByMethod_data()
{
    QTest::addColumn<QStringList>("opcje");
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("ogolem");
    QTest::addColumn<QString>("rodzajA");

    QTest::newRow("calendar, whole record") << QStringList{} << "przyklad"
                                            << "Lat: 3 Miesięcy: 4 Dni: 8"
                                            << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("anniversary, whole record")
        << QStringList{"--method", "anniversary"} << "przyklad"
        << "Lat: 3 Miesięcy: 4 Dni: 7"
        << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("calendar named") << QStringList{"--method=calendar"} << "przyklad"
                                    << "Lat: 3 Miesięcy: 4 Dni: 8"
                                    << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("as of a day, calendar") << QStringList{"--as-of", "14-06-2001"} << "urlop"
                                           << "Lat: 0 Miesięcy: 3 Dni: 1"
                                           << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("as of a day, anniversary")
        << QStringList{"--as-of=14-06-2001", "--method", "anniversary"} << "urlop"
        << "Lat: 0 Miesięcy: 3 Dni: 0"
        << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("as of a day inside the unpaid leave")
        << QStringList{"--as-of", "15-07-2003"} << "urlop"
        << "Lat: 2 Miesięcy: 2 Dni: 17"
        << "Lat: 0 Miesięcy: 1 Dni: 15";
    QTest::newRow("as of a day before everything")
        << QStringList{"--as-of", "01-01-2001"} << "urlop"
        << "Lat: 0 Miesięcy: 0 Dni: 0"
        << "Lat: 0 Miesięcy: 0 Dni: 0";
    QTest::newRow("whole record with unpaid leave") << QStringList{} << "urlop"
                                                    << "Lat: 4 Miesięcy: 6 Dni: 17"
                                                    << "Lat: 0 Miesięcy: 3 Dni: 0";
}

void TestCliStaz::summaryAsOfAndByMethod()
{
    QFETCH(QStringList, opcje);
    QFETCH(QString, plik);
    QFETCH(QString, ogolem);
    QFETCH(QString, rodzajA);
    const TWynik w = Uruchom(QStringList{"summary"} + opcje << FKatalog.filePath(plik + ".tvk"));
    QCOMPARE(w.bledy, QString());
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.wyjscie.count(u'\n'), 9);
    QCOMPARE(Linia(w, 0), QStringLiteral("Ogółem"));
    QCOMPARE(Linia(w, 1), ogolem);
    QCOMPARE(Linia(w, 3), QStringLiteral("Urlop bezpłatny"));
    QCOMPARE(Linia(w, 4), rodzajA);
}

// After the nine lines, the two bases, as of the day and by the method;
// a refused extra line is warned about and left out.
void TestCliStaz::summaryWithExtraLines()
{
    const QString plik = FKatalog.filePath("doliczane.tvk");
    Rekord(plik, "01-01-2015", "31-12-2020");
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::Append));
        f.write("[Doliczane]\r\nCount=2\r\nDoliczane0=" +
                (Dzien("01-01-2018") + u';' + Dzien("31-12-2021")).toLatin1() +
                ";2\r\nDoliczane1=40269;40298;O\r\n");
    }
    TWynik w = Uruchom({"summary", plik});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.wyjscie.split(u'\n').mid(9),
             (QStringList{"Zatrudnienie z okresami równoległymi", "Lat: 6 Miesięcy: 0 Dni: 0",
                          "Łącznie z okresami z art. 302¹ KP", "Lat: 7 Miesięcy: 0 Dni: 0", ""}));
    QVERIFY2(w.bledy.contains("Doliczane1=40269;40298;O"), qPrintable(w.bledy));

    w = Uruchom({"summary", "--as-of", "30-06-2021", plik});
    QCOMPARE(Linia(w, 12), QStringLiteral("Lat: 6 Miesięcy: 6 Dni: 0"));
    QCOMPARE(Uruchom({"summary", "--strict", plik}).kod, kCliBladPliku);

    // Without extra lines the output stays the nine lines.
    QCOMPARE(Uruchom({"summary", FJeden}).wyjscie.count(u'\n'), 9);
}

void TestCliStaz::milestones()
{
    TWynik w = Uruchom({"milestones", FJeden});
    QCOMPARE(w.kod, kCliOk);
    // By the anniversary rule by default: a job from 01-08-2009 completes
    // each year on 31 July.
    QCOMPARE(w.wyjscie, QStringLiteral("10 lat: 31-07-2019 (prognoza)\n"
                                       "20 lat: 31-07-2029 (prognoza)\n"
                                       "25 lat: 31-07-2034 (prognoza)\n"
                                       "30 lat: 31-07-2039 (prognoza)\n"
                                       "35 lat: 31-07-2044 (prognoza)\n"
                                       "40 lat: 31-07-2049 (prognoza)\n"
                                       "45 lat: 31-07-2054 (prognoza)\n"));

    // Reached inside the record: no projection mark. By anniversaries one
    // continuous period keeps its loose days, so ten years from 29 February
    // come on the same day.
    Rekord(FKatalog.filePath("luty.tvk"), "29-02-2000", "31-12-2030");
    w = Uruchom({"milestones", FKatalog.filePath("luty.tvk")});
    QCOMPARE(Linia(w, 0), QStringLiteral("10 lat: 28-02-2010"));
    // The day before the one that corresponds to 29 February 2000.
    QCOMPARE(Linia(w, 1), QStringLiteral("20 lat: 28-02-2020"));
    QCOMPARE(Linia(w, 2), QStringLiteral("25 lat: 28-02-2025"));
    QCOMPARE(Linia(w, 3), QStringLiteral("30 lat: 28-02-2030"));
    QCOMPARE(Linia(w, 4), QStringLiteral("35 lat: 28-02-2035 (prognoza)"));
    w = Uruchom({"milestones", "--method", "anniversary", FKatalog.filePath("luty.tvk")});
    QCOMPARE(Linia(w, 0), QStringLiteral("10 lat: 28-02-2010"));

    // No periods: nothing to reach, and that is no error.
    w = Uruchom({"milestones", FPusty});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.wyjscie, QString());
    QCOMPARE(w.bledy, QString());
}

void TestCliStaz::milestonesCsv()
{
    const TWynik w =
        Uruchom({"milestones", "--csv", FJeden, FKatalog.filePath("brak.tvk"), FPusty});
    QCOMPARE(w.kod, kCliBladPliku); // the missing file; the others are still listed
    QVERIFY(w.bledy.contains(QStringLiteral("brak.tvk")));
    const QStringList wiersze = w.wyjscie.split(QStringLiteral("\r\n"));
    QCOMPARE(wiersze.size(), 1 + 7 + 7 + 1);
    // After the byte-order mark; the columns of the two bases with extra
    // lines follow those of the employment periods alone.
    QCOMPARE(wiersze[0], QStringLiteral("Plik;Lata;Data;Prognoza;"
                                        "Zatrudnienie z okresami równoległymi data;"
                                        "Zatrudnienie z okresami równoległymi prognoza;"
                                        "Łącznie z okresami z art. 302¹ KP data;"
                                        "Łącznie z okresami z art. 302¹ KP prognoza;Reguła dat"));
    QCOMPARE(wiersze[1],
             FJeden + QStringLiteral(";10;31-07-2019;1;31-07-2019;1;31-07-2019;1;rocznicowa"));
    QCOMPARE(wiersze[7],
             FJeden + QStringLiteral(";45;31-07-2054;1;31-07-2054;1;31-07-2054;1;rocznicowa"));
    QCOMPARE(wiersze[8], FPusty + QStringLiteral(";10;;0;;0;;0;rocznicowa"));
    QCOMPARE(wiersze[14], FPusty + QStringLiteral(";45;;0;;0;;0;rocznicowa"));
    // The summary's arithmetic on request, named in the table.
    const TWynik k = Uruchom({"milestones", "--csv", "--method", "calendar", FJeden});
    QCOMPARE(k.wyjscie.split(QStringLiteral("\r\n")).value(1),
             FJeden + QStringLiteral(";10;30-07-2019;1;30-07-2019;1;30-07-2019;1;kalendarzowa"));
    QCOMPARE(wiersze[15], QString());
}

void TestCliStaz::summaryCsvAsOfAndByMethod()
{
    const TWynik w = Uruchom({"summary", "--csv", "--as-of", "14-06-2001", "--method",
                              "anniversary", FZUrlopem, FPrzyklad});
    QCOMPARE(w.kod, kCliOk);
    const QStringList wiersze = w.wyjscie.split(QStringLiteral("\r\n"));
    QCOMPARE(wiersze.size(), 4);
    QCOMPARE(wiersze[1], FZUrlopem + QStringLiteral(";;;;;0;3;0;0;0;0;0;0;0;0;0;0;0;3;0;0;3;0"));
    // A record that starts after the day counts nothing yet.
    QCOMPARE(wiersze[2], FPrzyklad + QStringLiteral(";;;;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
}

void TestCliStaz::extraLines_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QStringList>("wiersze"); // the first lines of the output

    QTest::newRow("periods: the extra lines in date order")
        << QStringList{"periods"}
        << QStringList{"01-01-2010 - 31-12-2015 Lat: 6 Miesiecy: 0 DniPrzed: 0 DniPo: 0 Dni: 0",
                       "Okresy doliczane",
                       "01-01-2000 - 31-12-2002 zatrudnienie równoległe; płatnik: Huta Łabędy S.A.",
                       "01-01-2005 - 31-12-2009 umowa zlecenie, agencyjna lub o świadczenie usług",
                       ""};
    // 3 + 11 years in two stretches: ten years on the eighth year of the
    // second; twenty projected on the line that ends last (the employment).
    // Two stretches: their loose days fold, 30 to a month.
    const QStringList wszystkie{"10 lat: 30-12-2011", "20 lat: 30-12-2021 (prognoza)"};
    QTest::newRow("milestones: all by default") << QStringList{"milestones"} << wszystkie;
    QTest::newRow("milestones --basis all")
        << QStringList{"milestones", "--basis", "all"} << wszystkie;
    QTest::newRow("milestones --basis employment: 3 + 6 years, one more projected")
        << QStringList{"milestones", "--basis=employment"}
        << QStringList{"10 lat: 30-12-2016 (prognoza)", "20 lat: 30-12-2026 (prognoza)"};
    QTest::newRow("milestones --basis main: the extra lines do not count")
        << QStringList{"milestones", "--basis", "main"}
        << QStringList{"10 lat: 31-12-2019 (prognoza)"};
    QTest::newRow("milestones --csv: main, employment, all")
        << QStringList{"milestones", "--csv"}
        << QStringList{"\uFEFFPlik;Lata;Data;Prognoza;Zatrudnienie z okresami równoległymi data;"
                       "Zatrudnienie z okresami równoległymi prognoza;"
                       "Łącznie z okresami z art. 302¹ KP data;"
                       "Łącznie z okresami z art. 302¹ KP prognoza;Reguła dat\r",
                       "PLIK;10;31-12-2019;1;30-12-2016;1;30-12-2011;0;rocznicowa\r",
                       "PLIK;20;31-12-2029;1;30-12-2026;1;30-12-2021;1;rocznicowa\r"};
    QTest::newRow("summary --csv: both bases after the kinds")
        << QStringList{"summary", "--csv"}
        << QStringList{QString(), "PLIK;;;;;6;0;0;0;0;0;0;0;0;0;0;0;9;0;0;14;0;0\r"};
    QTest::newRow("summary --csv as of a day between the extra lines")
        << QStringList{"summary", "--csv", "--as-of", "31-12-2003"}
        << QStringList{QString(), "PLIK;;;;;0;0;0;0;0;0;0;0;0;0;0;0;3;0;0;3;0;0\r"};
}

// The extra lines in the listing, the threshold days by basis, the columns
// the tables gain.
void TestCliStaz::extraLines()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QStringList, wiersze);
    const TWynik w = Uruchom(argumenty << FDoliczane);
    QCOMPARE(w.bledy, QString());
    QCOMPARE(w.kod, kCliOk);
    const QStringList linie = w.wyjscie.split(u'\n');
    for (qsizetype i = 0; i < wiersze.size(); ++i) {
        if (!wiersze[i].isNull())
            QCOMPARE(linie.value(i), QString(wiersze[i]).replace("PLIK", FDoliczane));
    }
}

// A record of one period with a school section and, when given, a contract.
QString RekordZeSzkola(const QTemporaryDir& katalog, const QString& nazwa, const QByteArray& szkola,
                       const char* od, const char* doo, const char* umowaOd = nullptr,
                       const char* umowaDo = nullptr)
{
    const QString plik = katalog.filePath(nazwa);
    QByteArray tresc = "[Dane]\r\nImie=Ewa\r\nNazwisko=Nowak\r\n[Wyksztalcenie]\r\n" + szkola;
    if (od)
        tresc += "[Main]\r\nMain0=" + (Dzien(od) + u';' + Dzien(doo)).toLatin1() + ";0\r\n";
    if (umowaOd) {
        tresc += "[Doliczane]\r\nCount=1\r\nDoliczane0=" +
                 (Dzien(umowaOd) + u';' + Dzien(umowaDo)).toLatin1() + ";2\r\n";
    }
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(plik));
    f.write(tresc);
    return plik;
}

// University completed 30-06-2013, work from 01-11-2013: the lines as the
// clerk reads them, on days around each threshold, by both methods.
void TestCliStaz::entitlements()
{
    const QByteArray uczelnia = "Poziom=5\r\nOd=" + Dzien("01-10-2008").toLatin1() +
                                "\r\nDo=" + Dzien("30-06-2013").toLatin1() + "\r\n";
    const QString plik = RekordZeSzkola(FKatalog, "uczelnia.tvk", uczelnia, "01-11-2013",
                                        "31-12-2030");
    TWynik w = Uruchom({"entitlements", "--as-of", "30-10-2015", "--method", "anniversary", plik});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.bledy, QString());
    const QString szkola =
        QStringLiteral("Szkoła: szkoła wyższa, ukończona 30-06-2013: 8 lat do stażu urlopowego");
    const QString regula = QStringLiteral("Daty uprawnień liczone regułą rocznicową (art. 112 KC)");
    QCOMPARE(w.wyjscie, QStringLiteral("Staż urlopowy\n"
                                       "Lat: 9 Miesięcy: 11 Dni: 30\n") +
                            szkola +
                            QStringLiteral("\nWymiar urlopu: 20 dni\n"
                                           "Wymiar 26 dni od: 31-10-2015\n"
                                           "Dodatek za wieloletnią pracę: 0 %\n"
                                           "Następny próg dodatku: 5 % od 01-11-2018\n"
                                           "Nagroda jubileuszowa: 20 lat od 31-10-2033 "
                                           "(prognoza), 75 %\n"
                                           "Podstawa: wszystkie okresy\n") +
                            regula + u'\n');
    // A scale written with a comment after its value (the form Windows users
    // write) does not read: told on stderr, and the default holds.
    const QString config = FKatalog.filePath("skale.ini");
    QFile skale(config);
    QVERIFY(skale.open(QIODevice::WriteOnly));
    skale.write("[Dodatek]\r\nOd=3 ; po 3 latach\r\n");
    skale.close();
    const TWynik zle = Uruchom({"entitlements", "--as-of", "30-10-2015", "--method", "anniversary",
                                "--config", config, plik});
    QCOMPARE(zle.kod, kCliOk);
    QCOMPARE(zle.wyjscie, w.wyjscie);
    QVERIFY2(
        zle.bledy.startsWith(QStringLiteral("tenvik-cli: ustawienia „%1”: [Dodatek] Od=3 ; po 3 "
                                            "latach: to nie jest liczba")
                                 .arg(config)),
        qPrintable(zle.bledy));
    // Reached after 1 January: six of the 26 days are supplementary leave.
    w = Uruchom({"entitlements", "--method", "anniversary", "--as-of", "31-10-2015", plik});
    QCOMPARE(Linia(w, 3), QStringLiteral("Wymiar urlopu: 26 dni, w tym 6 dni urlopu uzupełniającego"));
    // The next year: 26 days, no note; the day stays shown though it is past.
    // The anniversary rule is the default; the summary's arithmetic folds 30
    // loose days into a month and gives a day earlier.
    w = Uruchom({"entitlements", "--as-of", "02-01-2016", plik});
    QCOMPARE(Linia(w, 3), QStringLiteral("Wymiar urlopu: 26 dni"));
    QCOMPARE(Linia(w, 4), QStringLiteral("Wymiar 26 dni od: 31-10-2015"));
    w = Uruchom({"entitlements", "--as-of", "02-01-2016", "--method", "calendar", plik});
    QCOMPARE(Linia(w, 4), QStringLiteral("Wymiar 26 dni od: 30-10-2015"));
    QCOMPARE(w.wyjscie.split(u'\n').value(w.wyjscie.count(u'\n') - 1),
             QStringLiteral("Daty uprawnień liczone arytmetyką podsumowania"));
    // The allowance's right is reached on 31-10-2018 and paid from 01-11-2018.
    w = Uruchom({"entitlements", "--as-of", "31-10-2018", plik});
    QCOMPARE(Linia(w, 5), QStringLiteral("Dodatek za wieloletnią pracę: 0 %"));
    w = Uruchom({"entitlements", "--as-of", "01-11-2018", plik});
    QCOMPARE(Linia(w, 5), QStringLiteral("Dodatek za wieloletnią pracę: 5 %"));
    QCOMPARE(Linia(w, 6), QStringLiteral("Następny próg dodatku: 6 % od 01-11-2019"));

    // At 20 % the next step goes; past 45 years the award goes. A contract
    // counts from the rules' first day and makes four awards due at once:
    // the highest is named, with the warning.
    const QString dlugi = RekordZeSzkola(FKatalog, "dlugi.tvk", uczelnia, "01-01-2000",
                                         "31-12-2030", "01-01-1972", "31-12-1999");
    w = Uruchom({"entitlements", "--as-of", "01-06-2026", dlugi});
    QCOMPARE(w.wyjscie.split(u'\n').mid(5),
             (QStringList{"Dodatek za wieloletnią pracę: 20 %",
                          "Nagroda jubileuszowa należna: 45 lat od 01-05-2026, 400 %",
                          "uwaga: próg przekroczony po doliczeniu okresów",
                          "Termin przedłożenia dokumentów okresów z art. 302¹ KP: 30-04-2028",
                          "Podstawa: wszystkie okresy",
                          "Pracodawca: inny niż jednostka sektora finansów publicznych", regula,
                          ""}));
    // Before that day the contract waits; at a public employer it counted
    // from 01-01-2026.
    w = Uruchom({"entitlements", "--as-of", "01-06-2019", dlugi});
    QCOMPARE(Linia(w, 5), QStringLiteral("Dodatek za wieloletnią pracę: 19 %"));
    QVERIFY(w.wyjscie.contains(u"Podstawa: okresy zatrudnienia z równoległymi (okresy z art. "
                               u"302¹ KP liczą się od 01-05-2026)"));
    w = Uruchom({"entitlements", "--sector", "public", "--as-of", "01-03-2026", dlugi});
    QCOMPARE(Linia(w, 5), QStringLiteral("Dodatek za wieloletnią pracę: 20 %"));
    QVERIFY(w.wyjscie.contains(u"Nagroda jubileuszowa należna: 45 lat od 01-01-2026, 400 %"));

    // Nothing to project from: only the lines without a day.
    const QString bezOkresow = RekordZeSzkola(FKatalog, "szkola.tvk", uczelnia, nullptr, nullptr);
    w = Uruchom({"entitlements", "--as-of", "01-06-2019", bezOkresow});
    QCOMPARE(w.kod, kCliOk);
    QCOMPARE(w.wyjscie, QStringLiteral("Staż urlopowy\n"
                                       "Lat: 8 Miesięcy: 0 Dni: 0\n") +
                            szkola +
                            QStringLiteral("\nWymiar urlopu: 20 dni\n"
                                           "Dodatek za wieloletnią pracę: 0 %\n"
                                           "Podstawa: wszystkie okresy\n") +
                            regula + u'\n');
}

// One line a file; a school that does not parse is warned about and left out.
void TestCliStaz::entitlementsCsv()
{
    const QString zla = RekordZeSzkola(FKatalog, "zla.tvk", "Poziom=2\r\nOd=36000\r\nDo=37000\r\n",
                                       "01-01-2000", "31-12-2030");
    const TWynik w = Uruchom({"entitlements", "--csv", "--as-of", "14-06-2016", FJeden, zla,
                              FKatalog.filePath("brak.tvk")});
    QCOMPARE(w.kod, kCliBladPliku);
    QVERIFY2(w.bledy.contains("pominięto wiersz [Wyksztalcenie] Poziom=2: wykształcenie pominięte "
                              "w całości: brak długości programu nauczania"),
             qPrintable(w.bledy));
    const QStringList wiersze = w.wyjscie.split(QStringLiteral("\r\n"));
    QCOMPARE(wiersze.size(), 4);
    QVERIFY(wiersze[0].startsWith(QStringLiteral("Plik;Imię;Nazwisko;PESEL;")));
    QCOMPARE(wiersze[1], FJeden + QStringLiteral(";;;;;6;5;0;20;0;31-07-2019;1;6;7;01-08-2016;1;"
                                                 "20;31-07-2029;1;75;0;;;;0;wszystkie okresy;"
                                                 "rocznicowa"));
    QCOMPARE(wiersze[2], zla + QStringLiteral(";Ewa;Nowak;;;16;5;14;26;0;31-12-2009;0;16;17;"
                                              "01-01-2017;0;20;31-12-2019;0;75;0;;;;0;"
                                              "wszystkie okresy;rocznicowa"));
}

void TestCliStaz::usageErrors_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("komunikat");

    QTest::newRow("no such day") << QStringList{"summary", "--as-of", "31-02-2001", "x.tvk"}
                                 << "błędna data „31-02-2001”";
    QTest::newRow("another date order")
        << QStringList{"summary", "--as-of=2001-02-01", "x.tvk"} << "błędna data „2001-02-01”";
    QTest::newRow("no date after the option")
        << QStringList{"summary", "x.tvk", "--as-of"} << "po --as-of brakuje wartości";
    QTest::newRow("unknown method")
        << QStringList{"milestones", "--method", "lunar", "x.tvk"} << "nieznana metoda „lunar”";
    QTest::newRow("as-of is for summary and report")
        << QStringList{"milestones", "--as-of", "01-01-2001", "x.tvk"}
        << "opcja --as-of należy do poleceń summary, entitlements i report";
    QTest::newRow("method is not for periods")
        << QStringList{"periods", "--method", "calendar", "x.tvk"}
        << "opcja --method należy do poleceń summary, milestones i entitlements";
    QTest::newRow("many files need --csv")
        << QStringList{"milestones", "a.tvk", "b.tvk"} << "kilka plików wymaga opcji --csv";
    QTest::newRow("milestones without a file") << QStringList{"milestones"} << "nie podano pliku";
    QTest::newRow("entitlements on no such day")
        << QStringList{"entitlements", "--as-of", "30-02-2015", "x.tvk"} << "błędna data „30-02-2015”";
    QTest::newRow("entitlements by an unknown method")
        << QStringList{"entitlements", "--method=lunar", "x.tvk"} << "nieznana metoda „lunar”";
    QTest::newRow("entitlements of many files need --csv")
        << QStringList{"entitlements", "a.tvk", "b.tvk"} << "kilka plików wymaga opcji --csv";
    QTest::newRow("unknown basis") << QStringList{"milestones", "--basis", "wszystko", "x.tvk"}
                                   << "nieznana podstawa „wszystko” (dozwolone: main, employment, "
                                      "all).";
    QTest::newRow("basis with csv: the table has every basis")
        << QStringList{"milestones", "--csv", "--basis", "main", "x.tvk"}
        << "opcja --basis nie łączy się z --csv";
    QTest::newRow("basis is for milestones") << QStringList{"summary", "--basis", "main", "x.tvk"}
                                             << "opcja --basis należy do polecenia milestones.";
}

void TestCliStaz::usageErrors()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QString, komunikat);
    const TWynik w = Uruchom(argumenty);
    QCOMPARE(w.kod, kCliBladUzycia);
    QCOMPARE(w.wyjscie, QString());
    QVERIFY2(w.bledy.startsWith(QStringLiteral("tenvik-cli: ") + komunikat), qPrintable(w.bledy));
    QVERIFY(w.bledy.contains(QStringLiteral("Użycie:")));
}

QTEST_GUILESS_MAIN(TestCliStaz)
#include "tst_cli_staz.moc"
