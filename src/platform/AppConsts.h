// Machine-wide folders, program name and version, and the machine settings
// file: set once at start-up by InitAppConsts and read-only afterwards.
#pragma once

#include "model/Daty.h"
#include "platform/SystemFolder.h"

#include <QString>

class TIniFile;

extern TDateTime CURRENT_DATE;      // today at start-up
extern QString COMMON_APPDATA;      // machine data folder, no trailing "/"
extern QString PROGRAMDATA_PATH;    // COMMON_APPDATA + "/Kelvaro/Tenvik/"
extern QString UPDATE_PATH;         // PROGRAMDATA_PATH + "update/"
extern QString EXE_PATH;            // folder of the program file, ending in "/"
extern QString TEMP_PATH;           // expansion of "%TEMP%", ending in "/"
extern QString EXE_NAME;            // program file name without folder and extension
extern QString SHARED_UPDATES_PATH; // COMMON_APPDATA + "/Kelvaro/Updates/"
extern int VER_MAJOR;               // the program file's version; -1 when unknown
extern int VER_MINOR;
extern int VER_REL;
extern int VER_BUILD;
extern QString sSystemVersionInfo; // "VER_MAJOR.VER_MINOR.VER_REL.VER_BUILD"
extern TIniFile* MainIni;          // PROGRAMDATA_PATH + "config.ini"

// Sets the globals above in start-up order, creates the product folders and
// notes the program folder as "System"/"AppLocated" in "config.ini" (letters
// Windows-1250 cannot hold as "?"; a note that cannot be written is skipped).
// Throws EStartupError (folder lookup or creation); the program stops with
// the exception's Polish message.
void InitAppConsts();

// Frees MainIni and clears the texts; writes nothing.
void FinalizeAppConsts();

// Full path of the running program file.
QString ProgramFilePath();
