// The command-line tool: the summary, a CSV table, the per-period figures,
// the threshold days and the printed report of record files. It reads the
// records and "data.ini" and writes no file but the printed report that
// "report" asks for.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

// Exit statuses of UruchomTenvikCli.
inline constexpr int kCliOk = 0;
inline constexpr int kCliBladPliku = 1; // a file could not be read (the rest were processed)
inline constexpr int kCliBladUzycia = 2;

// Runs one command line (without the program name). Results go to Wyjscie in
// UTF-8, messages and usage errors to Bledy; a record named "-" is read from
// Wejscie (standard input; none is taken as closed). Without --config the
// kind settings come from "data.ini" in the user's configuration folder.
int UruchomTenvikCli(const QStringList& Argumenty, QIODevice& Wyjscie, QIODevice& Bledy,
                     QIODevice* Wejscie = nullptr);

// Whether the command line's command paints (the printed report): it needs a
// QGuiApplication, the others a QCoreApplication.
bool PolecenieRysuje(const QStringList& Argumenty);

// One CSV field: quoted when it holds ";", a quote or a line break; a text
// that a spreadsheet would take for a formula (starting with "=", "+", "-",
// "@", a tab or CR) gets a leading apostrophe and quotes.
QString PoleCsv(const QString& Tekst);
