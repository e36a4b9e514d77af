// The program body: start-up in order, the main window, shutdown in reverse.
#pragma once

#include <QStringList>

class TMyApplication;

// Runs the whole program on an application object that already exists, with
// the command line's file names (options read already); returns the exit
// status (non-zero when start-up failed).
int UruchomProgram(TMyApplication& app, const QStringList& parametry);

// Loads Qt's Polish translations, the blue look and the program icon.
void UstawWygladAplikacji(TMyApplication& app);
