// The summary tab below the nine lines: the day the seniority is shown for,
// the threshold days, the anniversary-method total and the per-period table.
#pragma once

#include "core/Podsumowanie.h"
#include "core/UstawieniaRodzajow.h"
#include "model/Daty.h"
#include "model/RekordStazu.h"
#include "model/Uprawnienia.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TMaskEdit;
class TOkresyCzasowe;

class TPanelStazu : public QWidget
{
    Q_OBJECT

public:
    // The panel writes the summary's nine lines into Memo and lays it out
    // among its own controls.
    explicit TPanelStazu(QPlainTextEdit* Memo, QWidget* parent = nullptr);

    // Recomputes everything for the collection (kept for later changes of the
    // day; it must outlive the panel) and the kind names.
    // Extra lines, when given, must outlive the panel too: with any, the two
    // blocks of bases follow the nine lines and the thresholds count them all.
    void Odswiez(TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                 const std::vector<TOkresDoliczany>* Doliczane = nullptr);

    // The day typed in "Stan na dzień"; nothing when the field is empty or
    // holds no valid date.
    std::optional<TDzien> StanNaDzien() const { return FStanNaDzien; }
    // Puts a button ("Drukuj") at the end of the day's row.
    void DodajPrzycisk(QWidget* Przycisk);
    // The totals the nine lines show (as of that day).
    const TStazRekordu& Staz() const { return FStaz; }

    QLabel* lblStanNaDzien = nullptr;
    TMaskEdit* edtStanNaDzien = nullptr;
    QLabel* lblProgiStazu = nullptr;
    QListWidget* lstProgiStazu = nullptr;
    // Which days the thresholds count (shown only when the record has extra
    // lines; "łącznie" until the user picks another).
    QLabel* lblPodstawaProgow = nullptr;
    QComboBox* cbPodstawaProgow = nullptr;
    QLabel* lblRocznicowo = nullptr;
    QTableWidget* tblOkresy = nullptr;

    // The basis the thresholds are shown for.
    TPodstawaStazu PodstawaProgow() const;
    // The block "Uprawnienia": the record's school (it must outlive the
    // panel; null: none) and the scales, taken at the next Odswiez.
    void UstawUprawnienia(const std::optional<TWyksztalcenie>* Szkola,
                          const TSkaleUprawnien& Skale, const TZasadyUprawnien& Zasady);
    // The block's lines as shown, as of the day (today without one).
    const QStringList& WierszeUprawnien() const { return FWierszeUprawnien; }
    // The same lines as of another day (the printed page's).
    QStringList WierszeUprawnien(TDzien Dzien) const;
    TDzien DzienUprawnien() const { return FStanNaDzien.value_or(Daty::Dzisiaj()); }
    // Pressed, the block shows in the periods table's place.
    QPushButton* btnUprawnienia = nullptr;
    QStackedWidget* stkOkresyUprawnienia = nullptr;
    QLabel* lblUprawnienia = nullptr;
    QLabel* lblUprawnieniaWiersze = nullptr;

private:
    void ZbudujUprawnienia(QVBoxLayout* Uklad, QWidget* Tabela);
    void PrzeliczUprawnienia();

    void edtStanNaDzienChange();
    void PokazProgi();
    void Przelicz();
    void DopasujMemo(const QStringList& Wiersze = {});

    QPlainTextEdit* FMemo;
    QHBoxLayout* FWierszDnia = nullptr;
    TOkresyCzasowe* FOkresy = nullptr;
    const std::vector<TOkresDoliczany>* FDoliczane = nullptr;
    TUstawieniaRodzajow FRodzaje;
    std::optional<TDzien> FStanNaDzien;
    TStazRekordu FStaz;
    const std::optional<TWyksztalcenie>* FSzkola = nullptr;
    TSkaleUprawnien FSkale;
    TZasadyUprawnien FZasady;
    QStringList FWierszeUprawnien;
};
