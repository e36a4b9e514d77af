// A test database in a temporary folder, on the engine named by
// TENVIK_DB_DRIVER (SQLite when unset): a table of people, a table of
// departments and a key generator.
#pragma once

#include "db/FIBDatabase.h"
#include "db/FIBError.h"
#include "db/FIBTransaction.h"
#include "db/pFIBDataSet.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <cstdlib>
#include <sys/stat.h>

// Folders of this run alone, set up before anything else of the program:
// the embedded Firebird engine's lock folder (FIREBIRD_LOCK, else the shared
// "/tmp/firebird" of whoever ran first, which another user cannot use) and
// the temporary folder (TMPDIR) of the test and the demos it starts, removed
// with everything in it when the run ends, so nothing is left in /tmp (also
// of a demo the test killed).
class TFolderyBiegu
{
public:
    TFolderyBiegu()
    {
        const QByteArray tmp = qgetenv("TMPDIR");
        QByteArray wzor = (tmp.isEmpty() ? QByteArray("/tmp") : tmp) + "/tenvik-test-db-XXXXXX";
        if (!::mkdtemp(wzor.data()))
            return;
        fFolder = wzor;
        const QByteArray blokady = fFolder + "/firebird";
        if (::mkdir(blokady.constData(), 0700) == 0)
            ::setenv("FIREBIRD_LOCK", blokady.constData(), 1);
        const QByteArray tymczasowe = fFolder + "/tmp";
        if (::mkdir(tymczasowe.constData(), 0700) == 0)
            ::setenv("TMPDIR", tymczasowe.constData(), 1);
    }
    ~TFolderyBiegu()
    {
        if (!fFolder.isEmpty())
            QDir(QFile::decodeName(fFolder)).removeRecursively();
    }
    TFolderyBiegu(const TFolderyBiegu&) = delete;
    TFolderyBiegu& operator=(const TFolderyBiegu&) = delete;

private:
    QByteArray fFolder;
};
// Made before the first function-local static of the tests, gone after them.
inline TFolderyBiegu FolderyBiegu;

class TBazaTestowa
{
public:
    static QString Driver()
    {
        const QString driver = qEnvironmentVariable("TENVIK_DB_DRIVER");
        return driver.isEmpty() ? TFIBDatabase::SQLite : driver;
    }

    // Empty when the engine can be used here, otherwise why not.
    static QString Unavailable()
    {
        QString why;
        if (!TFIBDatabase::DriverAvailable(Driver(), &why))
            return why;
        return QString();
    }

    // A new database file with the schema; throws EFIBError. The schema is
    // built once per test program and its file copied for every test.
    void Create(const QString& name = QStringLiteral("test"))
    {
        QVERIFY2(fDir.isValid(), "no temporary folder");
        const QString suffix = Driver() == TFIBDatabase::Firebird ? ".fdb" : ".sqlite";
        Path = fDir.filePath(name + suffix);
        static QTemporaryDir templateDir;
        const QString templatePath = templateDir.filePath(QStringLiteral("wzor") + suffix);
        if (!QFile::exists(templatePath))
            CreateSchema(templatePath);
        QVERIFY(QFile::copy(templatePath, Path));
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        Db = std::make_unique<TFIBDatabase>();
        Db->SetDriverName(Driver());
        Db->SetDBName(Path);
        Db->Open();
    }

    static void CreateSchema(const QString& path)
    {
        TFIBDatabase::CreateDatabase(Driver(), path);
        TFIBDatabase db;
        db.SetDriverName(Driver());
        db.SetDBName(path);
        db.Open();
        db.ExecuteImmediate(QStringLiteral(
            "CREATE TABLE DZIALY (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40) NOT NULL)"));
        db.ExecuteImmediate(
            QStringLiteral("CREATE TABLE OSOBY (ID INTEGER NOT NULL PRIMARY KEY, IMIE VARCHAR(40), "
                           "NAZWISKO VARCHAR(60) NOT NULL, DZIAL_ID INTEGER, URODZONY DATE)"));
        db.CreateGenerator(QStringLiteral("GEN_OSOBY"));
        db.ExecuteImmediate(QStringLiteral("INSERT INTO DZIALY (ID, NAZWA) VALUES (1, 'Kadry')"));
        db.ExecuteImmediate(QStringLiteral("INSERT INTO DZIALY (ID, NAZWA) VALUES (2, 'Płace')"));
        if (Driver() == TFIBDatabase::SQLite)
            db.ExecuteImmediate(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // A dataset over OSOBY with its statements and key generator.
    static void SetUpOsoby(TpFIBDataSet* ds, bool onePerson)
    {
        ds->SelectSQL =
            QStringLiteral("SELECT ID, IMIE, NAZWISKO, DZIAL_ID, URODZONY FROM OSOBY%1 ORDER BY ID")
                .arg(onePerson ? QStringLiteral(" WHERE ID = :ID") : QString());
        ds->InsertSQL = QStringLiteral("INSERT INTO OSOBY (ID, IMIE, NAZWISKO, DZIAL_ID, URODZONY) "
                                       "VALUES (:ID, :IMIE, :NAZWISKO, :DZIAL_ID, :URODZONY)");
        ds->UpdateSQL = QStringLiteral(
            "UPDATE OSOBY SET IMIE = :IMIE, NAZWISKO = :NAZWISKO, DZIAL_ID = :DZIAL_ID, "
            "URODZONY = :URODZONY WHERE ID = :OLD_ID");
        ds->KeyField = QStringLiteral("ID");
        ds->GeneratorName = QStringLiteral("GEN_OSOBY");
    }

    // What is committed, read through a connection of its own.
    QStringList CommittedNames() const
    {
        TFIBDatabase other;
        other.SetDriverName(Driver());
        other.SetDBName(Path);
        other.Open();
        QStringList names;
        {
            QSqlDatabase c = other.NewConnection();
            {
                QSqlQuery q(c);
                q.exec(QStringLiteral("SELECT NAZWISKO FROM OSOBY ORDER BY ID"));
                while (q.next())
                    names << q.value(0).toString();
            }
            const QString name = c.connectionName();
            c = QSqlDatabase();
            TFIBDatabase::DropConnection(name);
        }
        return names;
    }

    QString Path;
    std::unique_ptr<TFIBDatabase> Db;

private:
    QTemporaryDir fDir;
};

// Inserts one person through the transaction's connection, with bound values.
inline void DodajOsobe(TFIBTransaction* tr, int id, const QString& nazwisko)
{
    if (!tr->InTransaction())
        tr->StartTransaction();
    QSqlQuery q(tr->Connection());
    q.prepare(QStringLiteral("INSERT INTO OSOBY (ID, NAZWISKO) VALUES (:ID, :NAZWISKO)"));
    q.bindValue(QStringLiteral(":ID"), id);
    q.bindValue(QStringLiteral(":NAZWISKO"), nazwisko);
    if (!q.exec())
        throw EFIBError(q.lastError().text());
}
