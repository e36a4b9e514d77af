// Per-user folders of the main-window module, set once at start-up.
#pragma once

#include <QString>

extern QString APPDATA_PATH;   // "%APPDATA%" + "/Kelvaro/Tenvik Pracy/Dane Stażu Pracy/"
extern QString APPCONFIG_PATH; // "%APPDATA%" + "/Kelvaro/Tenvik Pracy/Config/"

// The two folders as start-up sets them, computed without creating anything
// (the command-line tool reads "data.ini" from there but never writes).
// Throw EStartupError when "%APPDATA%" does not expand.
QString SciezkaAppData();
QString SciezkaAppConfig();

// Sets APPDATA_PATH and APPCONFIG_PATH and creates both folders with every
// missing parent, APPDATA_PATH first. Runs after InitAppConsts. Throws
// EStartupError with a Polish message; the program stops with it.
void InitMainTenvik2kModule();

// Clears the folder texts; writes nothing.
void FinalizeMainTenvik2kModule();

// The user settings file: APPCONFIG_PATH + "data.ini".
QString PlikUstawien();
