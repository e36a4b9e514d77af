// The lock file beside an open record, as office programs keep one: another
// Tenvik that opens the same record learns who has it open.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class TBlokadaRekordu
{
public:
    // Who holds a record open.
    struct TKto
    {
        QString Uzytkownik;
        QString Komputer;
        qint64 Pid = 0;
        QDateTime Od;
    };

    ~TBlokadaRekordu();
    TBlokadaRekordu(const TBlokadaRekordu&) = delete;
    TBlokadaRekordu& operator=(const TBlokadaRekordu&) = delete;

    // ".~lock.<name>#" in the record's folder.
    static QString NazwaBlokady(const QString& Plik);
    // The window or program that has Plik open now, other than the caller's
    // own lock; nothing when no lock is there or its process is gone (this
    // program's own process counts only while a window of it holds the lock).
    static std::optional<TKto> Otwarty(const QString& Plik);
    // Takes the lock of Plik, replacing one whose process is gone. Nothing
    // when another holds it or the folder takes no file (read-only): the
    // record is then simply not locked.
    static std::unique_ptr<TBlokadaRekordu> Zaloz(const QString& Plik);

    const QString& Plik() const { return FPlik; }

private:
    TBlokadaRekordu(QString Plik, QString Blokada);
    QString FPlik;
    QString FBlokada;
};
