// File checks and file names in messages, shared by the commands of tenvik-cli.
#pragma once

#include "core/PlikRekordu.h"

#include <QIODevice>
#include <QString>
#include <optional>

namespace PlikiCli {

// A file name from the command line. Bytes that are no text in the system's
// encoding (a Windows-1250 name unpacked from a zip) name their file all the
// same: it is opened here by those bytes and named from then on
// "/proc/self/fd/N"; a missing one (an output) is created under those bytes.
// Any other name comes back as it is.
QString NazwaZBajtow(const QByteArray& bajty);
// The name to show for a file NazwaZBajtow gave (the bytes that are no text
// as U+FFFD); any other name as it is.
QString NazwaPliku(const QString& plik);

// A record given as "-": the bytes of Wejscie (standard input) up to its end,
// held in memory under a name the record readers open like a file's, shown
// as "-". More bytes than a record may have are read only as far as it takes
// to refuse them. The reason, in Polish, when nothing can be read: Wejscie
// missing or closed, or a read error.
std::optional<QString> WczytajWejscie(QIODevice* Wejscie, QString& Nazwa);

// A file name in a one-line message: control characters would break the line.
QString NazwaWKomunikacie(const QString& plik);

// Why a record or settings file cannot be read, or nothing when it can:
// missing, a folder, a device or a pipe (read without end), too large to be
// a record, or without read access.
std::optional<QString> Nieczytelny(const QString& plik);

// One warning line on Bledy for every line the load of plik left out or
// cut: the file, the section, the key, the value and why.
void OstrzezOPominietych(const QString& plik, const TPominiete& linie, QIODevice& Bledy);

} // namespace PlikiCli
