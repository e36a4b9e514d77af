// File names given as bytes that are no text in the system's encoding (a
// Windows-1250 name unpacked from a zip on a UTF-8 system). Qt's file names
// are text, and such bytes would decode to U+FFFD and name another file. The
// file is opened by its bytes once and named from then on "/proc/self/fd/N";
// the writer replaces the file under its real bytes and keeps N on the new
// file, so the name stays good for reading, saving and the ".bak" beside it.
#pragma once

#include <QByteArray>
#include <QString>

// A file name from the command line. Bytes that are text come back as that
// text; other bytes of an existing file give "/proc/self/fd/N". Bytes of a
// file that cannot be opened come back decoded (reported as missing), or,
// with Tworzony and no file of those bytes, as a name of their own under
// which the writer creates the file by those very bytes.
QString NazwaZBajtow(const QByteArray& Bajty, bool Tworzony = false);

// True when Bajty are no text in the system's encoding.
bool NazwaNieJestTekstem(const QByteArray& Bajty);

// The bytes to give the system for a name: the real bytes behind a name
// NazwaZBajtow gave (also with a suffix, as "<name>.bak"), else the encoded
// text.
QByteArray BajtyNazwy(const QString& Nazwa);

// The name to show the user: the decoded real name (bytes that are no text as
// U+FFFD) for a name NazwaZBajtow gave, any other name as it is.
QString NazwaDoPokazania(const QString& Nazwa);

// The name of an open file that has no name of its own (standard input kept
// in memory), shown as Pokazanie.
QString NazwaDeskryptora(int Fd, const QString& Pokazanie);

// After the writer replaced the file named Nazwa: a name NazwaZBajtow gave
// follows the new file.
void PoZastapieniuPliku(const QString& Nazwa);
