// The tab "Okresy doliczane": the periods counted beside the employment
// periods (second employments, contracts, sole trade, work abroad), which
// may overlap them and each other.
#pragma once

#include "model/RekordStazu.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDatePicker;

class TZakladkaDoliczanych : public QWidget
{
    Q_OBJECT
public:
    explicit TZakladkaDoliczanych(QWidget* parent = nullptr);

    // The lines shown, in order of date-from; setting them clears the fields.
    void Ustaw(const std::vector<TOkresDoliczany>& Okresy);
    const std::vector<TOkresDoliczany>& Okresy() const { return FOkresy; }

    // Add, change and delete, as the buttons do; false (and the reason shown)
    // when the fields do not make a line.
    bool Dodaj();
    bool Zmien();
    void Usun();

    TDatePicker* dtpOd = nullptr;
    TDatePicker* dtpDo = nullptr;
    QComboBox* cbRodzaj = nullptr;
    QLineEdit* edPlatnik = nullptr;
    QLineEdit* edDokument = nullptr;
    QLineEdit* edUwagi = nullptr;
    // The day the line's document was presented, when ticked.
    QCheckBox* chkPrzedlozono = nullptr;
    TDatePicker* dtpPrzedlozono = nullptr;
    QTreeWidget* tvDoliczane = nullptr;
    QPushButton* btnDodaj = nullptr;
    QPushButton* btnZmien = nullptr;
    QPushButton* btnUsun = nullptr;
    QLabel* lblBlad = nullptr;

signals:
    // A line was added, changed or deleted.
    void Zmieniono();

protected:
    // Enter in a field changes the line chosen in the list, or adds one when
    // none is chosen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The line the fields describe, or none with the reason shown.
    std::optional<TOkresDoliczany> ZPol();
    // Puts the line in its place by date, shows it chosen and tells of the change.
    void Wstaw(const TOkresDoliczany& Okres);
    void Pokaz(int Zaznaczony);
    void WybranoWiersz();
    void PokazBlad(const QString& Powod);

    std::vector<TOkresDoliczany> FOkresy;
};
