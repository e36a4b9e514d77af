// A date picker "dd-MM-yyyy" that takes a typed date digit by digit.
#pragma once

#include "model/Daty.h"

#include <QDateEdit>
#include <QString>
#include <optional>

// Typing overwrites the text position by position, as in the list panel's
// date fields: eight digits from the start give the whole date, whatever it
// showed before and whatever it passes through on the way (a day of 35, a year
// beyond the limits). The picker takes the date once the text is an allowed
// date; a text that is not one when the field is left, Enter is pressed or the
// owner asks (Zatwierdz) is refused: the date held before the typing began
// comes back and Odrzucona tells the owner what was typed. Tab always leaves
// the field, never walks its sections, so the next date goes where a person
// expects it.
class TDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);

    // True while the typed text is not (yet) an allowed date.
    bool Niedokonczona() const { return fNiedokonczona; }
    // Ends typing in progress as leaving the field does; false when the typed
    // text was refused and the earlier date is back.
    bool Zatwierdz();
    // Selects the first digit, so that typing overwrites the date from its start.
    // Until the user types or clicks, a click into the field still counts as
    // entering it (typing starts at the first digit).
    void ZaznaczPoczatek();

signals:
    // A typed text was refused; the earlier date is already back.
    void Odrzucona(const QString& wpisany);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void WpiszCyfre(QChar cyfra);
    // A real date within the picker's limits.
    bool Dozwolona(const QString& tekst) const;
    void ZaznaczOd(int poz);
    // Ends a run of typed digits (the field is left, or Enter); false when refused.
    bool ZakonczWpisywanie();

    bool fNiedokonczona = false;
    // Focus was given by the window, not by the user: the first click enters.
    bool fNieWejscie = false;
    // The date held when the digits being typed began.
    std::optional<QDate> fPrzedWpisaniem;
};

// Why a typed date was refused, in the words every date field of the program
// uses: Wpisany as typed, Pole the field's label, Min and Max the days the
// field takes (a bound that is only the calendar's own limit goes unsaid). A
// text that is no day at all (31-02-2010) is told so.
QString PowodOdrzuconejDaty(const QString& Wpisany, const QString& Pole, TDzien Min, TDzien Max);
