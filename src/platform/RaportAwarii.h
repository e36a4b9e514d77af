// The crash handler: a fatal signal writes a short report with a backtrace
// into a folder, then lets the program die as it would have.
#pragma once

#include <QString>

namespace RaportAwarii {

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// Reports go to folder + "awaria-<time>-<pid>.txt"; version names the build.
void Zainstaluj(const QString& folder, const QString& wersja);

// The folder reports go to (empty before Zainstaluj).
QString Folder();

} // namespace RaportAwarii
