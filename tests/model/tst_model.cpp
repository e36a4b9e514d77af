// Day numbers, seniority arithmetic and the period collection.
#include "DzienTestowy.h"
#include "FakeIni.h"
#include "FakeTree.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "model/StazPracy.h"

#include <QDate>
#include <QRandomGenerator>

#include <algorithm>
#include <QRegularExpression>
#include <QTest>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// "01-01-2000 31-12-2000 (A 01-03-2000 31-03-2000, C 01-02-2000 29-02-2000) | ..."
void Wypelnij(TOkresyCzasowe& oc, const QString& opis)
{
    // Groups 1 and 2 are the two dates; group 3 is the text between the parentheses and is empty
    // when a period has none. Static, so the pattern is built once for all calls.
    static const QRegularExpression okres(
        R"((\d\d-\d\d-\d{4}) (\d\d-\d\d-\d{4})(?: \(([^)]*)\))?)");
    // Skipping empty parts makes an empty description add nothing, which the rows with no existing
    // periods rely on.
    for (const QString& czesc : opis.split(u'|', Qt::SkipEmptyParts)) {
        const auto m = okres.match(czesc.trimmed());
        QVERIFY2(m.hasMatch(), qPrintable(czesc));
        // The index returned is where the entry landed in date order, not its place in the text,
        // so the sub-periods below must be attached through it. In "01-06-2000 30-06-2000 |
        // 01-01-2000 31-05-2000" the second period gets index 0. A failed QVERIFY leaves this
        // helper alone; the calling test is marked as failed but runs on.
        const int idx = oc.DodajDaty(D(qPrintable(m.captured(1))), D(qPrintable(m.captured(2))), 0);
        QVERIFY2(idx >= 0, qPrintable(czesc));
        if (m.captured(3).isEmpty())
            continue;
        auto* pod = new TOkresyCzasowe;
        for (const QString& s : m.captured(3).split(u',')) {
            const QStringList p = s.trimmed().split(u' ');
            // The kind letter becomes a number counted from 1: A is 1, B is 2, C is 3. The same
            // numbers index the flags and sums in SumyWprost.
            const std::uint8_t typ = std::uint8_t(p[0][0].unicode() - u'A' + 1);
            QVERIFY(pod->DodajDaty(D(qPrintable(p[1])), D(qPrintable(p[2])), typ) >= 0);
        }
        // From here the entry owns the sub-collection, so it is not deleted in this function.
        oc.UstawOkresCzasowy(pod, idx);
    }
}

// One "from;to;kind" line per entry, without its sub-periods; tests compare those by calling this
// on the nested collection. The cast is there to call GetStringDates through a non-const
// reference.
QStringList Linie(const TOkresyCzasowe& oc)
{
    QStringList out;
    for (int i = 0; i < oc.Count(); ++i)
        out << const_cast<TOkresyCzasowe&>(oc).GetStringDates(i);
    return out;
}

// The totals worked out the long way, as a person would check them: a
// copy of the collection, adjacent periods joined through the collection's
// own Merge, and each joined period's days that no not-counted sub-period
// covers counted run by run.
QList<int> SumyWprost(const TOkresyCzasowe& oc)
{
    // Joining below widens and deletes entries, so it is done on a deep copy and the collection
    // under test stays as it was.
    TOkresyCzasowe kopia;
    kopia.Assign(&oc);
    // After a join i stays where it is, so the widened entry is compared with its new neighbour. A
    // chain of three thus folds into one: 1+2 first, then the result with 3.
    for (int i = 0; i + 1 < kopia.Count();) {
        TDateTime od1, do1, od2, do2;
        std::uint8_t t;
        kopia.PodajZakres(i, od1, do1, t);
        kopia.PodajZakres(i + 1, od2, do2, t);
        // Two periods join when the second starts the day after the first ends, as with 31-01-2000
        // and 01-02-2000. Reversed periods are kept out first, since their ends could match by
        // accident and produce a span nobody worked.
        if (od1 > do1 || od2 > do2 || do1 + 1 != od2) {
            ++i;
            continue;
        }
        kopia.UstawDatyMinMaxIndex(i, od1, do2);
        // The second entry's sub-periods have to move to the first before Delete removes that
        // entry. If both have some, Merge adds them all or, on any overlap, none; its result is
        // not looked at, so a refused set drops out of the sums together with the second entry.
        if (TOkresyCzasowe* drugie = kopia.PodajOkresCzasowy(i + 1)) {
            if (TOkresyCzasowe* pierwsze = kopia.PodajOkresCzasowy(i)) {
                pierwsze->Merge(drugie);
            } else {
                // A fresh copy is handed over because the original still belongs to entry i + 1,
                // which is deleted a few lines below.
                auto* przeniesione = new TOkresyCzasowe;
                przeniesione->Assign(drugie);
                kopia.UstawOkresCzasowy(przeniesione, i);
            }
        }
        kopia.Delete(i + 1);
    }

    // Slot 0 is a filler, so that kinds 1 to 3 can be used as the index directly.
    const bool niezaliczany[4] = {false, oc.ANiezaliczany(), oc.BNiezaliczany(),
                                  oc.CNiezaliczany()};
    // Pairs of months and days: 0 and 1 for the total, then 2 * kind and the slot after it, so A
    // has 2 and 3, B has 4 and 5, C has 6 and 7. The sums are 64-bit and are narrowed at the end.
    qint64 suma[8] = {};
    const auto dodaj = [&](int pole, TDzien od, TDzien doo) {
        int m = 0, d = 0;
        TOkresyCzasowe::ObliczStazPomiedzyDatami(od, doo, m, d);
        suma[pole] += m;
        suma[pole + 1] += d;
    };
    for (int i = 0; i < kopia.Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t t;
        kopia.PodajZakres(i, od, doo, t);
        if (od > doo)
            continue;
        // One flag per day of the period, both ends included, so January takes 31 flags. The
        // reversed periods skipped above would give a size that makes no sense here.
        std::vector<bool> pominiety(std::size_t(doo - od + 1), false);
        if (const TOkresyCzasowe* pod = kopia.PodajOkresCzasowy(i)) {
            for (int j = 0; j < pod->Count(); ++j) {
                TDateTime sOd, sDo;
                pod->PodajZakres(j, sOd, sDo, t);
                if (sOd > sDo)
                    continue;
                // The kind totals take the sub-period at its full length, even the part that
                // reaches outside its period. Just the marking of left-out days below is limited
                // to the period.
                if (t >= 1 && t <= 3)
                    dodaj(2 * t, TDzien(sOd), TDzien(sDo));
                // Limiting the days to the period keeps the index within the flags; a sub-period
                // lying wholly outside gives a loop with no passes. Overlapping sub-periods may
                // mark a day twice without taking it off twice.
                if (t >= 1 && t <= 3 && niezaliczany[t])
                    for (TDateTime d = std::max(sOd, od); d <= std::min(sDo, doo); ++d)
                        pominiety[std::size_t(d - od)] = true;
            }
        }
        // Each unbroken run of counted days is measured on its own, because months and loose days
        // depend on where a run starts and ends. For the year 2000 with March left out the runs
        // are January to February, 2 months, and April to December, 9 months, which makes 11.
        for (std::size_t d = 0; d < pominiety.size();) {
            if (pominiety[d]) {
                ++d;
                continue;
            }
            std::size_t koniec = d;
            while (koniec + 1 < pominiety.size() && !pominiety[koniec + 1])
                ++koniec;
            dodaj(0, TDzien(od + TDateTime(d)), TDzien(od + TDateTime(koniec)));
            d = koniec + 1;
        }
    }
    QList<int> wynik;
    for (qint64 v : suma)
        wynik << int(v);
    return wynik;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row and reads its columns with
// QFETCH. A new test must be declared here among the private slots to be run.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each table row, so whatever a test passes to
    // UstawDzisiaj is replaced before the next one starts.
    void cleanup() { Daty::UstawDzisiaj(std::nullopt); }

    void dayNumbersMatchTheCalendar();
    void extremeDayNumbersAreSafe();
    void truncation_data();
    void truncation();
    void strictParsing_data();
    void strictParsing();

    void betweenDates_data();
    void betweenDates();
    void foldIntoYears_data();
    void foldIntoYears();

    void orderedInsert_data();
    void orderedInsert();
    void boundsUseTheValuesPassedIn();
    void searchAgreesWithFullScan();
    void manyEntriesInsertDeleteAgreeWithList();
    void badIndexThrowsAndChangesNothing();
    void oneArgument_data();
    void oneArgument();
    void periodLines_data();
    void periodLines();
    void copies();
    void mergeIsAllOrNothing();
    void treeRepainting();

    void seniority_data();
    void seniority();
    void notCountedFlagChangesOnlyTheTotal();
    void reversedPeriodCountsForNothing();
    void calculationAgreesWithFullCopy_data();
    void calculationAgreesWithFullCopy();

    void iniWorkedExample();
    void iniSaveRemovesOldSections();
    void iniLoadEdgeCases_data();
    void iniLoadEdgeCases();
    void iniNestedKeysDoNotCollide();
};

void TestModel::dayNumbersMatchTheCalendar()
{
    // These fix the origin of the numbering: day 0 is 30-12-1899 and day 36526 is 01-01-2000. The
    // loop below then compares against QDate counted from the same origin.
    QCOMPARE(D("01-01-2000"), 36526);
    QCOMPARE(D("30-12-1899"), 0);
    QCOMPARE(Daty::Formatuj(TDzien(999999)), QStringLiteral("25-11-4637"));
    QCOMPARE(Daty::Formatuj(36526.75), QStringLiteral("01-01-2000"));

    const QDate epoka(1899, 12, 30);
    // The range runs from before year 1 to past year 10000, and a step of 997 days keeps landing
    // on different days and months without trying each day.
    for (qint64 n = -700000; n < 3000000; n += 997) {
        const QDate q = epoka.addDays(n);
        const auto c = Daty::Rozkoduj(TDzien(n));
        // QDate goes from year -1 straight to year 1, while Rozkoduj counts a year 0 between them,
        // so QDate's -1 is expected as 0 and its -2 as -1.
        QCOMPARE(c.rok, qint64(q.year() > 0 ? q.year() : q.year() + 1)); // QDate has no year 0
        QCOMPARE(c.miesiac, q.month());
        QCOMPARE(c.dzien, q.day());
        // Encoding the decoded parts has to lead back to the same day.
        QCOMPARE(Daty::Zakoduj(c.rok, c.miesiac, c.dzien), std::optional<TDzien>(TDzien(n)));
    }
}

void TestModel::extremeDayNumbersAreSafe()
{
    for (TDzien d : {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX}) {
        const auto c = Daty::Rozkoduj(d);
        QCOMPARE(Daty::Zakoduj(c.rok, c.miesiac, c.dzien), std::optional<TDzien>(d));
        QVERIFY(!Daty::Formatuj(d).isEmpty());
    }
    // The full int range is about 4.29 thousand million days, some 141 million months, hence the
    // lower limit below. The difference of the two ends does not fit in an int, so an
    // implementation that subtracts them in int would overflow here.
    int m = 0, dn = 0, przed = 0, po = 0;
    ObliczStazPomiedzyDatami(INT_MIN, INT_MAX, m, dn, przed, po);
    QVERIFY(m > 140'000'000);
    QCOMPARE(dn, przed + po);
    // Reversed ends give zero for each of the four results.
    ObliczStazPomiedzyDatami(INT_MAX, INT_MIN, m, dn, przed, po);
    QCOMPARE(m + dn + przed + po, 0);
    // One single day: either it is a loose day, with no months and 1 day, or it would have to
    // count as a whole month and no days. The check accepts these two outcomes and no mixture of
    // them.
    ObliczStazPomiedzyDatami(INT_MAX, INT_MAX, m, dn, przed, po);
    QCOMPARE(m * 30 + dn, dn == 1 ? 1 : 30);

    TOkresyCzasowe oc;
    // An entry outside the collection's bounds is refused, so they are opened wide before days at
    // the ends of the int range are added.
    oc.setMinDate(-1e300);
    oc.setMaxDate(1e300);
    QCOMPARE(oc.DodajDaty(INT_MIN, double(INT_MIN) + 10, 0), 0);
    QCOMPARE(oc.DodajDaty(double(INT_MAX) - 10, INT_MAX, 0), 1);
    QCOMPARE(oc.AddStringDates("-2147483648;-2147483648;0"), -1); // overlaps the first
    oc.ObliczStazPracy(); // the calculation's copy keeps days 0 to 999999 only
    QCOMPARE(oc.StazMiesiecy() + oc.StazDni(), 0);
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so Obetnij has to settle
// these values before any cast: NaN becomes 0 and the rest stop at the nearer end of int. Ordinary
// values are cut toward zero, so -0.5 is day 0 and not day -1.
void TestModel::truncation_data()
{
    QTest::addColumn<double>("wartosc");
    QTest::addColumn<int>("dzien");
    QTest::newRow("time part dropped") << 36526.99 << 36526;
    QTest::newRow("toward zero, negative") << -1.5 << -1;
    QTest::newRow("minus a half is day 0") << -0.5 << 0;
    QTest::newRow("NaN") << std::nan("") << 0;
    QTest::newRow("beyond int max") << 1e300 << INT_MAX;
    QTest::newRow("beyond int min") << -1e300 << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
}

void TestModel::truncation()
{
    QFETCH(double, wartosc);
    QFETCH(int, dzien);
    QCOMPARE(Daty::Obetnij(wartosc), dzien);
}

void TestModel::strictParsing_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("dzien"); // -1: refused
    QTest::newRow("plain") << "01-01-2000" << 36526;
    QTest::newRow("leap day") << "29-02-2000" << 36585;
    QTest::newRow("no leap day in 2001") << "29-02-2001" << -1;
    QTest::newRow("31 February") << "31-02-2000" << -1;
    QTest::newRow("month 13") << "01-13-2000" << -1;
    QTest::newRow("day 0") << "00-01-2000" << -1;
    QTest::newRow("year 0") << "01-01-0000" << -1;
    QTest::newRow("blanks of the mask") << "01-01-    " << -1;
    QTest::newRow("single-digit day") << "1-01-2000" << -1;
    QTest::newRow("slashes") << "01/01/2000" << -1;
    QTest::newRow("leading blank") << " 01-01-2000" << -1;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠١-٠١-٢٠٠٠") << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestModel::strictParsing()
{
    QFETCH(QString, tekst);
    QFETCH(int, dzien);
    const auto wynik = Daty::Parsuj(tekst);
    // -1 stands for a refused text. It is also the number of a real day, 29-12-1899, so that date
    // cannot be used as a row here.
    QCOMPARE(wynik.value_or(-1), dzien);
    // An accepted text must come back unchanged from Formatuj, which holds because just the one
    // spelling with two-digit day and month is accepted.
    if (wynik)
        QCOMPARE(Daty::Formatuj(*wynik), tekst);
}

// The months are whole calendar months, whatever their length; days of a partly covered first
// month go to "before" and those of a partly covered last month to "after", and the two add up to
// "days". The last three numbers are the same result folded by PrzeliczNaLata, where 30 days make
// a month and 12 months a year.
void TestModel::betweenDates_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("do_");
    QTest::addColumn<QList<int>>("wynik"); // months, days, before, after, years, months, days

    QTest::newRow("whole year") << "01-01-2000"
                                << "31-12-2000" << QList<int>{12, 0, 0, 0, 1, 0, 0};
    // 15 to 31 January is 17 days and 1 to 14 February is 14. No month is whole, so the result is
    // 31 loose days, folded into 1 month and 1 day.
    QTest::newRow("mid-month to mid-month") << "15-01-2000"
                                            << "14-02-2000" << QList<int>{0, 31, 17, 14, 0, 1, 1};
    QTest::newRow("leap February") << "01-02-2000"
                                   << "29-02-2000" << QList<int>{1, 0, 0, 0, 0, 1, 0};
    // When both ends lie in one month that is not fully covered, its days are reported as "after"
    // and "before" stays 0.
    QTest::newRow("inside one month") << "10-02-2000"
                                      << "20-02-2000" << QList<int>{0, 11, 0, 11, 0, 0, 11};
    QTest::newRow("first days of a month") << "01-01-2000"
                                           << "15-01-2000" << QList<int>{0, 15, 0, 15, 0, 0, 15};
    QTest::newRow("across month end") << "31-01-2000"
                                      << "01-02-2000" << QList<int>{0, 2, 1, 1, 0, 0, 2};
    QTest::newRow("partial first month") << "30-01-2000"
                                         << "29-02-2000" << QList<int>{1, 2, 2, 0, 0, 1, 2};
    QTest::newRow("partial first, whole rest")
        << "15-01-2000"
        << "31-03-2000" << QList<int>{2, 17, 17, 0, 0, 2, 17};
    // 16 days of March 1998, 35 whole months from April 1998 to February 2001, then 15 days of
    // March 2001. The 31 loose days fold into 1 month and 1 day, which lifts 35 months to 36 and
    // so to 3 years, although the span is exactly three calendar years.
    QTest::newRow("three years less a day") << "16-03-1998"
                                            << "15-03-2001" << QList<int>{35, 31, 16, 15, 3, 0, 1};
    QTest::newRow("common February") << "01-02-2001"
                                     << "28-02-2001" << QList<int>{1, 0, 0, 0, 0, 1, 0};
    QTest::newRow("one day") << "01-03-2000"
                             << "01-03-2000" << QList<int>{0, 1, 0, 1, 0, 0, 1};
    QTest::newRow("whole months of different lengths")
        << "01-01-2000"
        << "31-03-2000" << QList<int>{3, 0, 0, 0, 0, 3, 0};
    // 30 days of January, the whole of February and 30 days of March: the 60 loose days fold into
    // 2 months, so the span folds to 3 full months although a day is missing at each end.
    QTest::newRow("a day short at each end") << "02-01-2000"
                                             << "30-03-2000" << QList<int>{1, 60, 30, 30, 0, 3, 0};
    // 17 days of March 2001, 25 whole months from April 2001 to April 2003, and 10 days of May. 27
    // days are too few to make a month, so just the 25 months fold, into 2 years and 1 month.
    QTest::newRow("report example") << "15-03-2001"
                                    << "10-05-2003" << QList<int>{25, 27, 17, 10, 2, 1, 27};
    QTest::newRow("reversed ends") << "31-12-2000"
                                   << "01-01-2000" << QList<int>{0, 0, 0, 0, 0, 0, 0};
}

void TestModel::betweenDates()
{
    QFETCH(QString, od);
    QFETCH(QString, do_);
    QFETCH(QList<int>, wynik);
    // The results start at -1, which no row expects, so an output left unwritten shows up as a
    // failure.
    int m = -1, d = -1, przed = -1, po = -1;
    ObliczStazPomiedzyDatami(D(qPrintable(od)), D(qPrintable(do_)), m, d, przed, po);
    QCOMPARE((QList<int>{m, d, przed, po}), wynik.mid(0, 4));
    int m2 = -1, d2 = -1;
    // The static member must agree with the free function. It is compared before the fold below,
    // because PrzeliczNaLata rewrites m and d in place.
    TOkresyCzasowe::ObliczStazPomiedzyDatami(D(qPrintable(od)), D(qPrintable(do_)), m2, d2);
    QCOMPARE(m2, m);
    QCOMPARE(d2, d);
    int lat = -1;
    PrzeliczNaLata(lat, m, d);
    QCOMPARE((QList<int>{lat, m, d}), wynik.mid(4));
}

void TestModel::foldIntoYears_data()
{
    QTest::addColumn<int>("miesiecy");
    QTest::addColumn<int>("dni");
    QTest::addColumn<QList<int>>("wynik");
    QTest::newRow("30 days make a month") << 0 << 30 << QList<int>{0, 1, 0};
    // 59 days are 1 month and 29 days; the extra month brings 11 to 12, which becomes a year. The
    // carry therefore has to go from days to months before months go to years.
    QTest::newRow("11 months 59 days") << 11 << 59 << QList<int>{1, 0, 29};
    QTest::newRow("45 days") << 0 << 45 << QList<int>{0, 1, 15};
    QTest::newRow("11 months 30 days") << 11 << 30 << QList<int>{1, 0, 0};
    // INT_MAX days hold 71582788 months, and adding those to INT_MAX months no longer fits in an
    // int. For this row the test checks that the years are positive and that months and days are
    // within range, and does not compare the list given here.
    QTest::newRow("large, no overflow")
        << INT_MAX << INT_MAX << QList<int>{INT_MAX / 12 + INT_MAX / 360, 0, 0};
}

void TestModel::foldIntoYears()
{
    QFETCH(int, miesiecy);
    QFETCH(int, dni);
    QFETCH(QList<int>, wynik);
    int lat = -1;
    PrzeliczNaLata(lat, miesiecy, dni);
    if (QTest::currentDataTag() == QByteArray("large, no overflow")) {
        QVERIFY(lat > 0 && miesiecy >= 0 && miesiecy < 12 && dni >= 0 && dni < 30);
        return;
    }
    QCOMPARE((QList<int>{lat, miesiecy, dni}), wynik);
}

// The expected value is the index the new entry gets in date order, or -1 when it is refused. Both
// ends of a period belong to it, so sharing a single day is already an overlap, while starting the
// day after is not.
void TestModel::orderedInsert_data()
{
    QTest::addColumn<QString>("obecne");
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("do_");
    QTest::addColumn<int>("wynik");

    QTest::newRow("shares the last day") << "01-01-2000 31-05-2000"
                                         << "31-05-2000"
                                         << "30-06-2000" << -1;
    QTest::newRow("starts the day after") << "01-01-2000 31-05-2000"
                                          << "01-06-2000"
                                          << "30-06-2000" << 1;
    QTest::newRow("ends the day before") << "01-06-2000 30-06-2000"
                                         << "01-01-2000"
                                         << "31-05-2000" << 0;
    QTest::newRow("encloses an entry") << "01-06-2000 30-06-2000"
                                       << "01-01-2000"
                                       << "31-12-2000" << -1;
    QTest::newRow("lies inside an entry") << "01-01-2000 31-12-2000"
                                          << "01-06-2000"
                                          << "30-06-2000" << -1;
    QTest::newRow("one day") << ""
                             << "15-06-2000"
                             << "15-06-2000" << 0;
    QTest::newRow("between two") << "01-01-2000 31-01-2000 | 01-03-2000 31-03-2000"
                                 << "01-02-2000"
                                 << "29-02-2000" << 1;
    // Reversed ends are not a reason to refuse. The entry is placed by its start, 10-02-2000,
    // after the January one; in the next row it is refused because its end, 15-01-2000, falls
    // inside an existing period.
    QTest::newRow("reversed, touching nothing") << "01-01-2000 31-01-2000"
                                                << "10-02-2000"
                                                << "05-02-2000" << 1;
    QTest::newRow("reversed, an end inside") << "01-01-2000 31-01-2000"
                                             << "10-02-2000"
                                             << "15-01-2000" << -1;
}

void TestModel::orderedInsert()
{
    QFETCH(QString, obecne);
    QFETCH(QString, od);
    QFETCH(QString, do_);
    QFETCH(int, wynik);

    FakeTree tree;
    TOkresyCzasowe oc(&tree);
    Wypelnij(oc, obecne);
    const QStringList przed = Linie(oc);
    const int repaints = tree.repaints;

    // The question is asked before the insert and must give the same verdict, yet leave the
    // entries and the tree alone. Asked afterwards, it would find the new entry itself in the way.
    QCOMPARE(oc.CzyMoznaDodacDaty(D(qPrintable(od)), D(qPrintable(do_)), 0), wynik != -1);
    QCOMPARE(Linie(oc), przed);
    QCOMPARE(tree.repaints, repaints); // asking never repaints

    QCOMPARE(oc.DodajDaty(D(qPrintable(od)), D(qPrintable(do_)), 0), wynik);
    if (wynik == -1) {
        QCOMPARE(Linie(oc), przed);
    } else {
        QCOMPARE(oc.Count(), przed.size() + 1);
        QCOMPARE(oc.PodajDateOdStr(wynik), od);
        // With a tree attached, an accepted entry shows up as a row at once, without a call to
        // RepaintTree.
        QCOMPARE(tree.nodes.size(), oc.Count());
    }
}

void TestModel::boundsUseTheValuesPassedIn()
{
    TOkresyCzasowe oc;
    oc.setMinDate(D("01-01-2000"));
    oc.setMaxDate(D("31-12-2000"));
    QCOMPARE(oc.DodajDaty(D("31-12-1999"), D("05-01-2000"), 0), -1);
    QCOMPARE(oc.DodajDaty(D("01-01-2000"), D("31-12-2000"), 0), 0);
    // Emptied so that the next refusal can come from the bounds alone and not from an overlap with
    // the full-year entry.
    oc.Clear();
    // 31-12-2000 with a time part is later than the bound although its day is not.
    QCOMPARE(oc.DodajDaty(D("01-01-2000") + 0.5, D("31-12-2000") + 0.5, 0), -1);
    // The start, 36526.5, is later than the lower bound and passes; what is stored is the whole
    // day, 36526, as the line below shows.
    QCOMPARE(oc.DodajDaty(D("01-01-2000") + 0.5, D("31-12-2000"), 0), 0);
    QCOMPARE(oc.GetStringDates(0), QStringLiteral("36526;36891;0"));
}

// Thousands of entries, inserted and deleted in random places: the blocks
// they are kept in split and empty, and every index, ordered insert and
// collision still answers as a plain sorted list does.
void TestModel::manyEntriesInsertDeleteAgreeWithList()
{
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    QRandomGenerator rng(2112);
    TOkresyCzasowe oc;
    QList<int> ref; // date-from of each entry; entry k covers [k*10, k*10+4]
    for (int krok = 0; krok < 6000; ++krok) {
        // About one step in three deletes, so the list keeps growing while entries also vanish
        // from its middle.
        const bool usun = !ref.isEmpty() && rng.bounded(3) == 0;
        if (usun) {
            const int i = rng.bounded(int(ref.size()));
            oc.Delete(i);
            ref.removeAt(i);
            continue;
        }
        // Starts are multiples of 10 and each entry covers 5 days, so two entries collide exactly
        // when they have the same start. That lets a plain lower_bound give both answers: whether
        // the day is taken, and the index a new entry must get.
        const int od = 10 * rng.bounded(4000);
        const auto it = std::lower_bound(ref.begin(), ref.end(), od);
        const bool jest = it != ref.end() && *it == od;
        QCOMPARE(oc.DodajDaty(od, od + 4, 0), jest ? -1 : int(it - ref.begin()));
        if (!jest)
            ref.insert(it, od);
    }
    // Guards the test itself: the comparison below is meant for a large collection, and a changed
    // seed or step count could leave too few entries.
    QVERIFY(ref.size() > 1100);
    QCOMPARE(oc.Count(), ref.size());
    for (int i = 0; i < ref.size(); ++i)
        QCOMPARE(oc.GetStringDates(i), QStringLiteral("%1;%2;0").arg(ref[i]).arg(ref[i] + 4));
    TDateTime dtMin, dtMax;
    oc.PodajDatyMinMax(dtMin, dtMax);
    QCOMPARE(dtMin, TDateTime(ref.front()));
    // The entries do not overlap and are sorted, so the last one to start is also the last to end.
    QCOMPARE(dtMax, TDateTime(ref.back() + 4));
}

// The searched insert must answer exactly like a scan of every entry, also
// after entries were stored reversed or moved out of order without checks.
void TestModel::searchAgreesWithFullScan()
{
    struct Ref
    {
        int od, doo;
    };
    QRandomGenerator rng(20261215);
    for (int runda = 0; runda < 40; ++runda) {
        TOkresyCzasowe oc;
        QList<Ref> ref;
        for (int krok = 0; krok < 300; ++krok) {
            int od = rng.bounded(2000);
            // The length offset runs from -3 to 24, so some of the entries are reversed and some
            // cover a single day.
            int doo = od + rng.bounded(-3, 25);
            // True at steps 50, 147 and 244 of each round. The entry is overwritten without any
            // collision or order check, in the reference as well, so later inserts meet a list
            // that may be out of order.
            if (krok % 97 == 50 && ref.size() > 2) {
                const int i = rng.bounded(int(ref.size()));
                ref[i] = {od, doo};
                oc.UstawDatyMinMaxIndex(i, od, doo);
                continue;
            }
            int oczekiwane = -1;
            bool kolizja = false;
            // Compares against each entry until one collides, using the collection's own overlap
            // rule, so the test is about finding the collision and not about defining it.
            for (int i = 0; i < ref.size() && !kolizja; ++i)
                kolizja = TOkresyCzasowe::CzasyZazebione(od, doo, ref[i].od, ref[i].doo);
            if (!kolizja) {
                oczekiwane = int(ref.size());
                // After entries of the same start (reversed ones only).
                for (int i = 0; i < ref.size(); ++i)
                    if (ref[i].od > od) {
                        // The first entry with a later start gives the place, also when the list
                        // is no longer sorted. An insert that picked some other place valid in a
                        // sorted list would differ here.
                        oczekiwane = i;
                        break;
                    }
                ref.insert(oczekiwane, {od, doo});
            }
            QCOMPARE(oc.DodajDaty(od, doo, 0), oczekiwane);
        }
        QCOMPARE(oc.Count(), ref.size());
        for (int i = 0; i < ref.size(); ++i)
            QCOMPARE(oc.GetStringDates(i),
                     QStringLiteral("%1;%2;0").arg(ref[i].od).arg(ref[i].doo));
    }
}

void TestModel::badIndexThrowsAndChangesNothing()
{
    FakeTree tree;
    TOkresyCzasowe oc(&tree);
    Wypelnij(oc, "01-01-2000 31-12-2000 (A 01-03-2000 31-03-2000)");
    const QStringList przed = tree.texts();
    TDateTime a = 0, b = 0;
    std::uint8_t t = 0;
    // Just below the range, equal to Count(), and the two ends of int.
    for (int zly : {-1, 1, INT_MAX, INT_MIN}) {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.Delete(zly));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.UsunZakres(zly));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.NilujOkresCzasowy(zly));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.PodajZakres(zly, a, b, t));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.UstawDatyMinMaxIndex(zly, a, b));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.ImportToIndex(zly, oc));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.GetStringDates(zly));
        // A throwing call must not take the object over. It is deleted below by the test, so a
        // collection that had kept or freed it would lead to a double delete.
        auto* obcy = new TOkresyCzasowe;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oc.UstawOkresCzasowy(obcy, zly));
        delete obcy; // still the caller's
    }
    // Neither the entry nor its painted row may have changed after all the refused calls.
    QCOMPARE(oc.Count(), 1);
    QCOMPARE(tree.texts(), przed);
}

void TestModel::oneArgument_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("reszta");
    QTest::newRow("first field") << "a;b;c"
                                 << "a"
                                 << "b;c";
    QTest::newRow("empty first field") << ";x"
                                       << ""
                                       << "x";
    QTest::newRow("no separator") << "abc"
                                  << "abc"
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestModel::oneArgument()
{
    QFETCH(QString, tekst);
    QFETCH(QString, pole);
    QFETCH(QString, reszta);
    // OneArgument returns the first field and also cuts it, with its separator, from the text
    // passed in. The call must therefore come before the next line, which checks what is left:
    // "a;b;c" gives "a" and leaves "b;c". Without a separator the whole text is the field and
    // nothing is left.
    QCOMPARE(OneArgument(tekst, u';'), pole);
    QCOMPARE(tekst, reszta);
}

void TestModel::periodLines_data()
{
    QTest::addColumn<QString>("linia");
    QTest::addColumn<QString>("zapisana"); // empty: refused
    QTest::newRow("plain") << "36526;36891;0"
                           << "36526;36891;0";
    // 259 is 256 + 3, so the low 8 bits leave kind 3.
    QTest::newRow("kind from the low 8 bits") << "36526;36891;259"
                                              << "36526;36891;3";
    QTest::newRow("text after a third separator") << "36526;38717;0;x"
                                                  << "36526;38717;0";
    QTest::newRow("signs") << "+36526;36891;-0"
                           << "36526;36891;0";
    QTest::newRow("not a number") << "36526;x;0"
                                  << "";
    QTest::newRow("two fields") << "36526;36891"
                                << "";
    QTest::newRow("blank field") << "36526; 36891;0"
                                 << "";
    QTest::newRow("exponent") << "1e3;36891;0"
                              << "";
    QTest::newRow("hex") << "0x10;36891;0"
                         << "";
    // 2147483648 is one more than the largest 32-bit int; the line is refused rather than cut to
    // fit.
    QTest::newRow("beyond 32 bits") << "2147483648;36891;0"
                                    << "";
    QTest::newRow("lone sign") << "-;36891;0"
                               << "";
    QTest::newRow("int min") << "-2147483648;-2147483640;0"
                             << "-2147483648;-2147483640;0";
}

void TestModel::periodLines()
{
    QFETCH(QString, linia);
    QFETCH(QString, zapisana);
    TOkresyCzasowe oc;
    // The row at the lowest int needs this: a new collection starts at day 0 and would refuse a
    // negative day.
    oc.setMinDate(INT_MIN);
    const int idx = oc.AddStringDates(linia);
    if (zapisana.isEmpty()) {
        QCOMPARE(idx, -1);
        QCOMPARE(oc.Count(), 0);
        return;
    }
    QCOMPARE(idx, 0);
    QCOMPARE(oc.GetStringDates(0), zapisana);
    // The written line is normalised, so reading it back and writing it again must not change it
    // further.
    TOkresyCzasowe kopia;
    kopia.setMinDate(INT_MIN);
    QCOMPARE(kopia.AddStringDates(oc.GetStringDates(0)), 0);
    QCOMPARE(kopia.GetStringDates(0), zapisana);
}

void TestModel::copies()
{
    TOkresyCzasowe zrodlo;
    Wypelnij(zrodlo, "01-01-2000 30-06-2000 (A 01-03-2000 31-03-2000) | 01-07-2000 31-12-2000");

    TOkresyCzasowe plaska;
    // Import copies the entries without their sub-periods, whereas Assign below takes them along.
    plaska.Import(zrodlo);
    QCOMPARE(Linie(plaska), Linie(zrodlo));
    QVERIFY(!plaska.PodajOkresCzasowy(0));

    TOkresyCzasowe gleboka;
    gleboka.Assign(&zrodlo);
    QCOMPARE(Linie(gleboka), Linie(zrodlo));
    // A different pointer shows that the nested collection was copied. Sharing it would leave two
    // owners for one object.
    QVERIFY(gleboka.PodajOkresCzasowy(0) != zrodlo.PodajOkresCzasowy(0));
    QCOMPARE(Linie(*gleboka.PodajOkresCzasowy(0)), QStringList{"36586;36616;1"});

    gleboka.Assign(&gleboka); // a copy of itself keeps everything
    QCOMPARE(gleboka.Count(), 2);
    // Assigning null empties the collection instead of leaving it alone.
    gleboka.Assign(nullptr);
    QCOMPARE(gleboka.Count(), 0);

    // The copy applies its own bounds: the refused entry goes with its sub-periods.
    TOkresyCzasowe waska;
    waska.setMinDate(D("01-07-2000"));
    waska.Assign(&zrodlo);
    QCOMPARE(Linie(waska), QStringList{"36708;36891;0"});

    // A nested collection imported into an entry, and the entry's own bounds.
    gleboka.Assign(&zrodlo);
    // The imported sub-period lies in March while entry 1 runs from July to December: importing
    // does not ask whether sub-periods fall inside their entry.
    gleboka.ImportToIndex(1, *zrodlo.PodajOkresCzasowy(0));
    QCOMPARE(Linie(*gleboka.PodajOkresCzasowy(1)), QStringList{"36586;36616;1"});
    TDateTime lo = 0, hi = 0;
    gleboka.PodajDatyMinMaxOkresowZawartychIndex(0, lo, hi);
    QCOMPARE(lo, TDateTime(D("01-03-2000")));
    QCOMPARE(hi, TDateTime(D("31-03-2000")));
    TOkresyCzasowe pusta;
    // With no entries to measure, the result is 0 and 999999, so a caller cannot tell from the
    // dates alone that the collection is empty.
    pusta.PodajDatyMinMax(lo, hi);
    QCOMPARE(lo, 0.0);
    QCOMPARE(hi, 999999.0);
}

void TestModel::mergeIsAllOrNothing()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, "01-01-2000 31-01-2000 | 01-03-2000 31-03-2000");
    TOkresyCzasowe inne;
    Wypelnij(inne, "01-02-2000 29-02-2000 | 15-03-2000 20-03-2000");
    // 01-02-2000 to 29-02-2000 would fit into the gap, but 15-03-2000 lies inside the March entry.
    // The whole merge is refused, and the count of 2 shows that the fitting one was not left
    // behind.
    QVERIFY(!oc.Merge(&inne));
    QCOMPARE(oc.Count(), 2);

    TOkresyCzasowe dobre;
    Wypelnij(dobre, "01-02-2000 29-02-2000 (B 01-02-2000 10-02-2000) | 01-05-2000 31-05-2000");
    QVERIFY(oc.Merge(&dobre));
    QCOMPARE(oc.Count(), 4);
    QCOMPARE(oc.PodajDateOdStr(1), QStringLiteral("01-02-2000"));
    // The merged entry carries a copy of its sub-periods, so both collections can be destroyed
    // independently.
    QVERIFY(oc.PodajOkresCzasowy(1) && oc.PodajOkresCzasowy(1) != dobre.PodajOkresCzasowy(0));
    // Merging null succeeds and adds nothing; merging a collection with itself is refused.
    QVERIFY(oc.Merge(nullptr));
    QVERIFY(!oc.Merge(&oc));
}

void TestModel::treeRepainting()
{
    // The tree is declared outside the inner block because the collection empties it on
    // destruction; it must outlive the collection, and the last check needs it afterwards.
    FakeTree tree;
    {
        TOkresyCzasowe oc(&tree);
        // Given in reverse order, so the January period ends up at index 0 and receives the
        // sub-period below.
        Wypelnij(oc, "01-06-2000 30-06-2000 | 01-01-2000 31-05-2000");
        auto* pod = new TOkresyCzasowe;
        pod->DodajDaty(D("01-02-2000"), D("10-02-2000"), 3);
        oc.UstawOkresCzasowy(pod, 0);
        // Attaching sub-periods leaves the tree alone; the child row appears after the explicit
        // RepaintTree.
        QCOMPARE(tree.nodes.size(), 2); // not repainted yet
        QVERIFY(tree.nodes[0].children.isEmpty());
        oc.RepaintTree();
        QCOMPARE(tree.texts(), (QStringList{"01-01-2000<->31-05-2000", "  01-02-2000<->10-02-2000",
                                            "01-06-2000<->30-06-2000"}));
        // The kind of the sub-period, 3, is used as both image numbers.
        QCOMPARE(tree.nodes[0].children[0].image, 3);
        QCOMPARE(tree.nodes[0].children[0].selected, 3);
        QVERIFY(tree.nodes[0].expanded && tree.nodes[1].expanded);
        // Back at 0, so each BeginUpdate was closed.
        QCOMPARE(tree.depth, 0);

        const int repaints = tree.repaints;
        oc.NilujOkresCzasowy(1); // nothing to free, still repaints
        QCOMPARE(tree.repaints, repaints + 1);
        oc.UsunZakres(0);
        QCOMPARE(tree.texts(), QStringList{"01-06-2000<->30-06-2000"});
        // The tree is now behind on purpose: the collection is empty while its row is still shown.
        // UsunZakres above, in contrast, updated the tree.
        oc.Delete(0); // no repaint
        QCOMPARE(tree.nodes.size(), 1);
        oc.DodajDaty(D("01-01-2001"), D("01-01-2001"), 0);
    }
    QVERIFY(tree.nodes.isEmpty()); // destroying empties the tree
}

// Periods that touch are joined before counting, and the test sets A as not counted, so days under
// an A are taken off the total. B and C stay counted. Each kind also gets a total of its own,
// whether it is counted or not.
void TestModel::seniority_data()
{
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QList<int>>("sumy"); // total, A, B, C as months/days pairs

    QTest::newRow("adjacent periods are joined")
        << "01-01-2000 15-02-2000 | 16-02-2000 31-03-2000" << QList<int>{3, 0, 0, 0, 0, 0, 0, 0};
    // 2000 gives 12 months. The second period starts on 2 January, so it gives 30 loose days and
    // 11 whole months: 23 months and 30 days. The 30 days are not folded into a month here.
    QTest::newRow("a gap of one day keeps them apart")
        << "01-01-2000 31-12-2000 | 02-01-2001 31-12-2001" << QList<int>{23, 30, 0, 0, 0, 0, 0, 0};
    QTest::newRow("not-counted A inside")
        << "01-01-2000 31-12-2000 (A 01-03-2000 31-03-2000)" << QList<int>{11, 0, 1, 0, 0, 0, 0, 0};
    QTest::newRow("counted C inside")
        << "01-01-2000 31-12-2000 (C 01-03-2000 31-03-2000)" << QList<int>{12, 0, 0, 0, 0, 0, 1, 0};
    QTest::newRow("C then A")
        << "01-01-2000 31-12-2000 (C 01-02-2000 29-02-2000, A 01-06-2000 30-06-2000)"
        << QList<int>{11, 0, 1, 0, 0, 0, 1, 0};
    QTest::newRow("A at the start")
        << "01-01-2000 31-12-2000 (A 01-01-2000 31-01-2000)" << QList<int>{11, 0, 1, 0, 0, 0, 0, 0};
    QTest::newRow("A at the end") << "01-01-2000 31-12-2000 (A 01-12-2000 31-12-2000)"
                                  << QList<int>{11, 0, 1, 0, 0, 0, 0, 0};
    // The year is joined to 12 months and loses March through A, which leaves 11. B is counted, so
    // its 15 days appear in its own total and take nothing away.
    QTest::newRow("joined periods keep both sets of sub-periods")
        << "01-01-2000 30-06-2000 (A 01-03-2000 31-03-2000) | 01-07-2000 31-12-2000 (B 01-09-2000 "
           "15-09-2000)"
        << QList<int>{11, 0, 1, 0, 0, 15, 0, 0};
    QTest::newRow("loose days") << "15-01-2000 14-02-2000" << QList<int>{0, 31, 0, 0, 0, 0, 0, 0};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("A covering the whole period")
        << "01-01-2000 31-12-2000 (A 01-01-2000 31-12-2000)" << QList<int>{0, 0, 12, 0, 0, 0, 0, 0};
    // January to July is 7 months; June falls out through A, leaving 6. A and B have one month
    // each and C has 10 days.
    QTest::newRow("chain of three, sub-periods of every kind")
        << "01-01-2000 31-03-2000 (C 01-02-2000 10-02-2000) | 01-04-2000 30-04-2000 | 01-05-2000 "
           "31-07-2000 (A 01-06-2000 30-06-2000, B 01-07-2000 31-07-2000)"
        << QList<int>{6, 0, 1, 0, 1, 0, 0, 10};
    QTest::newRow("counted B between two not-counted A")
        << "01-01-2000 31-12-2000 (A 01-02-2000 29-02-2000, B 01-05-2000 31-05-2000, A 01-10-2000 "
           "31-10-2000)"
        << QList<int>{10, 0, 2, 0, 1, 0, 0, 0};
    // Six years are 72 months, less March to June 2002.
    QTest::newRow("worked record example")
        << "01-01-2000 31-12-2005 (A 01-03-2002 30-06-2002)" << QList<int>{68, 0, 4, 0, 0, 0, 0, 0};
}

void TestModel::seniority()
{
    QFETCH(QString, okresy);
    QFETCH(QList<int>, sumy);
    FakeTree tree;
    TOkresyCzasowe oc(&tree);
    oc.setANiezaliczany(true);
    Wypelnij(oc, okresy);
    // Sub-periods reach the tree through this call alone, so it must come before the texts are
    // taken for comparison.
    oc.RepaintTree();
    const QStringList przed = tree.texts();
    const int repaints = tree.repaints;

    oc.ObliczStazPracy();
    QCOMPARE((QList<int>{oc.StazMiesiecy(), oc.StazDni(), oc.AStazMiesiecy(), oc.AStazDni(),
                         oc.BStazMiesiecy(), oc.BStazDni(), oc.CStazMiesiecy(), oc.CStazDni()}),
             sumy);
    QCOMPARE(tree.texts(), przed); // the calculation works on a copy
    QCOMPARE(tree.repaints, repaints);
}

void TestModel::calculationAgreesWithFullCopy_data()
{
    QTest::addColumn<int>("rundy");
    QTest::addColumn<int>("najmniej");
    QTest::addColumn<int>("najwiecej");
    QTest::addColumn<int>("stykaSieProcent");

    // The upper limit of periods is not reached: 1 to 24 of them, each with a 33 percent chance of
    // touching the one before.
    QTest::newRow("short runs") << 300 << 1 << 25 << 33;
    // Each round one joined run of thousands of periods over several storage
    // blocks, whose sub-periods pile up in one long list.
    QTest::newRow("long chains") << 10 << 1500 << 2500 << 100;
}

// The calculation must give the totals worked out the long way, also for
// sub-periods lying outside their period or overlapping those of a period
// they are joined with (hand-edited files), and for entries stored out of
// order.
void TestModel::calculationAgreesWithFullCopy()
{
    QFETCH(int, rundy);
    QFETCH(int, najmniej);
    QFETCH(int, najwiecej);
    QFETCH(int, stykaSieProcent);

    QRandomGenerator rng(1512);
    for (int runda = 0; runda < rundy; ++runda) {
        TOkresyCzasowe oc;
        // Each flag is drawn for each round, so the rounds mix counted and not-counted kinds.
        oc.setANiezaliczany(rng.bounded(2));
        oc.setBNiezaliczany(rng.bounded(2));
        oc.setCNiezaliczany(rng.bounded(2));
        const int pierwszy = 36000 + rng.bounded(40);
        int dzien = pierwszy;
        const int ile = rng.bounded(najmniej, najwiecej);
        for (int k = 0; k < ile; ++k) {
            // dzien is the first day after the previous period. A touching period starts right
            // there and gets joined; otherwise 1 to 4 empty days keep the two apart.
            const bool styka = int(rng.bounded(100)) < stykaSieProcent;
            const int od = dzien + (styka ? 0 : rng.bounded(1, 5));
            const int doo = od + rng.bounded(0, 70);
            dzien = doo + 1;
            const int idx = oc.DodajDaty(od, doo, 0);
            if (rng.bounded(3) == 0)
                continue;
            auto* pod = new TOkresyCzasowe;
            // From 0 to 3 sub-periods, so an attached but empty collection is tried as well.
            const int ilePod = rng.bounded(0, 4);
            for (int j = 0; j < ilePod; ++j) {
                // Mostly inside the period, sometimes reaching out of it,
                // now and then far back among the earlier periods.
                const int sOd = rng.bounded(50) == 0 ? rng.bounded(pierwszy, od + 1)
                                                     : od + rng.bounded(-8, doo - od + 4);
                // The result is not checked: a sub-period that overlaps an earlier one of the same
                // entry is refused and just left out. Kinds run from 0 to 4, so 0 and 4 also
                // occur, and these belong to none of the totals.
                pod->DodajDaty(sOd, sOd + rng.bounded(0, 12), std::uint8_t(rng.bounded(0, 5)));
            }
            oc.UstawOkresCzasowy(pod, idx);
        }
        // One round in ten, which for the long chains is the last one.
        if (runda % 10 == 9 && oc.Count() > 2) {
            // Moved without checks: the calculation then works on a copy.
            const int i = rng.bounded(oc.Count());
            // The new dates may be reversed, overlap other entries or break the order, as a
            // hand-edited file could.
            oc.UstawDatyMinMaxIndex(i, 36000 + rng.bounded(600), 36000 + rng.bounded(600));
        }
        // Worked out before the calculation runs, so the expected sums cannot depend on anything
        // it does to the collection.
        const QList<int> naKopii = SumyWprost(oc);
        const QStringList przed = Linie(oc);
        oc.ObliczStazPracy();
        const QList<int> wynik{oc.StazMiesiecy(),  oc.StazDni(),       oc.AStazMiesiecy(),
                               oc.AStazDni(),      oc.BStazMiesiecy(), oc.BStazDni(),
                               oc.CStazMiesiecy(), oc.CStazDni()};
        QCOMPARE(wynik, naKopii);
        QCOMPARE(Linie(oc), przed);
    }
}

void TestModel::notCountedFlagChangesOnlyTheTotal()
{
    TOkresyCzasowe oc;
    Wypelnij(oc, "01-01-2000 31-12-2000 (A 01-03-2000 31-03-2000, C 01-05-2000 31-05-2000)");
    oc.setANiezaliczany(true);
    oc.ObliczStazPracy();
    // March falls out through A. Next the flags are swapped and May falls out through C: again 11,
    // while the totals of A and C stay at 1 whichever is counted.
    QCOMPARE(oc.StazMiesiecy(), 11);
    oc.setANiezaliczany(false);
    oc.setCNiezaliczany(true);
    oc.ObliczStazPracy();
    QCOMPARE(oc.StazMiesiecy(), 11);
    QCOMPARE(oc.AStazMiesiecy(), 1);
    QCOMPARE(oc.CStazMiesiecy(), 1);
    oc.setCNiezaliczany(false);
    oc.ObliczStazPracy();
    QCOMPARE(oc.StazMiesiecy(), 12);
}

// A period stored with its ends reversed (hand-edited file, unchecked edit)
// counts for nothing: not in the total, not in the kind totals.
void TestModel::reversedPeriodCountsForNothing()
{
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    // A reversed line is accepted and stored, so the calculation has to deal with it.
    QCOMPARE(oc.AddStringDates(QString("%1;%2;0").arg(D("31-12-2000")).arg(D("01-01-2000"))), 0);
    auto* pod = new TOkresyCzasowe;
    // A proper March sub-period, yet the expected A total below is 0: sub-periods of a reversed
    // period do not count either.
    pod->DodajDaty(D("01-03-2000"), D("31-03-2000"), 1);
    pod->AddStringDates(QString("%1;%2;1").arg(D("30-04-2000")).arg(D("01-04-2000")));
    oc.UstawOkresCzasowy(pod, 0);
    // Starts the day after the reversed period's start, 31-12-2000, and must still be counted
    // alone, as one month.
    QCOMPARE(oc.DodajDaty(D("01-01-2001"), D("31-01-2001"), 0), 1);
    oc.ObliczStazPracy();
    QCOMPARE((QList<int>{oc.StazMiesiecy(), oc.StazDni(), oc.AStazMiesiecy(), oc.AStazDni()}),
             (QList<int>{1, 0, 0, 0}));

    // A reversed sub-period inside a real period neither counts nor moves the rest.
    TOkresyCzasowe drugi;
    drugi.setANiezaliczany(true);
    drugi.DodajDaty(D("01-01-2000"), D("31-12-2000"), 0);
    auto* odwrocony = new TOkresyCzasowe;
    odwrocony->AddStringDates(QString("%1;%2;1").arg(D("30-04-2000")).arg(D("01-04-2000")));
    drugi.UstawOkresCzasowy(odwrocony, 0);
    drugi.ObliczStazPracy();
    QCOMPARE((QList<int>{drugi.StazMiesiecy(), drugi.StazDni(), drugi.AStazMiesiecy()}),
             (QList<int>{12, 0, 0}));

    // A reversed line starting the day after a period ends is not joined to
    // it: the period keeps its year.
    TOkresyCzasowe trzeci;
    // 36526 to 36891 is the year 2000 and 36892 the day after. A join would replace the end of the
    // year with 36000 and so lose the 12 months.
    QCOMPARE(trzeci.AddStringDates(QStringLiteral("36526;36891;0")), 0);
    QCOMPARE(trzeci.AddStringDates(QStringLiteral("36892;36000;0")), 1);
    trzeci.ObliczStazPracy();
    QCOMPARE((QList<int>{trzeci.StazMiesiecy(), trzeci.StazDni()}), (QList<int>{12, 0}));
    TOkresyCzasowe czwarty; // and the other way round
    QCOMPARE(czwarty.AddStringDates(QStringLiteral("36892;36000;0")), 0);
    QCOMPARE(czwarty.AddStringDates(QStringLiteral("36893;37000;0")), 1);
    czwarty.ObliczStazPracy();
    int m = 0, d = 0;
    // The expected result is that of the second period alone. The check that m is above 0 keeps
    // the comparison from passing on zeros.
    TOkresyCzasowe::ObliczStazPomiedzyDatami(36893, 37000, m, d);
    QCOMPARE((QList<int>{czwarty.StazMiesiecy(), czwarty.StazDni()}), (QList<int>{m, d}));
    QVERIFY(m > 0);

    // Reversed lines that share a start day keep their order through a
    // save and a load, as often as it is done.
    FakeIni ini;
    // Loading inserts the lines one by one, and an entry with an equal start goes after those
    // already there, so the file order survives. An insert in front of equals would turn the three
    // lines round on each pass.
    ini.WriteString("Main", "Count", "3");
    ini.WriteString("Main", "Main0", "36900;36800;0");
    ini.WriteString("Main", "Main1", "36900;36700;0");
    ini.WriteString("Main", "Main2", "36900;36600;0");
    for (int obieg = 0; obieg < 3; ++obieg) {
        TOkresyCzasowe oc2;
        oc2.LoadFromINI("Main", ini);
        QCOMPARE(oc2.Count(), 3);
        QCOMPARE(oc2.GetStringDates(0), QStringLiteral("36900;36800;0"));
        QCOMPARE(oc2.GetStringDates(2), QStringLiteral("36900;36600;0"));
        oc2.SaveToINI("Main", ini);
    }
}

void TestModel::iniWorkedExample()
{
    FakeIni ini;
    ini.WriteString("Dane", "Imie", "Adam");
    TOkresyCzasowe oc;
    Wypelnij(oc, "01-01-2000 31-12-2005 (A 01-03-2002 30-06-2002)");
    oc.SaveToINI("Main", ini);
    // A sub-period section is named after its parent's key, and its own keys are that section name
    // plus the index: entry 0 is key Main0, its sub-periods are in section Main0, and the first of
    // them is Main00. The foreign section Dane must be left as it is.
    QCOMPARE(ini.dump(), QStringLiteral("[Dane]\nImie=Adam\n[Main]\nCount=1\nMain0=36526;38717;0\n"
                                        "[Main0]\nMain00=37316;37437;1\n"));
    // Whatever update brackets the save opened are closed again.
    QCOMPARE(ini.groups, 0);

    FakeTree tree;
    TOkresyCzasowe wczytane(&tree);
    wczytane.LoadFromINI("Main", ini);
    QCOMPARE(Linie(wczytane), QStringList{"36526;38717;0"});
    QCOMPARE(Linie(*wczytane.PodajOkresCzasowy(0)), QStringList{"37316;37437;1"});
    // Loading paints the tree by itself: one row for the period and one for its sub-period.
    QCOMPARE(tree.texts().size(), 2);
}

void TestModel::iniSaveRemovesOldSections()
{
    FakeIni ini;
    ini.WriteString("Dane", "Imie", "Ewa");
    TOkresyCzasowe oc;
    Wypelnij(oc, "01-01-2000 31-01-2000 (A 10-01-2000 12-01-2000) | 01-03-2000 31-03-2000 (B "
                 "02-03-2000 03-03-2000) | 01-05-2000 31-05-2000 (C 01-05-2000 01-05-2000)");
    oc.SaveToINI("Main", ini);
    QCOMPARE(ini.ReadSections(), (QStringList{"Dane", "Main", "Main0", "Main1", "Main2"}));

    // The higher index goes first, because removing entry 1 would move entry 2 down to its place.
    oc.UsunZakres(2);
    oc.UsunZakres(1);
    oc.ImportToIndex(0, TOkresyCzasowe()); // exists but empty: no section
    oc.SaveToINI("Main", ini);
    // Main1 and Main2 have no entry any more and Main0 would be empty, so none of these sections
    // may remain. An empty sub-collection therefore comes back as null after a load.
    QCOMPARE(ini.dump(),
             QStringLiteral("[Dane]\nImie=Ewa\n[Main]\nCount=1\nMain0=36526;36556;0\n"));

    TOkresyCzasowe wczytane;
    wczytane.LoadFromINI("Main", ini);
    QVERIFY(!wczytane.PodajOkresCzasowy(0));

    // Section names compare without case, as every read does: a hand-written
    // "[main0]" goes like "[Main0]" and its sub-periods do not come back.
    ini.WriteString("main0", "main00", "36530;36531;1");
    ini.WriteString("MAIN1", "Main10", "36530;36531;1");
    ini.WriteString("Domain", "x", "1"); // holds the name only without case: kept
    // The collection in memory does not follow the file; the sub-period appears after the next
    // load.
    QCOMPARE(wczytane.PodajOkresCzasowy(0), nullptr);
    wczytane.LoadFromINI("Main", ini);
    QVERIFY(wczytane.PodajOkresCzasowy(0));
    wczytane.NilujOkresCzasowy(0);
    wczytane.SaveToINI("Main", ini);
    // Main now comes after Domain, since a save erases the section and writes it anew at the end.
    // MAIN1, which belonged to no entry, is gone as well.
    QCOMPARE(ini.ReadSections(), (QStringList{"Dane", "Domain", "Main"}));
    wczytane.LoadFromINI("Main", ini);
    QVERIFY(!wczytane.PodajOkresCzasowy(0));
    ini.EraseSection("Domain");

    TOkresyCzasowe pusta;
    pusta.SaveToINI("Main", ini);
    // An empty collection still writes its section with Count=0, which is what clears the old
    // entries from the file.
    QCOMPARE(ini.dump(), QStringLiteral("[Dane]\nImie=Ewa\n[Main]\nCount=0\n"));
    wczytane.LoadFromINI("Main", ini);
    QCOMPARE(wczytane.Count(), 0);
}

void TestModel::iniLoadEdgeCases_data()
{
    QTest::addColumn<QStringList>("plik"); // "Section/Key=Value"
    QTest::addColumn<QStringList>("okresy");

    // The number in a key gives the order of reading, not the final index: the entries end up
    // sorted by date.
    QTest::newRow("keys out of date order")
        << QStringList{"Main/Main0=36708;36891;0", "Main/Main1=36526;36707;0"}
        << QStringList{"36526;36707;0", "36708;36891;0"};
    // A line that cannot be read is passed over, and reading goes on with the next number. A
    // missing key, as in the row below, ends it, so Main2 is not reached.
    QTest::newRow("two fields skipped, rest read")
        << QStringList{"Main/Main0=36526;38717", "Main/Main1=38718;38800;0"}
        << QStringList{"38718;38800;0"};
    QTest::newRow("gap ends the reading")
        << QStringList{"Main/Main0=36526;36600;0", "Main/Main2=36700;36800;0"}
        << QStringList{"36526;36600;0"};
    // 36550 lies inside the first period, so Main1 is refused. Its section Main1 must not end up
    // attached to the entry from Main2, which takes index 1 in its place.
    QTest::newRow("overlap skipped with its sub-periods")
        << QStringList{"Main/Main0=36526;36600;0", "Main/Main1=36550;36650;0",
                       "Main1/Main10=36560;36570;1", "Main/Main2=36700;36800;0"}
        << QStringList{"36526;36600;0", "36700;36800;0"};
    QTest::newRow("no Main section") << QStringList{"Dane/Imie=Jan"} << QStringList{};
    QTest::newRow("count is not trusted")
        << QStringList{"Main/Count=5", "Main/Main0=36526;36600;0"} << QStringList{"36526;36600;0"};
}

void TestModel::iniLoadEdgeCases()
{
    QFETCH(QStringList, plik);
    QFETCH(QStringList, okresy);
    FakeIni ini;
    for (const QString& wpis : plik) {
        // Cut at the first slash and the first equals sign. "Main/Main0=36526;36600;0" has them at
        // 4 and 10, so the section is "Main" and the key is the 5 characters from position 5,
        // "Main0".
        const qsizetype ukosnik = wpis.indexOf(u'/'), rowna = wpis.indexOf(u'=');
        ini.WriteString(wpis.left(ukosnik), wpis.mid(ukosnik + 1, rowna - ukosnik - 1),
                        wpis.mid(rowna + 1));
    }
    TOkresyCzasowe oc;
    Wypelnij(oc, "01-01-1990 31-12-1990"); // replaced by the load
    oc.LoadFromINI("Main", ini);
    QCOMPARE(Linie(oc), okresy);
    // No row expects sub-periods, including the one whose file has a section for them.
    for (int i = 0; i < oc.Count(); ++i)
        QVERIFY(!oc.PodajOkresCzasowy(i));
}

// Period 1 sub-period 12 and period 11 sub-period 2 share the key Main112 in
// different sections; sub-period 0 of period 1 (key Main10) must not pull in
// the section of period 10.
void TestModel::iniNestedKeysDoNotCollide()
{
    TOkresyCzasowe oc;
    // Periods of 51 days starting 100 days apart, so they neither overlap nor touch, and twelve of
    // them reach the two-digit indexes 10 and 11.
    for (int i = 0; i < 12; ++i)
        oc.DodajDaty(36526 + i * 100, 36526 + i * 100 + 50, 0);
    auto* pod1 = new TOkresyCzasowe;
    // Thirteen single days, two apart, so that index 12 exists: day 36626 + 24 = 36650, the value
    // looked for below.
    for (int j = 0; j < 13; ++j)
        pod1->DodajDaty(36626 + j * 2, 36626 + j * 2, 2);
    oc.UstawOkresCzasowy(pod1, 1);
    auto* pod10 = new TOkresyCzasowe;
    pod10->DodajDaty(37526, 37530, 1);
    oc.UstawOkresCzasowy(pod10, 10);
    auto* pod11 = new TOkresyCzasowe;
    for (int j = 0; j < 3; ++j)
        pod11->DodajDaty(37626 + j * 3, 37626 + j * 3, 3);
    oc.UstawOkresCzasowy(pod11, 11);

    FakeIni ini;
    oc.SaveToINI("Main", ini);
    // "Main1" plus "12" and "Main11" plus "2" give the same key, and just the section tells them
    // apart. The second value is 37626 + 6 = 37632.
    QCOMPARE(ini.ReadString("Main1", "Main112", ""), QStringLiteral("36650;36650;2"));
    QCOMPARE(ini.ReadString("Main11", "Main112", ""), QStringLiteral("37632;37632;3"));

    TOkresyCzasowe wczytane;
    wczytane.LoadFromINI("Main", ini);
    QCOMPARE(Linie(wczytane), Linie(oc));
    for (int i = 0; i < 12; ++i) {
        const TOkresyCzasowe* a = oc.PodajOkresCzasowy(i);
        const TOkresyCzasowe* b = wczytane.PodajOkresCzasowy(i);
        // Periods without sub-periods must come back without them too, not with an empty
        // collection.
        QCOMPARE(bool(a), bool(b));
        if (a) {
            QCOMPARE(Linie(*b), Linie(*a));
            // Sub-period 0 of period 1 has the key Main10, which is also the section of period 10.
            // A load that looked for sections at this level too would attach those entries here.
            for (int j = 0; j < b->Count(); ++j)
                QVERIFY(!b->PodajOkresCzasowy(j));
        }
    }
}

// Runs the tests without a graphical application, as the tree here is a fake. The include below it
// brings in the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
