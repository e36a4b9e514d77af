// The tab of periods counted beside the employment periods.
#include "app/ZakladkaDoliczanych.h"

#include "app/PoleWin1250.h"
#include "app/PoleDatyRekordu.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "editor/PytanieTakNie.h"
#include "framework/Dostepnosc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>

namespace {

bool Przed(const TOkresDoliczany& a, const TOkresDoliczany& b)
{
    return std::tie(a.Od, a.Do, a.Rodzaj) < std::tie(b.Od, b.Do, b.Rodzaj);
}

} // namespace

TZakladkaDoliczanych::TZakladkaDoliczanych(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDoliczane"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->setSpacing(4);

    tvDoliczane = new QTreeWidget(this);
    tvDoliczane->setObjectName(QStringLiteral("tvDoliczane"));
    tvDoliczane->setRootIsDecorated(false);
    tvDoliczane->setUniformRowHeights(true);
    tvDoliczane->setHeaderLabels({QStringLiteral("Od"), QStringLiteral("Do"),
                                  QStringLiteral("Rodzaj"), QStringLiteral("Płatnik")});
    // The dates as wide as they need; kind and payer share the rest, so that
    // the payer stays in sight beside a long kind name (cut short, whole in
    // the tooltip).
    tvDoliczane->header()->setStretchLastSection(false);
    tvDoliczane->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tvDoliczane->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tvDoliczane->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    tvDoliczane->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    uklad->addWidget(tvDoliczane, 1);

    auto* pola = new QGridLayout;
    pola->setHorizontalSpacing(6);
    const auto etykieta = [this](const QString& tekst, QWidget* dla) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(dla);
        return l;
    };
    const auto picker = [this](const QString& nazwa) {
        return NowePoleDaty(this, nazwa, [this](const QString& powod) { PokazBlad(powod); });
    };
    dtpOd = picker(QStringLiteral("dtpOd"));
    dtpDo = picker(QStringLiteral("dtpDo"));
    cbRodzaj = new QComboBox(this);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    for (int r = 1; r <= 5; ++r)
        cbRodzaj->addItem(RekordStazu::NazwaRodzajuDoliczanego(r), r);
    cbRodzaj->setCurrentIndex(1);
    const auto pole = [this](const QString& nazwa) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nazwa);
        TPoleWin1250::Zaloz(e);
        return e;
    };
    edPlatnik = pole(QStringLiteral("edPlatnik"));
    edDokument = pole(QStringLiteral("edDokument"));
    edUwagi = pole(QStringLiteral("edUwagi"));

    pola->addWidget(etykieta(QStringLiteral("&Od"), dtpOd), 0, 0);
    pola->addWidget(dtpOd, 0, 1);
    pola->addWidget(etykieta(QStringLiteral("&Do"), dtpDo), 0, 2);
    pola->addWidget(dtpDo, 0, 3);
    pola->addWidget(etykieta(QStringLiteral("&Rodzaj"), cbRodzaj), 1, 0);
    pola->addWidget(cbRodzaj, 1, 1, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Pła&tnik"), edPlatnik), 2, 0);
    pola->addWidget(edPlatnik, 2, 1, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Do&kument"), edDokument), 3, 0);
    pola->addWidget(edDokument, 3, 1, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("&Uwagi"), edUwagi), 4, 0);
    pola->addWidget(edUwagi, 4, 1, 1, 3);
    chkPrzedlozono = new QCheckBox(QStringLiteral("Prz&edłożono"), this);
    chkPrzedlozono->setObjectName(QStringLiteral("chkPrzedlozono"));
    chkPrzedlozono->setToolTip(QStringLiteral(
        "Dzień, w którym pracownik przedłożył dokument tego okresu. Zatrudniony w dniu, od "
        "którego okresy z art. 302¹ KP dają prawa, ma na to 24 miesiące: okres przedłożony "
        "później nie liczy się do uprawnień."));
    dtpPrzedlozono = picker(QStringLiteral("dtpPrzedlozono"));
    dtpPrzedlozono->setEnabled(false);
    dtpPrzedlozono->setAccessibleName(QStringLiteral("Przedłożono"));
    connect(chkPrzedlozono, &QCheckBox::toggled, dtpPrzedlozono, &QWidget::setEnabled);
    pola->addWidget(chkPrzedlozono, 5, 0);
    pola->addWidget(dtpPrzedlozono, 5, 1);
    pola->setColumnStretch(1, 1);
    pola->setColumnStretch(3, 1);
    uklad->addLayout(pola);

    lblBlad = NowaEtykietaBledu(this, QStringLiteral("lblBlad"));
    uklad->addWidget(lblBlad);

    auto* przyciski = new QHBoxLayout;
    btnDodaj = new QPushButton(QStringLiteral("Dod&aj"), this);
    btnZmien = new QPushButton(QStringLiteral("&Zmień"), this);
    btnUsun = new QPushButton(QStringLiteral("U&suń..."), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnZmien->setObjectName(QStringLiteral("btnZmien"));
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    przyciski->addStretch(1);
    for (QPushButton* b : {btnDodaj, btnZmien, btnUsun}) {
        b->setAutoDefault(false); // Enter is the fields' own (keyPressEvent)
        przyciski->addWidget(b);
    }
    tvDoliczane->setAccessibleName(QStringLiteral("Okresy doliczane"));
    dtpOd->setAccessibleName(QStringLiteral("Okres doliczany od"));
    dtpDo->setAccessibleName(QStringLiteral("Okres doliczany do"));
    Dostepnosc::PowodDlaPol(lblBlad, {dtpOd, dtpDo});
    uklad->addLayout(przyciski);

    connect(btnDodaj, &QPushButton::clicked, this, [this] { Dodaj(); });
    connect(btnZmien, &QPushButton::clicked, this, [this] { Zmien(); });
    connect(btnUsun, &QPushButton::clicked, this, [this] { Usun(); });
    connect(tvDoliczane, &QTreeWidget::currentItemChanged, this,
            &TZakladkaDoliczanych::WybranoWiersz);
    Pokaz(-1);
}

void TZakladkaDoliczanych::Ustaw(const std::vector<TOkresDoliczany>& Okresy)
{
    FOkresy = Okresy;
    std::stable_sort(FOkresy.begin(), FOkresy.end(), Przed);
    edPlatnik->clear();
    edDokument->clear();
    edUwagi->clear();
    chkPrzedlozono->setChecked(false);
    lblBlad->hide();
    Pokaz(-1);
}

std::optional<TOkresDoliczany> TZakladkaDoliczanych::ZPol()
{
    // Dates still being typed are taken or refused first.
    if (!dtpOd->Zatwierdz() || !dtpDo->Zatwierdz() ||
        (chkPrzedlozono->isChecked() && !dtpPrzedlozono->Zatwierdz()))
        return std::nullopt;
    TOkresDoliczany o;
    o.Od = TfrmEdytujDaty::ZDaty(dtpOd->date());
    o.Do = TfrmEdytujDaty::ZDaty(dtpDo->date());
    o.Rodzaj = cbRodzaj->currentData().toInt();
    o.Platnik = edPlatnik->text().trimmed();
    o.Dokument = edDokument->text().trimmed();
    o.Uwagi = edUwagi->text().trimmed();
    if (chkPrzedlozono->isChecked())
        o.Przedlozono = TfrmEdytujDaty::ZDaty(dtpPrzedlozono->date());
    if (o.Od > o.Do) {
        PokazBlad(QStringLiteral("Data początkowa jest późniejsza niż data końcowa."));
        return std::nullopt;
    }
    lblBlad->hide();
    return o;
}

bool TZakladkaDoliczanych::Dodaj()
{
    const std::optional<TOkresDoliczany> o = ZPol();
    if (!o)
        return false;
    // Overlaps are allowed: each day counts once in the totals.
    Wstaw(*o);
    return true;
}

void TZakladkaDoliczanych::Wstaw(const TOkresDoliczany& Okres)
{
    const auto gdzie = std::upper_bound(FOkresy.begin(), FOkresy.end(), Okres, Przed);
    const int i = int(gdzie - FOkresy.begin());
    FOkresy.insert(gdzie, Okres);
    Pokaz(i);
    emit Zmieniono();
}

bool TZakladkaDoliczanych::Zmien()
{
    const int i = tvDoliczane->indexOfTopLevelItem(tvDoliczane->currentItem());
    if (i < 0 || i >= int(FOkresy.size())) {
        PokazBlad(QStringLiteral("Wybierz z listy okres do zmiany."));
        return false;
    }
    const std::optional<TOkresDoliczany> o = ZPol();
    if (!o)
        return false;
    FOkresy.erase(FOkresy.begin() + i);
    Wstaw(*o);
    return true;
}

void TZakladkaDoliczanych::Usun()
{
    const int i = tvDoliczane->indexOfTopLevelItem(tvDoliczane->currentItem());
    if (i < 0 || i >= int(FOkresy.size()))
        return;
    const TOkresDoliczany& o = FOkresy[std::size_t(i)];
    if (!PytanieTakNie::Zapytaj(this, QStringLiteral("Usunąć okres %1 – %2 (%3)?")
                                          .arg(Daty::Formatuj(o.Od), Daty::Formatuj(o.Do),
                                               RekordStazu::NazwaRodzajuDoliczanego(o.Rodzaj))))
        return;
    FOkresy.erase(FOkresy.begin() + i);
    Pokaz(std::min(i, int(FOkresy.size()) - 1));
    emit Zmieniono();
}

void TZakladkaDoliczanych::Pokaz(int Zaznaczony)
{
    const QSignalBlocker cicho(tvDoliczane);
    tvDoliczane->clear();
    QList<QTreeWidgetItem*> wiersze;
    for (const TOkresDoliczany& o : FOkresy) {
        auto* w = new QTreeWidgetItem({Daty::Formatuj(o.Od), Daty::Formatuj(o.Do),
                                       RekordStazu::NazwaRodzajuDoliczanego(o.Rodzaj), o.Platnik});
        QString opis = RekordStazu::NazwaRodzajuDoliczanego(o.Rodzaj);
        for (const QString& szczegol : {o.Platnik, o.Dokument, o.Uwagi}) {
            if (!szczegol.isEmpty())
                opis += u'\n' + szczegol;
        }
        if (o.Przedlozono)
            opis += QStringLiteral("\nprzedłożono ") + Daty::Formatuj(*o.Przedlozono);
        for (int k = 0; k < 4; ++k)
            w->setToolTip(k, opis);
        wiersze << w;
    }
    tvDoliczane->addTopLevelItems(wiersze);
    if (Zaznaczony >= 0 && Zaznaczony < wiersze.size())
        tvDoliczane->setCurrentItem(wiersze[Zaznaczony]);
    const bool wybrany = tvDoliczane->currentItem() != nullptr;
    btnZmien->setEnabled(wybrany);
    btnUsun->setEnabled(wybrany);
}

void TZakladkaDoliczanych::WybranoWiersz()
{
    const int i = tvDoliczane->indexOfTopLevelItem(tvDoliczane->currentItem());
    const bool wybrany = i >= 0 && i < int(FOkresy.size());
    btnZmien->setEnabled(wybrany);
    btnUsun->setEnabled(wybrany);
    if (!wybrany)
        return;
    // The fields show the chosen line, ready to be changed.
    const TOkresDoliczany& o = FOkresy[std::size_t(i)];
    dtpOd->setDate(TfrmEdytujDaty::NaDate(o.Od));
    dtpDo->setDate(TfrmEdytujDaty::NaDate(o.Do));
    cbRodzaj->setCurrentIndex(cbRodzaj->findData(o.Rodzaj));
    edPlatnik->setText(o.Platnik);
    edDokument->setText(o.Dokument);
    edUwagi->setText(o.Uwagi);
    chkPrzedlozono->setChecked(o.Przedlozono.has_value());
    if (o.Przedlozono)
        dtpPrzedlozono->setDate(TfrmEdytujDaty::NaDate(*o.Przedlozono));
    lblBlad->hide();
}

void TZakladkaDoliczanych::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* pole = focusWidget();
    const QList<QWidget*> pola{dtpOd, dtpDo, cbRodzaj, edPlatnik, edDokument, edUwagi};
    if (!enter || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
        !std::any_of(pola.begin(), pola.end(),
                     [pole](QWidget* p) { return p == pole || p->isAncestorOf(pole); })) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (tvDoliczane->currentItem() != nullptr)
        Zmien();
    else
        Dodaj();
}

void TZakladkaDoliczanych::PokazBlad(const QString& Powod)
{
    lblBlad->setText(Powod);
    lblBlad->show();
}
