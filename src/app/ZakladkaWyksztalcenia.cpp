// The tab of the person's school.
#include "app/ZakladkaWyksztalcenia.h"

#include "app/PoleDatyRekordu.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "editor/PytanieTakNie.h"
#include "framework/Dostepnosc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using Wyksztalcenie::ZDlugosciaProgramu;

TZakladkaWyksztalcenia::TZakladkaWyksztalcenia(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsWyksztalcenie"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->setSpacing(6);

    auto* opis =
        new QLabel(QStringLiteral("Najwyższa ukończona szkoła. Do stażu urlopowego wlicza się lata "
                                  "nauki (art. 155 § 1 KP) albo pracę w czasie nauki, gdy jest "
                                  "korzystniejsza (art. 155 § 2 KP)."),
                   this);
    opis->setWordWrap(true);
    uklad->addWidget(opis);

    cbPoziom = new QComboBox(this);
    cbPoziom->setObjectName(QStringLiteral("cbPoziom"));
    for (const int p : Wyksztalcenie::Poziomy()) {
        cbPoziom->addItem(Wyksztalcenie::NazwaPoziomu(p), p);
        cbPoziom->setItemData(cbPoziom->count() - 1, Wyksztalcenie::NazwaPoziomu(p),
                              Qt::ToolTipRole);
    }
    // The longest name would widen the window; the box shortens it, its
    // list and its tooltip show it whole.
    cbPoziom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbPoziom->setMinimumContentsLength(24);
    const auto picker = [this](const QString& nazwa) {
        return NowePoleDaty(this, nazwa, [this](const QString& powod) { PokazBlad(powod); });
    };
    dtpOd = picker(QStringLiteral("dtpSzkolaOd"));
    dtpDo = picker(QStringLiteral("dtpSzkolaDo"));
    spnLata = new QSpinBox(this);
    spnLata->setObjectName(QStringLiteral("spnLata"));
    spnLata->setRange(Wyksztalcenie::kLataMin, Wyksztalcenie::kLataMax);
    spnLata->setValue(3);
    spnLata->setToolTip(QStringLiteral("Przewidziany programem nauczania czas nauki; dla szkoły "
                                       "zasadniczej liczy się najwyżej 3 lata, dla średniej "
                                       "zawodowej najwyżej 5; średnia szkoła zawodowa dla "
                                       "absolwentów zasadniczych liczy się 5 lat bez względu na "
                                       "czas nauki."));

    auto* pola = new QGridLayout;
    pola->setHorizontalSpacing(6);
    const auto etykieta = [this](const QString& tekst, QWidget* dla) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(dla);
        return l;
    };
    pola->addWidget(etykieta(QStringLiteral("&Szkoła"), cbPoziom), 0, 0);
    pola->addWidget(cbPoziom, 0, 1, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Nauka &od"), dtpOd), 1, 0);
    pola->addWidget(dtpOd, 1, 1);
    pola->addWidget(etykieta(QStringLiteral("ukończona &dnia"), dtpDo), 1, 2);
    pola->addWidget(dtpDo, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Czas &nauki (lata)"), spnLata), 2, 0);
    pola->addWidget(spnLata, 2, 1);
    pola->setColumnStretch(1, 1);
    pola->setColumnStretch(3, 1);
    uklad->addLayout(pola);

    lblBlad = NowaEtykietaBledu(this, QStringLiteral("lblBladSzkoly"));
    uklad->addWidget(lblBlad);

    auto* przyciski = new QHBoxLayout;
    btnZatwierdz = new QPushButton(QStringLiteral("&Zatwierdź"), this);
    btnZatwierdz->setObjectName(QStringLiteral("btnZatwierdzSzkole"));
    btnUsun = new QPushButton(QStringLiteral("&Usuń"), this);
    btnUsun->setObjectName(QStringLiteral("btnUsunSzkole"));
    btnZatwierdz->setAutoDefault(false);
    btnUsun->setAutoDefault(false);
    dtpOd->setAccessibleName(QStringLiteral("Nauka od"));
    dtpDo->setAccessibleName(QStringLiteral("Nauka ukończona dnia"));
    Dostepnosc::PowodDlaPol(lblBlad, {dtpOd, dtpDo});
    przyciski->addStretch(1);
    przyciski->addWidget(btnZatwierdz);
    przyciski->addWidget(btnUsun);
    uklad->addLayout(przyciski);

    lblStan = new QLabel(this);
    lblStan->setObjectName(QStringLiteral("lblStanSzkoly"));
    lblStan->setWordWrap(true);
    lblStan->setTextInteractionFlags(Qt::TextSelectableByMouse);
    uklad->addWidget(lblStan);
    uklad->addStretch(1);

    connect(cbPoziom, &QComboBox::currentIndexChanged, this,
            &TZakladkaWyksztalcenia::PoziomZmieniony);
    connect(btnZatwierdz, &QPushButton::clicked, this, [this] { Zatwierdz(); });
    connect(btnUsun, &QPushButton::clicked, this, [this] { Usun(); });
    cbPoziom->setCurrentIndex(cbPoziom->findData(5));
    PoziomZmieniony();
    PokazStan();
}

void TZakladkaWyksztalcenia::Ustaw(const std::optional<TWyksztalcenie>& Szkola)
{
    FSzkola = Szkola;
    if (FSzkola) {
        cbPoziom->setCurrentIndex(cbPoziom->findData(FSzkola->Poziom));
        dtpOd->setDate(TfrmEdytujDaty::NaDate(FSzkola->Od));
        dtpDo->setDate(TfrmEdytujDaty::NaDate(FSzkola->Do));
        if (FSzkola->Lata > 0)
            spnLata->setValue(FSzkola->Lata);
    }
    lblBlad->hide();
    PokazStan();
}

bool TZakladkaWyksztalcenia::Zatwierdz()
{
    // Dates still being typed are taken or refused first.
    if (!dtpOd->Zatwierdz() || !dtpDo->Zatwierdz())
        return false;
    TWyksztalcenie s;
    s.Poziom = cbPoziom->currentData().toInt();
    s.Od = TfrmEdytujDaty::ZDaty(dtpOd->date());
    s.Do = TfrmEdytujDaty::ZDaty(dtpDo->date());
    s.Lata = ZDlugosciaProgramu(s.Poziom) ? spnLata->value() : 0;
    if (const std::optional<QString> powod =
            Wyksztalcenie::Powod(s, Daty::DzienMin, Daty::DzienMax)) {
        PokazBlad(powod->left(1).toUpper() + powod->mid(1) + u'.');
        return false;
    }
    lblBlad->hide();
    if (FSzkola == s)
        return true;
    FSzkola = s;
    PokazStan();
    emit Zmieniono();
    return true;
}

void TZakladkaWyksztalcenia::Usun()
{
    lblBlad->hide();
    if (!FSzkola)
        return;
    if (!PytanieTakNie::Zapytaj(this, QStringLiteral("Usunąć szkołę (%1) z zapisu?")
                                          .arg(Wyksztalcenie::NazwaPoziomu(FSzkola->Poziom))))
        return;
    FSzkola.reset();
    PokazStan();
    emit Zmieniono();
}

void TZakladkaWyksztalcenia::PoziomZmieniony()
{
    cbPoziom->setToolTip(cbPoziom->currentText());
    spnLata->setEnabled(ZDlugosciaProgramu(cbPoziom->currentData().toInt()));
}

void TZakladkaWyksztalcenia::PokazStan()
{
    btnUsun->setEnabled(FSzkola.has_value());
    if (!FSzkola) {
        lblStan->setText(QStringLiteral("W zapisie nie ma szkoły: staż urlopowy to sam staż "
                                        "łącznie z okresami doliczanymi."));
        return;
    }
    lblStan->setText(QStringLiteral("W zapisie: %1, %2 – %3; zaliczone lata: %4.")
                         .arg(Wyksztalcenie::NazwaPoziomu(FSzkola->Poziom),
                              Daty::Formatuj(FSzkola->Od), Daty::Formatuj(FSzkola->Do))
                         .arg(Wyksztalcenie::LataZaliczone(*FSzkola)));
}

void TZakladkaWyksztalcenia::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* pole = focusWidget();
    bool wPolu = false;
    for (QWidget* p : {static_cast<QWidget*>(cbPoziom), static_cast<QWidget*>(dtpOd),
                       static_cast<QWidget*>(dtpDo), static_cast<QWidget*>(spnLata)})
        wPolu = wPolu || p == pole || p->isAncestorOf(pole);
    if (!enter || !wPolu || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    Zatwierdz();
}

void TZakladkaWyksztalcenia::PokazBlad(const QString& Powod)
{
    lblBlad->setText(Powod);
    lblBlad->show();
}
