// A test database in a temporary folder, on the engine named by
// TENVIK_DB_DRIVER (SQLite when unset): a table of people, a table of
// departments and a key generator.
#pragma once

#include "db/FIBDatabase.h"
#include "db/FIBError.h"
#include "db/FIBTransaction.h"
#include "db/pFIBDataSet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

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
