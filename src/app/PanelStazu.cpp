// Summary-tab additions: as-of day, thresholds, anniversary total, periods table.
#include "app/PanelStazu.h"

#include "core/StanStazu.h"
#include "editor/MaskEdit.h"
#include "model/OkresyCzasowe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds the summary tab and fills it with figures computed elsewhere: summary lines, thresholds,
// the anniversary total, the periods table and the entitlements block. Odswiez stores the record
// and runs two separate paths: PokazProgi fills the threshold list, and Przelicz fills the rest,
// ending in PrzeliczUprawnienia. A new day in the date field runs Przelicz alone, and a new basis
// in the combo box runs PokazProgi alone. Both paths read the record through the pointers Odswiez
// kept, so they do nothing before its first call.
QTableWidgetItem* Komorka(const QString& tekst, bool liczba)
{
    auto* k = new QTableWidgetItem(tekst);
    k->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (liczba)
        k->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return k;
}

} // namespace

TPanelStazu::TPanelStazu(QPlainTextEdit* Memo, QWidget* parent) : QWidget(parent), FMemo(Memo)
{
    // At the window's designed size everything shows without scrolling: the
    // nine lines with the thresholds beside them, the day's row, then the
    // per-period table, which takes whatever height the window gives.
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(4);
    auto* gora = new QHBoxLayout;
    gora->setSpacing(6);
    uklad->addLayout(gora);
    gora->addWidget(FMemo, 3, Qt::AlignTop);
    auto* progi = new QVBoxLayout;
    progi->setSpacing(2);
    gora->addLayout(progi, 2);

    auto* dzien = new QHBoxLayout;
    FWierszDnia = dzien;
    lblStanNaDzien = new QLabel(QStringLiteral("S&tan na dzień:"));
    edtStanNaDzien = new TMaskEdit;
    edtStanNaDzien->setObjectName(QStringLiteral("edtStanNaDzien"));
    edtStanNaDzien->setToolTip(
        QStringLiteral("Staż na podany dzień (dd-mm-rrrr); puste pole: cały zapis."));
    edtStanNaDzien->setMaximumWidth(
        edtStanNaDzien->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    lblStanNaDzien->setBuddy(edtStanNaDzien);
    dzien->addWidget(lblStanNaDzien);
    dzien->addWidget(edtStanNaDzien);
    dzien->addStretch(1);

    lblRocznicowo = new QLabel;
    lblRocznicowo->setObjectName(QStringLiteral("lblRocznicowo"));
    lblRocznicowo->setToolTip(QStringLiteral(
        "Inny sposób liczenia: pełne miesiące od rocznic dnia poprzedzającego początek okresu."));
    lblRocznicowo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblRocznicowo->hide();

    lblProgiStazu = new QLabel(QStringLiteral("Progi stażu:"));
    lstProgiStazu = new QListWidget;
    lstProgiStazu->setObjectName(QStringLiteral("lstProgiStazu"));
    lstProgiStazu->setAccessibleName(QStringLiteral("Progi stażu"));
    lstProgiStazu->setToolTip(QStringLiteral(
        "Dni, w których staż pracy osiąga 10 lat oraz 20 do 45 lat (nagrody jubileuszowe). "
        "To staż, nie staż urlopowy: dzień wymiaru 26 dni (z latami szkoły) podaje blok "
        "„Uprawnienia”. „(prognoza)”: jeśli ostatni okres trwa dalej."));
    // One threshold a line, all seven at once beside the nine lines.
    lstProgiStazu->setSelectionMode(QAbstractItemView::NoSelection);
    lstProgiStazu->setFocusPolicy(Qt::NoFocus);
    lstProgiStazu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstProgiStazu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstProgiStazu->setTextElideMode(Qt::ElideNone);
    lblProgiStazu->setBuddy(lstProgiStazu);
    // The label may name a basis at length: it wraps rather than take the
    // width the summary lines need.
    lblProgiStazu->setWordWrap(true);

    // With extra lines the thresholds can count the employment periods alone,
    // with the parallel employments, or with every extra line.
    // Alt+P is the menu "Plik".
    lblPodstawaProgow = new QLabel(QStringLiteral("Podsta&wa progów:"));
    cbPodstawaProgow = new QComboBox;
    cbPodstawaProgow->setObjectName(QStringLiteral("cbPodstawaProgow"));
    cbPodstawaProgow->addItem(QStringLiteral("okresy zatrudnienia"), int(TPodstawaStazu::psGlowna));
    cbPodstawaProgow->addItem(QStringLiteral("z równoległymi"),
                              int(TPodstawaStazu::psZatrudnienie));
    cbPodstawaProgow->addItem(QStringLiteral("łącznie z art. 302¹ KP"),
                              int(TPodstawaStazu::psWszystkie));
    cbPodstawaProgow->setCurrentIndex(2);
    // As narrow as the column beside the summary lines allows; the label
    // under it names the basis in full.
    cbPodstawaProgow->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbPodstawaProgow->setMinimumContentsLength(14);
    cbPodstawaProgow->setToolTip(
        QStringLiteral("Które okresy liczą się do progów stażu: same okresy zatrudnienia, "
                       "z równoległymi zatrudnieniami albo ze wszystkimi okresami doliczanymi."));
    lblPodstawaProgow->setBuddy(cbPodstawaProgow);
    lblPodstawaProgow->hide();
    cbPodstawaProgow->hide();
    progi->addWidget(lblPodstawaProgow);
    progi->addWidget(cbPodstawaProgow);
    progi->addWidget(lblProgiStazu);
    progi->addWidget(lstProgiStazu);
    progi->addStretch(1);

    uklad->addLayout(dzien);
    uklad->addWidget(lblRocznicowo);

    tblOkresy = new QTableWidget(0, 6);
    tblOkresy->setObjectName(QStringLiteral("tblOkresy"));
    tblOkresy->setHorizontalHeaderLabels({QStringLiteral("Od"), QStringLiteral("Do"),
                                          QStringLiteral("Lat"), QStringLiteral("Mies."),
                                          QStringLiteral("Dni"), QStringLiteral("Niezal.")});
    const QStringList podpowiedzi{
        QStringLiteral("Data od"),
        QStringLiteral("Data do"),
        QStringLiteral("Pełne lata okresu (pełne miesiące kalendarzowe / 12)"),
        QStringLiteral("Pełne miesiące ponad lata"),
        QStringLiteral("Dni niepełnego pierwszego i ostatniego miesiąca"),
        QStringLiteral("Dni okresów zawartych niezaliczanych do stażu")};
    for (int i = 0; i < podpowiedzi.size(); ++i)
        tblOkresy->horizontalHeaderItem(i)->setToolTip(podpowiedzi[i]);
    tblOkresy->verticalHeader()->hide();
    tblOkresy->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblOkresy->horizontalHeader()->setStretchLastSection(true);
    tblOkresy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table (the arrows move within it): "Drukuj" after it is reached.
    tblOkresy->setTabKeyNavigation(false);
    tblOkresy->setAccessibleName(QStringLiteral("Staż w poszczególnych okresach"));
    tblOkresy->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblOkresy->setAlternatingRowColors(true);
    tblOkresy->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblOkresy->verticalHeader()->setDefaultSectionSize(tblOkresy->fontMetrics().height() + 6);
    ZbudujUprawnienia(uklad, tblOkresy);

    DopasujMemo();
    connect(edtStanNaDzien, &QLineEdit::textChanged, this, &TPanelStazu::edtStanNaDzienChange);
    connect(cbPodstawaProgow, &QComboBox::currentIndexChanged, this, &TPanelStazu::PokazProgi);
}

// Without extra lines the answer is psGlowna whatever the hidden combo box holds. The user's
// choice stays in the box and applies again once a record with extra lines is shown.
TPodstawaStazu TPanelStazu::PodstawaProgow() const
{
    return FDoliczane ? TPodstawaStazu(cbPodstawaProgow->currentData().toInt())
                      : TPodstawaStazu::psGlowna;
}

// Appended after the row's stretch, so the button lands at the right edge, and several buttons
// stand in the order of the calls.
void TPanelStazu::DodajPrzycisk(QWidget* Przycisk)
{
    FWierszDnia->addWidget(Przycisk);
}

// Called again after each change of the text, because the height follows the number of lines, with
// nine as the minimum. For example, 12 lines with a spacing of 16, a document margin of 4 and a
// frame of 1 give 12 * 16 + 8 + 2 + 4 = 206 pixels.
void TPanelStazu::DopasujMemo(const QStringList& Wiersze)
{
    // Every line whole (the nine, and the blocks of bases when there are
    // extra lines), without a scroll bar; the table takes the rest.
    const QFontMetrics fm(FMemo->font());
    const int margines = int(FMemo->document()->documentMargin());
    const int wierszy = std::max<int>(9, int(Wiersze.size()));
    FMemo->setFixedHeight(wierszy * fm.lineSpacing() + 2 * margines + 2 * FMemo->frameWidth() + 4);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as its longest line, so that none is cut or wrapped.
    int szerokosc = fm.horizontalAdvance(QStringLiteral("Lat: 00 Miesięcy: 00 Dni: 00"));
    for (const QString& w : Wiersze)
        szerokosc = std::max(szerokosc, fm.horizontalAdvance(w));
    FMemo->setMinimumWidth(szerokosc + 2 * margines + 2 * FMemo->frameWidth() + 8);
}

// Keeps pointers to the periods and the extra lines but a copy of the kind settings, so a changed
// kind name shows only after another call.
void TPanelStazu::Odswiez(TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                          const std::vector<TOkresDoliczany>* Doliczane)
{
    FOkresy = &Okresy;
    FRodzaje = Rodzaje;
    // An empty list is stored as null, so the rest of the class tests one pointer to know whether
    // there are extra lines.
    FDoliczane = Doliczane && !Doliczane->empty() ? Doliczane : nullptr;

    lblPodstawaProgow->setVisible(FDoliczane != nullptr);
    cbPodstawaProgow->setVisible(FDoliczane != nullptr);
    PokazProgi();
    Przelicz();
}

void TPanelStazu::PokazProgi()
{
    if (!FOkresy)
        return;
    // Threshold days belong to the whole record, whatever day is shown; the
    // label names the basis they count.
    const TPodstawaStazu podstawa = PodstawaProgow();
    QString etykieta;
    switch (podstawa) {
    case TPodstawaStazu::psGlowna:
        etykieta = FDoliczane ? QStringLiteral("Progi stażu (okresy zatrudnienia)")
                              : QStringLiteral("Progi stażu");
        break;
    case TPodstawaStazu::psZatrudnienie:
        etykieta = QStringLiteral("Progi stażu (z okresami równoległymi)");
        break;
    case TPodstawaStazu::psWszystkie:
        etykieta = QStringLiteral("Progi stażu (łącznie z art. 302¹ KP)");
        break;
    }
    // The rule the days follow, in short; whole in the tooltip.
    lblProgiStazu->setText(etykieta +
                           (FZasady.Metoda == TMetodaStazu::msKalendarzowa
                                ? QStringLiteral(" – arytmetyka podsumowania:")
                                : QStringLiteral(" – reguła rocznicowa:")));
    lblProgiStazu->setToolTip(QStringLiteral("Dni progów liczone ") +
                              StanStazu::NazwaMetodyDat(FZasady.Metoda) + u'.');
    lstProgiStazu->clear();
    const std::vector<TProgStazu> progi =
        FDoliczane ? StanStazu::Progi(*FOkresy, *FDoliczane, FZasady.Metoda, podstawa)
                   : StanStazu::Progi(*FOkresy, FZasady.Metoda);
    for (const TProgStazu& p : progi) {
        // The 10 years are seniority's own: the leave's 26 days (with the
        // school) have their day in the block "Uprawnienia".
        const QString lata = p.Lata == Uprawnienia::kLataUrlopu26
                                 ? QStringLiteral("%1 lat stażu: ").arg(p.Lata)
                                 : QStringLiteral("%1 lat: ").arg(p.Lata);
        auto* pozycja = new QListWidgetItem(
            lata + (p.Data ? StanStazu::DzienProgu(*p.Data, p.Prognoza) : QStringLiteral("—")));
        if (p.Prognoza)
            // Grey, yet 4.5:1 on the list's white: a forecast is read too.
            pozycja->setForeground(QColor(0x5E, 0x5E, 0x5E));
        lstProgiStazu->addItem(pozycja);
    }
    // Every threshold whole: as many lines as there are thresholds.
    const int ramka = 2 * lstProgiStazu->frameWidth();
    if (lstProgiStazu->count() > 0) {
        lstProgiStazu->setFixedHeight(lstProgiStazu->count() * lstProgiStazu->sizeHintForRow(0) +
                                      ramka);
        lstProgiStazu->setMinimumWidth(lstProgiStazu->sizeHintForColumn(0) + ramka + 4);
    }
}

// Runs at every keystroke, so it has to tell apart an empty field, a date still being typed and a
// finished one.
void TPanelStazu::edtStanNaDzienChange()
{
    const QString tekst = edtStanNaDzien->Text();
    // Blanks and hyphens alone count as empty, since the mask's own characters may remain in the
    // text when nothing is typed.
    const bool pusty = QString(tekst).remove(u' ').remove(u'-').isEmpty();
    const std::optional<TDzien> dzien = Daty::Parsuj(tekst);
    // A date still being typed, or a wrong one, leaves the figures as they are.
    edtStanNaDzien->UstawBlad(!pusty && !dzien && !tekst.contains(u' '));
    if (!pusty && !dzien)
        return;
    // Skips the whole recalculation when the edit leaves the day as it was; two empty values also
    // compare equal.
    if (dzien == FStanNaDzien)
        return;
    FStanNaDzien = dzien;
    Przelicz();
}

// Refreshes all that depends on the day. The totals go into FStaz first, because Staz() hands them
// out and the anniversary total is compared with them below.
void TPanelStazu::Przelicz()
{
    if (!FOkresy)
        return;
    FStaz = StanStazu::Oblicz(*FOkresy, FStanNaDzien, TMetodaStazu::msKalendarzowa);
    const TStazRekordu& staz = FStaz;
    // The record as of the day, with its extra lines: the blocks and the table.
    TRekordStazu zDoliczanymi = RekordStazu::Z(*FOkresy);
    if (FDoliczane)
        zDoliczanymi.Doliczane = *FDoliczane;
    const TRekordStazu rekord = RekordStazu::NaDzien(zDoliczanymi, FStanNaDzien);
    QStringList wiersze = TekstPodsumowania(staz, FRodzaje.NazwaA, FRodzaje.NazwaB, FRodzaje.NazwaC);
    // The blocks of bases follow the summary lines in the same list, so DopasujMemo measures
    // exactly the lines that are shown.
    wiersze << StanStazu::BlokiDoliczanych(rekord, TMetodaStazu::msKalendarzowa);
    FMemo->setPlainText(wiersze.join(u'\n'));
    DopasujMemo(wiersze);

    const TLataMiesiaceDni rocznicowo = StanStazu::Rocznicowo(*FOkresy, FStanNaDzien);
    lblRocznicowo->setText(StanStazu::WierszRocznicowy(rocznicowo));
    // The anniversary total appears only when it differs from the calendar total; an equal one
    // would tell the user nothing new.
    lblRocznicowo->setVisible(!(rocznicowo == staz.Ogolem));

    // The row count is set first, because setItem ignores rows that do not exist. The table owns
    // its items and deletes the old one when a cell is replaced.
    tblOkresy->setRowCount(int(rekord.Okresy.size()));
    for (int i = 0; i < int(rekord.Okresy.size()); ++i) {
        const TOkresStazu& o = rekord.Okresy[std::size_t(i)];
        const TLiczbyOkresu l = LiczbyOkresu(o.Od, o.Do);
        tblOkresy->setItem(i, 0, Komorka(Daty::Formatuj(o.Od), false));
        tblOkresy->setItem(i, 1, Komorka(Daty::Formatuj(o.Do), false));
        tblOkresy->setItem(i, 2, Komorka(QString::number(l.Lat), true));
        tblOkresy->setItem(i, 3, Komorka(QString::number(l.Miesiecy), true));
        tblOkresy->setItem(i, 4, Komorka(QString::number(l.Dni), true));
        tblOkresy->setItem(i, 5,
                           Komorka(QString::number(StanStazu::DniNiezaliczone(o, rekord)), true));
    }
    // Recalculated even while the block is hidden, so that the button only has to switch pages.
    PrzeliczUprawnienia();
}

// The block "Uprawnienia".

void TPanelStazu::ZbudujUprawnienia(QVBoxLayout* Uklad, QWidget* Tabela)
{
    // The block takes the periods table's place at the press of a button in
    // the day's row, so that both keep the room the window has.
    btnUprawnienia = new QPushButton(QStringLiteral("&Uprawnienia"));
    btnUprawnienia->setObjectName(QStringLiteral("btnUprawnienia"));
    btnUprawnienia->setCheckable(true);
    btnUprawnienia->setAccessibleDescription(
        QStringLiteral("Włączony: uprawnienia zamiast tabeli okresów"));
    btnUprawnienia->setToolTip(QStringLiteral(
        "Staż urlopowy (z latami szkoły z zakładki „Wykształcenie”), wymiar urlopu, dodatek za "
        "wieloletnią pracę i najbliższa nagroda jubileuszowa na dzień z pola „Stan na dzień” "
        "(puste pole: dziś) zamiast tabeli okresów."));
    FWierszDnia->insertWidget(FWierszDnia->count() - 1, btnUprawnienia);

    auto* blok = new QWidget;
    blok->setObjectName(QStringLiteral("pnlUprawnienia"));
    auto* ukladBloku = new QVBoxLayout(blok);
    ukladBloku->setContentsMargins(4, 2, 4, 2);
    ukladBloku->setSpacing(2);
    lblUprawnienia = new QLabel(QStringLiteral("Uprawnienia:"));
    lblUprawnienia->setObjectName(QStringLiteral("lblUprawnienia"));
    QFont pogrubiona = lblUprawnienia->font();
    pogrubiona.setBold(true);
    lblUprawnienia->setFont(pogrubiona);
    lblUprawnieniaWiersze = new QLabel;
    lblUprawnieniaWiersze->setObjectName(QStringLiteral("lblUprawnieniaWiersze"));
    lblUprawnieniaWiersze->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblUprawnieniaWiersze->setWordWrap(true); // the window is narrow; no line is cut
    ukladBloku->addWidget(lblUprawnienia);
    ukladBloku->addWidget(lblUprawnieniaWiersze);
    ukladBloku->addStretch(1);

    // A long block (a school, the art. 302¹ rules, lines left out) scrolls
    // within the table's room rather than running under the window's edge.
    auto* przewijany = new QScrollArea;
    przewijany->setObjectName(QStringLiteral("scrUprawnienia"));
    przewijany->setAccessibleName(QStringLiteral("Uprawnienia"));
    przewijany->setWidgetResizable(true);
    przewijany->setFrameShape(QFrame::NoFrame);
    przewijany->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijany->setWidget(blok);
    // On the tab's own ground, as the block was before it could scroll.
    przewijany->viewport()->setAutoFillBackground(false);
    blok->setAutoFillBackground(false);
    stkOkresyUprawnienia = new QStackedWidget;
    stkOkresyUprawnienia->addWidget(Tabela);
    stkOkresyUprawnienia->addWidget(przewijany);
    Uklad->addWidget(stkOkresyUprawnienia, 1);
    connect(btnUprawnienia, &QPushButton::toggled, this,
            [this, przewijany, Tabela](bool uprawnienia) {
        stkOkresyUprawnienia->setCurrentWidget(uprawnienia ? static_cast<QWidget*>(przewijany)
                                                           : Tabela);
        // Whether it is on shows in the caption, not only in a pressed look.
        btnUprawnienia->setText(uprawnienia ? QStringLiteral("&Uprawnienia ✓")
                                            : QStringLiteral("&Uprawnienia"));
    });
}

void TPanelStazu::UstawUprawnienia(const std::optional<TWyksztalcenie>* Szkola,
                                   const TSkaleUprawnien& Skale, const TZasadyUprawnien& Zasady)
{
    FSzkola = Szkola;
    FSkale = Skale;
    FZasady = Zasady;
}

QStringList TPanelStazu::WierszeUprawnien(TDzien Dzien) const
{
    if (!FOkresy)
        return {};
    TRekordStazu rekord = RekordStazu::Z(*FOkresy);
    if (FDoliczane)
        rekord.Doliczane = *FDoliczane;
    return StanStazu::WierszeUprawnien(Uprawnienia::Oblicz(
        rekord, FSzkola ? *FSzkola : std::nullopt, Dzien, FZasady, FSkale));
}

void TPanelStazu::PrzeliczUprawnienia()
{
    if (!FOkresy)
        return;
    const TDzien dzien = DzienUprawnien();
    FWierszeUprawnien = WierszeUprawnien(dzien);
    lblUprawnienia->setText(QStringLiteral("Uprawnienia na dzień %1:").arg(Daty::Formatuj(dzien)));
    lblUprawnieniaWiersze->setText(FWierszeUprawnien.join(u'\n'));
}
