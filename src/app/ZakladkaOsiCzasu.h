// The tab "Oś czasu": the timeline of the record and "Zapisz obraz...".
#pragma once

#include "core/UstawieniaRodzajow.h"
#include "model/RekordStazu.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class TOkresyCzasowe;
class TOsCzasu;

class TZakladkaOsiCzasu : public QWidget
{
    Q_OBJECT

public:
    explicit TZakladkaOsiCzasu(QWidget* parent = nullptr);

    // Redraws the timeline from the collection, its flags and the kind names,
    // with the extra lines when given (their thresholds then count them all,
    // as the summary does by default), the threshold days by the method.
    void Odswiez(const TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                 const std::vector<TOkresDoliczany>* Doliczane = nullptr,
                 TMetodaStazu Metoda = TMetodaStazu::msRocznicowa);

    // Saves the timeline as SVG when the name ends in ".svg", otherwise as
    // PNG, at the size shown (or a default size while hidden), replacing the
    // file in one checked step. On failure returns false with a Polish
    // message naming the file in Blad, and an old file of that name stays;
    // so too for the record file open in the window.
    bool ZapiszObraz(const QString& Plik, QString* Blad = nullptr) const;

    // Test seam for the save dialog: given the proposed name, returns the
    // chosen file or nothing (cancelled). Unset, the real dialog is shown.
    using TDialogZapisu = std::function<std::optional<QString>(const QString& Nazwa)>;
    static TDialogZapisu DialogZapisu;

    // The record file open in the window: a picture never replaces it.
    std::function<QString()> PlikRekordu;

    TOsCzasu* OsCzasu = nullptr;
    QPushButton* btnZapiszObraz = nullptr;

    void btnZapiszObrazClick();

private:
    QString FOstatniPlik;
};
