// tenvik-cli report: a record's printed report written as PDF or RTF.
#pragma once

#include <QIODevice>
#include <QStringList>

// True when the command line's command is "report".
bool JestPolecenieRaport(const QStringList& Argumenty);

// report FILE (--pdf OUT | --rtf OUT) [--template T] [--config CFG]. Exit
// status 0, 1 for a missing or bad record, template or output file (message
// on Bledy), 2 for a usage error. Needs a QGuiApplication.
int UruchomRaportCli(const QStringList& Argumenty, QIODevice& Wyjscie, QIODevice& Bledy);
