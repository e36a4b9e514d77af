// tenvik-cli against worked examples published by others: court rulings,
// HR portals and labour-law commentaries. Each row builds the example's
// record, runs the command the example needs and looks for the published
// figure among the lines printed.
#include "DzienTestowy.h"
#include "cli/TenvikCli.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray Dzien(const QString& Tekst)
{
    return QByteArray::number(qint64(D(Tekst)));
}

// A record from lines such as
//   "okres 01-07-2020 31-12-2030"                 an employment period,
//   "urlop 01-03-2010 31-05-2010"                  an unpaid leave inside the
//                                                  period before it,
//   "doliczany 01-01-2013 31-12-2016 2 [DD-MM-YYYY]" an extra line of a kind,
//                                                  with the day its document
//                                                  was presented,
//   "szkola 5 01-10-2019 30-06-2024 [lata]"        the school, its level and
//                                                  the programme's years.
QByteArray Rekord(const QStringList& Opis)
{
    QByteArray okresy, urlopy, doliczane, szczegoly, szkola;
    int nOkresow = 0, nDoliczanych = 0;
    for (const QString& wiersz : Opis) {
        const QStringList p = wiersz.split(u' ');
        if (p[0] == u"okres") {
            okresy += "Main" + QByteArray::number(nOkresow++) + '=' + Dzien(p[1]) + ';' +
                      Dzien(p[2]) + ";0\r\n";
        } else if (p[0] == u"urlop") {
            const QByteArray okres = QByteArray::number(nOkresow - 1);
            urlopy += "[Main" + okres + "]\r\nMain" + okres + "0=" + Dzien(p[1]) + ';' +
                      Dzien(p[2]) + ";1\r\n";
        } else if (p[0] == u"doliczany") {
            doliczane += "Doliczane" + QByteArray::number(nDoliczanych) + '=' + Dzien(p[1]) + ';' +
                         Dzien(p[2]) + ';' + p[3].toLatin1() + "\r\n";
            if (p.size() > 4) {
                szczegoly += "[Doliczane" + QByteArray::number(nDoliczanych) +
                             "]\r\nPrzedlozono=" + Dzien(p[4]) + "\r\n";
            }
            ++nDoliczanych;
        } else if (p[0] == u"szkola") {
            szkola = "[Wyksztalcenie]\r\nPoziom=" + p[1].toLatin1() + "\r\nOd=" + Dzien(p[2]) +
                     "\r\nDo=" + Dzien(p[3]) + "\r\n";
            if (p.size() > 4)
                szkola += "Lata=" + p[4].toLatin1() + "\r\n";
        } else {
            qFatal("unknown record line in test: %s", qPrintable(wiersz));
        }
    }
    QByteArray tresc = "[Dane]\r\nImie=Ewa\r\nNazwisko=Nowak\r\n" + szkola;
    if (nOkresow)
        tresc += "[Main]\r\nCount=" + QByteArray::number(nOkresow) + "\r\n" + okresy + urlopy;
    if (nDoliczanych) {
        tresc += "[Doliczane]\r\nCount=" + QByteArray::number(nDoliczanych) + "\r\n" + doliczane +
                 szczegoly;
    }
    return tresc;
}

// Whether each block of Wiersze (blocks parted by "...") stands in Linie as
// consecutive lines, the blocks in their order.
bool MaBloki(const QStringList& Linie, const QStringList& Wiersze)
{
    qsizetype od = 0;
    for (const QString& tekst : Wiersze.join(u'\n').split(QStringLiteral("\n...\n"))) {
        const QStringList blok = tekst.split(u'\n');
        while (od + blok.size() <= Linie.size() && Linie.mid(od, blok.size()) != blok)
            ++od;
        if (od + blok.size() > Linie.size())
            return false;
        od += blok.size();
    }
    return true;
}

} // namespace

class TestCliPrzyklady : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opublikowane_data();
    void opublikowane();

private:
    QTemporaryDir FKatalog;
};

void TestCliPrzyklady::initTestCase()
{
    QVERIFY(FKatalog.isValid());
    // The defaults hold: the anniversary rule, an employer outside the public sector.
    qputenv("APPDATA", QFile::encodeName(FKatalog.path() + "/appdata"));
}

void TestCliPrzyklady::opublikowane_data()
{
    QTest::addColumn<QStringList>("argumenty"); // the command and its options, the file last
    QTest::addColumn<QStringList>("rekord");
    // Printed one after another; "..." parts blocks with other lines between.
    QTest::addColumn<QStringList>("wiersze");

    const QStringList ogolem{"summary", "--method", "anniversary"};
    const auto naDzien = [](const char* Dzien) {
        return QStringList{"entitlements", "--as-of", QString::fromLatin1(Dzien)};
    };
    const auto publicznyNaDzien = [](const char* Dzien) {
        return QStringList{"entitlements", "--sector", "public", "--as-of",
                           QString::fromLatin1(Dzien)};
    };

    // --- A period of months or years ends the day before the date that
    // corresponds to its first day (SN II PK 64/04, I PKN 47/96, I PZP 16/91).

    // https://www.rp.pl/artykul/374816-Kiedy-skonczy-sie-24-miesieczna-umowa-zawarta-w-dniu-wejscia-pakietu.html
    // "24 miesiące począwszy od 22 sierpnia 2009 r." end on 21 August 2011;
    // a contract of 1 September 2009 lasts to 31 August 2011.
    QTest::newRow("rp.pl: 24 miesiące od 22-08-2009 kończą się 21-08-2011")
        << ogolem << QStringList{"okres 22-08-2009 21-08-2011"}
        << QStringList{"Ogółem", "Lat: 2 Miesięcy: 0 Dni: 0"};
    QTest::newRow("rp.pl: 24 miesiące od 01-09-2009 kończą się 31-08-2011")
        << ogolem << QStringList{"okres 01-09-2009 31-08-2011"}
        << QStringList{"Ogółem", "Lat: 2 Miesięcy: 0 Dni: 0"};
    // https://www.prawo.pl/kadry/terminy-w-prawie-pracy-rzadza-sie-swoimi-prawami-,266632.html
    // A one-year contract from 1 July runs out on 30 June, not on 1 July.
    QTest::newRow("prawo.pl: rok od 1 lipca upływa 30 czerwca")
        << ogolem << QStringList{"okres 01-07-2015 30-06-2016"}
        << QStringList{"Ogółem", "Lat: 1 Miesięcy: 0 Dni: 0"};
    // https://praca.gazetaprawna.pl/artykuly/12359,jak-liczyc-terminy-w-prawie-pracy.html
    // (also mojafirma.infor.pl, "Jak liczyć terminy w prawie pracy"): three
    // months from 14 April run to 14 July by the civil rule; SN I PKN 47/96
    // counts them to 13 July, and 14 July is a day more.
    QTest::newRow("gazetaprawna.pl: 3 miesiące od 14-04 kończą się 13-07")
        << ogolem << QStringList{"okres 14-04-2015 13-07-2015"}
        << QStringList{"Ogółem", "Lat: 0 Miesięcy: 3 Dni: 0"};
    QTest::newRow("gazetaprawna.pl: do 14-07 to 3 miesiące i dzień")
        << ogolem << QStringList{"okres 14-04-2015 14-07-2015"}
        << QStringList{"Ogółem", "Lat: 0 Miesięcy: 3 Dni: 1"};
    // https://www.rp.pl/samorzad-i-administracja/art6820581-jak-ustalac-minimalny-staz
    // (also abc-ksiegowe.pl, "Kalkulator stażu pracy"): the days beyond whole
    // months are added as days and 30 of them make a month (art. 114 KC).
    // Two jobs of 2 months and 15 days each make 5 months.
    QTest::newRow("rp.pl: dni ponad pełne miesiące, 30 dni = miesiąc")
        << ogolem << QStringList{"okres 10-01-2010 24-03-2010", "okres 10-05-2011 24-07-2011"}
        << QStringList{"Ogółem", "Lat: 0 Miesięcy: 5 Dni: 0"};
    // https://pro.rp.pl/prawo-w-firmie/art15430771-o-uprawnieniach-przesadza-rodzaj-przerwy
    // An unpaid leave does not count towards the rights (art. 174 § 2 KP):
    // three months of it put the 20-year award three months later.
    QTest::newRow("pro.rp.pl: urlop bezpłatny 3 miesiące przesuwa 20 lat na 30-11-2024")
        << QStringList{"milestones"}
        << QStringList{"okres 01-09-2004 31-12-2060", "urlop 01-03-2010 31-05-2010"}
        << QStringList{"10 lat: 30-11-2014", "20 lat: 30-11-2024"};
    // prawo.pl as above: the right to a jubilee award arises on the day
    // before the one that corresponds to the first day of work (SN I PZP
    // 16/91); work taken up on 1 January completes its year on 31 December.
    QTest::newRow("prawo.pl (SN I PZP 16/91): 20 lat od 01-07-2000 w dniu 30-06-2020")
        << QStringList{"milestones"} << QStringList{"okres 01-07-2000 31-12-2030"}
        << QStringList{"20 lat: 30-06-2020", "25 lat: 30-06-2025"};
    QTest::newRow("prawo.pl: rok pracy od 1 stycznia kończy się 31 grudnia")
        << QStringList{"milestones"} << QStringList{"okres 01-01-2000 31-12-2030"}
        << QStringList{"10 lat: 31-12-2009", "20 lat: 31-12-2019"};

    // --- Leave: 26 days from 10 years (art. 154 KP), the school's years
    // (art. 155 § 1 and § 2 KP), supplementary leave (art. 158 KP).

    // https://serwisy.gazetaprawna.pl/praca-i-kariera/artykuly/1418962,urlop-wypoczynkowy-ile-dni-dla-kogo-jak-liczyc.html
    // The credits: basic vocational school 3 years (at most), secondary
    // vocational school its programme (at most 5), general secondary school
    // 4, post-secondary school 6, university 8. A school alone, as of the
    // day it ends: the credit is the whole leave seniority.
    QTest::newRow("gazetaprawna.pl: zasadnicza szkoła zawodowa 3 lata")
        << naDzien("30-06-2015") << QStringList{"szkola 1 01-09-2012 30-06-2015 3"}
        << QStringList{"Staż urlopowy", "Lat: 3 Miesięcy: 0 Dni: 0",
                       "Szkoła: zasadnicza (branżowa) szkoła zawodowa, ukończona 30-06-2015: 3 lata "
                       "do stażu urlopowego"};
    QTest::newRow("gazetaprawna.pl: zasadnicza szkoła zawodowa nie więcej niż 3 lata")
        << naDzien("30-06-2015") << QStringList{"szkola 1 01-09-2011 30-06-2015 4"}
        << QStringList{"Staż urlopowy", "Lat: 3 Miesięcy: 0 Dni: 0"};
    QTest::newRow("gazetaprawna.pl: średnia szkoła zawodowa 5 lat")
        << naDzien("30-06-2015") << QStringList{"szkola 2 01-09-2010 30-06-2015 5"}
        << QStringList{"Staż urlopowy", "Lat: 5 Miesięcy: 0 Dni: 0"};
    // A two-year school after the basic vocational one counts 5 years.
    QTest::newRow("gazetaprawna.pl: średnia szkoła zawodowa po zasadniczej 5 lat")
        << naDzien("30-06-2015") << QStringList{"szkola 6 01-09-2013 30-06-2015"}
        << QStringList{"Staż urlopowy", "Lat: 5 Miesięcy: 0 Dni: 0",
                       "Szkoła: średnia szkoła zawodowa dla absolwentów zasadniczych (branżowych) "
                       "szkół zawodowych, ukończona 30-06-2015: 5 lat do stażu urlopowego"};
    QTest::newRow("gazetaprawna.pl: liceum 4 lata")
        << naDzien("30-06-2015") << QStringList{"szkola 3 01-09-2011 30-06-2015"}
        << QStringList{"Staż urlopowy", "Lat: 4 Miesięcy: 0 Dni: 0",
                       "Szkoła: średnia szkoła ogólnokształcąca, ukończona 30-06-2015: 4 lata do "
                       "stażu urlopowego"};
    QTest::newRow("gazetaprawna.pl: szkoła policealna 6 lat")
        << naDzien("30-06-2015") << QStringList{"szkola 4 01-09-2013 30-06-2015"}
        << QStringList{"Staż urlopowy", "Lat: 6 Miesięcy: 0 Dni: 0"};
    // https://www.pip.gov.pl/dla-pracodawcow/pytania-i-odpowiedzi/czy-ukonczenie-studiow-licencjackich-rowniez-daje-prawo-wliczenia-8-lat-do-stazu-urlopowego
    // A bachelor's degree is a university: 8 years.
    QTest::newRow("pip.gov.pl: studia licencjackie 8 lat")
        << naDzien("30-06-2015") << QStringList{"szkola 5 01-10-2012 30-06-2015"}
        << QStringList{"Staż urlopowy", "Lat: 8 Miesięcy: 0 Dni: 0"};
    // https://adwo24.pl/czy-technikum-bierze-sie-pod-uwage-przy-wyliczaniu-stazu-pracy-potrzebnego-do-ustalenia-wymiaru-urlopu-wypoczynkowego/
    // A four-year technical school counts 4 years; with 5 years of work the
    // leave seniority is 9 years and 26 days come a year later.
    QTest::newRow("adwo24.pl: czteroletnie technikum 4 lata")
        << naDzien("01-09-2020")
        << QStringList{"szkola 2 01-09-2011 30-04-2015 4", "okres 01-09-2015 31-12-2030"}
        << QStringList{"Staż urlopowy", "Lat: 9 Miesięcy: 0 Dni: 1",
                       "Szkoła: średnia szkoła zawodowa, ukończona 30-04-2015: 4 lata do stażu "
                       "urlopowego",
                       "Wymiar urlopu: 20 dni", "Wymiar 26 dni od: 31-08-2021"};
    // https://poradnikpracownika.pl/-staz-urlopowy-po-ukonczeniu-studiow-wyzszych
    // Four years employed while studying, the bachelor's degree just
    // obtained: the studies (8 years) or the work during them, not both
    // (art. 155 § 2 KP); two more years of work are needed for 26 days.
    QTest::newRow("poradnikpracownika.pl: studia w czasie pracy, 26 dni po 2 latach")
        << naDzien("01-07-2024")
        << QStringList{"okres 01-07-2020 31-12-2030", "szkola 5 01-10-2019 30-06-2024"}
        << QStringList{"Staż urlopowy", "Lat: 8 Miesięcy: 0 Dni: 1",
                       "Szkoła: szkoła wyższa, ukończona 30-06-2024: 8 lat do stażu urlopowego",
                       "Wymiar urlopu: 20 dni", "Wymiar 26 dni od: 30-06-2026"};
    // https://biz.legalis.pl/zwiekszenie-rocznego-wymiaru-urlopu-wypoczynkowego
    // University (8 years) and two years of work that pass on 3 December
    // 2025: from that day 26 days, 6 of them as supplementary leave.
    const QStringList legalis{"szkola 5 01-10-2018 30-06-2023", "okres 04-12-2023 31-12-2030"};
    QTest::newRow("biz.legalis.pl: 26 dni od 03-12-2025, 6 dni uzupełniającego")
        << naDzien("03-12-2025") << legalis
        << QStringList{"Wymiar urlopu: 26 dni, w tym 6 dni urlopu uzupełniającego",
                       "Wymiar 26 dni od: 03-12-2025"};
    QTest::newRow("biz.legalis.pl: 02-12-2025 jeszcze 20 dni")
        << naDzien("02-12-2025") << legalis
        << QStringList{"Wymiar urlopu: 20 dni", "Wymiar 26 dni od: 03-12-2025"};
    // https://kadry.infor.pl/kodeks-pracy/6690671,za-5-lat-pracy-az-28-dni-urlopu-wypoczynkowego-wszystko-platne-i-na-koszt-pracodawcy-bez-dofinansowania-budzetu.html
    // University (8 years): after 5 years of work certainly 26 days.
    QTest::newRow("kadry.infor.pl: studia i 5 lat pracy, 26 dni")
        << naDzien("01-09-2024")
        << QStringList{"szkola 5 01-10-2014 30-06-2019", "okres 01-09-2019 31-12-2030"}
        << QStringList{"Wymiar urlopu: 26 dni", "Wymiar 26 dni od: 31-08-2021"};

    // --- The long-service allowance of public employees: 5 % after 5 years,
    // 1 % more each year up to 20 %, paid from the first day of the next
    // month, or for the month itself when the right arises on its 1st.

    // https://serwisy.gazetaprawna.pl/samorzad/artykuly/9569647,termin-wyplaty-dodatku-za-wieloletnia-prace-zalezy-od-dnia-nabycia-pra.html
    // The right arises on 5 September: the allowance from 1 October.
    const QStringList wrzesien{"okres 06-09-2019 31-12-2030"};
    QTest::newRow("gazetaprawna.pl: prawo 05-09-2024, dodatek od 01-10-2024")
        << naDzien("30-09-2024") << wrzesien
        << QStringList{"Dodatek za wieloletnią pracę: 0 %",
                       "Następny próg dodatku: 5 % od 01-10-2024"};
    QTest::newRow("gazetaprawna.pl: 01-10-2024 dodatek 5 %")
        << naDzien("01-10-2024") << wrzesien
        << QStringList{"Dodatek za wieloletnią pracę: 5 %",
                       "Następny próg dodatku: 6 % od 01-10-2025"};
    // https://stanislawscy.pl/dodatek-stazowy-za-okres-choroby-w-podstawie-13-pensji/
    // (quoting § 7 of the regulation on the pay of local-government
    // employees; the same wording in www.infor.pl/akt-prawny/DZU.2017.010.0000099):
    // a right that arises on the 1st is paid for that month.
    const QStringList marzec{"okres 02-03-2015 31-12-2030"};
    QTest::newRow("stanislawscy.pl: prawo 01-03-2020, dodatek za marzec")
        << naDzien("28-02-2020") << marzec
        << QStringList{"Dodatek za wieloletnią pracę: 0 %",
                       "Następny próg dodatku: 5 % od 01-03-2020"};
    QTest::newRow("stanislawscy.pl: 01-03-2020 dodatek 5 %")
        << naDzien("01-03-2020") << marzec << QStringList{"Dodatek za wieloletnią pracę: 5 %"};
    // gazetaprawna.pl as above: "wzrasta o 1 proc. za każdy dalszy rok
    // pracy aż do osiągnięcia 20 proc.".
    const QStringList wrzesien2004{"okres 01-09-2004 31-12-2060"};
    QTest::newRow("gazetaprawna.pl: 19 lat, dodatek 19 %")
        << naDzien("01-06-2024") << wrzesien2004
        << QStringList{"Dodatek za wieloletnią pracę: 19 %",
                       "Następny próg dodatku: 20 % od 01-09-2024"};
    QTest::newRow("gazetaprawna.pl: 20 lat, dodatek 20 % i nie więcej")
        << naDzien("01-09-2044") << wrzesien2004
        << QStringList{"Dodatek za wieloletnią pracę: 20 %"};

    // --- Jubilee awards of public employees, due on the day the period
    // passes: 75 % after 20 years, 100 % after 25, 150 % after 30, 200 %
    // after 35, 300 % after 40, 400 % after 45.
    // https://kadry.infor.pl/wynagrodzenie/premie-i-nagrody/6728888,nagroda-jubileuszowa-komu-przysluguje-i-w-jakiej-wysokosci.html
    // (the same table: www.infor.pl, "Nagroda jubileuszowa dla pracowników
    // samorządowych – porada").
    QTest::newRow("kadry.infor.pl: 20 lat od 01-09-2004 w dniu 31-08-2024, 75 %")
        << naDzien("01-06-2024") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 20 lat od 31-08-2024, 75 %"};
    QTest::newRow("kadry.infor.pl: 25 lat, 100 %")
        << naDzien("01-09-2024") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 25 lat od 31-08-2029, 100 %"};
    QTest::newRow("kadry.infor.pl: 30 lat, 150 %")
        << naDzien("01-09-2029") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 30 lat od 31-08-2034, 150 %"};
    QTest::newRow("kadry.infor.pl: 35 lat, 200 %")
        << naDzien("01-09-2034") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 35 lat od 31-08-2039, 200 %"};
    QTest::newRow("kadry.infor.pl: 40 lat, 300 %")
        << naDzien("01-09-2039") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 40 lat od 31-08-2044, 300 %"};
    QTest::newRow("kadry.infor.pl: 45 lat, 400 %")
        << naDzien("01-09-2044") << wrzesien2004
        << QStringList{"Nagroda jubileuszowa: 45 lat od 31-08-2049, 400 %"};

    // --- Periods of art. 302¹ KP: the rights they give arise no earlier
    // than 1 January 2026 (public-finance sector) or 1 May 2026 (others).

    // https://www.gazetaprawna.pl/praca/artykuly/9897086,nowelizacja-kodeksu-pracy-mozesz-zyskac-wiekszy-urlop-wypoczynkowy.html
    // Seven years of employment and four of a civil contract: 26 days
    // instead of 20 after 1 January 2026.
    const QStringList siedemCztery{"okres 01-01-2019 31-12-2030",
                                   "doliczany 01-01-2013 31-12-2016 2"};
    QTest::newRow("gazetaprawna.pl: 7 lat pracy i 4 lata zlecenia, 26 dni od 01-01-2026")
        << publicznyNaDzien("01-01-2026") << siedemCztery
        << QStringList{"Staż urlopowy", "Lat: 11 Miesięcy: 0 Dni: 1", "Wymiar urlopu: 26 dni",
                       "Wymiar 26 dni od: 01-01-2026"};
    QTest::newRow("gazetaprawna.pl: 31-12-2025 jeszcze 20 dni")
        << publicznyNaDzien("31-12-2025") << siedemCztery
        << QStringList{"Wymiar urlopu: 20 dni", "Wymiar 26 dni od: 01-01-2026"};
    // https://www.gazetaprawna.pl/praca/artykuly/10630327,pracodawca-nie-chce-doliczyc-stazu-pracy-sprawdz-co-mozesz-zrobic.html
    // The rules bind other employers from 1 May 2026.
    QTest::newRow("gazetaprawna.pl: inny pracodawca, 26 dni od 01-05-2026")
        << naDzien("01-01-2026") << siedemCztery
        << QStringList{"Staż urlopowy", "Lat: 7 Miesięcy: 0 Dni: 1", "Wymiar urlopu: 20 dni",
                       "Wymiar 26 dni od: 01-05-2026"};
    // https://samorzad.infor.pl/sektor/organizacja/pracownicy/7510692,przeliczyc-teraz-staz-czy-czekac-na-nagrode-jubileuszowa-do-grudnia-2026-r-nowelizacja-wywolala-dylematy-u-pracownikow.html
    // A 25-year award due in December 2026 and three years more under the
    // new rules: recounting brings the award forward; by art. 6 of the
    // amending act (www.gazetaprawna.pl/praca/artykuly/10649121) no earlier
    // than 1 January 2026.
    const QStringList grudzien{"okres 15-12-2001 31-12-2030", "doliczany 15-12-1998 14-12-2001 2"};
    QTest::newRow("samorzad.infor.pl: 25 lat z grudnia 2026 należne od 01-01-2026")
        << publicznyNaDzien("15-03-2026") << grudzien
        << QStringList{"Nagroda jubileuszowa należna: 25 lat od 01-01-2026, 100 %",
                       "Nagroda jubileuszowa: 30 lat od 14-12-2028, 150 %"};
    QTest::newRow("samorzad.infor.pl: bez przeliczenia 25 lat w grudniu 2026")
        << QStringList{"milestones", "--basis", "employment"} << grudzien
        << QStringList{"25 lat: 14-12-2026"};
    // https://www.infor.pl/prawo/praca/prawa-pracownika/7503336,nie-kazdy-pracownik-ma-tyle-samo-czasu-na-uzupelnienie-swojego-stazu-pracy-stosujac-nowe-przepisy-trzeba-zachowac-ostroznosc-by-nie-stracic.html
    // 24 months from 1 January 2026 (public sector) or 1 May 2026 (others)
    // to present the documents, for those employed on that day; periods
    // presented later are not counted by that employer. Those hired later
    // are not bound by the limit.
    QTest::newRow("infor.pl: przedłożone 31-12-2027, w terminie")
        << publicznyNaDzien("15-01-2028")
        << QStringList{"okres 01-01-2019 31-12-2030", "doliczany 01-01-2013 31-12-2016 2 31-12-2027"}
        << QStringList{"Wymiar urlopu: 26 dni", "Wymiar 26 dni od: 01-01-2026"};
    QTest::newRow("infor.pl: przedłożone 03-01-2028, po terminie")
        << publicznyNaDzien("15-01-2028")
        << QStringList{"okres 01-01-2019 31-12-2030", "doliczany 01-01-2013 31-12-2016 2 03-01-2028"}
        << QStringList{"Staż urlopowy", "Lat: 9 Miesięcy: 0 Dni: 15", "Wymiar urlopu: 20 dni",
                       "Wymiar 26 dni od: 31-12-2028", "...",
                       "Pominięty okres doliczany 01-01-2013 – 31-12-2016: dokument przedłożony "
                       "03-01-2028, po terminie 31-12-2027"};
    QTest::newRow("infor.pl: inny pracodawca, przedłożone 30-04-2028, w terminie")
        << naDzien("15-05-2028")
        << QStringList{"okres 01-01-2019 31-12-2030", "doliczany 01-01-2013 31-12-2016 2 30-04-2028"}
        << QStringList{"Wymiar urlopu: 26 dni", "Wymiar 26 dni od: 01-05-2026"};
    QTest::newRow("infor.pl: inny pracodawca, przedłożone 02-05-2028, po terminie")
        << naDzien("15-05-2028")
        << QStringList{"okres 01-01-2019 31-12-2030", "doliczany 01-01-2013 31-12-2016 2 02-05-2028"}
        << QStringList{"Wymiar urlopu: 20 dni", "Wymiar 26 dni od: 31-12-2028", "...",
                       "Pominięty okres doliczany 01-01-2013 – 31-12-2016: dokument przedłożony "
                       "02-05-2028, po terminie 30-04-2028"};
    QTest::newRow("infor.pl: zatrudniony po 01-01-2026 bez limitu 24 miesięcy")
        << publicznyNaDzien("15-01-2028")
        << QStringList{"okres 01-02-2026 31-12-2030", "doliczany 01-01-2013 31-12-2022 2 03-01-2028"}
        << QStringList{"Staż urlopowy", "Lat: 11 Miesięcy: 11 Dni: 15", "Wymiar urlopu: 26 dni"};
}

void TestCliPrzyklady::opublikowane()
{
    QFETCH(QStringList, argumenty);
    QFETCH(QStringList, rekord);
    QFETCH(QStringList, wiersze);

    const QString plik = FKatalog.filePath(QStringLiteral("przyklad.tvk"));
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.write(Rekord(rekord)) > 0);
    }
    QBuffer wyjscie;
    QBuffer bledy;
    wyjscie.open(QIODevice::WriteOnly);
    bledy.open(QIODevice::WriteOnly);
    const int kod = UruchomTenvikCli(argumenty << plik, wyjscie, bledy);
    const QString tekst = QString::fromUtf8(wyjscie.data());
    QCOMPARE(QString::fromUtf8(bledy.data()), QString());
    QCOMPARE(kod, kCliOk);
    QVERIFY2(MaBloki(tekst.split(u'\n'), wiersze), qPrintable(tekst));
}

QTEST_GUILESS_MAIN(TestCliPrzyklady)
#include "tst_cli_przyklady.moc"
