// A date picker "dd-MM-yyyy" that takes a typed date digit by digit.
#pragma once

#include <QDateEdit>
#include <optional>

// Typing overwrites the text position by position, as in the list panel's
// date fields: eight digits from the start give the whole date, whatever it
// showed before and whatever it passes through on the way (a day of 35, a year
// beyond the limits). The picker takes the date once the text is an allowed
// date; a text that is not one when the field is left or Enter is pressed is
// refused, and the date held before the typing began comes back.
class TDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);

    // True while the typed text is not (yet) an allowed date.
    bool Niedokonczona() const { return fNiedokonczona; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void WpiszCyfre(QChar cyfra);
    // A real date within the picker's limits.
    bool Dozwolona(const QString& tekst) const;
    void ZaznaczOd(int poz);
    // Ends a run of typed digits (the field is left, or Enter).
    void ZakonczWpisywanie();

    bool fNiedokonczona = false;
    // The date held when the digits being typed began.
    std::optional<QDate> fPrzedWpisaniem;
};
