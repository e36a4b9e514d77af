// Enter and Esc in the program's windows.
#include "framework/KlawiszeOkna.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace KlawiszeOkna {

namespace {

bool Nacisnij(QAbstractButton* Przycisk)
{
    if (Przycisk == nullptr || !Przycisk->isEnabled() || !Przycisk->isVisibleTo(Przycisk->window()))
        return false;
    Przycisk->click();
    return true;
}

} // namespace

bool Obsluz(QWidget* Okno, QKeyEvent* Klawisz, QAbstractButton* Domyslny, QAbstractButton* Anuluj)
{
    const Qt::KeyboardModifiers inne =
        Klawisz->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (Klawisz->key()) {
    case Qt::Key_Escape:
        if (inne == Qt::NoModifier)
            Nacisnij(Anuluj);
        Klawisz->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inne == Qt::NoModifier) {
            auto* naFokusie = qobject_cast<QAbstractButton*>(Okno->focusWidget());
            if (!Nacisnij(naFokusie))
                Nacisnij(Domyslny);
        }
        Klawisz->accept();
        return true;
    default:
        return false;
    }
}

} // namespace KlawiszeOkna
