// The period list panel: periods are typed, listed, corrected and deleted here.
#include "editor/Lista.h"

#include "desktop/Czcionki.h"
#include "editor/DatePicker.h"
#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Ikonki.h"
#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "editor/PytanieTakNie.h"
#include "editor/RodzajeOkresow.h"
#include "framework/Dostepnosc.h"
#include "model/OkresyCzasowe.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void()> TfrmLista::PlikEdytowanyHook;
TfrmEdytujDaty* frmEdytujDaty = nullptr;
TfrmDatyZawarte* frmDatyZawarte = nullptr;

namespace {

QFont CzcionkaStalaSzerokosc(int piksele, bool pogrubiona)
{
    QFont f = Czcionki::Czcionka({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                  QStringLiteral("DejaVu Sans Mono")},
                                 piksele, true);
    f.setBold(pogrubiona);
    return f;
}

// "dd-MM-yyyy" as typed in a masked field: blanks around the digits of a
// group are allowed (" 1- 2-2000"), the year needs all four digits.
std::optional<TDzien> ParsujPole(const QString& tekst)
{
    const QStringList grupy = tekst.split(QLatin1Char('-'));
    if (grupy.size() != 3)
        return std::nullopt;
    QString czesci[3];
    for (int i = 0; i < 3; ++i) {
        czesci[i] = grupy[i].trimmed();
        if (czesci[i].isEmpty())
            return std::nullopt;
    }
    if (czesci[0].size() > 2 || czesci[1].size() > 2 || czesci[2].size() != 4)
        return std::nullopt;
    const QString znormalizowany =
        czesci[0].rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
        czesci[1].rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') + czesci[2];
    return Daty::Parsuj(znormalizowany);
}

bool KlawiszEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Clears a global window pointer when the modal window's scope ends.
template <class T> struct TWskaznikOkna
{
    T*& wskaznik;
    TWskaznikOkna(T*& w, T* okno) : wskaznik(w) { wskaznik = okno; }
    ~TWskaznikOkna() { wskaznik = nullptr; }
};

} // namespace

TfrmLista::TfrmLista(QWidget* AOwner, bool SubOkresy) : QWidget(AOwner), FSubOkresy(SubOkresy)
{
    ZbudujKontrolki();
    FormCreate();
}

TfrmLista* TfrmLista::CreateFrm(QWidget* AOwner, bool SubOkresy)
{
    return new TfrmLista(AOwner, SubOkresy);
}

TfrmLista::~TfrmLista()
{
    FormDestroy();
}

void TfrmLista::ZbudujKontrolki()
{
    setObjectName(QStringLiteral("frmLista"));
    resize(471, 397);
    setFont(Czcionki::Czcionka({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 12));

    ilIkonki = Ikonki::Okresy();

    tv = new TOkresyTree(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->UstawObrazki(&ilIkonki);
    tv->setFont(CzcionkaStalaSzerokosc(16, true));
    QPalette paleta = tv->palette();
    paleta.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xDD));
    tv->setPalette(paleta);

    auto przycisk = [this](const QString& nazwa, const QString& tekst, const QIcon& ikona,
                           int wysokosc) {
        auto* b = new QPushButton(ikona, tekst, this);
        b->setObjectName(nazwa);
        b->setFixedSize(163, wysokosc);
        b->setIconSize(QSize(16, 16));
        b->setAutoDefault(false);
        return b;
    };
    btnEdytuj =
        przycisk(QStringLiteral("btnEdytuj"), QStringLiteral("&Zmień..."), Ikonki::Edytuj(), 28);
    btnUsun = przycisk(QStringLiteral("btnUsun"), QStringLiteral("&Usuń"), Ikonki::Usun(), 28);
    btnUsunWszystkie = przycisk(QStringLiteral("btnUsunWszystkie"),
                                QStringLiteral("Usuń &wszystkie..."), Ikonki::UsunWszystkie(), 28);
    btnOkresy = przycisk(QStringLiteral("btnOkresy"), QStringLiteral("O&kresy zawarte..."),
                         Ikonki::OkresyZawarte(), 28);
    btnDodaj = przycisk(QStringLiteral("btnDodaj"), QStringLiteral("Dod&aj"), Ikonki::Dodaj(), 24);

    icbbStatus = new QComboBox(this);
    icbbStatus->setObjectName(QStringLiteral("icbbStatus"));
    icbbStatus->setFixedWidth(163);
    icbbStatus->setIconSize(QSize(16, 16));

    auto poleDaty = [this](const QString& nazwa) {
        auto* p = new TMaskEdit(this);
        p->setObjectName(nazwa);
        p->setFont(CzcionkaStalaSzerokosc(15, false));
        const int szerokosc =
            p->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12;
        p->setFixedWidth(szerokosc);
        p->OnEnter = [this](TMaskEdit* s) { meDataEnter(s); };
        p->OnExit = [this](TMaskEdit* s) { meDataExit(s); };
        return p;
    };
    medtOd = poleDaty(QStringLiteral("medtOd"));
    medtDo = poleDaty(QStringLiteral("medtDo"));
    medtOd->OnKeyPress = [this](TMaskEdit*, QKeyEvent* e) { return medtOd_KeyPress(e); };
    medtDo->OnKeyPress = [this](TMaskEdit*, QKeyEvent* e) { return medtDo_KeyPress(e); };

    // The picture blinks inside a panel of its own, so the fields never move.
    pnlWarning = new QFrame(this);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    pnlWarning->setFrameShape(QFrame::NoFrame);
    pnlWarning->setFixedSize(23, 23);
    imgWarning = new QLabel(pnlWarning);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setGeometry(2, 2, 19, 19);
    imgWarning->setToolTip(QStringLiteral("Nieprawidłowe daty!"));
    imgWarning->hide();
    // The reason in words, steady under the fields while the picture blinks.
    lblPowod = new QLabel(this);
    lblPowod->setObjectName(QStringLiteral("lblPowod"));
    lblPowod->setWordWrap(true);
    QPalette czerwony = lblPowod->palette();
    czerwony.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    lblPowod->setPalette(czerwony);
    lblPowod->hide();
    Dostepnosc::PowodDlaPol(lblPowod, {medtOd, medtDo});

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(500);

    auto* kolumna = new QVBoxLayout;
    kolumna->setContentsMargins(0, 0, 0, 0);
    kolumna->setSpacing(4);
    kolumna->addWidget(btnEdytuj);
    kolumna->addWidget(btnUsun);
    kolumna->addWidget(btnUsunWszystkie);
    kolumna->addSpacing(16);
    kolumna->addWidget(btnOkresy);
    kolumna->addStretch(1);
    kolumna->addWidget(icbbStatus);

    auto* daty = new QHBoxLayout;
    daty->setContentsMargins(0, 0, 0, 0);
    daty->setSpacing(2);
    daty->addWidget(medtOd);
    daty->addWidget(pnlWarning);
    daty->addWidget(medtDo);
    daty->addStretch(1);

    auto* siatka = new QGridLayout(this);
    siatka->setContentsMargins(4, 4, 4, 4);
    siatka->setHorizontalSpacing(6);
    siatka->setVerticalSpacing(4);
    siatka->addWidget(tv, 0, 0);
    siatka->addLayout(kolumna, 0, 1);
    siatka->addLayout(daty, 1, 0);
    siatka->addWidget(btnDodaj, 1, 1);
    siatka->addWidget(lblPowod, 2, 0, 1, 2);
    siatka->setColumnStretch(0, 1);
    siatka->setRowStretch(0, 1);

    setTabOrder(medtOd, medtDo);
    setTabOrder(medtDo, btnDodaj);

    connect(btnDodaj, &QPushButton::clicked, this, &TfrmLista::btnDodajClick);
    connect(btnEdytuj, &QPushButton::clicked, this, &TfrmLista::btnEdytujClick);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmLista::btnUsunClick);
    connect(btnUsunWszystkie, &QPushButton::clicked, this, &TfrmLista::btnUsunWszystkieClick);
    connect(btnOkresy, &QPushButton::clicked, this, &TfrmLista::btnOkresyClick);
    connect(tmr1, &QTimer::timeout, this, &TfrmLista::tmr1Timer);
    // A click and a selection moved by the keyboard both update the buttons.
    connect(tv, &QTreeWidget::itemClicked, this, [this] { tv_Click(); });
    connect(tv, &QTreeWidget::itemSelectionChanged, this, [this] { tv_Click(); });
    connect(tv, &QTreeWidget::itemCollapsed, this, &TfrmLista::tv_Collapsing);
    // Double-click, Enter or F2 on a period opens "Zmień..." for it, as in
    // other lists; a sub-period node under its period opens nothing.
    tv->setExpandsOnDoubleClick(false);
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* wezel) {
        if (wezel && !wezel->parent() && btnEdytuj->isEnabled())
            btnEdytujClick();
    });
    tv->installEventFilter(this);
}

bool TfrmLista::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tv && event->type() == QEvent::KeyPress) {
        auto* klawisz = static_cast<QKeyEvent*>(event);
        const int k = klawisz->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F2) &&
            !(klawisz->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Taken here in every case: Enter must not reach a dialog's
            // default button (the contained-periods window's OK).
            if (ZaznaczonyOkres() >= 0 && btnEdytuj->isEnabled())
                btnEdytujClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLista::FormCreate()
{
    // Names for a screen reader: the captions show the meaning only by place.
    const QString czego = FSubOkresy ? QStringLiteral("Okres") : QStringLiteral("Okres zawarty");
    medtOd->setAccessibleName(czego + QStringLiteral(" od"));
    medtDo->setAccessibleName(czego + QStringLiteral(" do"));
    tv->setAccessibleName(FSubOkresy ? QStringLiteral("Okresy zatrudnienia")
                                     : QStringLiteral("Okresy zawarte"));
    icbbStatus->setAccessibleName(QStringLiteral("Rodzaj okresu zawartego"));
    imgWarning->setAccessibleName(QStringLiteral("Nieprawidłowe daty!"));
    FOkresy = std::make_unique<TOkresyCzasowe>(tv);
    WczytajRodzaje();
    btnOkresy->setVisible(FSubOkresy);
    icbbStatus->setVisible(!FSubOkresy);
}

void TfrmLista::WczytajRodzaje()
{
    const int wybrany = icbbStatus->currentIndex();
    const QStringList nazwy = RodzajeOkresow::Nazwy();
    icbbStatus->clear();
    tv->UstawNazwyRodzajow(nazwy);
    for (int i = 0; i < nazwy.size(); ++i)
        icbbStatus->addItem(ilIkonki.value(i + 1), nazwy[i]);
    icbbStatus->setCurrentIndex(wybrany >= 0 ? wybrany : 0);
}

void TfrmLista::FormShow()
{
    const TDateTime min = FOkresy->MinDate();
    const TDateTime max = FOkresy->MaxDate();
    const TDzien dzisiaj = Daty::Dzisiaj();
    medtOd->SetText(
        Daty::Formatuj(min == Daty::DzienMin ? TDzien(dzisiaj - 30) : Daty::Obetnij(min)));
    medtDo->SetText(Daty::Formatuj(max == Daty::DzienMax ? dzisiaj : Daty::Obetnij(max)));
    medtOd->setFocus(Qt::OtherFocusReason);
    medtOd->setCursorPosition(0);
    medtOd->ZaznaczZnakPrzyKursorze();
}

void TfrmLista::FormDestroy()
{
    tmr1->stop();
    // The collection empties the tree as it goes, so it goes before the tree.
    FOkresy.reset();
}

void TfrmLista::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once per showing of the panel itself, not each time its host's tab returns.
    if (!FPokazany) {
        FPokazany = true;
        FormShow();
    }
}

void TfrmLista::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (isHidden())
        FPokazany = false;
}

void TfrmLista::meDataEnter(TMaskEdit* Sender)
{
    Sender->ZaznaczZnakPrzyKursorze();
}

void TfrmLista::meDataExit(TMaskEdit* Sender)
{
    const bool bylBlad = Sender->Blad();
    if (SprawdzDate(Sender)) {
        // The reason goes with the last wrong field; a refused addition's
        // reason stays until the next addition.
        if (bylBlad && !tmr1->isActive() && !medtOd->Blad() && !medtDo->Blad()) {
            lblPowod->hide();
            lblPowod->clear();
        }
        return;
    }
    // The red text says what is wrong at once, not only at "Dodaj".
    const QString powod = PowodOdrzuconejDaty(
        Sender->Text(), Sender == medtOd ? QStringLiteral("od") : QStringLiteral("do"),
        Daty::Obetnij(FOkresy->MinDate()), Daty::Obetnij(FOkresy->MaxDate()));
    lblPowod->setText(powod);
    lblPowod->show();
    pnlWarning->setToolTip(powod);
}

std::optional<TDzien> TfrmLista::SprawdzDate(TMaskEdit* pole)
{
    const std::optional<TDzien> dzien = ParsujPole(pole->Text());
    if (dzien) {
        pole->Tag = *dzien;
        pole->UstawBlad(false);
        pole->SetText(Daty::Formatuj(*dzien));
    } else {
        pole->Tag = -1;
        pole->UstawBlad(true);
    }
    return dzien;
}

bool TfrmLista::medtOd_KeyPress(QKeyEvent* Key)
{
    if (!KlawiszEnter(Key))
        return false;
    medtDo->setFocus(Qt::TabFocusReason);
    return true;
}

bool TfrmLista::medtDo_KeyPress(QKeyEvent* Key)
{
    if (!KlawiszEnter(Key))
        return false;
    // The date-from field normally validated on its exit; again here, in case
    // the focus reached this field without passing through it.
    meDataExit(medtOd);
    meDataExit(medtDo);
    if (medtOd->Tag > 0 && medtDo->Tag > 0) {
        btnDodaj->click();
        medtOd->setFocus(Qt::TabFocusReason);
    } else if (medtOd->Tag == -1) {
        medtOd->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void TfrmLista::btnDodajClick()
{
    const std::optional<TDzien> od = SprawdzDate(medtOd);
    const std::optional<TDzien> doDnia = SprawdzDate(medtDo);
    if (!od || !doDnia || *od > *doDnia) {
        UruchomOstrzezenie(!od       ? QStringLiteral("Data „od” nie jest prawidłową datą.")
                           : !doDnia ? QStringLiteral("Data „do” nie jest prawidłową datą.")
                                     : QStringLiteral("Data „od” jest późniejsza niż data „do”."));
        medtOd->setFocus(Qt::TabFocusReason);
        return;
    }
    const std::uint8_t typ = FSubOkresy ? 0 : std::uint8_t(icbbStatus->currentIndex() + 1);
    if (FOkresy->DodajDaty(*od, *doDnia, typ) == -1) {
        UruchomOstrzezenie(PowodOdmowy(*od, *doDnia));
    } else {
        ZatrzymajOstrzezenie();
        OznaczZmiane();
    }
    medtOd->setFocus(Qt::TabFocusReason);
}

// The days of the employment period a sub-period list belongs to; none for
// the main list (or a sub-period list not bounded yet).
std::optional<std::pair<TDzien, TDzien>> TfrmLista::GranicePodokresow() const
{
    if (FSubOkresy ||
        (FOkresy->MinDate() == Daty::DzienMin && FOkresy->MaxDate() == Daty::DzienMax))
        return std::nullopt;
    return std::pair{Daty::Obetnij(FOkresy->MinDate()), Daty::Obetnij(FOkresy->MaxDate())};
}

// Why the collection refused the period: a sub-period past its employment
// period, a day shared with an entry, or a day outside the bounds.
QString TfrmLista::PowodOdmowy(TDzien Od, TDzien Do) const
{
    if (const auto okres = GranicePodokresow();
        okres && (Od < okres->first || Do > okres->second)) {
        return QStringLiteral("Okres zawarty musi mieścić się w okresie zatrudnienia %1 – %2.")
            .arg(Daty::Formatuj(okres->first), Daty::Formatuj(okres->second));
    }
    for (int i = 0; i < FOkresy->Count(); ++i) {
        TDateTime od, doDnia;
        std::uint8_t typ;
        FOkresy->PodajZakres(i, od, doDnia, typ);
        if (Daty::Obetnij(od) <= Do && Daty::Obetnij(doDnia) >= Od)
            return QStringLiteral("Okres nakłada się na okres %1 – %2.")
                .arg(Daty::Formatuj(Daty::Obetnij(od)), Daty::Formatuj(Daty::Obetnij(doDnia)));
    }
    const TDzien min = Daty::Obetnij(FOkresy->MinDate());
    const TDzien max = Daty::Obetnij(FOkresy->MaxDate());
    if (Od < min || Do > max) {
        if (FOkresy->MinDate() == Daty::DzienMin)
            return QStringLiteral("Okres wykracza poza dozwolony zakres: do %1.")
                .arg(Daty::Formatuj(max));
        if (FOkresy->MaxDate() == Daty::DzienMax)
            return QStringLiteral("Okres wykracza poza dozwolony zakres: od %1.")
                .arg(Daty::Formatuj(min));
        return QStringLiteral("Okres wykracza poza dozwolony zakres %1 – %2.")
            .arg(Daty::Formatuj(min), Daty::Formatuj(max));
    }
    return QStringLiteral("Nieprawidłowe daty!");
}

void TfrmLista::UruchomOstrzezenie(const QString& Powod)
{
    lblPowod->setText(Powod);
    lblPowod->show();
    pnlWarning->setToolTip(Powod);
    // Drawn the first time it is needed (for the sharpest screen present;
    // the label scales it down elsewhere), not with every window.
    if (imgWarning->pixmap().isNull())
        imgWarning->setPixmap(
            Ikonki::Obrazek(QStringLiteral("ostrzezenie"), 19, qApp->devicePixelRatio()));
    // Each refusal blinks for five seconds more.
    FMigniecia = 0;
    if (!tmr1->isActive())
        tmr1->start();
}

void TfrmLista::ZatrzymajOstrzezenie()
{
    tmr1->stop();
    imgWarning->hide();
    lblPowod->hide();
    lblPowod->clear();
    pnlWarning->setToolTip(QString());
}

void TfrmLista::tmr1Timer()
{
    // Five seconds of blinking catch the eye; after them the picture stays
    // shown, still, until the next successful addition.
    if (++FMigniecia >= kMigniecia) {
        tmr1->stop();
        imgWarning->show();
        return;
    }
    imgWarning->setVisible(imgWarning->isHidden());
}

void TfrmLista::OznaczZmiane()
{
    if (PlikEdytowanyHook)
        PlikEdytowanyHook();
}

int TfrmLista::ZaznaczonyOkres() const
{
    QTreeWidgetItem* wezel = tv->Zaznaczony();
    if (!wezel || wezel->parent())
        return -1;
    return tv->indexOfTopLevelItem(wezel);
}

void TfrmLista::tv_Click()
{
    QTreeWidgetItem* wezel = tv->Zaznaczony();
    if (!wezel)
        return;
    const bool okres = wezel->parent() == nullptr;
    btnEdytuj->setEnabled(okres);
    btnUsun->setEnabled(okres);
    btnOkresy->setEnabled(okres);
}

void TfrmLista::tv_Collapsing(QTreeWidgetItem* Node)
{
    Node->setExpanded(true);
}

void TfrmLista::btnEdytujClick()
{
    const int i = ZaznaczonyOkres();
    if (i < 0)
        return;

    auto dlg = std::make_unique<TfrmEdytujDaty>(nullptr);
    TWskaznikOkna<TfrmEdytujDaty> globalny(frmEdytujDaty, dlg.get());

    dlg->pnlOkres->setVisible(!FSubOkresy);
    dlg->UstawObrazki(ilIkonki);
    dlg->icbbStatusEd->setCurrentIndex(FOkresy->PodajRodzajOkresu(i) - 1);

    dlg->OkresyCzasowe = FOkresy->PodajOkresCzasowy(i);
    if (!FSubOkresy)
        dlg->OkresNadrzedny = GranicePodokresow();
    FOkresy->PodajDatyMinMaxIndex(i, dlg->dtOd, dlg->dtDo);
    dlg->dtMin = FOkresy->MinDate();
    if (i > 0) {
        TDateTime od, doDnia;
        FOkresy->PodajDatyMinMaxIndex(i - 1, od, doDnia);
        dlg->dtMin = doDnia + 1;
    }
    dlg->dtMax = FOkresy->MaxDate();
    if (i + 1 < FOkresy->Count()) {
        TDateTime od, doDnia;
        FOkresy->PodajDatyMinMaxIndex(i + 1, od, doDnia);
        dlg->dtMax = od - 1;
    }

    if (dlg->exec() == mrOk) {
        FOkresy->UstawDatyMinMaxIndex(i, dlg->dtOd, dlg->dtDo);
        // In the main list nothing is selected: position -1 keeps kind 0.
        const int pozycja = FSubOkresy ? -1 : dlg->icbbStatusEd->currentIndex();
        FOkresy->UstawTypCzasu(i, std::uint8_t(pozycja + 1));
        FOkresy->RepaintWpis(i);
        ZaznaczOkres(i);
        OznaczZmiane();
    }
}

void TfrmLista::btnUsunClick()
{
    const int i = ZaznaczonyOkres();
    if (i < 0)
        return;
    if (FOkresy->PodajOkresCzasowy(i) &&
        !PytanieTakNie::Zapytaj(this, QStringLiteral("Ten okres posiada wpisy \"okresy zawarte\". "
                                                     "Jego usunięcie usunie także te wpisy. "
                                                     "Czy na pewno chcesz to zrobić?")))
        return;
    FOkresy->UsunZakres(i);
    OznaczZmiane();
}

void TfrmLista::btnUsunWszystkieClick()
{
    if (!PytanieTakNie::Zapytaj(this, QStringLiteral("Czy na pewno chcesz usunąć wszystkie dane?")))
        return;
    FOkresy->Clear();
    OznaczZmiane();
}

void TfrmLista::btnOkresyClick()
{
    if (!FSubOkresy)
        return;
    const int i = ZaznaczonyOkres();
    if (i < 0)
        return;

    auto okno = std::make_unique<TfrmDatyZawarte>(nullptr);
    TWskaznikOkna<TfrmDatyZawarte> globalny(frmDatyZawarte, okno.get());

    TDateTime od, doDnia;
    FOkresy->PodajDatyMinMaxIndex(i, od, doDnia);
    TfrmLista* panel = okno->frmSubOkresy;
    panel->Okresy().setMinDate(od);
    panel->Okresy().setMaxDate(doDnia);
    panel->medtOd->SetText(Daty::Formatuj(od));
    panel->medtDo->SetText(Daty::Formatuj(doDnia));
    if (const TOkresyCzasowe* zawarte = FOkresy->PodajOkresCzasowy(i)) {
        panel->Okresy().Import(*zawarte);
        // Sub-periods the window cannot take (past the period, or sharing a
        // day) are not lost unsaid: OK would drop them, "Anuluj" keeps them.
        if (const int poza = zawarte->Count() - panel->Okresy().Count(); poza > 0) {
            panel->UruchomOstrzezenie(
                QStringLiteral("Okresów zawartych poza okresem zatrudnienia albo nakładających "
                               "się na inne: %1. Nie ma ich na liście; OK je usunie, „Anuluj” "
                               "pozostawi.")
                    .arg(poza));
        }
    }

    if (okno->exec() == mrOk) {
        FOkresy->NilujOkresCzasowy(i);
        if (panel->Okresy().Count() > 0)
            FOkresy->ImportToIndex(i, panel->Okresy());
        ZaznaczOkres(i);
    }
}

// A repaint leaves nothing selected; the period just worked on stays selected
// so that the buttons keep acting on it.
void TfrmLista::ZaznaczOkres(int Index)
{
    if (QTreeWidgetItem* wezel = tv->topLevelItem(Index))
        tv->setCurrentItem(wezel);
}
