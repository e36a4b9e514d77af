// Names of the sub-period kinds A, B and C as the user settings file holds them.
#pragma once

#include <QString>
#include <QStringList>

class IIniStore;

namespace RodzajeOkresow {

// The user settings file ("data.ini") the editors read the names from. The
// main window sets its ConfIni here; unset (null), the built-in names apply.
void UstawConfIni(const IIniStore* ini);
const IIniStore* ConfIni();

// "OkresA"/"Nazwa", "OkresB"/"Nazwa", "OkresC"/"Nazwa" with their defaults,
// read anew at each call; index 0 is kind A (code 1).
QStringList Nazwy();

} // namespace RodzajeOkresow
