// The lock file beside an open record.
#include "core/BlokadaRekordu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The locks the windows of this process hold now.
QSet<QString>& Trzymane()
{
    static QSet<QString> trzymane;
    return trzymane;
}

QString Uzytkownik()
{
#ifdef Q_OS_UNIX
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

// One line: user, computer, process, since when.
QByteArray Tresc()
{
    return QStringLiteral("%1,%2,%3,%4\n")
        .arg(Uzytkownik(), QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
        .toUtf8();
}

std::optional<TBlokadaRekordu::TKto> Czytaj(const QString& blokada)
{
    QFile f(blokada);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList pola = QString::fromUtf8(f.read(4096)).trimmed().split(u',');
    TBlokadaRekordu::TKto kto;
    if (pola.size() >= 4) {
        kto.Uzytkownik = pola[0];
        kto.Komputer = pola[1];
        kto.Pid = pola[2].toLongLong();
        kto.Od = QDateTime::fromString(pola[3], Qt::ISODate);
    }
    return kto;
}

// Whether the process that wrote the lock still runs. A lock of another
// computer (a shared folder) cannot be checked and counts as held; one that
// does not read counts as left over.
bool Zyje(const TBlokadaRekordu::TKto& kto, const QString& blokada)
{
    if (kto.Pid <= 0)
        return false;
    if (kto.Komputer != QSysInfo::machineHostName())
        return true;
    if (kto.Pid == QCoreApplication::applicationPid())
        return Trzymane().contains(blokada);
#ifdef Q_OS_UNIX
    return ::kill(pid_t(kto.Pid), 0) == 0 || errno == EPERM;
#else
    return true;
#endif
}

} // namespace

TBlokadaRekordu::TBlokadaRekordu(QString Plik, QString Blokada)
    : FPlik(std::move(Plik)), FBlokada(std::move(Blokada))
{
    Trzymane().insert(FBlokada);
}

TBlokadaRekordu::~TBlokadaRekordu()
{
    Trzymane().remove(FBlokada);
    // Only a lock that is still this process's own goes.
    const std::optional<TKto> kto = Czytaj(FBlokada);
    if (kto && kto->Pid == QCoreApplication::applicationPid() &&
        kto->Komputer == QSysInfo::machineHostName())
        QFile::remove(FBlokada);
}

QString TBlokadaRekordu::NazwaBlokady(const QString& Plik)
{
    const QFileInfo info(Plik);
    return info.absoluteDir().filePath(QStringLiteral(".~lock.%1#").arg(info.fileName()));
}

std::optional<TBlokadaRekordu::TKto> TBlokadaRekordu::Otwarty(const QString& Plik)
{
    const QString blokada = NazwaBlokady(Plik);
    std::optional<TKto> kto = Czytaj(blokada);
    if (!kto || !Zyje(*kto, blokada))
        return std::nullopt;
    return kto;
}

std::unique_ptr<TBlokadaRekordu> TBlokadaRekordu::Zaloz(const QString& Plik)
{
    const QString blokada = NazwaBlokady(Plik);
    for (int proba = 0; proba < 2; ++proba) {
        QFile f(blokada);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray tresc = Tresc();
            const bool zapisana = f.write(tresc) == tresc.size() && f.flush();
            f.close();
            if (!zapisana) {
                QFile::remove(blokada);
                return nullptr;
            }
            return std::unique_ptr<TBlokadaRekordu>(new TBlokadaRekordu(Plik, blokada));
        }
        if (!QFileInfo::exists(blokada))
            return nullptr; // the folder takes no file
        const std::optional<TKto> kto = Czytaj(blokada);
        if (kto && Zyje(*kto, blokada))
            return nullptr;
        QFile::remove(blokada); // left by a process that is gone
    }
    return nullptr;
}
