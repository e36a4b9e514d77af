// The period edit dialog: corrects the dates of one period and the kind of a sub-period.
#include "editor/EdytujDaty.h"

#include "desktop/Czcionki.h"
#include "editor/DatePicker.h"
#include "editor/Ikonki.h"
#include "editor/RodzajeOkresow.h"
#include "framework/Dostepnosc.h"
#include "model/OkresyCzasowe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int KlientSzerokosc = 343;
// The whole client area, the inherited bottom area included.
constexpr int KlientWysokosc = 146;

TDatePicker* NowyPicker(QWidget* rodzic, const QString& nazwa)
{
    auto* p = new TDatePicker(rodzic);
    p->setObjectName(nazwa);
    p->setMinimumDate(TfrmEdytujDaty::NaDate(Daty::DzienMin));
    p->setMaximumDate(TfrmEdytujDaty::NaDate(Daty::DzienMax));
    return p;
}

} // namespace

QDate TfrmEdytujDaty::NaDate(TDzien dzien)
{
    const Daty::TDataCywilna d = Daty::Rozkoduj(dzien);
    return QDate(int(d.rok), d.miesiac, d.dzien);
}

TDzien TfrmEdytujDaty::ZDaty(const QDate& data)
{
    return Daty::Zakoduj(data.year(), data.month(), data.day()).value_or(Daty::DzienMin);
}

TfrmEdytujDaty::TfrmEdytujDaty(QWidget* AOwner)
    : TfrmAncestor(AOwner, QStringLiteral("TfrmEdytujDaty"), QStringLiteral("frmEdytujDaty"))
{
    setWindowTitle(QStringLiteral("Edycja dat"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(KlientSzerokosc, KlientWysokosc);

    QWidget* klient = ClientArea();
    auto* uklad = new QVBoxLayout(klient);
    uklad->setContentsMargins(8, 6, 8, 4);
    uklad->setSpacing(4);

    lblOkresy = new QLabel(QStringLiteral("Skoryguj daty i rodzaj okresu"), klient);
    lblOkresy->setObjectName(QStringLiteral("lblOkresy"));
    QFont naglowek;
    naglowek.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans")});
    naglowek.setPixelSize(Czcionki::Piksele(13));
    naglowek.setBold(true);
    lblOkresy->setFont(naglowek);
    lblOkresy->setAlignment(Qt::AlignCenter);
    // The heading and, in its place while the dates are reversed, why OK is
    // unavailable: the dialog has no room for one more row.
    auto* naglowekBlad = new QGridLayout;
    naglowekBlad->setContentsMargins(0, 0, 0, 0);
    naglowekBlad->addWidget(lblOkresy, 0, 0);
    uklad->addLayout(naglowekBlad);

    auto* daty = new QGridLayout;
    daty->setHorizontalSpacing(6);
    lbl1 = new QLabel(QStringLiteral("Od"), klient);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    dtpOd = NowyPicker(klient, QStringLiteral("dtpOd"));
    lbl1->setBuddy(dtpOd);
    Label1 = new QLabel(QStringLiteral("Do"), klient);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtpDo = NowyPicker(klient, QStringLiteral("dtpDo"));
    Label1->setBuddy(dtpDo);
    daty->addWidget(lbl1, 0, 0);
    daty->addWidget(dtpOd, 0, 1);
    daty->addWidget(Label1, 0, 2);
    daty->addWidget(dtpDo, 0, 3);
    daty->setColumnStretch(1, 1);
    daty->setColumnStretch(3, 1);
    // Without the kind row (an employment period) the dates stand in the
    // middle of the room left, not above an empty band.
    uklad->addStretch(1);
    uklad->addLayout(daty);

    // Why OK is unavailable, shown only while it is.
    lblBlad =
        new QLabel(QStringLiteral("Data początkowa jest późniejsza niż data końcowa."), klient);
    lblBlad->setObjectName(QStringLiteral("lblBlad"));
    QPalette czerwony = lblBlad->palette();
    czerwony.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    lblBlad->setPalette(czerwony);
    lblBlad->setAlignment(Qt::AlignCenter);
    lblBlad->setWordWrap(true);
    for (QLabel* l : {lblOkresy, lblBlad}) {
        QSizePolicy polityka = l->sizePolicy();
        polityka.setRetainSizeWhenHidden(true);
        polityka.setHorizontalPolicy(QSizePolicy::Ignored);
        l->setSizePolicy(polityka);
    }
    lblBlad->hide();
    naglowekBlad->addWidget(lblBlad, 0, 0);
    dtpOd->setAccessibleName(QStringLiteral("Okres od"));
    dtpDo->setAccessibleName(QStringLiteral("Okres do"));
    Dostepnosc::PowodDlaPol(lblBlad, {dtpOd, dtpDo});

    pnlOkres = new QWidget(klient);
    pnlOkres->setObjectName(QStringLiteral("pnlOkres"));
    auto* wiersz = new QHBoxLayout(pnlOkres);
    wiersz->setContentsMargins(0, 0, 0, 0);
    lbl2 = new QLabel(QStringLiteral("Rodzaj okresu"), pnlOkres);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    icbbStatusEd = new QComboBox(pnlOkres);
    icbbStatusEd->setObjectName(QStringLiteral("icbbStatusEd"));
    icbbStatusEd->setFixedWidth(175);
    icbbStatusEd->setIconSize(QSize(16, 16));
    lbl2->setBuddy(icbbStatusEd);
    wiersz->addStretch(1);
    wiersz->addWidget(lbl2);
    wiersz->addWidget(icbbStatusEd);
    wiersz->addStretch(1);
    uklad->addStretch(1);
    uklad->addWidget(pnlOkres);

    connect(dtpOd, &QDateEdit::dateChanged, this, [this] { dtpChange(dtpOd); });
    connect(dtpDo, &QDateEdit::dateChanged, this, [this] { dtpChange(dtpDo); });
    for (TDatePicker* p : {dtpOd, dtpDo})
        connect(p, &TDatePicker::Odrzucona, this,
                [this, p](const QString& wpisany) { Odrzucona(p, wpisany); });

    FireCreate();
}

void TfrmEdytujDaty::FormCreate()
{
    TfrmAncestor::FormCreate();
    const QList<QIcon> obrazki = Ikonki::Okresy();
    icbbStatusEd->clear();
    const QStringList nazwy = RodzajeOkresow::Nazwy();
    for (int i = 0; i < nazwy.size(); ++i)
        icbbStatusEd->addItem(obrazki.value(i + 1), nazwy[i]);
    icbbStatusEd->setCurrentIndex(-1);
}

void TfrmEdytujDaty::UstawObrazki(const QList<QIcon>& obrazki)
{
    for (int i = 0; i < icbbStatusEd->count(); ++i)
        icbbStatusEd->setItemIcon(i, obrazki.value(i + 1));
}

void TfrmEdytujDaty::FormShow()
{
    TfrmAncestor::FormShow();

    // The limits include the limit day itself. Beyond the caller's neighbours,
    // a period with sub-periods keeps enclosing them.
    QDate odMin = NaDate(Daty::Obetnij(dtMin));
    QDate odMax = NaDate(Daty::Obetnij(dtMax));
    QDate doMin = odMin;
    QDate doMax = odMax;
    if (const auto podokresy = ZakresPodokresow()) {
        odMax = std::min(odMax, NaDate(podokresy->first));
        doMin = std::max(doMin, NaDate(podokresy->second));
    }

    const TDateTime od = dtOd;
    const TDateTime doDnia = dtDo;
    dtpOd->setDateRange(odMin, std::max(odMin, odMax));
    dtpDo->setDateRange(std::min(doMin, doMax), doMax);
    dtpOd->setDate(NaDate(Daty::Obetnij(od)));
    dtpDo->setDate(NaDate(Daty::Obetnij(doDnia)));
    // What the pickers hold after their limits is what OK hands back.
    dtOd = ZDaty(dtpOd->date());
    dtDo = ZDaty(dtpDo->date());
    fPowodOdrzucenia.clear();
    fOdrzuconaPrzedOK = false;
    PokazPoprawnosc();
    // Ready for the first digit: "Zmień..." and then typing changes "Od".
    dtpOd->setFocus(Qt::OtherFocusReason);
    dtpOd->ZaznaczPoczatek();
}

void TfrmEdytujDaty::dtpChange(QDateEdit* Sender)
{
    if (Sender != dtpOd && Sender != dtpDo)
        return;
    TDateTime& pole = Sender == dtpOd ? dtOd : dtDo;
    const TDateTime nowa = ZDaty(Sender->date());
    // The spin box reports its date again on Enter: only a new date clears
    // the reason a typed one was refused.
    if (nowa == pole)
        return;
    pole = nowa;
    fPowodOdrzucenia.clear();
    fOdrzuconaPrzedOK = false;
    PokazPoprawnosc();
}

std::optional<std::pair<TDzien, TDzien>> TfrmEdytujDaty::ZakresPodokresow() const
{
    if (!OkresyCzasowe || OkresyCzasowe->Count() == 0)
        return std::nullopt;
    // Every end, not the first start and the last end alone: a reversed
    // sub-period (a hand-edited file) must not be left outside either.
    std::pair<TDzien, TDzien> zakres{Daty::DzienMax, Daty::DzienMin};
    for (int i = 0; i < OkresyCzasowe->Count(); ++i) {
        TDateTime od, doDnia;
        std::uint8_t typ;
        OkresyCzasowe->PodajZakres(i, od, doDnia, typ);
        for (const TDzien d : {Daty::Obetnij(od), Daty::Obetnij(doDnia)}) {
            zakres.first = std::min(zakres.first, d);
            zakres.second = std::max(zakres.second, d);
        }
    }
    return zakres;
}

void TfrmEdytujDaty::Odrzucona(TDatePicker* picker, const QString& wpisany)
{
    fPowodOdrzucenia = PowodOdrzucenia(picker, wpisany);
    // Refused as the focus moves to OK (a click on it): that click must not
    // close before the reason is seen.
    fOdrzuconaPrzedOK = QApplication::focusWidget() == btnOK;
    PokazPoprawnosc();
}

QString TfrmEdytujDaty::PowodOdrzucenia(TDatePicker* picker, const QString& wpisany) const
{
    // A real date refused for where it lies is told in the terms of the
    // period when those are what refused it: a sub-period keeps within its
    // employment period, a period around its sub-periods.
    const std::optional<TDzien> dzien = Daty::Parsuj(wpisany);
    const auto dni = [](const std::pair<TDzien, TDzien>& z) {
        return Daty::Formatuj(z.first) + QStringLiteral(" – ") + Daty::Formatuj(z.second);
    };
    if (dzien && OkresNadrzedny &&
        (*dzien < OkresNadrzedny->first || *dzien > OkresNadrzedny->second)) {
        return QStringLiteral("Nie przyjęto %1: okres zawarty musi mieścić się w okresie "
                              "zatrudnienia %2.")
            .arg(wpisany, dni(*OkresNadrzedny));
    }
    const auto podokresy = ZakresPodokresow();
    if (dzien && podokresy &&
        (picker == dtpOd ? *dzien > podokresy->first : *dzien < podokresy->second)) {
        return QStringLiteral("Nie przyjęto %1: okres musi obejmować swoje okresy zawarte (%2).")
            .arg(wpisany, dni(*podokresy));
    }
    // Otherwise the rule of every date field of the program.
    const QString pole = picker == dtpOd ? QStringLiteral("Od") : QStringLiteral("Do");
    return PowodOdrzuconejDaty(wpisany, pole, ZDaty(picker->minimumDate()),
                               ZDaty(picker->maximumDate()));
}

bool TfrmEdytujDaty::DatyPoprawne() const
{
    return Daty::Obetnij(dtOd) <= Daty::Obetnij(dtDo);
}

void TfrmEdytujDaty::PokazPoprawnosc()
{
    const bool poprawne = DatyPoprawne();
    const bool blad = !poprawne || !fPowodOdrzucenia.isEmpty();
    lblBlad->setText(poprawne ? fPowodOdrzucenia
                              : QStringLiteral("Data początkowa jest późniejsza niż data końcowa."));
    lblBlad->setToolTip(lblBlad->text());
    lblBlad->setVisible(blad);
    lblOkresy->setVisible(!blad);
    if (VisibleButtons().testFlag(vbOK))
        btnOK->setEnabled(poprawne);
}

void TfrmEdytujDaty::FormCloseQuery(bool& CanClose)
{
    TfrmAncestor::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // A date still being typed is taken or refused now, whichever way OK
    // was reached (Alt+O leaves the field without a focus change). A refused
    // one, or one refused by the click that reached OK, keeps the dialog open
    // with the reason shown; the earlier date is back in the field.
    const bool odOk = dtpOd->Zatwierdz();
    const bool doOk = dtpDo->Zatwierdz();
    const bool odrzucona = std::exchange(fOdrzuconaPrzedOK, false);
    if (!odOk || !doOk || odrzucona)
        CanClose = false;
    // A reversed period never leaves the dialog with OK.
    if (!DatyPoprawne())
        CanClose = false;
    if (!CanClose)
        PokazPoprawnosc();
}
