// A masked date field "dd-MM-yyyy": the separators are part of the text and a
// blank stands for an empty position, so an empty field reads "  -  -    ".
#pragma once

#include <QLineEdit>
#include <functional>

class TMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // The text as shown, blanks and separators included.
    QString Text() const { return displayText(); }
    void SetText(const QString& tekst) { setText(tekst); }

    // 0 until the field is first validated, -1 after a failed validation,
    // otherwise the day number of the date it holds.
    int Tag = 0;

    // Red text marks a date that did not validate.
    void UstawBlad(bool blad);
    bool Blad() const { return fBlad; }

    // Selects the character at the caret, so that typing overwrites it.
    void ZaznaczZnakPrzyKursorze();

    // Handlers of the host window. OnKeyPress returns true when it swallows the key.
    std::function<void(TMaskEdit*)> OnEnter;
    std::function<void(TMaskEdit*)> OnExit;
    std::function<bool(TMaskEdit*, QKeyEvent*)> OnKeyPress;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool fBlad = false;
};
