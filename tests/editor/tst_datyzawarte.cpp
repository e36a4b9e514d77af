// The contained-periods window and the edit dialog, opened from the main list.
#include "EdytorTest.h"

#include "editor/DatePicker.h"
#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/PytanieTakNie.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace EdytorTest;

class TstDatyZawarte : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowShowsThePeriodAndAddsItWhole();
    void subPeriodRange_data();
    void subPeriodRange();
    void cancelKeepsSubPeriodsButMarksAChange();
    void okAfterDeletingAllRemovesSubPeriods();
    void thirdKindWithThirdPicture();
    void changeSubPeriodChangesItsKind();
    void periodWithSubPeriodsCannotUncoverThem();
    void reversedDatesDoNotLeaveThroughOk();
    void editRefusesADatePastThePeriod_data();
    void editRefusesADatePastThePeriod();
    void subPeriodsTheWindowCannotTakeAreTold();
    void reversedSubPeriodStaysCovered();

private:
    QTreeWidgetItem* Wezel(int i) const { return fPanel->tv->topLevelItem(i); }
    // Opens "Okresy zawarte..." on period i and runs `akcja` inside the window.
    void OtworzOkresyZawarte(int i, std::function<void(TfrmDatyZawarte*)> akcja);

    std::unique_ptr<TSrodowisko> fSrodowisko;
    std::unique_ptr<QWidget> fOkno;
    TfrmLista* fPanel = nullptr;
    int fZmiany = 0;
};

void TstDatyZawarte::initTestCase()
{
    fSrodowisko = std::make_unique<TSrodowisko>();
}

void TstDatyZawarte::init()
{
    Daty::UstawDzisiaj(Dzien(15, 3, 2021));
    fZmiany = 0;
    TfrmLista::PlikEdytowanyHook = [this] { ++fZmiany; };
    PytanieTakNie::ZaprogramujOdpowiedzi({});
    PytanieTakNie::WyczyscDziennik();

    fOkno = std::make_unique<QWidget>();
    auto* uklad = new QVBoxLayout(fOkno.get());
    fPanel = TfrmLista::CreateFrm(nullptr, true);
    fPanel->setParent(fOkno.get());
    uklad->addWidget(fPanel);
    fOkno->show();
    QApplication::setActiveWindow(fOkno.get());
    QVERIFY(QTest::qWaitForWindowActive(fOkno.get()));
    fPanel->Okresy().DodajDaty(Dzien(1, 1, 2000), Dzien(31, 12, 2000), 0);
}

void TstDatyZawarte::cleanup()
{
    fOkno.reset();
    fPanel = nullptr;
    TfrmLista::PlikEdytowanyHook = nullptr;
    Daty::UstawDzisiaj(std::nullopt);
    QCOMPARE(PytanieTakNie::PozostaleOdpowiedzi(), 0);
}

void TstDatyZawarte::OtworzOkresyZawarte(int i, std::function<void(TfrmDatyZawarte*)> akcja)
{
    KliknijWezel(fPanel->tv, Wezel(i));
    bool wykonane = false;
    GdyOtwarte<TfrmDatyZawarte>(frmDatyZawarte, [&](TfrmDatyZawarte* okno) {
        // The window's own panel has the focus, so typing goes there.
        QTRY_VERIFY(okno->frmSubOkresy->medtOd->hasFocus());
        akcja(okno);
        wykonane = true;
    });
    QTest::mouseClick(fPanel->btnOkresy, Qt::LeftButton);
    QVERIFY(wykonane);
    QVERIFY(frmDatyZawarte == nullptr);
}

void TstDatyZawarte::windowShowsThePeriodAndAddsItWhole()
{
    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        TfrmLista* p = okno->frmSubOkresy;
        QCOMPARE(okno->windowTitle(), QString("Okresy zawarte"));
        QCOMPARE(okno->lblOkresy->text(),
                 QString("Okresy zawarte pomiędzy \ndniem 01-01-2000 a dniem 31-12-2000"));
        QCOMPARE(p->medtOd->Text(), QString("01-01-2000"));
        QCOMPARE(p->medtDo->Text(), QString("31-12-2000"));
        QCOMPARE(p->tv->topLevelItemCount(), 0);
        QVERIFY(p->icbbStatus->isVisible());
        QVERIFY(!p->btnOkresy->isVisible());
        QCOMPARE(p->icbbStatus->currentIndex(), 0);
        QTest::keyClick(p->medtOd, Qt::Key_Return);
        QTest::keyClick(p->medtDo, Qt::Key_Return);
        QCOMPARE(p->Okresy().Count(), 1);
        okno->btnOK->click();
    });
    TOkresyCzasowe* zawarte = fPanel->Okresy().PodajOkresCzasowy(0);
    QVERIFY(zawarte);
    QCOMPARE(zawarte->GetStringDates(0),
             QString("%1;%2;1").arg(Dzien(1, 1, 2000)).arg(Dzien(31, 12, 2000)));
    QCOMPARE(WezlyDrzewa(fPanel->tv),
             QStringList({"01-01-2000<->31-12-2000", "  01-01-2000<->31-12-2000"}));
    QCOMPARE(ObrazekWezla(Wezel(0)->child(0)), 1);
    QCOMPARE(fZmiany, 1);
}

void TstDatyZawarte::subPeriodRange_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("do_");
    QTest::addColumn<bool>("dodany");
    QTest::addColumn<QString>("powod"); // shown beside the blinking warning
    const QString poza =
        QStringLiteral("Okres zawarty musi mieścić się w okresie zatrudnienia 01-01-2000 – "
                       "31-12-2000.");
    // 01-03-2000 to 31-03-2000 is already there.
    QTest::newRow("a day before the period") << "31121999"
                                             << "10012000" << false << poza;
    QTest::newRow("a day after the period") << "20122000"
                                            << "01012001" << false << poza;
    QTest::newRow("years after the period") << "01122000"
                                            << "20072006" << false << poza;
    QTest::newRow("past the period and sharing a day") << "15032000"
                                                       << "01012001" << false << poza;
    QTest::newRow("period's own first day") << "01012000"
                                            << "10012000" << true << QString();
    QTest::newRow("day after another") << "01042000"
                                       << "30042000" << true << QString();
    QTest::newRow("sharing a day")
        << "31032000"
        << "30042000" << false << "Okres nakłada się na okres 01-03-2000 – 31-03-2000.";
}

void TstDatyZawarte::subPeriodRange()
{
    QFETCH(QString, od);
    QFETCH(QString, do_);
    QFETCH(bool, dodany);
    QFETCH(QString, powod);
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 2);
    fPanel->Okresy().ImportToIndex(0, stare);

    OtworzOkresyZawarte(0, [&](TfrmDatyZawarte* okno) {
        TfrmLista* p = okno->frmSubOkresy;
        QCOMPARE(WezlyDrzewa(p->tv), QStringList{"01-03-2000<->31-03-2000"});
        Wpisz(p->medtOd, od);
        QTest::keyClick(p->medtOd, Qt::Key_Return);
        Wpisz(p->medtDo, do_);
        QTest::keyClick(p->medtDo, Qt::Key_Return);
        QCOMPARE(p->Okresy().Count(), dodany ? 2 : 1);
        QCOMPARE(p->tmr1->isActive(), !dodany);
        QCOMPARE(p->lblPowod->isVisible() ? p->lblPowod->text() : QString(), powod);
        okno->btnOK->click();
    });
    QCOMPARE(fPanel->Okresy().PodajOkresCzasowy(0)->Count(), dodany ? 2 : 1);
}

void TstDatyZawarte::cancelKeepsSubPeriodsButMarksAChange()
{
    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        okno->frmSubOkresy->btnDodaj->click();
        QCOMPARE(okno->frmSubOkresy->Okresy().Count(), 1);
        QTest::mouseClick(okno->btnClose, Qt::LeftButton);
    });
    QVERIFY(fPanel->Okresy().PodajOkresCzasowy(0) == nullptr);
    QCOMPARE(fPanel->tv->topLevelItem(0)->childCount(), 0);
    QCOMPARE(fZmiany, 1);
}

void TstDatyZawarte::okAfterDeletingAllRemovesSubPeriods()
{
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 2);
    stare.DodajDaty(Dzien(1, 5, 2000), Dzien(31, 5, 2000), 3);
    fPanel->Okresy().ImportToIndex(0, stare);

    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        QCOMPARE(okno->frmSubOkresy->Okresy().Count(), 2);
        PytanieTakNie::ZaprogramujOdpowiedzi({true});
        okno->frmSubOkresy->btnUsunWszystkie->click();
        okno->btnOK->click();
    });
    QVERIFY(fPanel->Okresy().PodajOkresCzasowy(0) == nullptr);
    QCOMPARE(WezlyDrzewa(fPanel->tv), QStringList{"01-01-2000<->31-12-2000"});
    QCOMPARE(fZmiany, 1);
}

void TstDatyZawarte::thirdKindWithThirdPicture()
{
    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        TfrmLista* p = okno->frmSubOkresy;
        p->icbbStatus->setCurrentIndex(2);
        Wpisz(p->medtOd, "01022000");
        QTest::keyClick(p->medtOd, Qt::Key_Return);
        Wpisz(p->medtDo, "29022000");
        QTest::mouseClick(p->btnDodaj, Qt::LeftButton);
        QCOMPARE(p->Okresy().PodajRodzajOkresu(0), 3);
        QTreeWidgetItem* w = p->tv->topLevelItem(0);
        QCOMPARE(ObrazekWezla(w), 3);
        QCOMPARE(w->icon(0).cacheKey(), p->ilIkonki[3].cacheKey());
        okno->btnOK->click();
    });
    QTreeWidgetItem* dziecko = Wezel(0)->child(0);
    QVERIFY(dziecko);
    QCOMPARE(dziecko->text(0), QString("01-02-2000<->29-02-2000"));
    QCOMPARE(ObrazekWezla(dziecko), 3);
    QCOMPARE(dziecko->icon(0).cacheKey(), fPanel->ilIkonki[3].cacheKey());
}

void TstDatyZawarte::changeSubPeriodChangesItsKind()
{
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 2);
    fPanel->Okresy().ImportToIndex(0, stare);

    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        TfrmLista* p = okno->frmSubOkresy;
        KliknijWezel(p->tv, p->tv->topLevelItem(0));
        bool sprawdzone = false;
        GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
            QVERIFY(dlg->pnlOkres->isVisible());
            QCOMPARE(dlg->icbbStatusEd->currentIndex(), 1); // kind 2
            QCOMPARE(dlg->icbbStatusEd->itemIcon(2).cacheKey(), p->ilIkonki[3].cacheKey());
            // Bounded by the employment period.
            QCOMPARE(dlg->dtpOd->minimumDate(), QDate(2000, 1, 1));
            QCOMPARE(dlg->dtpDo->maximumDate(), QDate(2000, 12, 31));
            dlg->icbbStatusEd->setCurrentIndex(2);
            dlg->dtpDo->setDate(QDate(2000, 4, 15));
            sprawdzone = true;
            dlg->btnOK->click();
        });
        p->btnEdytuj->click();
        QVERIFY(sprawdzone);
        QCOMPARE(p->Okresy().GetStringDates(0),
                 QString("%1;%2;3").arg(Dzien(1, 3, 2000)).arg(Dzien(15, 4, 2000)));
        QCOMPARE(ObrazekWezla(p->tv->topLevelItem(0)), 3);
        okno->btnClose->click();
    });
    // Cancelled: the main list keeps the old sub-period, but the change was marked.
    QCOMPARE(fPanel->Okresy().PodajOkresCzasowy(0)->GetStringDates(0),
             QString("%1;%2;2").arg(Dzien(1, 3, 2000)).arg(Dzien(31, 3, 2000)));
    QCOMPARE(fZmiany, 1);
}

void TstDatyZawarte::periodWithSubPeriodsCannotUncoverThem()
{
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 1);
    fPanel->Okresy().ImportToIndex(0, stare);
    KliknijWezel(fPanel->tv, Wezel(0));
    bool sprawdzone = false;
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QCOMPARE(dlg->dtpOd->maximumDate(), QDate(2000, 3, 1));
        QCOMPARE(dlg->dtpDo->minimumDate(), QDate(2000, 3, 31));
        dlg->dtpOd->setDate(QDate(2000, 3, 2));
        QCOMPARE(dlg->dtpOd->date(), QDate(2000, 3, 1));
        dlg->dtpDo->setDate(QDate(2000, 3, 31));
        QCOMPARE(dlg->dtpDo->date(), QDate(2000, 3, 31));
        sprawdzone = true;
        dlg->btnOK->click();
    });
    fPanel->btnEdytuj->click();
    QVERIFY(sprawdzone);
    QCOMPARE(fPanel->Okresy().GetStringDates(0),
             QString("%1;%2;0").arg(Dzien(1, 3, 2000)).arg(Dzien(31, 3, 2000)));
    QCOMPARE(Wezel(0)->childCount(), 1);
    QCOMPARE(fPanel->tv->currentItem(), Wezel(0)); // still selected after the repaint
}

void TstDatyZawarte::reversedDatesDoNotLeaveThroughOk()
{
    KliknijWezel(fPanel->tv, Wezel(0));
    bool sprawdzone = false;
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QVERIFY(!dlg->lblBlad->isVisible());
        dlg->dtpOd->setDate(QDate(2000, 6, 1));
        dlg->dtpDo->setDate(QDate(2000, 5, 31));
        QVERIFY(dlg->lblBlad->isVisible());
        QVERIFY(!dlg->btnOK->isEnabled());
        dlg->accept(); // any other road to OK is refused as well
        QVERIFY(dlg->isVisible());
        dlg->dtpDo->setDate(QDate(2000, 6, 1)); // a one-day period is fine
        QVERIFY(!dlg->lblBlad->isVisible());
        QVERIFY(dlg->btnOK->isEnabled());
        sprawdzone = true;
        dlg->btnOK->click();
    });
    fPanel->btnEdytuj->click();
    QVERIFY(sprawdzone);
    QCOMPARE(fPanel->Okresy().GetStringDates(0),
             QString("%1;%2;0").arg(Dzien(1, 6, 2000)).arg(Dzien(1, 6, 2000)));
}

void TstDatyZawarte::editRefusesADatePastThePeriod_data()
{
    QTest::addColumn<bool>("podokres"); // "Zmień..." on the sub-period, else on its period
    QTest::addColumn<bool>("doDnia");   // typed into "Do", else into "Od"
    QTest::addColumn<QString>("cyfry");
    QTest::addColumn<QString>("powod");
    const QString poza = QStringLiteral(": okres zawarty musi mieścić się w okresie "
                                        "zatrudnienia 01-01-2000 – 31-12-2000.");
    const QString obejmuje =
        QStringLiteral(": okres musi obejmować swoje okresy zawarte (01-03-2000 – 31-03-2000).");
    // The sub-period 01-03-2000..31-03-2000 of the period 01-01-2000..31-12-2000.
    QTest::newRow("sub-period ending after its period") << true << true << "15012001"
                                                        << "Nie przyjęto 15-01-2001" + poza;
    QTest::newRow("sub-period ending years after its period") << true << true << "20072006"
                                                              << "Nie przyjęto 20-07-2006" + poza;
    QTest::newRow("sub-period starting before its period") << true << false << "31121999"
                                                           << "Nie przyjęto 31-12-1999" + poza;
    QTest::newRow("period ending before its sub-period ends")
        << false << true << "15032000"
        << "Nie przyjęto 15-03-2000" + obejmuje;
    QTest::newRow("period starting after its sub-period starts")
        << false << false << "02032000"
        << "Nie przyjęto 02-03-2000" + obejmuje;
}

// "Zmień..." refuses a date that would put a sub-period past its period,
// from either side, and says why; OK then keeps the dates as they were.
void TstDatyZawarte::editRefusesADatePastThePeriod()
{
    QFETCH(bool, podokres);
    QFETCH(bool, doDnia);
    QFETCH(QString, cyfry);
    QFETCH(QString, powod);
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 3);
    fPanel->Okresy().ImportToIndex(0, stare);

    const auto popraw = [&](TfrmLista* lista) {
        bool sprawdzone = false;
        GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
            TDatePicker* picker = doDnia ? dlg->dtpDo : dlg->dtpOd;
            picker->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(picker, Qt::Key_Home);
            QTest::keyClicks(picker, cyfry);
            QTest::keyClick(picker, Qt::Key_Return);
            QVERIFY(dlg->lblBlad->isVisible());
            QCOMPARE(dlg->lblBlad->text(), powod);
            sprawdzone = true;
            dlg->btnOK->click();
        });
        KliknijWezel(lista->tv, lista->tv->topLevelItem(0));
        lista->btnEdytuj->click();
        QVERIFY(sprawdzone);
    };
    if (podokres) {
        OtworzOkresyZawarte(0, [&](TfrmDatyZawarte* okno) {
            popraw(okno->frmSubOkresy);
            okno->btnOK->click();
        });
    } else {
        popraw(fPanel);
    }
    QCOMPARE(WezlyDrzewa(fPanel->tv),
             (QStringList{"01-01-2000<->31-12-2000", "  01-03-2000<->31-03-2000"}));
}

// Sub-periods handed to the window that it cannot hold are told, not
// dropped unsaid; "Anuluj" keeps them.
void TstDatyZawarte::subPeriodsTheWindowCannotTakeAreTold()
{
    // Set past the period behind the editors' back, as no file load or
    // editor does.
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 3);
    stare.DodajDaty(Dzien(1, 12, 2000), Dzien(20, 7, 2006), 3);
    fPanel->Okresy().ImportToIndex(0, stare);
    OtworzOkresyZawarte(0, [](TfrmDatyZawarte* okno) {
        TfrmLista* p = okno->frmSubOkresy;
        QCOMPARE(WezlyDrzewa(p->tv), QStringList{"01-03-2000<->31-03-2000"});
        QVERIFY(p->tmr1->isActive());
        QVERIFY2(p->lblPowod->text().contains(": 1."), qPrintable(p->lblPowod->text()));
        okno->btnClose->click();
    });
    QCOMPARE(fPanel->Okresy().PodajOkresCzasowy(0)->Count(), 2);
}

// A reversed sub-period (from a hand-edited file) ends before it starts:
// the period keeps both its days, not just the last sub-period's end.
void TstDatyZawarte::reversedSubPeriodStaysCovered()
{
    TOkresyCzasowe stare;
    stare.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 1);
    stare.DodajDaty(Dzien(20, 6, 2000), Dzien(10, 6, 2000), 2);
    fPanel->Okresy().ImportToIndex(0, stare);
    KliknijWezel(fPanel->tv, Wezel(0));
    bool sprawdzone = false;
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QCOMPARE(dlg->dtpOd->maximumDate(), QDate(2000, 3, 1));
        QCOMPARE(dlg->dtpDo->minimumDate(), QDate(2000, 6, 20));
        sprawdzone = true;
        dlg->btnClose->click();
    });
    fPanel->btnEdytuj->click();
    QVERIFY(sprawdzone);
}

TENVIK_TEST_MAIN(TstDatyZawarte)
#include "tst_datyzawarte.moc"
