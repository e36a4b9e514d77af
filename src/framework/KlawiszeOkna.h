// Enter and Esc in the program's windows: one rule for the base window and the
// message window.
#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace KlawiszeOkna {

// A window's answer to Enter and Esc that its controls left to it:
// - Enter (not with Ctrl or Alt) presses the focused enabled button, or,
//   when no button has the focus, Domyslny (none: Enter does nothing);
// - Esc presses Anuluj (none: Esc does nothing).
// A button that is disabled or not shown is not pressed. Returns true when the
// key was Enter or Esc: the window takes it either way, so that no other
// handler (Qt's autoDefault buttons, QDialog::reject) acts on it as well.
bool Obsluz(QWidget* Okno, QKeyEvent* Klawisz, QAbstractButton* Domyslny, QAbstractButton* Anuluj);

} // namespace KlawiszeOkna
