// A masked date field "dd-MM-yyyy" with blanks for empty positions.
#include "editor/MaskEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    // "0": an optional digit, so a field may be left partly blank (and then
    // fails validation) instead of refusing to let the focus go.
    setInputMask(QStringLiteral("00-00-0000; "));
}

void TMaskEdit::UstawBlad(bool blad)
{
    if (blad == fBlad)
        return;
    fBlad = blad;
    QPalette paleta = palette();
    const QPalette zwykla = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    // A red dark enough for 4.5:1 on the focused field's tooltip colour.
    for (const auto grupa : {QPalette::Active, QPalette::Inactive})
        paleta.setColor(grupa, QPalette::Text,
                        blad ? QColor(0xC0, 0x00, 0x00) : zwykla.color(grupa, QPalette::Text));
    setPalette(paleta);
}

void TMaskEdit::ZaznaczZnakPrzyKursorze()
{
    // With a character already selected the caret is the start of the
    // selection (Qt puts the cursor after it), so a second call keeps it.
    int poz = hasSelectedText() ? selectionStart() : cursorPosition();
    const int dlugosc = int(displayText().size());
    if (poz >= dlugosc)
        poz = dlugosc - 1;
    if (poz < 0)
        return;
    setSelection(poz, 1);
}

void TMaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (OnEnter)
        OnEnter(this);
}

void TMaskEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Leaving the window or opening a popup is not leaving the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (OnExit)
        OnExit(this);
}

void TMaskEdit::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyPress && OnKeyPress(this, e)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
