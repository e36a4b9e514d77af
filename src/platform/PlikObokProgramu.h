// Data files the program finds "next to the program file" (report template,
// shipped help topics), in the build tree and in an installed copy alike.
#pragma once

#include <QString>

// The path of the data file Nazwa (a name, or a relative path such as
// "Why/X.why"): the folder of the program file first, then "../share/tenvik/"
// relative to that folder. When neither holds it, the path next to the
// program file, so that a message can name where it was looked for.
QString PlikObokProgramu(const QString& Nazwa);

// The same lookup from a given program folder.
QString PlikObokProgramu(const QString& Nazwa, const QString& FolderProgramu);
