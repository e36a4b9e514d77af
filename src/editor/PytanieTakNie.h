// The Yes/No question of the period list panel: the desktop's standard message
// box with caption "Uwaga", a question icon and the buttons "Tak" and "Nie".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace PytanieTakNie {

// True unless the user answers "Nie" (Esc and the window's close box mean "Nie").
bool Zapytaj(QWidget* parent, const QString& tekst);

// Test seam: the next questions take these answers (true = "Tak") in order
// instead of showing a box. Every question asked is logged either way.
void ZaprogramujOdpowiedzi(const QList<bool>& odpowiedzi);
int PozostaleOdpowiedzi();
QStringList ZadanePytania();
void WyczyscDziennik();

} // namespace PytanieTakNie
