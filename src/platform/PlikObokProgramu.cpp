// Looking up the data files that ship with the program.
#include "platform/PlikObokProgramu.h"

#include "platform/AppConsts.h"

#include <QDir>
#include <QFileInfo>

// Checks two places relative to the program's folder, in order, and returns the first that is a
// regular file; the one-argument form only works out that folder and hands over to the other.
QString PlikObokProgramu(const QString& Nazwa)
{
    return PlikObokProgramu(Nazwa, QFileInfo(ProgramFilePath()).absolutePath());
}

QString PlikObokProgramu(const QString& Nazwa, const QString& FolderProgramu)
{
    const QDir folder(FolderProgramu);
    const QString obok = QDir::cleanPath(folder.filePath(Nazwa));
    if (QFileInfo(obok).isFile())
        return obok;
    // cleanPath folds the ".." away as text: from "/opt/x/bin" this gives "/opt/x/share/tenvik/"
    // and the name.
    const QString wShare =
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/tenvik/") + Nazwa));
    if (QFileInfo(wShare).isFile())
        return wShare;
    return obok;
}
