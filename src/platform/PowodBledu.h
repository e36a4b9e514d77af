// The system's reasons for a failed file operation, said in Polish.
#pragma once

#include <QString>

// The reason for a system error number: the common ones (no space, read-only
// disk, no permission, not found, a folder, not a regular file ...) in
// Polish, any other as "błąd systemu: " and the system's own text.
QString PowodSystemowy(int Errno);

// The same for a reason the system (or Qt, from the system's error number)
// has already put into words: a common one in Polish, any other after a
// Polish lead.
QString PowodPoPolsku(const QString& TekstSystemu);
