// What a screen reader needs beyond the controls' own captions: reason lines
// read out as alerts and tied to the fields they speak of.
#pragma once

#include <QList>

class QLabel;
class QWidget;

namespace Dostepnosc {

// Makes Etykieta the reason line of Pola: it is an alert to assistive
// technology, announced each time it shows or its text changes while shown,
// and while it shows each of Pola carries its text as its description, so a
// screen reader reads the reason with the field.
void PowodDlaPol(QLabel* Etykieta, const QList<QWidget*>& Pola);

// The program's main window: announced as a window (a frame), not as the
// dialog its class derives from. Call before the window is first shown.
void OknoGlowne(QWidget* Okno);

// A control that the style draws no focus mark for (a page of the print
// preview, a link): a green frame around it while it has the focus.
void RamkaFokusu(QWidget* Pole);

} // namespace Dostepnosc
