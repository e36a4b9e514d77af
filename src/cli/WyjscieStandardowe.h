// Standard output as a device whose every write is checked.
#pragma once

#include <QIODevice>
#include <QString>

// Whether a standard stream's descriptor was closed when the program started
// (">&-", "<&-"). A closed one is given "/dev/null", so that no file opened
// later takes its number and is read or written as if it were the stream.
// Call before anything else opens a file.
bool ZajmijZamkniety(int Deskryptor);

// Writes straight to a file descriptor (no buffer in between, so a full disk
// or a closed pipe fails the very write that hits it). A write error keeps
// the system's reason, in Polish, in errorString().
class TWyjscieStandardowe : public QIODevice
{
public:
    // Deskryptor is taken as it is; a closed one (the program started with
    // ">&-") fails every write. Call before anything else opens a file, so
    // that no other file takes the closed descriptor's number.
    explicit TWyjscieStandardowe(int Deskryptor);

    bool isSequential() const override { return true; }
    // Whether a write has failed.
    bool Blad() const { return fBlad; }
    // The end of the output: a regular file is synced to the disk, so a disk
    // that took the bytes into its cache and then has no room for them says
    // so here. False with the reason in errorString().
    bool Zakoncz();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Dane, qint64 Dlugosc) override;

private:
    void Niepowodzenie(const QString& Powod);

    int fDeskryptor;
    bool fZamkniety = false;
    bool fBlad = false;
};
