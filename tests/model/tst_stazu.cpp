// Seniority as of a day, the anniversary method and threshold days.
#include "DzienTestowy.h"
#include "FakeIni.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "model/OkresyDoliczane.h"
#include "model/ProgiStazu.h"
#include "model/RekordStazu.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// "01-01-2000 31-12-2000 (A 01-03-2000 31-03-2000, C 01-02-2000 29-02-2000) | ..."
void Wypelnij(TOkresyCzasowe& oc, const QString& opis)
{
    static const QRegularExpression okres(
        R"((\d\d-\d\d-\d{4}) (\d\d-\d\d-\d{4})(?: \(([^)]*)\))?)");
    for (const QString& czesc : opis.split(u'|', Qt::SkipEmptyParts)) {
        const auto m = okres.match(czesc.trimmed());
        QVERIFY2(m.hasMatch(), qPrintable(czesc));
        const int idx = oc.DodajDaty(D(m.captured(1)), D(m.captured(2)), 0);
        QVERIFY2(idx >= 0, qPrintable(czesc));
        if (m.captured(3).isEmpty())
            continue;
        auto* pod = new TOkresyCzasowe;
        for (const QString& s : m.captured(3).split(u',')) {
            const QStringList p = s.trimmed().split(u' ');
            const std::uint8_t typ = std::uint8_t(p[0][0].unicode() - u'A' + 1);
            QVERIFY(pod->DodajDaty(D(p[1]), D(p[2]), typ) >= 0);
        }
        oc.UstawOkresCzasowy(pod, idx);
    }
}

QList<qint64> Sumy(const TSumyStazu& s)
{
    return {s.Ogolem.Miesiecy, s.Ogolem.Dni, s.A.Miesiecy, s.A.Dni,
            s.B.Miesiecy,      s.B.Dni,      s.C.Miesiecy, s.C.Dni};
}

QList<qint64> Sumy(const TOkresyCzasowe& oc)
{
    return {oc.StazMiesiecy(),  oc.StazDni(),  oc.AStazMiesiecy(), oc.AStazDni(),
            oc.BStazMiesiecy(), oc.BStazDni(), oc.CStazMiesiecy(), oc.CStazDni()};
}

QString Tekst(const TProgStazu& p)
{
    if (!p.Data)
        return QStringLiteral("-");
    return Daty::Formatuj(*p.Data) + (p.Prognoza ? QStringLiteral(" (prognoza)") : QString());
}

// A valid record of random periods, some adjacent, with random sub-periods.
void Losowy(QRandomGenerator& los, TOkresyCzasowe& oc)
{
    TDzien dzien = D("01-01-1995") + TDzien(los.bounded(400));
    const int ile = int(los.bounded(1, 6));
    for (int i = 0; i < ile; ++i) {
        const TDzien od = dzien + (los.bounded(3) == 0 ? 0 : TDzien(los.bounded(1, 90)));
        const TDzien doo = od + TDzien(los.bounded(0, 1500));
        const int idx = oc.DodajDaty(od, doo, 0);
        QVERIFY(idx >= 0);
        if (los.bounded(2)) {
            auto* pod = new TOkresyCzasowe;
            TDzien s = od;
            while (s <= doo && los.bounded(4) != 0) {
                s += TDzien(los.bounded(0, 200));
                const TDzien sd = std::min(doo, s + TDzien(los.bounded(0, 120)));
                if (s > doo)
                    break;
                pod->DodajDaty(s, sd, std::uint8_t(los.bounded(1, 4)));
                s = sd + 1;
            }
            oc.UstawOkresCzasowy(pod, idx);
        }
        dzien = doo + 1;
    }
    oc.setANiezaliczany(los.bounded(2));
    oc.setBNiezaliczany(los.bounded(2));
    oc.setCNiezaliczany(los.bounded(2));
}

// "01-01-2018 31-12-2021 2 | ..." : extra lines with their kinds.
std::vector<TOkresDoliczany> Doliczane(const QString& opis)
{
    std::vector<TOkresDoliczany> wynik;
    for (const QString& czesc : opis.split(u'|', Qt::SkipEmptyParts)) {
        const QStringList p = czesc.trimmed().split(u' ');
        wynik.push_back({D(p[0]), D(p[1]), p[2].toInt(), {}, {}, {}});
    }
    return wynik;
}

QString Zlozone(const TKwotaStazu& k, TMetodaStazu metoda)
{
    const TLataMiesiaceDni l = RekordStazu::Zloz(k, metoda);
    return QStringLiteral("%1-%2-%3").arg(l.Lat).arg(l.Miesiecy).arg(l.Dni);
}

} // namespace

class TestStazu : public QObject
{
    Q_OBJECT

private slots:
    void anniversaryRun_data();
    void anniversaryRun();
    void anniversaryRunAgreesWithDayByDayCount();
    void totalsByMethod_data();
    void totalsByMethod();
    void foldedByMethod_data();
    void foldedByMethod();
    void basisUnion_data();
    void basisUnion();
    void basisAgreesWithDayByDayCount();
    void thresholdOfBasis_data();
    void thresholdOfBasis();
    void extraLinesInTheFile();
    void asOfDay_data();
    void asOfDay();
    void plainCopyAgreesWithTheCollection();
    void thresholds_data();
    void thresholds();
    void thresholdIsTheFirstDayReached();
    void oneJobCompletesItsYearsTheDayBeforeTheSameDate();
};

void TestStazu::anniversaryRun_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("doo");
    QTest::addColumn<int>("miesiecy");
    QTest::addColumn<int>("dni");

    QTest::newRow("mid-month to the day before") << "15-03-2001"
                                                 << "14-06-2001" << 3 << 0;
    QTest::newRow("years and loose days") << "14-01-2012"
                                          << "20-05-2015" << 40 << 7;
    QTest::newRow("31st to leap February end") << "31-01-2020"
                                               << "29-02-2020" << 1 << 0;
    QTest::newRow("whole year") << "01-01-2000"
                                << "31-12-2000" << 12 << 0;
    QTest::newRow("leap February") << "01-02-2000"
                                   << "29-02-2000" << 1 << 0;
    QTest::newRow("common February") << "01-02-2001"
                                     << "28-02-2001" << 1 << 0;
    QTest::newRow("one day") << "10-02-2000"
                             << "10-02-2000" << 0 << 1;
    QTest::newRow("after 29 February") << "01-03-2000"
                                       << "31-03-2000" << 1 << 0;
    QTest::newRow("from 30th across February") << "30-01-2000"
                                               << "29-02-2000" << 1 << 0;
    QTest::newRow("from 29 February") << "29-02-2000"
                                      << "27-02-2010" << 119 << 30;
    QTest::newRow("31st anniversary clipped then restored") << "01-02-2001"
                                                            << "31-03-2001" << 2 << 0;
    QTest::newRow("three years") << "16-03-1998"
                                 << "15-03-2001" << 36 << 0;
    QTest::newRow("from the 1st after a 30-day month") << "01-05-2000"
                                                       << "29-06-2000" << 1 << 29;
    QTest::newRow("30 loose days over a 31-day month") << "02-07-2000"
                                                       << "31-08-2000" << 1 << 30;
    QTest::newRow("30th to 30th") << "01-05-2000"
                                  << "30-06-2000" << 2 << 0;
    QTest::newRow("across the year end") << "15-12-1999"
                                         << "14-01-2000" << 1 << 0;
    QTest::newRow("reversed") << "02-01-2000"
                              << "01-01-2000" << 0 << 0;
    // From the 1st: the day before is a month's last day, and so is every
    // anniversary (a whole month ends on the last day of a month).
    QTest::newRow("March from the 1st") << "01-03-2011"
                                        << "31-03-2011" << 1 << 0;
    QTest::newRow("from July to December's end") << "01-07-2010"
                                                 << "31-12-2026" << 198 << 0;
    QTest::newRow("a year from 1 March") << "01-03-2000"
                                         << "28-02-2001" << 12 << 0;
    QTest::newRow("a year from 29 February") << "29-02-2000"
                                             << "28-02-2001" << 12 << 0;
    QTest::newRow("February from the 1st") << "01-02-2011"
                                           << "28-02-2011" << 1 << 0;
    QTest::newRow("November from the 1st, a day short of ten years") << "01-11-2013"
                                                                     << "30-10-2023" << 119 << 30;
    QTest::newRow("from 1 October to 30 November") << "01-10-2021"
                                                    << "30-11-2021" << 2 << 0;
}

void TestStazu::anniversaryRun()
{
    QFETCH(QString, od);
    QFETCH(QString, doo);
    int m = -1, d = -1;
    RekordStazu::ObliczRocznicowo(D(od), D(doo), m, d);
    QFETCH(int, miesiecy);
    QFETCH(int, dni);
    QCOMPARE(m, miesiecy);
    QCOMPARE(d, dni);
}

void TestStazu::anniversaryRunAgreesWithDayByDayCount()
{
    // Anniversaries counted by walking the days: day x is the m-th monthly
    // anniversary of E (the day before the start) when E was the last day of
    // its month and x is the last of its own; otherwise when x carries E's
    // day number, or is its month's last day and that number does not exist
    // in its month.
    QRandomGenerator los(20270102);
    for (int proba = 0; proba < 3000; ++proba) {
        const TDzien od = D("01-01-1996") + TDzien(los.bounded(365 * 12));
        const TDzien doo = od + TDzien(los.bounded(proba % 3 == 0 ? 40 : 2000));
        const Daty::TDataCywilna e = Daty::Rozkoduj(od - 1);
        const bool koniecE = e.dzien == Daty::DniWMiesiacu(e.rok, e.miesiac);
        int miesiecy = 0;
        TDzien ostatnia = od - 1;
        for (TDzien x = od; x <= doo; ++x) {
            const Daty::TDataCywilna c = Daty::Rozkoduj(x);
            const bool ostatniDzien = c.dzien == Daty::DniWMiesiacu(c.rok, c.miesiac);
            const bool rocznica = koniecE ? ostatniDzien
                                          : c.dzien == e.dzien || (ostatniDzien && e.dzien > c.dzien);
            if (rocznica) {
                ++miesiecy;
                ostatnia = x;
            }
        }
        int m = -1, d = -1;
        RekordStazu::ObliczRocznicowo(od, doo, m, d);
        const QByteArray run = (Daty::Formatuj(od) + u' ' + Daty::Formatuj(doo)).toUtf8();
        QVERIFY2(m == miesiecy, run.constData());
        QVERIFY2(d == int(doo - ostatnia), run.constData());
    }
}

void TestStazu::totalsByMethod_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QList<qint64>>("kalendarzowa"); // total, A, B, C as months/days pairs
    QTest::addColumn<QList<qint64>>("rocznicowa");

    QTest::newRow("one run") << "15-03-2001 14-06-2001" << QList<qint64>{2, 31, 0, 0, 0, 0, 0, 0}
                             << QList<qint64>{3, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("adjacent periods joined into one run")
        << "15-03-2001 30-04-2001 | 01-05-2001 14-06-2001" << QList<qint64>{2, 31, 0, 0, 0, 0, 0, 0}
        << QList<qint64>{3, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("a day apart, two runs")
        << "15-03-2001 30-04-2001 | 02-05-2001 14-06-2001" << QList<qint64>{1, 61, 0, 0, 0, 0, 0, 0}
        << QList<qint64>{2, 29, 0, 0, 0, 0, 0, 0};
    QTest::newRow("not-counted A splits the run")
        << "14-01-2012 20-05-2015 (A 01-02-2013 28-02-2013)"
        << QList<qint64>{38, 38, 1, 0, 0, 0, 0, 0} << QList<qint64>{38, 38, 1, 0, 0, 0, 0, 0};
    QTest::newRow("counted C stays inside")
        << "31-01-2020 29-02-2020 (C 10-02-2020 12-02-2020)"
        << QList<qint64>{1, 1, 0, 0, 0, 0, 0, 3} << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 3};
    QTest::newRow("empty") << "" << QList<qint64>(8, 0) << QList<qint64>(8, 0);
}

void TestStazu::totalsByMethod()
{
    QFETCH(QString, okresy);
    QFETCH(QList<qint64>, kalendarzowa);
    QFETCH(QList<qint64>, rocznicowa);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    const TRekordStazu r = RekordStazu::Z(oc);
    QCOMPARE(Sumy(RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa)), kalendarzowa);
    QCOMPARE(Sumy(RekordStazu::Oblicz(r, TMetodaStazu::msRocznicowa)), rocznicowa);
    oc.ObliczStazPracy();
    QCOMPARE(Sumy(oc), kalendarzowa);
}

void TestStazu::foldedByMethod_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QStringList>("kalendarzowa"); // total, A, B, C as "years-months-days"
    QTest::addColumn<QStringList>("rocznicowa");

    const QStringList zero{"0-0-0", "0-0-0", "0-0-0"};
    QTest::newRow("one job, ten years by the calendar")
        << "01-11-2013 30-10-2023" << QStringList{"10-0-0"} + zero << QStringList{"9-11-30"} + zero;
    QTest::newRow("one job, loose days")
        << "14-01-2012 20-05-2015" << QStringList{"3-4-8"} + zero << QStringList{"3-4-7"} + zero;
    QTest::newRow("one piece with 30 loose days")
        << "02-07-2000 31-08-2000" << QStringList{"0-2-0"} + zero << QStringList{"0-1-30"} + zero;
    QTest::newRow("two pieces fold their loose days")
        << "01-01-2000 15-01-2000 | 01-03-2000 16-03-2000" << QStringList{"0-1-1"} + zero
        << QStringList{"0-1-1"} + zero;
    QTest::newRow("a not-counted A makes two pieces")
        << "15-05-2000 14-07-2001 (A 15-06-2000 14-07-2000)"
        << QStringList{"1-1-2", "0-1-0", "0-0-0", "0-0-0"}
        << QStringList{"1-1-0", "0-1-0", "0-0-0", "0-0-0"};
    // Joined periods whose A sub-periods share days (a hand-edited record):
    // the second ones are not merged in, by either method.
    QTest::newRow("overlapping A of joined periods")
        << "01-01-2000 30-06-2000 (A 10-03-2000 14-03-2000) | "
           "01-07-2000 31-12-2000 (A 12-03-2000 16-03-2000)"
        << QStringList{"0-11-26", "0-0-5", "0-0-0", "0-0-0"}
        << QStringList{"0-11-26", "0-0-5", "0-0-0", "0-0-0"};
}

// Totals folded into years, months and days: the calendar method always
// makes 30 days a month; by anniversaries only a sum of several pieces does.
void TestStazu::foldedByMethod()
{
    QFETCH(QString, okresy);
    QFETCH(QStringList, kalendarzowa);
    QFETCH(QStringList, rocznicowa);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    const auto zlozone = [&](TMetodaStazu metoda) {
        const TSumyStazu s = RekordStazu::Oblicz(RekordStazu::Z(oc), metoda);
        QStringList w;
        for (const TKwotaStazu& k : {s.Ogolem, s.A, s.B, s.C}) {
            const TLataMiesiaceDni l = RekordStazu::Zloz(k, metoda);
            w << QStringLiteral("%1-%2-%3").arg(l.Lat).arg(l.Miesiecy).arg(l.Dni);
        }
        return w;
    };
    QCOMPARE(zlozone(TMetodaStazu::msKalendarzowa), kalendarzowa);
    QCOMPARE(zlozone(TMetodaStazu::msRocznicowa), rocznicowa);
}

void TestStazu::basisUnion_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QString>("doliczane");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<QString>("zatrudnienie"); // calendar method, years-months-days
    QTest::addColumn<QString>("wszystkie");
    QTest::addColumn<QString>("razem"); // days basis "all" counts once though covered twice

    QTest::newRow("contract past the job") << "01-01-2015 31-12-2020"
                                           << "01-01-2018 31-12-2021 2"
                                           << ""
                                           << "6-0-0"
                                           << "7-0-0"
                                           << "01-01-2018 31-12-2020";
    QTest::newRow("second employment inside unpaid leave")
        << "01-01-2010 31-12-2010 (A 01-03-2010 31-05-2010)"
        << "01-04-2010 30-04-2010 1"
        << ""
        << "0-10-0"
        << "0-10-0"
        << "";
    QTest::newRow("contract the day before the job: one stretch") << "16-01-2020 30-06-2020"
                                                                  << "01-01-2020 15-01-2020 2"
                                                                  << ""
                                                                  << "0-5-16"
                                                                  << "0-6-0"
                                                                  << "";
    QTest::newRow("29 February then a contract from 1 March") << "01-02-2020 29-02-2020"
                                                              << "01-03-2020 31-03-2020 2"
                                                              << ""
                                                              << "0-1-0"
                                                              << "0-2-0"
                                                              << "";
    QTest::newRow("contract inside unpaid leave counts through the contract")
        << "01-01-2010 31-12-2010 (A 01-03-2010 31-05-2010)"
        << "15-03-2010 15-04-2010 2"
        << ""
        << "0-9-0"
        << "0-10-2"
        << "";
    QTest::newRow("lines that only touch") << ""
                                           << "01-01-2019 31-01-2019 2 | 01-02-2019 28-02-2019 3"
                                           << ""
                                           << "0-0-0"
                                           << "0-2-0"
                                           << "";
    QTest::newRow("three-way overlap")
        << "01-01-2019 31-12-2019"
        << "01-06-2019 30-06-2020 1 | 01-03-2020 31-12-2020 2 | 01-02-2019 31-03-2019 4"
        << ""
        << "1-6-0"
        << "2-0-0"
        << "01-02-2019 31-03-2019 | 01-06-2019 31-12-2019 | 01-03-2020 30-06-2020";
    QTest::newRow("a line before the first period") << "01-01-2005 31-12-2005"
                                                    << "01-01-2000 31-12-2000 4"
                                                    << ""
                                                    << "1-0-0"
                                                    << "2-0-0"
                                                    << "";
    QTest::newRow("as of a day inside a line") << "01-01-2015 31-12-2020"
                                               << "01-01-2018 31-12-2021 2"
                                               << "30-06-2021"
                                               << "6-0-0"
                                               << "6-6-0"
                                               << "01-01-2018 31-12-2020";
    QTest::newRow("as of a day between lines") << "01-01-2005 31-12-2005"
                                               << "01-01-2000 31-12-2000 4"
                                               << "31-12-2003"
                                               << "0-0-0"
                                               << "1-0-0"
                                               << "";
    QTest::newRow("a line inside another, a third across both")
        << ""
        << "01-01-2020 31-12-2020 2 | 01-03-2020 31-03-2020 3 | 15-03-2020 15-05-2020 4"
        << ""
        << "0-0-0"
        << "1-0-0"
        << "01-03-2020 15-05-2020";
}

// Days covered twice count once; days that follow day after day form one
// stretch whatever line they come from; the employment periods' own total
// is untouched by the extra lines.
void TestStazu::basisUnion()
{
    QFETCH(QString, okresy);
    QFETCH(QString, doliczane);
    QFETCH(QString, naDzien);
    QFETCH(QString, zatrudnienie);
    QFETCH(QString, wszystkie);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    TRekordStazu r = RekordStazu::Z(oc);
    const TSumyStazu bez = RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa);
    r.Doliczane = Doliczane(doliczane);
    QCOMPARE(RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa), bez);
    if (!naDzien.isEmpty())
        r = RekordStazu::NaDzien(r, D(naDzien));
    const auto podstawa = [&](TPodstawaStazu p) {
        return Zlozone(RekordStazu::ObliczPodstawe(r, p, TMetodaStazu::msKalendarzowa),
                       TMetodaStazu::msKalendarzowa);
    };
    QCOMPARE(podstawa(TPodstawaStazu::psZatrudnienie), zatrudnienie);
    QCOMPARE(podstawa(TPodstawaStazu::psWszystkie), wszystkie);
    QCOMPARE(podstawa(TPodstawaStazu::psGlowna),
             Zlozone(RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa).Ogolem,
                     TMetodaStazu::msKalendarzowa));
    QFETCH(QString, razem);
    QStringList nakladki;
    for (const TOdcinekStazu& n : RekordStazu::Nakladki(r, TPodstawaStazu::psWszystkie))
        nakladki << Daty::Formatuj(n.Od) + u' ' + Daty::Formatuj(n.Do);
    QCOMPARE(nakladki.join(QStringLiteral(" | ")), razem);
}

// The union against a count of marked days, on random records with random
// extra lines, by both methods.
void TestStazu::basisAgreesWithDayByDayCount()
{
    QRandomGenerator los(302);
    for (int proba = 0; proba < 300; ++proba) {
        TOkresyCzasowe oc;
        Losowy(los, oc);
        TRekordStazu r = RekordStazu::Z(oc);
        const TDzien pierwszy = r.Okresy.front().Od - 400;
        const TDzien ostatni = r.Okresy.back().Do + 400;
        const int ile = int(los.bounded(0, 5));
        for (int i = 0; i < ile; ++i) {
            const TDzien od = pierwszy + TDzien(los.bounded(ostatni - pierwszy));
            r.Doliczane.push_back(
                {od, od + TDzien(los.bounded(0, 700)), int(los.bounded(1, 6)), {}, {}, {}});
        }
        for (TPodstawaStazu podstawa : {TPodstawaStazu::psGlowna, TPodstawaStazu::psZatrudnienie,
                                        TPodstawaStazu::psWszystkie}) {
            std::vector<bool> liczony(std::size_t(ostatni + 1100 - pierwszy), false);
            const auto zaznacz = [&](TDzien od, TDzien doo, bool tak) {
                for (TDzien d = od; d <= doo; ++d)
                    liczony[std::size_t(d - pierwszy)] = tak;
            };
            // How many runs cover each day: the employment pieces once, each
            // extra line of the basis once more.
            std::vector<int> pokrycie(liczony.size(), 0);
            for (const TOkresStazu& o : r.Okresy) {
                zaznacz(o.Od, o.Do, true);
                for (const TPodokresStazu& s : o.Podokresy) {
                    if (r.NiezaliczanyRodzaj(s.Typ))
                        zaznacz(s.Od, s.Do, false);
                }
            }
            for (std::size_t d = 0; d < liczony.size(); ++d)
                pokrycie[d] = liczony[d] ? 1 : 0;
            for (const TOkresDoliczany& d : r.Doliczane) {
                if (RekordStazu::Bierze(podstawa, d.Rodzaj)) {
                    zaznacz(d.Od, d.Do, true);
                    for (TDzien dz = d.Od; dz <= d.Do; ++dz)
                        ++pokrycie[std::size_t(dz - pierwszy)];
                }
            }
            std::vector<bool> razem(liczony.size(), false);
            for (const TOdcinekStazu& n : RekordStazu::Nakladki(r, podstawa))
                for (TDzien dz = n.Od; dz <= n.Do; ++dz)
                    razem[std::size_t(dz - pierwszy)] = true;
            for (std::size_t d = 0; d < liczony.size(); ++d)
                QVERIFY2(razem[d] == (pokrycie[d] >= 2),
                         qPrintable(Daty::Formatuj(pierwszy + TDzien(d))));
            for (TMetodaStazu metoda : {TMetodaStazu::msKalendarzowa, TMetodaStazu::msRocznicowa}) {
                TKwotaStazu oczekiwana;
                for (std::size_t d = 0; d < liczony.size();) {
                    if (!liczony[d]) {
                        ++d;
                        continue;
                    }
                    std::size_t koniec = d;
                    while (koniec + 1 < liczony.size() && liczony[koniec + 1])
                        ++koniec;
                    int m = 0, dd = 0;
                    RekordStazu::Odcinek(metoda, pierwszy + TDzien(d), pierwszy + TDzien(koniec), m,
                                         dd);
                    oczekiwana.Miesiecy += m;
                    oczekiwana.Dni += dd;
                    ++oczekiwana.Odcinkow;
                    d = koniec + 1;
                }
                QCOMPARE(RekordStazu::ObliczPodstawe(r, podstawa, metoda), oczekiwana);
            }
        }
    }
}

void TestStazu::thresholdOfBasis_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QString>("doliczane");
    QTest::addColumn<int>("podstawa");
    QTest::addColumn<QString>("wynik");

    const QString praca = QStringLiteral("01-01-2010 31-12-2015");
    QTest::newRow("the contract carries the job past its end")
        << praca << "01-01-2014 31-12-2025 2" << int(TPodstawaStazu::psWszystkie) << "30-12-2019";
    QTest::newRow("without the contract: the job goes on")
        << praca << "01-01-2014 31-12-2025 2" << int(TPodstawaStazu::psZatrudnienie)
        << "30-12-2019 (prognoza)";
    QTest::newRow("a contract ending last goes on")
        << praca << "01-01-2014 31-12-2017 2" << int(TPodstawaStazu::psWszystkie)
        << "30-12-2019 (prognoza)";
    QTest::newRow("extra lines alone")
        << ""
        << "01-01-2000 31-12-2004 3" << int(TPodstawaStazu::psWszystkie) << "30-12-2009 (prognoza)";
    QTest::newRow("no line of the basis")
        << ""
        << "01-01-2000 31-12-2004 3" << int(TPodstawaStazu::psZatrudnienie) << "-";
}

void TestStazu::thresholdOfBasis()
{
    QFETCH(QString, okresy);
    QFETCH(QString, doliczane);
    QFETCH(int, podstawa);
    QFETCH(QString, wynik);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    TRekordStazu r = RekordStazu::Z(oc);
    r.Doliczane = Doliczane(doliczane);
    QCOMPARE(Tekst(ProgiStazu::Prog(r, 10, TMetodaStazu::msKalendarzowa, TPodstawaStazu(podstawa))),
             wynik);
}

// Written in the order of the file's layout and read back the same; what
// cannot be a line is refused with its reason, the rest kept.
void TestStazu::extraLinesInTheFile()
{
    const std::vector<TOkresDoliczany> okresy{
        {D("01-01-2018"), D("31-12-2021"), 2, QStringLiteral("Firma Żółw sp. z o.o."),
         QStringLiteral("zaświadczenie ZUS (USP) nr 12/2026 z 10-02-2026"), QString()},
        {D("01-04-2010"), D("30-04-2010"), 1, {}, {}, {}},
        {D("01-01-2000"), D("31-12-2000"), 4, {}, {}, QStringLiteral("Niemcy")}};
    FakeIni ini;
    ini.WriteString("Dane", "Imie", "Anna");
    ini.WriteString("Doliczane7", "Platnik", "stary"); // left from an earlier save
    OkresyDoliczane::Zapisz(ini, okresy);
    QStringList uklad;
    for (const FakeIni::Section& s : ini.sections) {
        for (const auto& kv : s.keys)
            uklad << s.name + "/" + kv.first + "=" + kv.second;
    }
    QCOMPARE(uklad, (QStringList{
                        "Dane/Imie=Anna", "Doliczane/Count=3", "Doliczane/Doliczane0=43101;44561;2",
                        "Doliczane/Doliczane1=40269;40298;1", "Doliczane/Doliczane2=36526;36891;4",
                        "Doliczane0/Platnik=Firma Żółw sp. z o.o.",
                        "Doliczane0/Dokument=zaświadczenie ZUS (USP) nr 12/2026 z 10-02-2026",
                        "Doliczane2/Uwagi=Niemcy"}));
    std::vector<OkresyDoliczane::TOdrzucona> odrzucone;
    QCOMPARE(OkresyDoliczane::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, odrzucone), okresy);
    QVERIFY(odrzucone.empty());

    OkresyDoliczane::Zapisz(ini, {});
    QCOMPARE(ini.sections.size(), 1);

    FakeIni zle;
    zle.WriteString("Doliczane", "Count", "7");
    const QStringList linie{"40269;40298;1", "38718;40543;O", "40298;40269;2",
                            "40269;40298;6", "40269;40298",   "40269;1000000;3"};
    for (int i = 0; i < linie.size(); ++i)
        zle.WriteString("Doliczane", "Doliczane" + QString::number(i), linie[i]);
    odrzucone.clear();
    const auto wczytane = OkresyDoliczane::Wczytaj(zle, Daty::DzienMin, Daty::DzienMax, odrzucone);
    QCOMPARE(int(wczytane.size()), 1);
    QStringList powody;
    for (const auto& o : odrzucone)
        powody << o.Klucz + ": " + o.Powod;
    QCOMPARE(powody, (QStringList{
                         "Doliczane1: to nie są trzy liczby „od;do;rodzaj”",
                         "Doliczane2: data początkowa jest późniejsza niż data końcowa",
                         "Doliczane3: nieznany rodzaj okresu 6",
                         "Doliczane4: to nie są trzy liczby „od;do;rodzaj”",
                         "Doliczane5: daty poza dozwolonym zakresem",
                         "Doliczane6: brak tej linii, choć „Count” ją zapowiada",
                     }));
}

void TestStazu::asOfDay_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QString>("dzien");
    QTest::addColumn<QList<qint64>>("sumy");

    const QString przyklad = QStringLiteral("01-01-2000 31-12-2005 (A 01-03-2002 30-06-2002)");
    QTest::newRow("inside a not-counted sub-period")
        << przyklad << "31-05-2002" << QList<qint64>{26, 0, 3, 0, 0, 0, 0, 0};
    QTest::newRow("early in the first month")
        << przyklad << "15-01-2000" << QList<qint64>{0, 15, 0, 0, 0, 0, 0, 0};
    QTest::newRow("before everything") << przyklad << "31-12-1999" << QList<qint64>(8, 0);
    QTest::newRow("after everything")
        << przyklad << "31-12-2010" << QList<qint64>{68, 0, 4, 0, 0, 0, 0, 0};
    QTest::newRow("inside the second of two joined periods")
        << "01-01-2000 15-02-2000 | 16-02-2000 31-12-2000"
        << "31-03-2000" << QList<qint64>{3, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("on the last day of the first of two joined periods")
        << "01-01-2000 15-02-2000 | 16-02-2000 31-12-2000"
        << "15-02-2000" << QList<qint64>{1, 15, 0, 0, 0, 0, 0, 0};
    QTest::newRow("sub-period starting after the day is dropped")
        << "01-01-2000 31-12-2000 (A 01-06-2000 30-06-2000)"
        << "31-05-2000" << QList<qint64>{5, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("on the first day of a not-counted sub-period")
        << "01-01-2000 31-12-2000 (A 01-06-2000 30-06-2000)"
        << "01-06-2000" << QList<qint64>{5, 0, 0, 1, 0, 0, 0, 0};
    QTest::newRow("counted B then a cut not-counted A")
        << "01-01-2000 31-12-2000 (B 01-06-2000 30-06-2000, A 01-09-2000 30-09-2000)"
        << "15-09-2000" << QList<qint64>{8, 0, 0, 15, 1, 0, 0, 0};
    QTest::newRow("from 29 February, a year on")
        << "29-02-2000 31-12-2001"
        << "28-02-2001" << QList<qint64>{12, 1, 0, 0, 0, 0, 0, 0};
}

void TestStazu::asOfDay()
{
    QFETCH(QString, okresy);
    QFETCH(QString, dzien);
    QFETCH(QList<qint64>, sumy);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    const QList<qint64> calosc = [&] {
        oc.ObliczStazPracy();
        return Sumy(oc);
    }();

    const TRekordStazu r = RekordStazu::NaDzien(RekordStazu::Z(oc), D(dzien));
    QCOMPARE(Sumy(RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa)), sumy);
    const auto kopia = RekordStazu::KopiaNaDzien(oc, D(dzien));
    kopia->ObliczStazPracy();
    QCOMPARE(Sumy(*kopia), sumy);
    // The record itself is left as it was.
    oc.ObliczStazPracy();
    QCOMPARE(Sumy(oc), calosc);
    QCOMPARE(Sumy(RekordStazu::Oblicz(RekordStazu::NaDzien(RekordStazu::Z(oc), std::nullopt),
                                      TMetodaStazu::msKalendarzowa)),
             calosc);
}

// The plain copy is formed and summed exactly as the collection's own
// calculation does, on whole records and cut at any day.
void TestStazu::plainCopyAgreesWithTheCollection()
{
    QRandomGenerator los(20261215);
    for (int proba = 0; proba < 300; ++proba) {
        TOkresyCzasowe oc;
        Losowy(los, oc);
        const TRekordStazu r = RekordStazu::Z(oc);
        oc.ObliczStazPracy();
        QCOMPARE(Sumy(RekordStazu::Oblicz(r, TMetodaStazu::msKalendarzowa)), Sumy(oc));

        std::vector<TDzien> dni{r.Okresy.front().Od - 1, r.Okresy.back().Do + 1};
        for (const TOkresStazu& o : r.Okresy) {
            dni.insert(dni.end(), {o.Od, o.Do, o.Do + 1});
            for (const TPodokresStazu& s : o.Podokresy)
                dni.insert(dni.end(), {s.Od - 1, s.Od, s.Do});
        }
        for (int i = 0; i < 5; ++i) {
            dni.push_back(r.Okresy.front().Od +
                          TDzien(los.bounded(r.Okresy.back().Do - r.Okresy.front().Od + 1)));
        }
        for (TDzien d : dni) {
            const auto kopia = RekordStazu::KopiaNaDzien(oc, d);
            kopia->ObliczStazPracy();
            const TRekordStazu ucieta = RekordStazu::NaDzien(r, d);
            QCOMPARE(Sumy(RekordStazu::Oblicz(ucieta, TMetodaStazu::msKalendarzowa)), Sumy(*kopia));
            const TRekordStazu zKopii = RekordStazu::Z(*kopia);
            QCOMPARE(zKopii.Okresy.size(), ucieta.Okresy.size());
            for (std::size_t i = 0; i < ucieta.Okresy.size(); ++i) {
                QCOMPARE(zKopii.Okresy[i].Od, ucieta.Okresy[i].Od);
                QCOMPARE(zKopii.Okresy[i].Do, ucieta.Okresy[i].Do);
                QCOMPARE(zKopii.Okresy[i].Podokresy.size(), ucieta.Okresy[i].Podokresy.size());
            }
        }
    }
}

void TestStazu::thresholds_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<bool>("aNiezaliczany");
    QTest::addColumn<bool>("rocznicowa");
    QTest::addColumn<int>("lata");
    QTest::addColumn<QString>("wynik");

    QTest::newRow("reached within the period")
        << "01-08-2009 31-12-2030" << true << false << 10 << "30-07-2019";
    QTest::newRow("projected past the end")
        << "01-08-2009 31-12-2015" << true << false << 10 << "30-07-2019 (prognoza)";
    QTest::newRow("anniversary method, one piece keeps its loose days")
        << "01-08-2009 31-12-2030" << true << true << 10 << "31-07-2019";
    QTest::newRow("ten years by anniversaries from 01-11-2013")
        << "01-11-2013 31-12-2030" << true << true << 10 << "31-10-2023";
    QTest::newRow("ten years by the calendar from 01-11-2013")
        << "01-11-2013 31-12-2030" << true << false << 10 << "30-10-2023";
    QTest::newRow("anniversary method, two pieces fold 30 days")
        << "01-08-2009 31-12-2012 | 02-01-2013 31-12-2025" << true << true << 10 << "31-07-2019";
    QTest::newRow("no periods") << "" << true << false << 10 << "-";
    QTest::newRow("not-counted A straddling the threshold")
        << "01-01-2000 31-12-2020 (A 01-06-2009 31-12-2010)" << true << false << 10 << "30-07-2011";
    QTest::newRow("the same A counted") << "01-01-2000 31-12-2020 (A 01-06-2009 31-12-2010)"
                                        << false << false << 10 << "30-12-2009";
    QTest::newRow("from 29 February, calendar")
        << "29-02-2000 31-12-2030" << true << false << 10 << "28-02-2010";
    QTest::newRow("from 29 February, anniversary")
        << "29-02-2000 31-12-2030" << true << true << 10 << "28-02-2010";
    QTest::newRow("adjacent periods joined")
        << "01-08-2009 31-12-2012 | 01-01-2013 31-12-2025" << true << false << 10 << "30-07-2019";
    QTest::newRow("a day apart: the loose days make it up")
        << "01-08-2009 31-12-2012 | 02-01-2013 31-12-2025" << true << false << 10 << "30-07-2019";
    QTest::newRow("reached on the last day")
        << "01-01-2000 30-12-2009" << true << false << 10 << "30-12-2009";
    QTest::newRow("one day short: projection")
        << "01-01-2000 29-12-2009" << true << false << 10 << "30-12-2009 (prognoza)";
    QTest::newRow("projection keeps a not-counted sub-period at the end")
        << "01-01-2000 31-12-2005 (A 01-07-2005 31-12-2005)" << true << false << 10
        << "30-06-2010 (prognoza)";
    QTest::newRow("jubilee of 20 years")
        << "01-09-1990 31-12-2030" << true << false << 20 << "30-08-2010";
    QTest::newRow("beyond the last day") << "01-01-4600 31-12-4600" << true << false << 45 << "-";
    QTest::newRow("just within the last day")
        << "01-01-4600 31-12-4600" << true << false << 10 << "30-12-4609 (prognoza)";
}

void TestStazu::thresholds()
{
    QFETCH(QString, okresy);
    QFETCH(bool, aNiezaliczany);
    QFETCH(bool, rocznicowa);
    QFETCH(int, lata);
    QFETCH(QString, wynik);
    TOkresyCzasowe oc;
    oc.setANiezaliczany(aNiezaliczany);
    Wypelnij(oc, okresy);
    const TMetodaStazu metoda =
        rocznicowa ? TMetodaStazu::msRocznicowa : TMetodaStazu::msKalendarzowa;
    const TProgStazu p = ProgiStazu::Prog(RekordStazu::Z(oc), lata, metoda);
    QCOMPARE(p.Lata, lata);
    QCOMPARE(Tekst(p), wynik);

    const std::vector<TProgStazu> wszystkie =
        ProgiStazu::Progi(RekordStazu::Z(oc), ProgiStazu::Standardowe(), metoda);
    QCOMPARE(int(wszystkie.size()), 7);
    for (std::size_t i = 1; i < wszystkie.size(); ++i) {
        if (wszystkie[i].Data) // later thresholds never come earlier
            QVERIFY(*wszystkie[i].Data > *wszystkie[i - 1].Data);
    }
}

// Bisection finds what a day-by-day scan finds.
void TestStazu::thresholdIsTheFirstDayReached()
{
    QRandomGenerator los(4637);
    for (int proba = 0; proba < 40; ++proba) {
        TOkresyCzasowe oc;
        Losowy(los, oc);
        const TRekordStazu r = RekordStazu::Z(oc);
        for (TMetodaStazu metoda : {TMetodaStazu::msKalendarzowa, TMetodaStazu::msRocznicowa}) {
            const int lata = int(los.bounded(1, 4));
            TRekordStazu dalej = r;
            dalej.Okresy.back().Do = r.Okresy.back().Do + 400 * lata;
            std::optional<TDzien> pierwszy;
            for (TDzien d = r.Okresy.front().Od; d <= dalej.Okresy.back().Do && !pierwszy; ++d) {
                const TRekordStazu& zrodlo = d <= r.Okresy.back().Do ? r : dalej;
                if (RekordStazu::Oblicz(RekordStazu::NaDzien(zrodlo, d), metoda).LataOgolem() >=
                    lata)
                    pierwszy = d;
            }
            QVERIFY(pierwszy);
            const TProgStazu p = ProgiStazu::Prog(r, lata, metoda);
            QCOMPARE(p.Data, pierwszy);
            QCOMPARE(p.Prognoza, *pierwszy > r.Okresy.back().Do);
        }
    }
}

// One job counts from its first day to the day before the same date N years
// on (or the last day of February for 29 February): every start day of
// 2000-2003, ten and twenty years, by the anniversary rule.
void TestStazu::oneJobCompletesItsYearsTheDayBeforeTheSameDate()
{
    for (TDzien od = D("01-01-2000"); od <= D("31-12-2003"); ++od) {
        const Daty::TDataCywilna c = Daty::Rozkoduj(od);
        TRekordStazu r;
        r.Okresy.push_back({od, D("31-12-2060"), 0, false, {}});
        for (int lata : {10, 20}) {
            const std::int64_t rok = c.rok + lata;
            const TDzien oczekiwany =
                c.miesiac == 2 && c.dzien == 29 && !Daty::RokPrzestepny(rok)
                    ? *Daty::Zakoduj(rok, 2, 28)
                    : *Daty::Zakoduj(rok, c.miesiac, c.dzien) - 1;
            const TProgStazu p = ProgiStazu::Prog(r, lata, TMetodaStazu::msRocznicowa);
            QVERIFY2(p.Data == oczekiwany,
                     qPrintable(Daty::Formatuj(od) + QStringLiteral(" %1 lat: ").arg(lata) +
                                (p.Data ? Daty::Formatuj(*p.Data) : QStringLiteral("-"))));
        }
    }
}

QTEST_GUILESS_MAIN(TestStazu)
#include "tst_stazu.moc"
