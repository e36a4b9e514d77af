// The period list panel driven through its real fields and buttons.
#include "EdytorTest.h"

#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/PytanieTakNie.h"
#include "editor/RodzajeOkresow.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace EdytorTest;

class TstLista : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultDatesAndEnterEnterAddAPeriod();
    void showingAgainKeepsTheFields();
    void badDateShownRedAndRefused();
    void validDateRewritten_data();
    void validDateRewritten();
    void adding_data();
    void adding();
    void warningBlinksUntilTheNextAdd();
    void warningStopsBlinkingAfterFiveSeconds();
    void enterInDateToReturnsToBadDateFrom();
    void enterInDateToWithoutLeavingDateFrom();
    void buttonsDependOnTheNode();
    void collapseRefused();
    void changeBoundedByNeighbours();
    void changeCancelledChangesNothing();
    void deleteWithoutSubPeriodsAsksNothing();
    void deleteWithSubPeriodsAsks_data();
    void deleteWithSubPeriodsAsks();
    void deleteAllAsks_data();
    void deleteAllAsks();
    void questionIsAYesNoWindow();
    void kindNamesReadOnceAtCreation();

private:
    // A visible, active host window with a main-list panel.
    TfrmLista* NowyPanel(bool listaGlowna = true);
    QTreeWidgetItem* Wezel(int i) const { return fPanel->tv->topLevelItem(i); }

    std::unique_ptr<TSrodowisko> fSrodowisko;
    std::unique_ptr<QWidget> fOkno;
    TfrmLista* fPanel = nullptr;
    int fZmiany = 0;
};

void TstLista::initTestCase()
{
    fSrodowisko = std::make_unique<TSrodowisko>();
}

void TstLista::init()
{
    Daty::UstawDzisiaj(Dzien(15, 3, 2021));
    fZmiany = 0;
    TfrmLista::PlikEdytowanyHook = [this] { ++fZmiany; };
    PytanieTakNie::ZaprogramujOdpowiedzi({});
    PytanieTakNie::WyczyscDziennik();
    NowyPanel();
}

void TstLista::cleanup()
{
    fOkno.reset();
    fPanel = nullptr;
    TfrmLista::PlikEdytowanyHook = nullptr;
    RodzajeOkresow::UstawConfIni(nullptr);
    Daty::UstawDzisiaj(std::nullopt);
    QCOMPARE(PytanieTakNie::PozostaleOdpowiedzi(), 0);
}

TfrmLista* TstLista::NowyPanel(bool listaGlowna)
{
    fOkno.reset();
    fOkno = std::make_unique<QWidget>();
    auto* uklad = new QVBoxLayout(fOkno.get());
    fPanel = TfrmLista::CreateFrm(nullptr, listaGlowna);
    fPanel->setParent(fOkno.get());
    uklad->addWidget(fPanel);
    fOkno->resize(520, 440);
    fOkno->show();
    QApplication::setActiveWindow(fOkno.get());
    if (!QTest::qWaitForWindowActive(fOkno.get()))
        qWarning("host window not active");
    return fPanel;
}

void TstLista::defaultDatesAndEnterEnterAddAPeriod()
{
    QCOMPARE(fPanel->medtOd->Text(), Tekst(13, 2, 2021)); // today less 30 days
    QCOMPARE(fPanel->medtDo->Text(), Tekst(15, 3, 2021));
    QTRY_VERIFY(fPanel->medtOd->hasFocus());
    QCOMPARE(fPanel->medtOd->selectedText().size(), 1);
    QVERIFY(fPanel->btnOkresy->isVisible());
    QVERIFY(!fPanel->icbbStatus->isVisible());

    QTest::keyClick(fPanel->medtOd, Qt::Key_Return);
    QVERIFY(fPanel->medtDo->hasFocus());
    QTest::keyClick(fPanel->medtDo, Qt::Key_Return);

    QCOMPARE(fPanel->Okresy().Count(), 1);
    QCOMPARE(fPanel->Okresy().PodajRodzajOkresu(0), 0);
    QCOMPARE(WezlyDrzewa(fPanel->tv), QStringList{"13-02-2021<->15-03-2021"});
    QCOMPARE(ObrazekWezla(Wezel(0)), 0);
    QCOMPARE(Wezel(0)->icon(0).cacheKey(), fPanel->ilIkonki[0].cacheKey());
    QCOMPARE(fZmiany, 1);
    QVERIFY(fPanel->medtOd->hasFocus());
    QVERIFY(!fPanel->tmr1->isActive());
    // The fields keep their texts for the next period.
    QCOMPARE(fPanel->medtDo->Text(), Tekst(15, 3, 2021));
}

void TstLista::showingAgainKeepsTheFields()
{
    // The host's tab or window coming back keeps what was typed; only the
    // panel's own showing sets the default dates.
    Wpisz(fPanel->medtOd, "01012000");
    fOkno->hide();
    fOkno->show();
    QCOMPARE(fPanel->medtOd->Text(), QString("01-01-2000"));
    fPanel->hide();
    fPanel->show();
    QCOMPARE(fPanel->medtOd->Text(), Tekst(13, 2, 2021));
}

void TstLista::badDateShownRedAndRefused()
{
    Wpisz(fPanel->medtOd, "31022000");
    QCOMPARE(fPanel->medtOd->Text(), QString("31-02-2000"));
    fPanel->medtDo->setFocus(Qt::TabFocusReason);

    QCOMPARE(fPanel->medtOd->Tag, -1);
    QVERIFY(fPanel->medtOd->Blad());
    fPanel->medtOd->ensurePolished();
    QCOMPARE(fPanel->medtOd->palette().color(QPalette::Text),
             QColor(0xC0, 0x00, 0x00));                      // red, 4.5:1 on the focus colour
    QCOMPARE(fPanel->medtOd->Text(), QString("31-02-2000")); // stays as typed

    QTest::mouseClick(fPanel->btnDodaj, Qt::LeftButton);
    QCOMPARE(fPanel->Okresy().Count(), 0);
    QVERIFY(fPanel->tmr1->isActive());
    QVERIFY(fPanel->medtOd->hasFocus());
    QCOMPARE(fZmiany, 0);

    // Correcting the date clears the red.
    Wpisz(fPanel->medtOd, "28022000");
    fPanel->medtDo->setFocus(Qt::TabFocusReason);
    QCOMPARE(fPanel->medtOd->Tag, Dzien(28, 2, 2000));
    QVERIFY(!fPanel->medtOd->Blad());
}

void TstLista::validDateRewritten_data()
{
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("wynik"); // empty: not a date

    QTest::newRow("full") << "01-02-2000"
                          << "01-02-2000";
    QTest::newRow("blanks before digits") << " 1- 2-2000"
                                          << "01-02-2000";
    QTest::newRow("blanks after digits") << "1 -2 -2000"
                                         << "01-02-2000";
    QTest::newRow("leap day") << "29-02-2000"
                              << "29-02-2000";
    QTest::newRow("no leap day in 1900") << "29-02-1900"
                                         << "";
    QTest::newRow("month 13") << "01-13-2000"
                              << "";
    QTest::newRow("empty") << "  -  -    "
                           << "";
    QTest::newRow("short year") << "01-01-  20"
                                << "";
    QTest::newRow("day zero") << "00-01-2000"
                              << "";
}

void TstLista::validDateRewritten()
{
    QFETCH(QString, wpisane);
    QFETCH(QString, wynik);
    fPanel->medtOd->SetText(wpisane);
    fPanel->meDataExit(fPanel->medtOd);
    if (wynik.isEmpty()) {
        QCOMPARE(fPanel->medtOd->Tag, -1);
        QVERIFY(fPanel->medtOd->Blad());
    } else {
        QCOMPARE(fPanel->medtOd->Text(), wynik);
        QCOMPARE(fPanel->medtOd->Tag, *Daty::Parsuj(wynik));
        QVERIFY(!fPanel->medtOd->Blad());
    }
}

void TstLista::adding_data()
{
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("do_");
    QTest::addColumn<bool>("dodany");
    QTest::addColumn<QString>("powod"); // the reason shown under the fields

    // An entry 01-01-2000 to 31-05-2000 is present; days after 31-12-2010
    // are outside the bounds.
    const QString nakladanie = "Okres nakłada się na okres 01-01-2000 – 31-05-2000.";
    QTest::newRow("starts on the last day of the entry") << "31052000"
                                                         << "30062000" << false << nakladanie;
    QTest::newRow("starts the day after") << "01062000"
                                          << "30062000" << true << "";
    QTest::newRow("ends the day before") << "01011999"
                                         << "31121999" << true << "";
    QTest::newRow("encloses the entry") << "01121999"
                                        << "01062000" << false << nakladanie;
    QTest::newRow("inside the entry") << "01022000"
                                      << "01032000" << false << nakladanie;
    QTest::newRow("starts after it ends")
        << "10072000"
        << "05072000" << false << "Data „od” jest późniejsza niż data „do”.";
    QTest::newRow("one day") << "05072000"
                             << "05072000" << true << "";
    QTest::newRow("not a date") << "31022001"
                                << "05072001" << false << "Data „od” nie jest prawidłową datą.";
    QTest::newRow("past the bounds")
        << "01122010"
        << "31012011" << false << "Okres wykracza poza dozwolony zakres: do 31-12-2010.";
}

void TstLista::adding()
{
    QFETCH(QString, od);
    QFETCH(QString, do_);
    QFETCH(bool, dodany);
    QFETCH(QString, powod);
    fPanel->Okresy().DodajDaty(Dzien(1, 1, 2000), Dzien(31, 5, 2000), 0);
    fPanel->Okresy().setMaxDate(Dzien(31, 12, 2010));

    Wpisz(fPanel->medtOd, od);
    QTest::keyClick(fPanel->medtOd, Qt::Key_Return);
    Wpisz(fPanel->medtDo, do_);
    QTest::mouseClick(fPanel->btnDodaj, Qt::LeftButton);

    QCOMPARE(fPanel->Okresy().Count(), dodany ? 2 : 1);
    QCOMPARE(fPanel->tv->topLevelItemCount(), dodany ? 2 : 1);
    QCOMPARE(fPanel->tmr1->isActive(), !dodany);
    QCOMPARE(fZmiany, dodany ? 1 : 0);
    QCOMPARE(fPanel->lblPowod->isVisible(), !dodany);
    QCOMPARE(fPanel->lblPowod->text(), powod);
    if (!dodany)
        QCOMPARE(fPanel->pnlWarning->toolTip(), powod);
}

void TstLista::warningBlinksUntilTheNextAdd()
{
    fPanel->Okresy().DodajDaty(Dzien(1, 1, 2000), Dzien(31, 5, 2000), 0);
    fPanel->medtOd->SetText("31-05-2000");
    fPanel->medtDo->SetText("30-06-2000");
    fPanel->btnDodaj->click();

    QVERIFY(fPanel->tmr1->isActive());
    QCOMPARE(fPanel->tmr1->interval(), 500);
    QCOMPARE(fPanel->imgWarning->toolTip(), QString("Nieprawidłowe daty!"));
    QVERIFY(!fPanel->imgWarning->pixmap().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(fPanel->imgWarning->isVisible(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!fPanel->imgWarning->isVisible(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(fPanel->imgWarning->isVisible(), 2000);

    // Another refusal keeps it going; only a successful addition stops it.
    fPanel->btnDodaj->click();
    QVERIFY(fPanel->tmr1->isActive());
    fPanel->medtOd->SetText("01-06-2000");
    fPanel->btnDodaj->click();
    QCOMPARE(fPanel->Okresy().Count(), 2);
    QVERIFY(!fPanel->tmr1->isActive());
    QVERIFY(!fPanel->imgWarning->isVisible());
    QVERIFY(!fPanel->lblPowod->isVisible());
    QTest::qWait(600);
    QVERIFY(!fPanel->imgWarning->isVisible());
}

// Blinking stops after five seconds; the picture and the reason stay shown.
void TstLista::warningStopsBlinkingAfterFiveSeconds()
{
    fPanel->Okresy().DodajDaty(Dzien(1, 1, 2000), Dzien(31, 5, 2000), 0);
    fPanel->medtOd->SetText("31-05-2000");
    fPanel->medtDo->SetText("30-06-2000");
    fPanel->btnDodaj->click();
    QElapsedTimer czas;
    czas.start();
    QVERIFY(fPanel->tmr1->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!fPanel->tmr1->isActive(), 7000);
    QVERIFY2(czas.elapsed() >= 4500, qPrintable(QString::number(czas.elapsed())));
    QVERIFY(fPanel->imgWarning->isVisible());
    QVERIFY(fPanel->lblPowod->isVisible());
    QTest::qWait(700);
    QVERIFY(fPanel->imgWarning->isVisible());
    // A new refusal blinks again.
    fPanel->btnDodaj->click();
    QVERIFY(fPanel->tmr1->isActive());
}

void TstLista::enterInDateToReturnsToBadDateFrom()
{
    Wpisz(fPanel->medtOd, "3202");
    QTest::keyClick(fPanel->medtOd, Qt::Key_Return);
    QVERIFY(fPanel->medtDo->hasFocus());
    QCOMPARE(fPanel->medtOd->Tag, -1);
    QTest::keyClick(fPanel->medtDo, Qt::Key_Return);
    QVERIFY(fPanel->medtOd->hasFocus());
    QCOMPARE(fPanel->Okresy().Count(), 0);
    QVERIFY(!fPanel->tmr1->isActive()); // Enter does not click "Dodaj" here
}

void TstLista::enterInDateToWithoutLeavingDateFrom()
{
    // Texts put in by a host, Enter in date-to without date-from ever left.
    fPanel->medtOd->SetText("01-01-2000");
    fPanel->medtDo->SetText("31-01-2000");
    QTest::keyClick(fPanel->medtDo, Qt::Key_Return);
    QCOMPARE(WezlyDrzewa(fPanel->tv), QStringList{"01-01-2000<->31-01-2000"});
}

void TstLista::buttonsDependOnTheNode()
{
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 12, 2000), 0);
    TOkresyCzasowe zawarte;
    zawarte.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 2);
    okresy.ImportToIndex(0, zawarte);
    QCOMPARE(WezlyDrzewa(fPanel->tv),
             QStringList({"01-01-2000<->31-12-2000", "  01-03-2000<->31-03-2000"}));
    QCOMPARE(ObrazekWezla(Wezel(0)->child(0)), 2);

    QVERIFY(fPanel->btnEdytuj->isEnabled());
    KliknijWezel(fPanel->tv, Wezel(0)->child(0));
    QVERIFY(!fPanel->btnEdytuj->isEnabled());
    QVERIFY(!fPanel->btnUsun->isEnabled());
    QVERIFY(!fPanel->btnOkresy->isEnabled());
    QVERIFY(fPanel->btnUsunWszystkie->isEnabled());

    KliknijWezel(fPanel->tv, Wezel(0));
    QVERIFY(fPanel->btnEdytuj->isEnabled());
    QVERIFY(fPanel->btnUsun->isEnabled());
    QVERIFY(fPanel->btnOkresy->isEnabled());
}

void TstLista::collapseRefused()
{
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 12, 2000), 0);
    TOkresyCzasowe zawarte;
    zawarte.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 1);
    okresy.ImportToIndex(0, zawarte);
    QVERIFY(Wezel(0)->isExpanded());
    fPanel->tv->collapseItem(Wezel(0));
    QVERIFY(Wezel(0)->isExpanded());
    KliknijWezel(fPanel->tv, Wezel(0));
    QTest::keyClick(fPanel->tv, Qt::Key_Left);
    QVERIFY(Wezel(0)->isExpanded());
}

void TstLista::changeBoundedByNeighbours()
{
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 3, 2000), 0);
    okresy.DodajDaty(Dzien(1, 6, 2000), Dzien(30, 6, 2000), 0);

    // The first period may reach 31-05-2000, the day before its neighbour.
    KliknijWezel(fPanel->tv, Wezel(0));
    bool sprawdzone = false;
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QCOMPARE(dlg->windowTitle(), QString("Edycja dat"));
        QVERIFY(!dlg->pnlOkres->isVisible());
        QCOMPARE(dlg->icbbStatusEd->currentIndex(), -1);
        QCOMPARE(dlg->dtpOd->minimumDate(), QDate(1899, 12, 30));
        QCOMPARE(dlg->dtpDo->maximumDate(), QDate(2000, 5, 31));
        QCOMPARE(dlg->dtpOd->date(), QDate(2000, 1, 1));
        dlg->dtpDo->setDate(QDate(2000, 7, 15)); // beyond the limit: held at it
        QCOMPARE(dlg->dtpDo->date(), QDate(2000, 5, 31));
        sprawdzone = true;
        dlg->btnOK->click();
    });
    QTest::mouseClick(fPanel->btnEdytuj, Qt::LeftButton);
    QVERIFY(sprawdzone);
    QVERIFY(frmEdytujDaty == nullptr);
    QCOMPARE(okresy.GetStringDates(0),
             QString("%1;%2;0").arg(Dzien(1, 1, 2000)).arg(Dzien(31, 5, 2000)));
    QCOMPARE(WezlyDrzewa(fPanel->tv),
             QStringList({"01-01-2000<->31-05-2000", "01-06-2000<->30-06-2000"}));
    QCOMPARE(fZmiany, 1);

    // The second one may start on 01-06-2000 at the earliest, the day after the first.
    KliknijWezel(fPanel->tv, Wezel(1));
    sprawdzone = false;
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [&](TfrmEdytujDaty* dlg) {
        QCOMPARE(dlg->dtpOd->minimumDate(), QDate(2000, 6, 1));
        QCOMPARE(dlg->dtpDo->maximumDate(), QDate(4637, 11, 25)); // the collection's MaxDate
        sprawdzone = true;
        dlg->btnClose->click();
    });
    fPanel->btnEdytuj->click();
    QVERIFY(sprawdzone);
}

void TstLista::changeCancelledChangesNothing()
{
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 3, 2000), 0);
    KliknijWezel(fPanel->tv, Wezel(0));
    GdyOtwarte<TfrmEdytujDaty>(frmEdytujDaty, [](TfrmEdytujDaty* dlg) {
        dlg->dtpOd->setDate(QDate(2000, 2, 1));
        dlg->close(); // the caption's close box
    });
    fPanel->btnEdytuj->click();
    QCOMPARE(okresy.PodajDateOdStr(0), QString("01-01-2000"));
    QCOMPARE(fZmiany, 0);

    // Nothing selected: nothing opens.
    fPanel->tv->clearSelection();
    fPanel->btnEdytuj->click();
    QVERIFY(frmEdytujDaty == nullptr);
}

void TstLista::deleteWithoutSubPeriodsAsksNothing()
{
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 3, 2000), 0);
    okresy.DodajDaty(Dzien(1, 6, 2000), Dzien(30, 6, 2000), 0);
    KliknijWezel(fPanel->tv, Wezel(1));
    QTest::mouseClick(fPanel->btnUsun, Qt::LeftButton);
    QCOMPARE(okresy.Count(), 1);
    QCOMPARE(WezlyDrzewa(fPanel->tv), QStringList{"01-01-2000<->31-03-2000"});
    QVERIFY(PytanieTakNie::ZadanePytania().isEmpty());
    QCOMPARE(fZmiany, 1);

    // Nothing selected after the repaint: "Usuń" does nothing.
    fPanel->btnUsun->click();
    QCOMPARE(okresy.Count(), 1);
}

void TstLista::deleteWithSubPeriodsAsks_data()
{
    QTest::addColumn<bool>("tak");
    QTest::newRow("Tak deletes both") << true;
    QTest::newRow("Nie keeps both") << false;
}

void TstLista::deleteWithSubPeriodsAsks()
{
    QFETCH(bool, tak);
    TOkresyCzasowe& okresy = fPanel->Okresy();
    okresy.DodajDaty(Dzien(1, 1, 2000), Dzien(31, 12, 2000), 0);
    TOkresyCzasowe zawarte;
    zawarte.DodajDaty(Dzien(1, 3, 2000), Dzien(31, 3, 2000), 1);
    okresy.ImportToIndex(0, zawarte);

    KliknijWezel(fPanel->tv, Wezel(0));
    PytanieTakNie::ZaprogramujOdpowiedzi({tak});
    fPanel->btnUsun->click();

    QCOMPARE(PytanieTakNie::ZadanePytania(),
             QStringList{"Ten okres posiada wpisy \"okresy zawarte\". Jego usunięcie usunie także "
                         "te wpisy. Czy na pewno chcesz to zrobić?"});
    QCOMPARE(okresy.Count(), tak ? 0 : 1);
    if (!tak)
        QCOMPARE(okresy.PodajOkresCzasowy(0)->Count(), 1);
    QCOMPARE(fPanel->tv->topLevelItemCount(), tak ? 0 : 1);
    QCOMPARE(fZmiany, tak ? 1 : 0);
}

void TstLista::deleteAllAsks_data()
{
    QTest::addColumn<int>("okresow");
    QTest::addColumn<bool>("tak");
    QTest::newRow("Tak empties") << 2 << true;
    QTest::newRow("Nie keeps") << 2 << false;
    QTest::newRow("asked on an empty list too") << 0 << true;
}

void TstLista::deleteAllAsks()
{
    QFETCH(int, okresow);
    QFETCH(bool, tak);
    TOkresyCzasowe& okresy = fPanel->Okresy();
    for (int i = 0; i < okresow; ++i)
        okresy.DodajDaty(Dzien(1, 1, 2000 + i), Dzien(31, 3, 2000 + i), 0);
    // A child node selected does not matter.
    PytanieTakNie::ZaprogramujOdpowiedzi({tak});
    QTest::mouseClick(fPanel->btnUsunWszystkie, Qt::LeftButton);
    QCOMPARE(PytanieTakNie::ZadanePytania(),
             QStringList{"Czy na pewno chcesz usunąć wszystkie dane?"});
    QCOMPARE(okresy.Count(), tak ? 0 : okresow);
    QCOMPARE(fPanel->tv->topLevelItemCount(), tak ? 0 : okresow);
    QCOMPARE(fZmiany, tak ? 1 : 0);
}

void TstLista::questionIsAYesNoWindow()
{
    // The real question window: caption, icon and Polish buttons; "Nie" stops.
    fPanel->Okresy().DodajDaty(Dzien(1, 1, 2000), Dzien(31, 3, 2000), 0);
    QString tytul;
    QMessageBox::Icon ikona = QMessageBox::NoIcon;
    QStringList przyciski;
    // Answers the open box with `klawisz`, or "Tak" when klawisz is 0; the box
    // is always closed before any check, so a failure never hangs the test.
    const auto odpowiedz = [&](int klawisz) {
        QTimer::singleShot(50, [&, klawisz] {
            QWidget* modalne = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modalne)) {
                tytul = box->windowTitle();
                ikona = box->icon();
                przyciski.clear();
                for (QAbstractButton* b : box->buttons())
                    przyciski << b->text();
                for (QAbstractButton* b : box->buttons())
                    if (klawisz == 0 && b->text() == "Tak")
                        b->click();
            }
            if (klawisz != 0 && modalne)
                QTest::keyClick(modalne, Qt::Key(klawisz));
        });
    };

    odpowiedz(Qt::Key_Escape); // Esc answers "Nie"
    fPanel->btnUsunWszystkie->click();
    QCOMPARE(tytul, QString("Uwaga"));
    QCOMPARE(ikona, QMessageBox::Question);
    przyciski.sort();
    QCOMPARE(przyciski, QStringList({"Nie", "Tak"}));
    QCOMPARE(fPanel->Okresy().Count(), 1);

    odpowiedz(0);
    fPanel->btnUsunWszystkie->click();
    QCOMPARE(fPanel->Okresy().Count(), 0);
}

void TstLista::kindNamesReadOnceAtCreation()
{
    TPamiecIni ini;
    ini.WriteString("OkresB", "Nazwa", "Wojsko");
    RodzajeOkresow::UstawConfIni(&ini);
    NowyPanel(false);
    QCOMPARE(fPanel->icbbStatus->count(), 3);
    QCOMPARE(fPanel->icbbStatus->itemText(0), QString("Urlop bezpłatny"));
    QCOMPARE(fPanel->icbbStatus->itemText(1), QString("Wojsko"));
    QCOMPARE(fPanel->icbbStatus->itemText(2), QString("Warunki szkodliwe"));
    QCOMPARE(fPanel->icbbStatus->currentIndex(), 0);
    QCOMPARE(fPanel->icbbStatus->itemIcon(2).cacheKey(), fPanel->ilIkonki[3].cacheKey());

    // A panel keeps its names; an edit dialog reads them anew.
    ini.WriteString("OkresB", "Nazwa", "Służba");
    QCOMPARE(fPanel->icbbStatus->itemText(1), QString("Wojsko"));
    TfrmEdytujDaty dlg;
    QCOMPARE(dlg.icbbStatusEd->itemText(1), QString("Służba"));
}

TENVIK_TEST_MAIN(TstLista)
#include "tst_lista.moc"
