// The contained-periods window: the sub-periods of one employment period.
#include "editor/DatyZawarte.h"

#include "desktop/Czcionki.h"
#include "editor/Lista.h"
#include "model/OkresyCzasowe.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int KlientSzerokosc = 480;
constexpr int KlientWysokosc = 379; // the inherited bottom area included

QString ZastapPierwsze(QString tekst, const QString& wartosc)
{
    const qsizetype poz = tekst.indexOf(QLatin1String("%s"));
    if (poz >= 0)
        tekst.replace(poz, 2, wartosc);
    return tekst;
}

} // namespace

QString TfrmDatyZawarte::NaglowekWzor()
{
    return QStringLiteral("Okresy zawarte pomiędzy \ndniem %s a dniem %s");
}

TfrmDatyZawarte::TfrmDatyZawarte(QWidget* AOwner)
    : TfrmAncestor(AOwner, QStringLiteral("TfrmDatyZawarte"), QStringLiteral("frmDatyZawarte"))
{
    setWindowTitle(QStringLiteral("Okresy zawarte"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(KlientSzerokosc, KlientWysokosc);
    setMinimumWidth(KlientSzerokosc);

    QWidget* klient = ClientArea();
    auto* uklad = new QVBoxLayout(klient);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    pnlTop = new QWidget(klient);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(49);
    auto* gora = new QVBoxLayout(pnlTop);
    gora->setContentsMargins(2, 2, 2, 2);
    lblOkresy = new QLabel(NaglowekWzor(), pnlTop);
    lblOkresy->setObjectName(QStringLiteral("lblOkresy"));
    QFont naglowek;
    naglowek.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans")});
    naglowek.setPixelSize(Czcionki::Piksele(13));
    naglowek.setBold(true);
    lblOkresy->setFont(naglowek);
    lblOkresy->setAlignment(Qt::AlignCenter);
    lblOkresy->setWordWrap(true);
    gora->addWidget(lblOkresy);
    uklad->addWidget(pnlTop);

    pnlDat = new QWidget(klient);
    pnlDat->setObjectName(QStringLiteral("pnlDat"));
    new QVBoxLayout(pnlDat);
    pnlDat->layout()->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(pnlDat, 1);

    FireCreate();
}

TfrmDatyZawarte::~TfrmDatyZawarte()
{
    FireDestroy();
}

void TfrmDatyZawarte::FormCreate()
{
    TfrmAncestor::FormCreate();
    frmSubOkresy = TfrmLista::CreateFrm(nullptr, false);
    frmSubOkresy->setParent(pnlDat);
    pnlDat->layout()->addWidget(frmSubOkresy);
    frmSubOkresy->show();
}

void TfrmDatyZawarte::FormShow()
{
    TfrmAncestor::FormShow();
    const TOkresyCzasowe& okresy = frmSubOkresy->Okresy();
    lblOkresy->setText(
        ZastapPierwsze(ZastapPierwsze(NaglowekWzor(), Daty::Formatuj(okresy.MinDate())),
                       Daty::Formatuj(okresy.MaxDate())));
}

void TfrmDatyZawarte::FormDestroy()
{
    TfrmAncestor::FormDestroy();
    delete frmSubOkresy;
    frmSubOkresy = nullptr;
}
