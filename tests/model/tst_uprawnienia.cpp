// Leave seniority with a school's credit, the 26-days day, the allowance,
// jubilee awards, their scales and the school's section of a record.
#include "FakeIni.h"
#include "core/StanStazu.h"
#include "model/Daty.h"
#include "model/Uprawnienia.h"
#include "model/Wyksztalcenie.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

TDzien D(const QString& tekst)
{
    const auto d = Daty::Parsuj(tekst);
    if (!d)
        qFatal("bad date in test: %s", qPrintable(tekst));
    return *d;
}

// "01-01-2000 31-12-2009 | ..." employment periods; "... 2" with a kind:
// an extra line of that kind.
TRekordStazu Rekord(const QString& opis)
{
    TRekordStazu r;
    for (const QString& czesc : opis.split(u'|', Qt::SkipEmptyParts)) {
        const QStringList p = czesc.trimmed().split(u' ');
        if (p.size() == 3)
            r.Doliczane.push_back({D(p[0]), D(p[1]), p[2].toInt(), {}, {}, {}});
        else
            r.Okresy.push_back({D(p[0]), D(p[1]), 0, false, {}});
    }
    return r;
}

// "5 01-10-2008 30-06-2013" or "2 01-09-2000 30-06-2003 2" (level, dates,
// programme length); empty: no school.
std::optional<TWyksztalcenie> Szkola(const QString& opis)
{
    if (opis.isEmpty())
        return std::nullopt;
    const QStringList p = opis.split(u' ');
    return TWyksztalcenie{p[0].toInt(), D(p[1]), D(p[2]), p.size() > 3 ? p[3].toInt() : 0};
}

QString Tekst(const TLataMiesiaceDni& l)
{
    return QStringLiteral("%1-%2-%3").arg(l.Lat).arg(l.Miesiecy).arg(l.Dni);
}

QString Tekst(const TProgStazu& p)
{
    if (!p.Data)
        return QStringLiteral("-");
    return Daty::Formatuj(*p.Data) + (p.Prognoza ? QStringLiteral(" (prognoza)") : QString());
}

TMetodaStazu Metoda(const QString& nazwa)
{
    return nazwa == u"anniversary" ? TMetodaStazu::msRocznicowa : TMetodaStazu::msKalendarzowa;
}

// The rules of a private employer (lines of kinds 2 to 5 from 01-05-2026).
TZasadyUprawnien Zasady(TMetodaStazu metoda)
{
    return TZasadyUprawnien{metoda, TSektorPracodawcy::spInny};
}

} // namespace

class TestUprawnien : public QObject
{
    Q_OBJECT

private slots:
    void leaveSeniority_data();
    void leaveSeniority();
    void day26AgreesWithDayByDayScan();
    void supplementaryLeave_data();
    void supplementaryLeave();
    void allowance_data();
    void allowance();
    void jubileeAward_data();
    void jubileeAward();
    void rulesFirstDay_data();
    void rulesFirstDay();
    void awardMadeDueOnTheRulesFirstDay_data();
    void awardMadeDueOnTheRulesFirstDay();
    void documentsPresentedLate_data();
    void documentsPresentedLate();
    void rulesInTheSettings();
    void scalesFromSettings();
    void schoolSection();
    void refusedSchoolSection_data();
    void refusedSchoolSection();
    void schoolLevels_data();
    void schoolLevels();
};

void TestUprawnien::leaveSeniority_data()
{
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("szkola");
    QTest::addColumn<QString>("metoda");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<QString>("staz"); // years-months-days on naDzien
    QTest::addColumn<int>("wymiar");   // days of leave on naDzien
    QTest::addColumn<QString>("dzien26");

    const QString uczelnia = QStringLiteral("5 01-10-2008 30-06-2013");
    QTest::newRow("university, anniversary: 8 + 2 years")
        << "01-11-2013 31-12-2020" << uczelnia << "anniversary"
        << "31-10-2015"
        << "10-0-0" << 26 << "31-10-2015";
    QTest::newRow("university, anniversary: the day before")
        << "01-11-2013 31-12-2020" << uczelnia << "anniversary"
        << "30-10-2015"
        << "9-11-30" << 20 << "31-10-2015";
    QTest::newRow("university, calendar: its 30-day fold")
        << "01-11-2013 31-12-2020" << uczelnia << "calendar"
        << "30-10-2015"
        << "10-0-0" << 26 << "30-10-2015";
    QTest::newRow("secondary general school, calendar") << "01-01-2021 31-12-2025"
                                                        << "3 01-09-2016 30-04-2020"
                                                        << "calendar"
                                                        << "31-12-2022"
                                                        << "6-0-0" << 20 << "30-12-2026 (prognoza)";
    QTest::newRow("secondary general school, anniversary")
        << "01-01-2021 31-12-2025"
        << "3 01-09-2016 30-04-2020"
        << "anniversary"
        << "31-12-2022"
        << "6-0-0" << 20 << "31-12-2026 (prognoza)";
    QTest::newRow("school during work, the work is better") << "01-01-2000 31-12-2009"
                                                            << "2 01-09-2000 30-06-2003 2"
                                                            << "calendar"
                                                            << "31-12-2009"
                                                            << "10-0-0" << 26 << "30-12-2009";
    QTest::newRow("university during work, the credit is better") << "01-01-2000 31-12-2009"
                                                                  << "5 01-10-2001 30-06-2006"
                                                                  << "calendar"
                                                                  << "31-12-2009"
                                                                  << "13-3-0" << 26 << "30-09-2006";
    QTest::newRow("no credit before the school is completed") << "01-01-2000 31-12-2009"
                                                              << "5 01-10-2001 30-06-2006"
                                                              << "calendar"
                                                              << "29-06-2006"
                                                              << "6-5-29" << 20 << "30-09-2006";
    QTest::newRow("school completed after the 10 years") << "01-01-2000 31-12-2015"
                                                         << "5 01-10-2011 30-06-2014"
                                                         << "calendar"
                                                         << "31-12-2015"
                                                         << "21-3-0" << 26 << "30-12-2009";
    // Over the lines taken to go on, the work alone gets there first.
    QTest::newRow("a credit arriving after every line ended waits for the work going on")
        << "01-01-2000 30-06-2009"
        << "5 01-10-2009 30-06-2012"
        << "calendar"
        << "31-12-2012"
        << "17-6-0" << 26 << "30-12-2009 (prognoza)";
    QTest::newRow("a credit arriving first is no projection")
        << "01-01-2005 30-06-2009"
        << "5 01-10-2009 30-06-2012"
        << "calendar"
        << "31-12-2012"
        << "12-6-0" << 26 << "30-06-2012";
    QTest::newRow("school during work, projected: the work going on is better")
        << "01-01-2015 31-12-2022"
        << "5 01-10-2020 30-06-2026"
        << "anniversary"
        << "31-12-2022"
        << "8-0-0" << 20 << "31-12-2024 (prognoza)";
    QTest::newRow("level 1, 4-year programme counts 3") << "01-07-2000 31-12-2020"
                                                        << "1 01-09-1996 30-06-2000 4"
                                                        << "anniversary"
                                                        << "30-06-2001"
                                                        << "4-0-0" << 20 << "30-06-2007";
    QTest::newRow("level 1, 2-year programme counts 2") << "01-07-2000 31-12-2020"
                                                        << "1 01-09-1998 30-06-2000 2"
                                                        << "anniversary"
                                                        << "30-06-2001"
                                                        << "3-0-0" << 20 << "30-06-2008";
    QTest::newRow("level 2, 4-year programme counts 4") << "01-07-2000 31-12-2020"
                                                        << "2 01-09-1996 30-06-2000 4"
                                                        << "anniversary"
                                                        << "30-06-2001"
                                                        << "5-0-0" << 20 << "30-06-2006";
    QTest::newRow("level 2, 6-year programme counts 5") << "01-07-2000 31-12-2020"
                                                        << "2 01-09-1994 30-06-2000 6"
                                                        << "anniversary"
                                                        << "30-06-2001"
                                                        << "6-0-0" << 20 << "30-06-2005";
    QTest::newRow("post-secondary school counts 6") << "01-07-2000 31-12-2020"
                                                    << "4 01-09-1998 30-06-2000"
                                                    << "anniversary"
                                                    << "30-06-2001"
                                                    << "7-0-0" << 20 << "30-06-2004";
    QTest::newRow("anniversary: one piece plus the credit is not folded")
        << "01-01-2021 30-01-2021"
        << "3 01-09-2016 30-04-2020"
        << "anniversary"
        << "30-01-2021"
        << "4-0-30" << 20 << "31-12-2026 (prognoza)";
    QTest::newRow("calendar: the same is folded") << "01-01-2021 30-01-2021"
                                                  << "3 01-09-2016 30-04-2020"
                                                  << "calendar"
                                                  << "30-01-2021"
                                                  << "4-1-0" << 20 << "30-12-2026 (prognoza)";
    QTest::newRow("without a school: the total of all lines")
        << "01-01-2015 31-12-2020 | 01-01-2018 31-12-2026 2"
        << ""
        << "calendar"
        << "31-12-2026"
        << "12-0-0" << 26 << "01-05-2026";
    QTest::newRow("before the rules' first day a contract does not count")
        << "01-01-2010 31-12-2015 | 01-01-2014 31-12-2025 2"
        << ""
        << "calendar"
        << "31-12-2025"
        << "6-0-0" << 20 << "01-05-2026";
    QTest::newRow("a contract counts for leave from the rules' first day")
        << "01-01-2010 31-12-2015 | 01-01-2014 31-12-2026 2"
        << ""
        << "calendar"
        << "15-05-2026"
        << "16-4-15" << 26 << "01-05-2026";
    QTest::newRow("no line: no day") << ""
                                     << "5 01-10-2008 30-06-2013"
                                     << "calendar"
                                     << "31-12-2015"
                                     << "8-0-0" << 20 << "-";
}

void TestUprawnien::leaveSeniority()
{
    QFETCH(QString, rekord);
    QFETCH(QString, szkola);
    QFETCH(QString, metoda);
    QFETCH(QString, naDzien);
    QFETCH(QString, staz);
    QFETCH(int, wymiar);
    QFETCH(QString, dzien26);
    const TUprawnienia u = Uprawnienia::Oblicz(Rekord(rekord), Szkola(szkola), D(naDzien),
                                               Zasady(Metoda(metoda)), TSkaleUprawnien());
    QCOMPARE(Tekst(u.StazUrlopowy), staz);
    QCOMPARE(u.WymiarUrlopu, wymiar);
    QCOMPARE(Tekst(u.Dzien26), dzien26);
}

// The first day of 26 days, found by bisection, against a walk through the
// days with the line that ends last going on (an employment period winning
// a tie): a projection when the record as it stands falls short that day.
// Before the rules' first day the lines of kinds 2 to 5 count for nothing.
void TestUprawnien::day26AgreesWithDayByDayScan()
{
    QRandomGenerator los(1541);
    for (int proba = 0; proba < 60; ++proba) {
        TRekordStazu r;
        TDzien dzien = D("01-01-1995") + TDzien(los.bounded(800));
        for (int i = 0, ile = int(los.bounded(0, 4)); i < ile; ++i) {
            const TDzien od = dzien + (los.bounded(3) == 0 ? 0 : TDzien(los.bounded(1, 400)));
            const TDzien doo = od + TDzien(los.bounded(0, 1500));
            r.Okresy.push_back({od, doo, 0, false, {}});
            dzien = doo + 1;
        }
        for (int i = 0, ile = int(los.bounded(r.Okresy.empty() ? 1 : 0, 3)); i < ile; ++i) {
            const TDzien od = D("01-01-1995") + TDzien(los.bounded(4000));
            r.Doliczane.push_back(
                {od, od + TDzien(los.bounded(0, 1200)), int(los.bounded(1, 6)), {}, {}, {}});
        }
        std::optional<TWyksztalcenie> szkola;
        if (los.bounded(4) != 0) {
            const int poziom = int(los.bounded(1, 6));
            const TDzien od = D("01-01-1993") + TDzien(los.bounded(4000));
            szkola = TWyksztalcenie{poziom, od, od + TDzien(los.bounded(200, 2000)),
                                    poziom <= 2 ? int(los.bounded(1, 7)) : 0};
        }

        TDzien poczatek = Daty::DzienMax, koniec = 0;
        bool okresOstatni = false;
        for (const TOkresStazu& o : r.Okresy) {
            poczatek = std::min(poczatek, o.Od);
            if (o.Do >= koniec)
                okresOstatni = true, koniec = o.Do;
        }
        for (const TOkresDoliczany& d : r.Doliczane) {
            poczatek = std::min(poczatek, d.Od);
            if (d.Do > koniec)
                okresOstatni = false, koniec = d.Do;
        }
        TRekordStazu dalej = r;
        if (okresOstatni)
            dalej.Okresy.back().Do = Daty::DzienMax;
        else
            std::max_element(dalej.Doliczane.begin(), dalej.Doliczane.end(),
                             [](const auto& a, const auto& b) { return a.Do < b.Do; })
                ->Do = Daty::DzienMax;
        for (TMetodaStazu metoda : {TMetodaStazu::msKalendarzowa, TMetodaStazu::msRocznicowa}) {
            const TDzien regulyOd = D("01-05-2026");
            const auto lata = [&](const TRekordStazu& zrodlo, TDzien d) {
                const TPodstawaStazu podstawa =
                    d < regulyOd ? TPodstawaStazu::psZatrudnienie : TPodstawaStazu::psWszystkie;
                return Uprawnienia::StazUrlopowy(RekordStazu::NaDzien(zrodlo, d), d, szkola, metoda,
                                                 podstawa)
                    .Lat;
            };
            std::optional<TDzien> pierwszy;
            for (TDzien d = poczatek; !pierwszy; ++d) {
                if (lata(dalej, d) >= 10)
                    pierwszy = d;
            }
            const bool prognoza = lata(r, *pierwszy) < 10;
            const TProgStazu p = Uprawnienia::Dzien26(r, szkola, Zasady(metoda));
            QCOMPARE(p.Data, pierwszy);
            QCOMPARE(p.Prognoza, prognoza);
        }
    }
}

void TestUprawnien::supplementaryLeave_data()
{
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<int>("wymiar");
    QTest::addColumn<bool>("uzupelniajacy");

    // By anniversaries, 10 years from 15-03-2000 on 14-03-2010; from
    // 02-01-2000 on 01-01-2010.
    QTest::newRow("before the day") << "15-03-2000 31-12-2030" << "13-03-2010" << 20 << false;
    QTest::newRow("on the day, after 1 January")
        << "15-03-2000 31-12-2030" << "14-03-2010" << 26 << true;
    QTest::newRow("later that year") << "15-03-2000 31-12-2030" << "31-12-2010" << 26 << true;
    QTest::newRow("the next year") << "15-03-2000 31-12-2030" << "01-01-2011" << 26 << false;
    QTest::newRow("reached on 1 January") << "02-01-2000 31-12-2030" << "15-06-2010" << 26 << false;
}

void TestUprawnien::supplementaryLeave()
{
    QFETCH(QString, rekord);
    QFETCH(QString, naDzien);
    QFETCH(int, wymiar);
    QFETCH(bool, uzupelniajacy);
    const TUprawnienia u = Uprawnienia::Oblicz(Rekord(rekord), std::nullopt, D(naDzien),
                                               Zasady(TMetodaStazu::msRocznicowa), TSkaleUprawnien());
    QCOMPARE(u.WymiarUrlopu, wymiar);
    QCOMPARE(u.Uzupelniajacy, uzupelniajacy);
}

void TestUprawnien::allowance_data()
{
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<int>("procent");
    QTest::addColumn<QString>("nastepny"); // "Q % od DD-MM-YYYY[ (prognoza)]", or "-"

    // Anniversary method throughout: 5 years from 15-03-2000 on 14-03-2005.
    const QString praca = QStringLiteral("15-03-2000 31-12-2030");
    QTest::newRow("before 5 years") << praca << "01-01-2003" << 0 << "5 % od 01-04-2005";
    QTest::newRow("right reached, paid from the next month")
        << praca << "14-03-2005" << 0 << "5 % od 01-04-2005";
    QTest::newRow("last day before payment") << praca << "31-03-2005" << 0 << "5 % od 01-04-2005";
    QTest::newRow("paid from the first of the month")
        << praca << "01-04-2005" << 5 << "6 % od 01-04-2006";
    QTest::newRow("right reached on the first of a month is paid that day")
        << "02-02-2000 31-12-2030"
        << "01-02-2005" << 5 << "6 % od 01-02-2006";
    QTest::newRow("20 % is the last step") << "01-01-1980 31-12-2030"
                                           << "01-06-2010" << 20 << "-";
    QTest::newRow("a step past the last line")
        << "01-01-2000 31-12-2003"
        << "01-06-2003" << 0 << "5 % od 01-01-2005 (prognoza)";
    QTest::newRow("before the rules' first day sole trade does not count")
        << "01-01-2010 31-12-2030 | 01-01-2001 31-12-2007 3"
        << "01-06-2012" << 0 << "5 % od 01-01-2015";
    QTest::newRow("extra lines count from the rules' first day")
        << "01-01-2010 31-12-2030 | 01-01-2001 31-12-2007 3"
        << "01-06-2026" << 20 << "-";
    QTest::newRow("a parallel employment always counts")
        << "01-01-2010 31-12-2030 | 01-01-2001 31-12-2007 1"
        << "01-06-2012" << 9 << "10 % od 01-01-2013";
    QTest::newRow("no line") << ""
                             << "01-06-2012" << 0 << "-";
}

void TestUprawnien::allowance()
{
    QFETCH(QString, rekord);
    QFETCH(QString, naDzien);
    QFETCH(int, procent);
    QFETCH(QString, nastepny);
    const TUprawnienia u = Uprawnienia::Oblicz(Rekord(rekord), std::nullopt, D(naDzien),
                                               Zasady(TMetodaStazu::msRocznicowa), TSkaleUprawnien());
    QCOMPARE(u.Dodatek, procent);
    QString tekst = QStringLiteral("-");
    if (u.NastepnyDodatek) {
        tekst = QStringLiteral("%1 % od %2")
                    .arg(*u.NastepnyDodatek)
                    .arg(Daty::Formatuj(*u.WyplataDodatku));
        if (u.ProgDodatku.Prognoza)
            tekst += QStringLiteral(" (prognoza)");
    }
    QCOMPARE(tekst, nastepny);
}

void TestUprawnien::jubileeAward_data()
{
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<QString>("nagroda"); // "N lat od DD-MM-YYYY[ (prognoza)], R %", or "-"
    QTest::addColumn<bool>("ostrzezenie");

    QTest::newRow("before the first award") << "01-01-1995 31-12-2030"
                                            << "01-06-2012"
                                            << "20 lat od 30-12-2014, 75 %" << false;
    QTest::newRow("the next after one reached") << "01-01-1990 31-12-2030"
                                                << "01-06-2012"
                                                << "25 lat od 30-12-2014, 100 %" << false;
    QTest::newRow("reached on the day itself: the next one")
        << "01-01-1990 31-12-2030"
        << "31-12-2009"
        << "25 lat od 30-12-2014, 100 %" << false;
    QTest::newRow("projected") << "01-01-1990 31-12-2012"
                               << "01-06-2012"
                               << "25 lat od 30-12-2014 (prognoza), 100 %" << false;
    QTest::newRow("past 45 years: none") << "01-01-1960 31-12-2010"
                                         << "31-12-2010"
                                         << "-" << false;
    QTest::newRow("extra lines pass two thresholds")
        << "01-01-2007 31-12-2030 | 01-01-1997 31-12-2006 2"
        << "01-06-2026"
        << "30 lat od 30-12-2026, 150 %" << true;
    QTest::newRow("extra lines pass one threshold")
        << "01-01-2007 31-12-2030 | 01-01-2002 31-12-2006 2"
        << "01-06-2026"
        << "25 lat od 30-12-2026, 100 %" << false;
    QTest::newRow("before the rules' first day a contract waits")
        << "01-01-2000 31-12-2030 | 01-01-1990 31-12-1999 2"
        << "01-06-2019"
        << "20 lat od 30-12-2019, 75 %" << false;
}

void TestUprawnien::jubileeAward()
{
    QFETCH(QString, rekord);
    QFETCH(QString, naDzien);
    QFETCH(QString, nagroda);
    QFETCH(bool, ostrzezenie);
    const TUprawnienia u = Uprawnienia::Oblicz(Rekord(rekord), std::nullopt, D(naDzien),
                                               Zasady(TMetodaStazu::msKalendarzowa), TSkaleUprawnien());
    QString tekst = QStringLiteral("-");
    if (u.Nagroda) {
        tekst = QStringLiteral("%1 lat od %2, %3 %")
                    .arg(u.Nagroda->Lata)
                    .arg(Tekst(u.ProgNagrody))
                    .arg(u.Nagroda->Procent);
    }
    QCOMPARE(tekst, nagroda);
    QCOMPARE(u.ProgPrzekroczony, ostrzezenie);
}

// Rights from periods of kinds 2 to 5 arise no earlier than the day the law
// applies to the employer: 01-01-2026 in the public-finance sector,
// 01-05-2026 elsewhere; a parallel employment counts on any day.
void TestUprawnien::rulesFirstDay_data()
{
    QTest::addColumn<QString>("sektor");
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<QString>("staz");
    QTest::addColumn<QString>("wymiar");  // "20", "26", "26+6" with the supplementary leave
    QTest::addColumn<QString>("dzien26");
    QTest::addColumn<int>("dodatek");
    QTest::addColumn<QString>("nastepny"); // "Q % od DD-MM-YYYY", or "-"

    // A job from 2018 after a civil contract of 2010-2017.
    const QString zlecenie = QStringLiteral("01-01-2018 31-12-2030 | 01-01-2010 31-12-2017 2");
    QTest::newRow("other employer, March 2026") << "inny" << zlecenie << "15-03-2026"
                                                << "8-2-15" << "20" << "01-05-2026" << 8
                                                << "16 % od 01-05-2026";
    QTest::newRow("public sector, March 2026") << "publiczny" << zlecenie << "15-03-2026"
                                               << "16-2-15" << "26" << "01-01-2026" << 16
                                               << "17 % od 01-01-2027";
    QTest::newRow("other employer, the day before") << "inny" << zlecenie << "30-04-2026"
                                                    << "8-4-0" << "20" << "01-05-2026" << 8
                                                    << "16 % od 01-05-2026";
    QTest::newRow("other employer, the first day") << "inny" << zlecenie << "01-05-2026"
                                                   << "16-4-1" << "26+6" << "01-05-2026" << 16
                                                   << "17 % od 01-01-2027";
    QTest::newRow("public sector, the day before") << "publiczny" << zlecenie << "31-12-2025"
                                                   << "8-0-0" << "20" << "01-01-2026" << 7
                                                   << "16 % od 01-01-2026";
    QTest::newRow("public sector, the first day") << "publiczny" << zlecenie << "01-01-2026"
                                                  << "16-0-1" << "26" << "01-01-2026" << 16
                                                  << "17 % od 01-01-2027";
    // Reached earlier without the contract: that day stands.
    QTest::newRow("the work alone is earlier")
        << "inny" << "01-01-2010 31-12-2030 | 01-01-2005 31-12-2009 2" << "15-03-2026"
        << "16-2-15" << "26" << "31-12-2019" << 16 << "20 % od 01-05-2026";
    QTest::newRow("a parallel employment is no art. 302 period")
        << "inny" << "01-01-2018 31-12-2030 | 01-01-2010 31-12-2017 1" << "15-03-2026"
        << "16-2-15" << "26" << "31-12-2019" << 16 << "17 % od 01-01-2027";
}

void TestUprawnien::rulesFirstDay()
{
    QFETCH(QString, sektor);
    QFETCH(QString, rekord);
    QFETCH(QString, naDzien);
    const TZasadyUprawnien zasady{TMetodaStazu::msRocznicowa, sektor == u"publiczny"
                                                                  ? TSektorPracodawcy::spPubliczny
                                                                  : TSektorPracodawcy::spInny};
    const TUprawnienia u =
        Uprawnienia::Oblicz(Rekord(rekord), std::nullopt, D(naDzien), zasady, TSkaleUprawnien());
    QTEST(Tekst(u.StazUrlopowy), "staz");
    QTEST(QString::number(u.WymiarUrlopu) + (u.Uzupelniajacy ? QStringLiteral("+6") : QString()),
          "wymiar");
    QTEST(Tekst(u.Dzien26), "dzien26");
    QTEST(u.Dodatek, "dodatek");
    QString nastepny = QStringLiteral("-");
    if (u.NastepnyDodatek) {
        nastepny = QStringLiteral("%1 % od %2")
                       .arg(*u.NastepnyDodatek)
                       .arg(Daty::Formatuj(*u.WyplataDodatku));
    }
    QTEST(nastepny, "nastepny");
    // Named as all lines unless lines of kinds 2 to 5 wait for the first day.
    QCOMPARE(u.Podstawa, D(naDzien) < zasady.PoczatekRegul() && u.MaOkresy302
                             ? TPodstawaStazu::psZatrudnienie
                             : TPodstawaStazu::psWszystkie);
}

// An award whose day the rules' first day sets is named from that day until
// the next award's day; several at once name the highest and warn.
void TestUprawnien::awardMadeDueOnTheRulesFirstDay_data()
{
    QTest::addColumn<QString>("rekord");
    QTest::addColumn<QString>("naDzien");
    QTest::addColumn<QString>("nalezna"); // "N lat od DD-MM-YYYY, R %", or "-"
    QTest::addColumn<QString>("nastepna");
    QTest::addColumn<bool>("ostrzezenie");

    // 15 years of work from 2011 and 6 years of contracts before it: 21 on
    // the rules' first day, the 20 years' award due then.
    const QString jedna = QStringLiteral("01-01-2011 31-12-2040 | 01-01-2005 31-12-2010 2");
    QTest::newRow("before the first day: the award waits")
        << jedna << "30-04-2026" << "-" << "20 lat od 01-05-2026, 75 %" << false;
    QTest::newRow("on the first day") << jedna << "01-05-2026" << "20 lat od 01-05-2026, 75 %"
                                      << "25 lat od 31-12-2029, 100 %" << false;
    QTest::newRow("months later") << jedna << "15-01-2027" << "20 lat od 01-05-2026, 75 %"
                                  << "25 lat od 31-12-2029, 100 %" << false;
    QTest::newRow("the next award's day ends it")
        << jedna << "31-12-2029" << "-" << "30 lat od 31-12-2034, 150 %" << false;
    // 26 years on the first day: 20 and 25 both due, only one is paid.
    const QString dwie = QStringLiteral("01-01-2011 31-12-2040 | 01-01-2000 31-12-2010 4");
    QTest::newRow("two at once: the highest, with the warning")
        << dwie << "01-06-2026" << "25 lat od 01-05-2026, 100 %" << "30 lat od 31-12-2029, 150 %"
        << true;
    QTest::newRow("two at once, seen before the first day")
        << dwie << "01-03-2026" << "-" << "25 lat od 01-05-2026, 100 %" << true;
    QTest::newRow("a contract brings the 30 years' award forward")
        << "01-01-2000 31-12-2040 | 01-01-1995 31-12-1999 2" << "01-06-2026"
        << "30 lat od 01-05-2026, 150 %" << "35 lat od 31-12-2029, 200 %" << false;
    QTest::newRow("no award between the two counts: nothing moved")
        << "01-01-2000 31-12-2040 | 01-01-1998 31-12-1999 2" << "01-06-2026" << "-"
        << "30 lat od 31-12-2027, 150 %" << false;
}

void TestUprawnien::awardMadeDueOnTheRulesFirstDay()
{
    QFETCH(QString, rekord);
    QFETCH(QString, naDzien);
    const TUprawnienia u = Uprawnienia::Oblicz(Rekord(rekord), std::nullopt, D(naDzien),
                                               Zasady(TMetodaStazu::msRocznicowa),
                                               TSkaleUprawnien());
    const auto tekst = [](const std::optional<TNagrodaJubileuszowa>& n, const QString& dzien) {
        return n ? QStringLiteral("%1 lat od %2, %3 %").arg(n->Lata).arg(dzien).arg(n->Procent)
                 : QStringLiteral("-");
    };
    QTEST(tekst(u.NagrodaNalezna, Daty::Formatuj(u.DzienNaleznej)), "nalezna");
    QTEST(tekst(u.Nagroda, Tekst(u.ProgNagrody)), "nastepna");
    QTEST(u.ProgPrzekroczony, "ostrzezenie");
    const QStringList wiersze = StanStazu::WierszeUprawnien(u);
    if (u.NagrodaNalezna) {
        const qsizetype nalezna = wiersze.indexOf(
            QStringLiteral("Nagroda jubileuszowa należna: ") +
            tekst(u.NagrodaNalezna, Daty::Formatuj(u.DzienNaleznej)));
        QVERIFY(nalezna >= 0);
        QVERIFY(wiersze.value(nalezna + 1).startsWith(u"Nagroda jubileuszowa: "));
    }
}

// A person employed on the rules' first day presents the documents within
// 24 months; a line presented later is left out of the rights.
void TestUprawnien::documentsPresentedLate_data()
{
    QTest::addColumn<QString>("sektor");
    QTest::addColumn<QString>("okresy");
    QTest::addColumn<QString>("przedlozono"); // empty: not given
    QTest::addColumn<bool>("pominiety");

    const QString naPoczatku = QStringLiteral("01-01-2018 31-12-2030");
    QTest::newRow("not given: counts") << "inny" << naPoczatku << "" << false;
    QTest::newRow("on the deadline") << "inny" << naPoczatku << "30-04-2028" << false;
    QTest::newRow("a day late") << "inny" << naPoczatku << "01-05-2028" << true;
    QTest::newRow("public sector, a day late") << "publiczny" << naPoczatku << "01-01-2028"
                                               << true;
    QTest::newRow("public sector, on the deadline")
        << "publiczny" << naPoczatku << "31-12-2027" << false;
    QTest::newRow("employed after the first day: no deadline")
        << "inny" << "01-06-2026 31-12-2030" << "01-06-2029" << false;
}

void TestUprawnien::documentsPresentedLate()
{
    QFETCH(QString, sektor);
    QFETCH(QString, okresy);
    QFETCH(QString, przedlozono);
    QFETCH(bool, pominiety);
    TRekordStazu r = Rekord(okresy + QStringLiteral(" | 01-01-2005 31-12-2017 3"));
    if (!przedlozono.isEmpty())
        r.Doliczane.front().Przedlozono = D(przedlozono);
    const TZasadyUprawnien zasady{TMetodaStazu::msRocznicowa, sektor == u"publiczny"
                                                                  ? TSektorPracodawcy::spPubliczny
                                                                  : TSektorPracodawcy::spInny};
    const TUprawnienia u =
        Uprawnienia::Oblicz(r, std::nullopt, D("01-06-2029"), zasady, TSkaleUprawnien());
    QCOMPARE(u.PoTerminie.size(), std::size_t(pominiety ? 1 : 0));
    QCOMPARE(u.TerminDokumentow.has_value(), okresy == u"01-01-2018 31-12-2030");
    // Without the sole trade of 2005-2017 the job alone counts.
    const TUprawnienia bez = Uprawnienia::Oblicz(Rekord(okresy), std::nullopt, D("01-06-2029"),
                                                 zasady, TSkaleUprawnien());
    QCOMPARE(u.StazUrlopowy == bez.StazUrlopowy, pominiety);
    QCOMPARE(StanStazu::WierszeUprawnien(u).join(u'\n').contains(u"po terminie"), pominiety);
}

// The rule and the employer in "data.ini", and what a value that does not
// read says.
void TestUprawnien::rulesInTheSettings()
{
    FakeIni ini;
    QCOMPARE(TZasadyUprawnien::Wczytaj(ini), TZasadyUprawnien{});
    QCOMPARE(TZasadyUprawnien{}.Metoda, TMetodaStazu::msRocznicowa);
    QCOMPARE(TZasadyUprawnien{}.Sektor, TSektorPracodawcy::spInny);
    const TZasadyUprawnien zmienione{TMetodaStazu::msKalendarzowa, TSektorPracodawcy::spPubliczny};
    zmienione.Zapisz(ini);
    QCOMPARE(ini.ReadString("Uprawnienia", "Metoda", {}), QStringLiteral("kalendarzowa"));
    QCOMPARE(ini.ReadString("Pracodawca", "Sektor", {}), QStringLiteral("publiczny"));
    QCOMPARE(TZasadyUprawnien::Wczytaj(ini), zmienione);

    ini.WriteString("Pracodawca", "Sektor", "prywatny");
    QStringList bledy;
    const TZasadyUprawnien z = TZasadyUprawnien::Wczytaj(ini, &bledy);
    QCOMPARE(z.Sektor, TSektorPracodawcy::spInny);
    QCOMPARE(z.Metoda, TMetodaStazu::msKalendarzowa);
    QCOMPARE(bledy.size(), 1);
    QVERIFY(bledy.first().contains(u"Sektor=prywatny"));
}

// A site's own regulation: what parses replaces the default, the rest stays.
void TestUprawnien::scalesFromSettings()
{
    FakeIni puste;
    QCOMPARE(TSkaleUprawnien::Wczytaj(puste), TSkaleUprawnien());

    FakeIni ini;
    ini.WriteString("Dodatek", "Od", "3");
    ini.WriteString("Dodatek", "Krok", "2");
    ini.WriteString("Dodatek", "Max", "dużo");
    ini.WriteString("Nagrody", "20", "0");
    ini.WriteString("Nagrody", "25", "-5");
    ini.WriteString("Nagrody", "30", "175");
    ini.WriteString("Nagrody", "50", "500");
    QStringList bledy;
    const TSkaleUprawnien s = TSkaleUprawnien::Wczytaj(ini, &bledy);
    // What does not read is told, with the default that holds instead.
    QCOMPARE(bledy, (QStringList{
                        "[Dodatek] Max=dużo: to nie jest liczba całkowita od 0 do 100 (sama "
                        "liczba, bez dopisków); obowiązuje wartość domyślna 20.",
                        "[Nagrody] 25=-5: to nie jest liczba całkowita od 0 do 9999 (sama liczba, "
                        "bez dopisków); obowiązuje wartość domyślna 100."}));
    FakeIni zKomentarzem;
    zKomentarzem.WriteString("Dodatek", "Od", "10 ; after 10 years");
    bledy.clear();
    QCOMPARE(TSkaleUprawnien::Wczytaj(zKomentarzem, &bledy).DodatekOd, 5);
    QCOMPARE(bledy.size(), 1);
    QVERIFY(bledy[0].startsWith("[Dodatek] Od=10 ; after 10 years: "));
    QCOMPARE(s.DodatekOd, 3);
    QCOMPARE(s.DodatekKrok, 2);
    QCOMPARE(s.DodatekMax, 20);
    QCOMPARE(s.Nagrody, (std::vector<TNagrodaJubileuszowa>{
                            {25, 100}, {30, 175}, {35, 200}, {40, 300}, {45, 400}, {50, 500}}));
    QCOMPARE(s.ProcentDodatku(2), 0);
    QCOMPARE(s.ProcentDodatku(3), 3);
    QCOMPARE(s.ProcentDodatku(5), 7);
    QCOMPARE(s.ProcentDodatku(40), 20);
}

// Written in the order of the file's layout, read back the same, kept in
// its place in the file; a record without a school gets no section.
void TestUprawnien::schoolSection()
{
    FakeIni ini;
    ini.WriteString("Dane", "Imie", "Anna");
    const QString bez = ini.dump();
    Wyksztalcenie::Zapisz(ini, std::nullopt);
    QCOMPARE(ini.dump(), bez);

    const TWyksztalcenie zawodowa{2, D("01-09-1996"), D("30-06-2000"), 4};
    Wyksztalcenie::Zapisz(ini, zawodowa);
    ini.WriteString("Doliczane", "Count", "0");
    QCOMPARE(ini.dump(), QStringLiteral("[Dane]\nImie=Anna\n[Wyksztalcenie]\nPoziom=2\n"
                                        "Od=35309\nDo=36707\nLata=4\n[Doliczane]\nCount=0\n"));
    std::optional<OkresyDoliczane::TOdrzucona> odrzucona;
    QCOMPARE(Wyksztalcenie::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, odrzucona), zawodowa);
    QVERIFY(!odrzucona);

    // A school without a programme length drops the key, not the place.
    const TWyksztalcenie wyzsza{5, D("01-10-2000"), D("30-06-2005"), 0};
    Wyksztalcenie::Zapisz(ini, wyzsza);
    QCOMPARE(Wyksztalcenie::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, odrzucona), wyzsza);
    QVERIFY(ini.ReadString("Wyksztalcenie", "Lata", "brak") == u"brak");

    Wyksztalcenie::Zapisz(ini, std::nullopt);
    QVERIFY(!ini.SectionExists("Wyksztalcenie"));
    QCOMPARE(Wyksztalcenie::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, odrzucona), std::nullopt);
    QVERIFY(!odrzucona);
}

void TestUprawnien::refusedSchoolSection_data()
{
    QTest::addColumn<QStringList>("klucze");
    QTest::addColumn<QString>("odrzucona"); // key=value: reason

    QTest::newRow("unknown level") << QStringList{"Poziom=7", "Od=36000", "Do=37000"}
                                   << "Poziom=7: nieznany poziom wykształcenia (1 do 6)";
    QTest::newRow("level 0") << QStringList{"Poziom=0", "Od=36000", "Do=37000"}
                             << "Poziom=0: nieznany poziom wykształcenia (1 do 6)";
    QTest::newRow("no level") << QStringList{"Od=36000", "Do=37000"}
                              << "Poziom=: nieznany poziom wykształcenia (1 do 6)";
    QTest::newRow("date not a day number")
        << QStringList{"Poziom=5", "Od=01-09-2000", "Do=37000"}
        << "Od=01-09-2000: brak daty albo to nie jest numer dnia";
    QTest::newRow("date missing") << QStringList{"Poziom=5", "Od=36000"}
                                  << "Do=: brak daty albo to nie jest numer dnia";
    QTest::newRow("reversed dates")
        << QStringList{"Poziom=3", "Od=37000", "Do=36000"}
        << "Do=36000: data ukończenia szkoły jest wcześniejsza niż data rozpoczęcia";
    QTest::newRow("outside the bounds") << QStringList{"Poziom=3", "Od=36000", "Do=1000000"}
                                        << "Do=1000000: daty poza dozwolonym zakresem";
    QTest::newRow("level 1 without a length")
        << QStringList{"Poziom=1", "Od=36000", "Do=37000"}
        << "Lata=: brak długości programu nauczania (1 do 9 lat) dla szkoły zawodowej";
    QTest::newRow("length not a number")
        << QStringList{"Poziom=2", "Od=36000", "Do=37000", "Lata=x"}
        << "Lata=x: długość programu nauczania to 1 do 9 lat";
}

void TestUprawnien::refusedSchoolSection()
{
    QFETCH(QStringList, klucze);
    QFETCH(QString, odrzucona);
    FakeIni ini;
    for (const QString& k : klucze)
        ini.WriteString("Wyksztalcenie", k.section(u'=', 0, 0), k.section(u'=', 1));
    std::optional<OkresyDoliczane::TOdrzucona> o;
    QCOMPARE(Wyksztalcenie::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, o), std::nullopt);
    QVERIFY(o);
    QCOMPARE(o->Klucz + "=" + o->Wartosc + ": " + o->Powod, odrzucona);
}

void TestUprawnien::schoolLevels_data()
{
    QTest::addColumn<QString>("szkola"); // level, dates, programme length as in Szkola()
    QTest::addColumn<int>("lata");       // years credited
    QTest::addColumn<QString>("nazwa");

    const QString zasadnicza = QStringLiteral("zasadnicza (branżowa) szkoła zawodowa");
    const QString srednia = QStringLiteral("średnia szkoła zawodowa");
    const QString dlaAbsolwentow = QStringLiteral("średnia szkoła zawodowa dla absolwentów "
                                                  "zasadniczych (branżowych) szkół zawodowych");
    QTest::newRow("1, 2-year programme") << "1 01-09-1998 30-06-2000 2" << 2 << zasadnicza;
    QTest::newRow("1, 4-year programme: at most 3")
        << "1 01-09-1996 30-06-2000 4" << 3 << zasadnicza;
    QTest::newRow("2, 4-year programme") << "2 01-09-1996 30-06-2000 4" << 4 << srednia;
    QTest::newRow("2, 6-year programme: at most 5") << "2 01-09-1994 30-06-2000 6" << 5 << srednia;
    // For graduates of a basic school: 5 years whatever its length.
    QTest::newRow("6, no length given") << "6 01-09-1998 30-06-2000" << 5 << dlaAbsolwentow;
    QTest::newRow("6, 2-year programme") << "6 01-09-1998 30-06-2000 2" << 5 << dlaAbsolwentow;
    QTest::newRow("6, 3-year programme") << "6 01-09-1997 30-06-2000 3" << 5 << dlaAbsolwentow;
    QTest::newRow("3") << "3 01-09-1996 30-04-2000" << 4
                       << QStringLiteral("średnia szkoła ogólnokształcąca");
    QTest::newRow("4") << "4 01-09-1998 30-06-2000" << 6 << QStringLiteral("szkoła policealna");
    QTest::newRow("5") << "5 01-10-1995 30-06-2000" << 8 << QStringLiteral("szkoła wyższa");
}

// Each level's credit, alone and within the leave seniority of a job that
// follows the school; its name; the section written and read back as it was.
void TestUprawnien::schoolLevels()
{
    QFETCH(QString, szkola);
    QFETCH(int, lata);
    QFETCH(QString, nazwa);
    const TWyksztalcenie s = *Szkola(szkola);
    QCOMPARE(Wyksztalcenie::LataZaliczone(s), lata);
    QCOMPARE(Wyksztalcenie::NazwaPoziomu(s.Poziom), nazwa);
    QCOMPARE(Wyksztalcenie::Powod(s, Daty::DzienMin, Daty::DzienMax), std::nullopt);

    // One year of work from 15-07-2000, as of its first anniversary.
    const TUprawnienia u =
        Uprawnienia::Oblicz(Rekord("15-07-2000 31-12-2020"), s, D("14-07-2001"),
                            Zasady(TMetodaStazu::msRocznicowa), TSkaleUprawnien());
    QCOMPARE(Tekst(u.StazUrlopowy), QStringLiteral("%1-0-0").arg(lata + 1));
    QCOMPARE(u.WymiarUrlopu, lata + 1 >= 10 ? 26 : 20);

    FakeIni ini;
    Wyksztalcenie::Zapisz(ini, s);
    QCOMPARE(ini.ReadString("Wyksztalcenie", "Poziom", ""), QString::number(s.Poziom));
    std::optional<OkresyDoliczane::TOdrzucona> odrzucona;
    QCOMPARE(Wyksztalcenie::Wczytaj(ini, Daty::DzienMin, Daty::DzienMax, odrzucona), s);
    QVERIFY(!odrzucona);
    // Every level is listed once, the one for graduates of a basic school
    // right after the secondary vocational school.
    QCOMPARE(Wyksztalcenie::Poziomy().count(s.Poziom), 1);
}

QTEST_GUILESS_MAIN(TestUprawnien)
#include "tst_uprawnienia.moc"
