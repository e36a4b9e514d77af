// The summary tab's as-of day, thresholds (and the basis they count), the
// anniversary line and periods table, and the timeline tab: bars and the lane
// of extra lines where their dates are, tooltips, saved pictures.
#include "DzienTestowy.h"
#include "FolderyTestowe.h"
#include "PelnyDysk.h"
#include "app/MainTenvik2k.h"
#include "app/OsCzasu.h"
#include "app/PanelStazu.h"
#include "app/ZakladkaOsiCzasu.h"
#include "core/MainTenvik2kModule.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "model/Daty.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QString Dn(const char* tekst)
{
    return QString::number(D(tekst));
}

QStringList Elementy(const QListWidget* lista)
{
    QStringList w;
    for (int i = 0; i < lista->count(); ++i)
        w << lista->item(i)->text();
    return w;
}

QStringList Wiersz(const QTableWidget* t, int r)
{
    QStringList w;
    for (int c = 0; c < t->columnCount(); ++c)
        w << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return w;
}

TOkresStazu Okres(const char* od, const char* doo, std::vector<TPodokresStazu> pod = {})
{
    TOkresStazu o;
    o.Od = D(od);
    o.Do = D(doo);
    o.MaPodokresy = !pod.empty();
    o.Podokresy = std::move(pod);
    return o;
}

// The colour under a point of a drawn timeline.
QColor Kolor(const QImage& obraz, double x, double y)
{
    return obraz.pixelColor(int(x), int(y));
}

const QColor kNiebieski(0x4A, 0x7A, 0xB5);

} // namespace

class TestStazOkno : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longEntitlementsBlockScrolls();

    void summaryTabAsOfDay();
    void summaryTabWrongDayChangesNothing();
    void emptyRecord();
    void thresholdBasisSwitch();
    void timelineTab();

    void timelineBarsAtTheirDates();
    void timelineLaneOfExtraLines();
    void timelineReadableFromDaysToDecades_data();
    void timelineReadableFromDaysToDecades();
    void timelineSavesPngAndSvg();
    void timelineNeverOverTheRecord();
    void timelineOntoFullDisk_data();
    void timelineOntoFullDisk();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start(const QByteArray& rekord);
    void Wpisz(TMaskEdit* pole, const QString& cyfry);
    QImage Obraz(const TOsCzasu& os, QSize rozmiar) const;

    std::unique_ptr<QTemporaryDir> FKatalog;
};

void TestStazOkno::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
}

void TestStazOkno::cleanup()
{
    TZakladkaOsiCzasu::DialogZapisu = nullptr;
    TMessageBoxScript::End();
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    FKatalog.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestStazOkno::Start(const QByteArray& rekord)
{
    // A file of its own for each window: two windows on one record are
    // asked about each other.
    static int numer = 0;
    const QString plik = FKatalog->filePath(QStringLiteral("rekord%1.tvk").arg(numer++));
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(rekord);
    f.close();
    auto okno = std::make_unique<TfrmMainTenvik2k>(QStringList{plik});
    okno->show();
    return okno;
}

void TestStazOkno::Wpisz(TMaskEdit* pole, const QString& cyfry)
{
    pole->setFocus();
    pole->selectAll();
    QTest::keyClick(pole, Qt::Key_Backspace);
    pole->setCursorPosition(0);
    QTest::keyClicks(pole, cyfry);
}

// One period 15-03-2001 to 31-12-2005 holding unpaid leave 01-06-2003 to
// 31-08-2003 (92 days, not counted by default).
void TestStazOkno::summaryTabAsOfDay()
{
    auto okno =
        Start("[Main]\r\nMain0=" + (Dn("15-03-2001") + ";" + Dn("31-12-2005")).toLatin1() +
              ";0\r\n[Main0]\r\nMain00=" + (Dn("01-06-2003") + ";" + Dn("31-08-2003")).toLatin1() +
              ";1\r\n");
    QVERIFY(okno);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;

    const QStringList calosc = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(calosc.size(), 9);
    QCOMPARE(calosc[1], QStringLiteral("Lat: 4 Miesięcy: 6 Dni: 17"));
    QCOMPARE(calosc[4], QStringLiteral("Lat: 0 Miesięcy: 3 Dni: 0"));
    // Both methods agree on the whole record: no comparison line.
    QVERIFY(!panel->lblRocznicowo->isVisibleTo(okno.get()));
    QCOMPARE(Elementy(panel->lstProgiStazu),
             (QStringList{"10 lat stażu: 13-06-2011 (prognoza)", "20 lat: 13-06-2021 (prognoza)",
                          "25 lat: 13-06-2026 (prognoza)", "30 lat: 13-06-2031 (prognoza)",
                          "35 lat: 13-06-2036 (prognoza)", "40 lat: 13-06-2041 (prognoza)",
                          "45 lat: 13-06-2046 (prognoza)"}));
    QCOMPARE(panel->tblOkresy->rowCount(), 1);
    QCOMPARE(Wiersz(panel->tblOkresy, 0),
             (QStringList{"15-03-2001", "31-12-2005", "4", "9", "17", "92"}));

    // As of 14-06-2001 the calendar method gives 3 months 1 day, the
    // anniversary method 3 months; the table shows the period cut there.
    Wpisz(panel->edtStanNaDzien, "14062001");
    QCOMPARE(panel->StanNaDzien(), std::optional<TDzien>(D("14-06-2001")));
    const QStringList naDzien = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(naDzien.size(), 9);
    QCOMPARE(naDzien[1], QStringLiteral("Lat: 0 Miesięcy: 3 Dni: 1"));
    QCOMPARE(naDzien[4], QStringLiteral("Lat: 0 Miesięcy: 0 Dni: 0"));
    QVERIFY(panel->lblRocznicowo->isVisibleTo(okno.get()));
    QCOMPARE(panel->lblRocznicowo->text(),
             QStringLiteral("Metodą rocznicową: 0 lat, 3 mies., 0 dni"));
    QCOMPARE(Wiersz(panel->tblOkresy, 0),
             (QStringList{"15-03-2001", "14-06-2001", "0", "2", "31", "0"}));
    // Threshold days belong to the whole record.
    QCOMPARE(panel->lstProgiStazu->item(0)->text(),
             QStringLiteral("10 lat stażu: 13-06-2011 (prognoza)"));
    // The printed report keeps the whole record's totals.
    QCOMPARE(okno->Okresy().StazMiesiecy(), 54);

    // Inside the unpaid leave: the cut sub-period counts in its kind.
    Wpisz(panel->edtStanNaDzien, "15072003");
    QCOMPARE(okno->mmoPodsumowanie->toPlainText().split(u'\n')[4],
             QStringLiteral("Lat: 0 Miesięcy: 1 Dni: 15"));
    QCOMPARE(Wiersz(panel->tblOkresy, 0)[5], QStringLiteral("45"));

    // Leaving the tab and coming back keeps the day; emptying the field shows
    // the whole record again.
    okno->pgcMain->setCurrentWidget(okno->tsStazOgolny);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(okno->mmoPodsumowanie->toPlainText().split(u'\n')[4],
             QStringLiteral("Lat: 0 Miesięcy: 1 Dni: 15"));
    panel->edtStanNaDzien->selectAll();
    QTest::keyClick(panel->edtStanNaDzien, Qt::Key_Delete);
    QCOMPARE(panel->StanNaDzien(), std::nullopt);
    QCOMPARE(okno->mmoPodsumowanie->toPlainText().split(u'\n'), calosc);
    QVERIFY(!panel->lblRocznicowo->isVisibleTo(okno.get()));
}

void TestStazOkno::summaryTabWrongDayChangesNothing()
{
    auto okno = Start("[Main]\r\nMain0=" + (Dn("01-08-2009") + ";" + Dn("31-12-2030")).toLatin1() +
                      ";0\r\n");
    QVERIFY(okno);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    // A job from the 1st completes its years on a month's last day.
    QCOMPARE(panel->lstProgiStazu->item(0)->text(), QStringLiteral("10 lat stażu: 31-07-2019"));
    const QString przed = okno->mmoPodsumowanie->toPlainText();

    Wpisz(panel->edtStanNaDzien, "3102");
    QVERIFY(!panel->edtStanNaDzien->Blad()); // still being typed
    QTest::keyClicks(panel->edtStanNaDzien, "2019");
    QVERIFY(panel->edtStanNaDzien->Blad());
    QCOMPARE(panel->StanNaDzien(), std::nullopt);
    QCOMPARE(okno->mmoPodsumowanie->toPlainText(), przed);

    Wpisz(panel->edtStanNaDzien, "30072019");
    QVERIFY(!panel->edtStanNaDzien->Blad());
    QCOMPARE(okno->mmoPodsumowanie->toPlainText().split(u'\n')[1],
             QStringLiteral("Lat: 10 Miesięcy: 0 Dni: 0"));
}

void TestStazOkno::emptyRecord()
{
    auto okno = Start(QByteArray());
    QVERIFY(okno);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(okno->mmoPodsumowanie->toPlainText().split(u'\n').size(), 9);
    QCOMPARE(Elementy(okno->pnlStazu->lstProgiStazu).first(), QStringLiteral("10 lat stażu: —"));
    QCOMPARE(okno->pnlStazu->tblOkresy->rowCount(), 0);
    QVERIFY(!okno->pnlStazu->lblRocznicowo->isVisibleTo(okno.get()));

    okno->pgcMain->setCurrentWidget(okno->tsOsCzasu);
    TOsCzasu* os = okno->tsOsCzasu->OsCzasu;
    const QImage obraz = os->grab().toImage();
    for (int x = 0; x < obraz.width(); x += 4) {
        for (int y = 0; y < obraz.height(); y += 4)
            QVERIFY(obraz.pixelColor(x, y) != kNiebieski);
    }
    QCOMPARE(os->Podpowiedz(os->rect().center()), QString());
}

// Employment 2000-2012; a second employment 1998-1999 and a contract
// 1990-1999 before it: the first ten years are reached at three different
// days by the three bases.
void TestStazOkno::thresholdBasisSwitch()
{
    const auto linia = [](const char* od, const char* doo, int rodzaj) {
        return (Dn(od) + ";" + Dn(doo) + ";" + QString::number(rodzaj)).toLatin1();
    };
    auto okno =
        Start("[Main]\r\nMain0=" + linia("01-01-2000", "31-12-2012", 0) +
              "\r\n[Doliczane]\r\nCount=2\r\nDoliczane0=" + linia("01-01-1990", "31-12-1999", 2) +
              "\r\nDoliczane1=" + linia("01-01-1998", "31-12-1999", 1) + "\r\n");
    QVERIFY(okno);
    okno->resize(700, 700);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    QVERIFY(panel->cbPodstawaProgow->isVisibleTo(okno.get()));
    QCOMPARE(panel->lblPodstawaProgow->buddy(), panel->cbPodstawaProgow);
    QCOMPARE(panel->lblPodstawaProgow->text(), QStringLiteral("Podsta&wa progów:"));

    // Every basis: the label names it, the thresholds count it.
    const QList<std::tuple<TPodstawaStazu, QString, QString>> podstawy{
        {TPodstawaStazu::psWszystkie,
         "Progi stażu (łącznie z art. 302¹ KP) – reguła rocznicowa:",
         "10 lat stażu: 31-12-1999"},
        {TPodstawaStazu::psZatrudnienie,
         "Progi stażu (z okresami równoległymi) – reguła rocznicowa:",
         "10 lat stażu: 31-12-2007"},
        {TPodstawaStazu::psGlowna,
         "Progi stażu (okresy zatrudnienia) – reguła rocznicowa:",
         "10 lat stażu: 31-12-2009"},
    };
    // The default is "all".
    QCOMPARE(panel->PodstawaProgow(), TPodstawaStazu::psWszystkie);
    for (const auto& [podstawa, etykieta, dziesiec] : podstawy) {
        panel->cbPodstawaProgow->setCurrentIndex(panel->cbPodstawaProgow->findData(int(podstawa)));
        QCOMPARE(panel->PodstawaProgow(), podstawa);
        QCOMPARE(panel->lblProgiStazu->text(), etykieta);
        QCOMPARE(panel->lstProgiStazu->item(0)->text(), dziesiec);
        QCOMPARE(panel->lstProgiStazu->count(), 7);
    }
    // The choice outlives a change of the record shown.
    okno->pgcMain->setCurrentWidget(okno->tsStazOgolny);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(panel->lstProgiStazu->item(0)->text(), QStringLiteral("10 lat stażu: 31-12-2009"));

    // The nine lines and both blocks of bases whole, nothing to scroll.
    const QStringList wiersze = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(wiersze.size(), 13);
    QCOMPARE(wiersze[10], QStringLiteral("Lat: 15 Miesięcy: 0 Dni: 0"));
    QCOMPARE(wiersze[12], QStringLiteral("Lat: 23 Miesięcy: 0 Dni: 0"));
    QCOMPARE(okno->mmoPodsumowanie->verticalScrollBar()->maximum(), 0);

    // Without extra lines there is nothing to choose.
    auto bez = Start("[Main]\r\nMain0=" + linia("01-01-2000", "31-12-2012", 0) + "\r\n");
    QVERIFY(bez);
    bez->pgcMain->setCurrentWidget(bez->tsPodsumowanie);
    QVERIFY(!bez->pnlStazu->cbPodstawaProgow->isVisibleTo(bez.get()));
    QCOMPARE(bez->pnlStazu->lblProgiStazu->text(),
             QStringLiteral("Progi stażu – reguła rocznicowa:"));
    QCOMPARE(bez->pnlStazu->lstProgiStazu->item(0)->text(),
             QStringLiteral("10 lat stażu: 31-12-2009"));
}

void TestStazOkno::timelineTab()
{
    QFile zrodlo(QStringLiteral(TENVIK_TEST_DATA "/staz/dwadziescia.tvk"));
    QVERIFY(zrodlo.open(QIODevice::ReadOnly));
    auto okno = Start(zrodlo.readAll());
    QVERIFY(okno);
    QCOMPARE(okno->pgcMain->count(), 5);
    QCOMPARE(okno->pgcMain->tabText(3), QStringLiteral("Oś czasu"));
    QCOMPARE(okno->pgcMain->tabText(4), QStringLiteral("Wykształcenie"));
    okno->resize(600, 700);
    okno->pgcMain->setCurrentWidget(okno->tsOsCzasu);
    TOsCzasu* os = okno->tsOsCzasu->OsCzasu;
    QCOMPARE(okno->Okresy().Count(), 20);
    QVERIFY(os->Poczatek() < D("01-09-1984"));
    QVERIFY(os->KoniecPo() > D("28-02-2020"));

    // Every period of the record shows in the widget as drawn on screen.
    const QImage obraz = os->grab().toImage();
    const QRectF pasek = os->ObszarPaskow(os->rect());
    const double naDzien = pasek.width() / double(os->KoniecPo() - os->Poczatek());
    for (int i = 0; i < okno->Okresy().Count(); ++i) {
        TDateTime od, doo;
        std::uint8_t typ;
        okno->Okresy().PodajZakres(i, od, doo, typ);
        const double x = pasek.left() + ((od + doo) / 2 - os->Poczatek() + 0.5) * naDzien;
        QCOMPARE(Kolor(obraz, x, pasek.top() + 3), kNiebieski);
    }
    QVERIFY(os->Podpowiedz(QPoint(int(pasek.left() + (D("01-01-1985") - os->Poczatek()) * naDzien),
                                  int(pasek.center().y())))
                .startsWith(QStringLiteral("Okres zatrudnienia: 01-09-1984 – 19-10-1985")));
}

QImage TestStazOkno::Obraz(const TOsCzasu& os, QSize rozmiar) const
{
    QImage obraz(rozmiar, QImage::Format_RGB32);
    QPainter p(&obraz);
    os.Rysuj(p, QRect(QPoint(0, 0), rozmiar));
    return obraz;
}

void TestStazOkno::timelineBarsAtTheirDates()
{
    TRekordStazu r;
    r.Niezaliczany[1] = true;
    r.Okresy = {Okres("01-01-2000", "31-12-2001"),
                Okres("01-07-2002", "30-06-2004", {{D("01-01-2003"), D("30-06-2003"), 1}}),
                Okres("01-01-2005", "31-12-2005", {{D("01-03-2005"), D("31-05-2005"), 3}})};
    TOsCzasu os;
    os.Ustaw(r, {"Urlop bezpłatny", "Służba wojskowa", "Warunki szkodliwe"},
             {{10, D("30-12-2009"), true}, {20, std::nullopt, false}});
    const QSize rozmiar(720, 260);
    os.resize(rozmiar);
    const QImage obraz = Obraz(os, rozmiar);
    const QRectF pasek = os.ObszarPaskow(QRect(QPoint(0, 0), rozmiar));
    // The axis: from a little before the first day to a little after the last.
    QVERIFY(os.Poczatek() < D("01-01-2000") && os.Poczatek() > D("01-01-1999"));
    QVERIFY(os.KoniecPo() > D("31-12-2005") && os.KoniecPo() < D("01-01-2007"));
    const auto x = [&](const char* dzien) {
        return pasek.left() +
               (D(dzien) - os.Poczatek()) * pasek.width() / double(os.KoniecPo() - os.Poczatek());
    };
    const double gora = pasek.top() + 3;   // the bar's top: the period itself
    const double dol = pasek.bottom() - 3; // the lower band: sub-periods
    const QColor bialy(Qt::white);

    QCOMPARE(Kolor(obraz, x("01-01-2000") - 3, gora), bialy);
    QCOMPARE(Kolor(obraz, x("01-01-2000") + 2, gora), kNiebieski);
    QCOMPARE(Kolor(obraz, x("31-12-2001") - 2, gora), kNiebieski);
    QCOMPARE(Kolor(obraz, x("01-01-2002") + 3, gora), bialy); // the gap
    QCOMPARE(Kolor(obraz, x("01-04-2002"), dol), bialy);
    QCOMPARE(Kolor(obraz, x("01-07-2002") + 2, gora), kNiebieski);
    QCOMPARE(Kolor(obraz, x("01-10-2002"), dol), kNiebieski);
    QCOMPARE(Kolor(obraz, x("01-09-2004"), gora), bialy);

    // Counted kind C solid in its colour; not-counted A hatched over white.
    QCOMPARE(Kolor(obraz, x("15-04-2005"), dol), QColor(0xCC, 0x79, 0xA7));
    QCOMPARE(Kolor(obraz, x("15-04-2005"), gora), kNiebieski);
    QSet<QRgb> kolory;
    for (double px = x("01-01-2003") + 2; px < x("30-06-2003") - 2; px += 1)
        kolory.insert(obraz.pixel(int(px), int(dol)));
    QVERIFY(kolory.contains(QColor(Qt::white).rgb()));
    QVERIFY(!kolory.contains(kNiebieski.rgb()));
    QVERIFY(kolory.size() >= 2);

    // Year marks below the axis at 1 January.
    const double yOsi = pasek.bottom() + 6;
    for (const char* rok : {"01-01-2001", "01-01-2003", "01-01-2005"})
        QVERIFY(Kolor(obraz, x(rok), yOsi + 2).lightness() < 128);
    QCOMPARE(Kolor(obraz, (x("01-01-2001") + x("01-01-2002")) / 2, yOsi + 2), bialy);

    // Tooltips name the bar under the pointer and the sub-period there.
    const int srodek = int(pasek.center().y());
    QCOMPARE(os.Podpowiedz(QPoint(int(x("15-03-2003")), int(dol))),
             QStringLiteral("Okres zatrudnienia: 01-07-2002 – 30-06-2004\n"
                            "Urlop bezpłatny: 01-01-2003 – 30-06-2003 (niezaliczany)"));
    QCOMPARE(os.Podpowiedz(QPoint(int(x("15-06-2000")), srodek)),
             QStringLiteral("Okres zatrudnienia: 01-01-2000 – 31-12-2001"));
    QCOMPARE(os.Podpowiedz(QPoint(int(x("01-04-2002")), srodek)), QString());
}

// A job 2000-2005; a contract 2004-2007 over its end, work abroad in 2006
// inside the contract, a second employment in 2009 alone.
void TestStazOkno::timelineLaneOfExtraLines()
{
    TRekordStazu r;
    r.Okresy = {Okres("01-01-2000", "31-12-2005")};
    r.Doliczane = {{D("01-01-2004"), D("31-12-2007"), 2, "Zleceniodawca SA", "USP 12/2026", {}},
                   {D("01-01-2006"), D("30-06-2006"), 4, {}, {}, {}},
                   {D("01-01-2009"), D("31-12-2009"), 1, {}, {}, {}}};
    TOsCzasu os;
    os.Ustaw(r, {"Urlop bezpłatny", "Służba wojskowa", "Warunki szkodliwe"}, {});
    const QSize rozmiar(720, 300);
    os.resize(rozmiar);
    const QRect obszar(QPoint(0, 0), rozmiar);
    const QImage obraz = Obraz(os, rozmiar);
    QVERIFY(os.KoniecPo() > D("31-12-2009"));
    // Work abroad overlaps the contract: a row of its own.
    QCOMPARE(os.WierszeDoliczanych(), (std::vector<int>{0, 1, 0}));

    const QRectF pasek = os.ObszarPaskow(obszar);
    const QRectF nakladki = os.ObszarNakladek(obszar);
    const QRectF tor = os.ObszarDoliczanych(obszar);
    QVERIFY(nakladki.top() > pasek.bottom() && tor.top() > nakladki.bottom());
    const auto x = [&](const char* dzien) {
        return pasek.left() +
               (D(dzien) - os.Poczatek()) * pasek.width() / double(os.KoniecPo() - os.Poczatek());
    };
    const double wiersz0 = tor.top() + tor.height() / 4, wiersz1 = tor.bottom() - tor.height() / 4;
    const QColor zlecenie(0xD5, 0x5E, 0x00), granica(0x7B, 0x4F, 0x9D),
        rownolegle(0x56, 0xB4, 0xE9);
    QCOMPARE(Kolor(obraz, x("01-07-2005"), wiersz0), zlecenie);
    QCOMPARE(Kolor(obraz, x("01-04-2006"), wiersz1), granica);
    QCOMPARE(Kolor(obraz, x("01-07-2009"), wiersz0), rownolegle);
    QVERIFY(Kolor(obraz, x("01-07-2002"), wiersz0) != zlecenie);
    // The days counted once: the job with the contract, the contract with
    // the work abroad; not the job alone, the contract alone or the gap.
    const double pas = nakladki.center().y();
    for (const char* raz : {"01-07-2004", "01-07-2005", "01-04-2006"})
        QVERIFY2(Kolor(obraz, x(raz), pas).lightness() < 100, raz);
    for (const char* nie : {"01-07-2002", "01-07-2007", "01-07-2008", "01-07-2009"})
        QVERIFY2(Kolor(obraz, x(nie), pas).lightness() > 200, nie);
    // The job's bar itself is as before.
    QCOMPARE(Kolor(obraz, x("01-07-2002"), pasek.top() + 3), kNiebieski);

    os.resize(rozmiar);
    QCOMPARE(os.Podpowiedz(QPoint(int(x("01-07-2007")), int(wiersz0))),
             QStringLiteral("Okres doliczany (umowa zlecenie, agencyjna lub o świadczenie usług): "
                            "01-01-2004 – 31-12-2007\nPłatnik: Zleceniodawca SA\n"
                            "Dokument: USP 12/2026"));
    QCOMPARE(os.Podpowiedz(QPoint(int(x("01-04-2006")), int(wiersz1))),
             QStringLiteral("Okres doliczany (praca za granicą): 01-01-2006 – 30-06-2006"));
    QCOMPARE(os.Podpowiedz(QPoint(int(x("01-07-2008")), int(wiersz0))), QString());
    QCOMPARE(os.Podpowiedz(QPoint(int(x("01-07-2005")), int(pas))),
             QStringLiteral("Dni liczone raz: 01-01-2004 – 30-06-2006"));

    // The saved picture has the lane too, and its legend names the kinds.
    TZakladkaOsiCzasu zakladka;
    TOkresyCzasowe oc;
    oc.DodajDaty(D("01-01-2000"), D("31-12-2005"), 0);
    zakladka.Odswiez(oc, TUstawieniaRodzajow(), &r.Doliczane);
    const QString svg = FKatalog->filePath("os.svg");
    QVERIFY(zakladka.ZapiszObraz(svg));
    QFile plik(svg);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QByteArray rysunek = plik.readAll();
    QVERIFY(rysunek.contains("#d55e00"));
    QVERIFY(rysunek.contains("praca za granicą"));
    QVERIFY(rysunek.contains("Dni liczone raz"));
    const QString png = FKatalog->filePath("os.png");
    QVERIFY(zakladka.ZapiszObraz(png));
    const QImage zapisany(png);
    const TOsCzasu& naZakladce = *zakladka.OsCzasu;
    const QRect calosc(QPoint(0, 0), zapisany.size());
    const QRectF torZapisany = naZakladce.ObszarDoliczanych(calosc);
    const QRectF pasekZapisany = naZakladce.ObszarPaskow(calosc);
    const double xz =
        pasekZapisany.left() + (D("01-07-2005") - naZakladce.Poczatek()) * pasekZapisany.width() /
                                   double(naZakladce.KoniecPo() - naZakladce.Poczatek());
    QCOMPARE(Kolor(zapisany, xz, torZapisany.top() + 4), zlecenie);
}

void TestStazOkno::timelineReadableFromDaysToDecades_data()
{
    QTest::addColumn<int>("okresow");
    QTest::addColumn<int>("dlugosc");
    QTest::addColumn<int>("przerwa");
    QTest::newRow("one period of a few days") << 1 << 4 << 0;
    QTest::newRow("60 periods over 45 years") << 60 << 250 << 24;
    QTest::newRow("a thousand short periods") << 1000 << 12 << 4;
}

// Every period leaves a visible mark of the period colour, whatever the scale.
void TestStazOkno::timelineReadableFromDaysToDecades()
{
    QFETCH(int, okresow);
    QFETCH(int, dlugosc);
    QFETCH(int, przerwa);
    TRekordStazu r;
    TDzien d = D("01-01-1980");
    for (int i = 0; i < okresow; ++i) {
        TOkresStazu o;
        o.Od = d;
        o.Do = d + dlugosc - 1;
        r.Okresy.push_back(o);
        d = o.Do + 1 + przerwa;
    }
    TOsCzasu os;
    os.Ustaw(r, {}, {});
    const QSize rozmiar(440, 200);
    const QImage obraz = Obraz(os, rozmiar);
    const QRectF pasek = os.ObszarPaskow(QRect(QPoint(0, 0), rozmiar));
    const double naDzien = pasek.width() / double(os.KoniecPo() - os.Poczatek());
    for (const TOkresStazu& o : r.Okresy) {
        const double x = pasek.left() + (o.Od - os.Poczatek()) * naDzien;
        QCOMPARE(Kolor(obraz, x + 0.5, pasek.center().y()), kNiebieski);
    }
    // Marks and their labels: at least two, at most one per 30 pixels.
    int kreski = 0;
    for (int px = 0; px < rozmiar.width(); ++px)
        kreski += Kolor(obraz, px, pasek.bottom() + 8).lightness() < 128 ? 1 : 0;
    QVERIFY2(kreski >= 2 && kreski <= rozmiar.width() / 30, qPrintable(QString::number(kreski)));
}

void TestStazOkno::timelineSavesPngAndSvg()
{
    TZakladkaOsiCzasu zakladka;
    TOkresyCzasowe oc;
    oc.setANiezaliczany(true);
    oc.DodajDaty(D("01-08-2009"), D("31-12-2015"), 0);
    zakladka.Odswiez(oc, TUstawieniaRodzajow());

    const QString png = FKatalog->filePath("os.png");
    QVERIFY(zakladka.ZapiszObraz(png));
    QImage obraz(png);
    QVERIFY(!obraz.isNull());
    QCOMPARE(obraz.size(), QSize(900, 240));

    // Through the button, with the name the dialog gives back.
    const QString svg = FKatalog->filePath("os.svg");
    QString proponowana;
    TZakladkaOsiCzasu::DialogZapisu = [&](const QString& nazwa) {
        proponowana = nazwa;
        return std::optional<QString>(svg);
    };
    zakladka.btnZapiszObraz->click();
    QVERIFY(proponowana.endsWith(QStringLiteral("os-czasu.png")));
    QSvgRenderer rysunek(svg);
    QVERIFY(rysunek.isValid());
    QFile plik(svg);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    QVERIFY(plik.readAll().contains("Okres zatrudnienia"));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());

    // A folder that does not exist: a message, and nothing written.
    const QString zla = FKatalog->filePath("brak/os.png");
    TZakladkaOsiCzasu::DialogZapisu = [&](const QString&) { return std::optional<QString>(zla); };
    TMessageBoxScript::Answer(IDOK);
    zakladka.btnZapiszObraz->click();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QCOMPARE(TMessageBoxScript::Calls()[0].Caption, QStringLiteral("Błąd"));
    QVERIFY(!QFile::exists(zla));
}

// The picture never goes over the record open in the window (by its name
// or another path to it): the record would be written back after the PNG.
void TestStazOkno::timelineNeverOverTheRecord()
{
    TZakladkaOsiCzasu zakladka;
    TOkresyCzasowe oc;
    oc.DodajDaty(D("01-08-2009"), D("31-12-2015"), 0);
    zakladka.Odswiez(oc, TUstawieniaRodzajow());
    const QString rekord = FKatalog->filePath("kowalski.tvk");
    const QByteArray tresc = "[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=0\r\n";
    QFile f(rekord);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
    f.close();
    zakladka.PlikRekordu = [&] { return rekord; };
    for (const QString& cel : {rekord, FKatalog->path() + "/./kowalski.tvk"}) {
        TMessageBoxScript::Begin();
        TZakladkaOsiCzasu::DialogZapisu = [&](const QString&) {
            return std::optional<QString>(cel);
        };
        TMessageBoxScript::Answer(IDOK);
        zakladka.btnZapiszObraz->click();
        QCOMPARE(TMessageBoxScript::Calls().size(), 1);
        QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains("to jest otwarty plik stażu pracy"),
                 qPrintable(TMessageBoxScript::Calls()[0].Text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tresc);
        f.close();
    }
    // Another name is saved as before.
    QVERIFY(zakladka.ZapiszObraz(FKatalog->filePath("kowalski.png")));
}

void TestStazOkno::timelineOntoFullDisk_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("wolne");
    QTest::newRow("PNG, nothing free") << "os.png" << 0;
    QTest::newRow("SVG, 4 KiB free") << "os.svg" << 4096;
}

// "Zapisz obraz..." onto a real full disk: a Polish message with the
// reason, and the older picture of that name stays as it was.
void TestStazOkno::timelineOntoFullDisk()
{
    QFETCH(QString, nazwa);
    QFETCH(int, wolne);
    TPelnyDysk dysk(FKatalog->filePath("mnt"));
    if (!dysk.Zamontowany())
        QSKIP("mounting a tmpfs needs root");
    TZakladkaOsiCzasu zakladka;
    TOkresyCzasowe oc;
    for (int rok = 1980; rok < 2020; rok += 2)
        oc.DodajDaty(D(qPrintable(QStringLiteral("01-01-%1").arg(rok))),
                     D(qPrintable(QStringLiteral("30-06-%1").arg(rok))), 0);
    zakladka.Odswiez(oc, TUstawieniaRodzajow());
    const QString plik = dysk.Folder() + u'/' + nazwa;
    QFile stary(plik);
    QVERIFY(stary.open(QIODevice::WriteOnly));
    QCOMPARE(stary.write("stary obraz"), 11);
    stary.close();
    QVERIFY(dysk.Wypelnij(wolne));

    TZakladkaOsiCzasu::DialogZapisu = [&](const QString&) { return std::optional<QString>(plik); };
    TMessageBoxScript::Answer(IDOK);
    zakladka.btnZapiszObraz->click();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const QString tekst = TMessageBoxScript::Calls()[0].Text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Nie można zapisać pliku „%1”").arg(plik)),
             qPrintable(tekst));
    QVERIFY2(tekst.contains("brak miejsca na dysku"), qPrintable(tekst));
    QVERIFY(stary.open(QIODevice::ReadOnly));
    QCOMPARE(stary.readAll(), QByteArray("stary obraz"));
    QCOMPARE(QDir(dysk.Folder()).entryList(QDir::Files), QStringList{nazwa});
}

// A block longer than the table's room (art. 302¹ lines, the deadline, the
// employer) scrolls inside the tab: its last line can be reached.
void TestStazOkno::longEntitlementsBlockScrolls()
{
    auto okno = Start("[Main]\r\nMain0=43101;47848;0\r\n"
                      "[Doliczane]\r\nCount=1\r\nDoliczane0=40179;43100;2\r\n");
    QVERIFY(okno);
    okno->resize(480, 615);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    TPanelStazu* panel = okno->pnlStazu;
    panel->btnUprawnienia->click();
    auto* przewijany = okno->findChild<QScrollArea*>(QStringLiteral("scrUprawnienia"));
    QVERIFY(przewijany);
    QTRY_VERIFY(przewijany->isVisible());
    QVERIFY(panel->WierszeUprawnien().last().startsWith(u"Daty uprawnień liczone"));
    QLabel* wiersze = panel->lblUprawnieniaWiersze;
    QVERIFY(wiersze->height() >= wiersze->heightForWidth(wiersze->width()));
    // Scrolled to its end, the last line lies within the visible room.
    przewijany->verticalScrollBar()->setValue(przewijany->verticalScrollBar()->maximum());
    const QRect widoczny = przewijany->viewport()->rect();
    const QPoint koniec = wiersze->mapTo(przewijany->viewport(), QPoint(0, wiersze->height() - 1));
    QVERIFY2(widoczny.contains(koniec), qPrintable(QStringLiteral("%1 in %2").arg(koniec.y()).arg(widoczny.height())));
}

QTEST_MAIN(TestStazOkno)
#include "tst_stazokno.moc"
