// Test support: a real full disk, a 64 KiB tmpfs mounted for the test's
// life (needs root), filled up to leave a few bytes free.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TPelnyDysk
{
public:
    // Mounts the tmpfs on Folder (created here), of Rozmiar ("64k", "1m").
    // Check Zamontowany(): only root may mount; a test then skips.
    explicit TPelnyDysk(const QString& Folder, const QByteArray& Rozmiar = "64k") : fFolder(Folder)
    {
        QDir().mkpath(fFolder);
        fZamontowany = ::mount("tmpfs", QFile::encodeName(fFolder).constData(), "tmpfs", 0,
                               ("size=" + Rozmiar).constData()) == 0;
    }
    ~TPelnyDysk()
    {
        if (fZamontowany)
            ::umount2(QFile::encodeName(fFolder).constData(), MNT_DETACH);
    }
    TPelnyDysk(const TPelnyDysk&) = delete;
    TPelnyDysk& operator=(const TPelnyDysk&) = delete;

    bool Zamontowany() const { return fZamontowany; }
    const QString& Folder() const { return fFolder; }

    // Fills the disk with a file of its own until the system says it is
    // full, then gives back Wolne bytes (whole 4 KiB pages count).
    bool Wypelnij(qint64 Wolne)
    {
        const QByteArray plik = QFile::encodeName(fFolder + QStringLiteral("/.wypelniacz"));
        const int fd = ::open(plik.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray blok(1024, 'z');
        qint64 zapisane = 0;
        for (;;) {
            const ssize_t n = ::write(fd, blok.constData(), size_t(blok.size()));
            if (n <= 0)
                break;
            zapisane += n;
        }
        const bool ok = zapisane > Wolne && ::ftruncate(fd, zapisane - Wolne) == 0;
        ::close(fd);
        return ok;
    }

private:
    QString fFolder;
    bool fZamontowany = false;
};
