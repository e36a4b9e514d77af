// The database file, its connections and the schema helpers.
#include "db/FIBDatabase.h"

#include "db/FIBError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#ifdef TENVIK_HAVE_FBCLIENT
#include <firebird/Interface.h>
#endif

namespace {

// Creates database files, opens them through QtSql and hands out further connections with the same
// settings. The settings are filled in first and frozen by Open, which makes the object's own
// connection; ExecuteImmediate and CreateGenerator work on that one, while NewConnection gives a
// caller a separate connection that it must end with DropConnection. Connections are known by name
// in QtSql's registry, so each gets a new number from a process-wide counter. Failures are thrown
// as EFIBError, usually with the engine's text appended.
QString NextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tenvik_db_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

#ifdef TENVIK_HAVE_FBCLIENT
// The client library is loaded when a file is first created, not with the
// program: it would only slow every start, and a machine without Firebird
// still runs everything else.
Firebird::IMaster* MasterInterface(const QString& path)
{
    using Pobierz = Firebird::IMaster* (*)();
    // The lookup runs once per process and its result is kept, a null one too: after a failed
    // load, later calls throw without trying again. The library stays loaded after the QLibrary
    // object is gone.
    static const Pobierz pobierz = [] {
        QLibrary biblioteka(QStringLiteral("fbclient"), 2);
        return reinterpret_cast<Pobierz>(biblioteka.resolve("fb_get_master_interface"));
    }();
    if (pobierz == nullptr)
        throw EFIBError(
            QStringLiteral("Nie udało się utworzyć bazy danych \"%1\": brak biblioteki klienta "
                           "Firebird (libfbclient.so.2).")
                .arg(path));
    return pobierz();
}

// Creates the file through the client library's provider interface: the path
// and the user travel as parameters, never inside a statement.
void CreateFirebirdFile(const QString& path, const QString& user)
{
    using namespace Firebird;
    IMaster* master = MasterInterface(path);
    // This wrapper turns an error status into an FbException, so the calls below need no check of
    // their own and the first failure jumps to the handler.
    ThrowStatusWrapper status(master->getStatus());
    IProvider* provider = master->getDispatcher();
    IXpbBuilder* dpb = nullptr;
    IAttachment* attachment = nullptr;
    QString failure;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        attachment =
            provider->createDatabase(&status, path.toUtf8().constData(),
                                     dpb->getBufferLength(&status), dpb->getBuffer(&status));
        attachment->detach(&status);
        // A successful detach has already given the interface up. Clearing the pointer keeps the
        // cleanup below from releasing it a second time; it is still set there only when detach
        // itself failed.
        attachment = nullptr;
    } catch (const FbException& error) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
        failure = QString::fromLocal8Bit(text);
    }
    if (attachment != nullptr)
        attachment->release();
    if (dpb != nullptr)
        dpb->dispose();
    provider->release();
    status.dispose();
    // Thrown only after the cleanup, so the interfaces are released on the failing path as well as
    // on the good one.
    if (!failure.isEmpty())
        throw EFIBError(OpisBleduBazy(
            QStringLiteral("Nie udało się utworzyć bazy danych \"%1\".").arg(path), failure));
}
#endif

} // namespace

QString OpisBleduBazy(const QString& what, const QString& engineText)
{
    const QString engine = engineText.trimmed();
    // Without engine text the sentence stands alone, so no message ends in an empty "Komunikat
    // bazy danych:".
    if (engine.isEmpty())
        return what;
    return what + QStringLiteral(" Komunikat bazy danych: ") + engine;
}

TFIBDatabase::TFIBDatabase(QObject* owner) : QObject(owner) {}

TFIBDatabase::~TFIBDatabase()
{
    Close();
}

void TFIBDatabase::CheckClosed() const
{
    // Connections made later by NewConnection read the same fields, so a change while connected
    // would give transactions another file or user than the main connection.
    if (fConnected)
        throw EFIBError(QStringLiteral("Cannot change the settings of a connected database"));
}

void TFIBDatabase::SetDriverName(const QString& value)
{
    CheckClosed();
    fDriverName = value;
}

void TFIBDatabase::SetDBName(const QString& value)
{
    CheckClosed();
    fDBName = value;
}

void TFIBDatabase::SetUserName(const QString& value)
{
    CheckClosed();
    fUserName = value;
}

bool TFIBDatabase::DriverAvailable(const QString& driver, QString* why)
{
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        if (why != nullptr)
            *why = QStringLiteral("QtSql has no driver %1").arg(driver);
        return false;
    }
#ifndef TENVIK_HAVE_FBCLIENT
    // A QtSql driver alone is not enough for Firebird: a build without the client library reports
    // it as unavailable, because CreateDatabase could not make a file.
    if (driver == Firebird) {
        if (why != nullptr)
            *why = QStringLiteral("built without the Firebird client library");
        return false;
    }
#endif
    return true;
}

void TFIBDatabase::CreateDatabase(const QString& driver, const QString& path, const QString& user)
{
    // Checked before either engine is tried, because SQLite would simply open an existing file
    // instead of refusing it.
    if (QFileInfo::exists(path))
        throw EFIBError(QStringLiteral("Plik bazy danych \"%1\" już istnieje.").arg(path));
    if (driver == Firebird) {
#ifdef TENVIK_HAVE_FBCLIENT
        CreateFirebirdFile(path, user);
        return;
#else
        Q_UNUSED(user);
        throw EFIBError(QStringLiteral("Ta wersja programu nie potrafi tworzyć baz Firebird."));
#endif
    }
    if (driver != SQLite)
        throw EFIBError(QStringLiteral("Unknown database driver %1").arg(driver));
    // SQLite creates the file on first open; write-ahead logging lets a
    // second connection read while a transaction writes.
    TFIBDatabase db;
    // The settings must come before Open, since the setters throw once connected. The WAL mode
    // that Open sets is stored in the file, and the local object closes its connection on return.
    db.SetDriverName(driver);
    db.SetDBName(path);
    db.Open();
}

void TFIBDatabase::Open()
{
    if (fConnected)
        return;
    if (fDBName.isEmpty())
        throw EFIBError(QStringLiteral("Nie podano pliku bazy danych."));
    // Checked for Firebird only: SQLite creates a missing file on opening, which CreateDatabase
    // relies on.
    if (fDriverName == Firebird && !QFileInfo::exists(fDBName))
        throw EFIBError(QStringLiteral("Plik bazy danych \"%1\" nie istnieje.").arg(fDBName));
    QString why;
    if (!DriverAvailable(fDriverName, &why))
        throw EFIBError(OpisBleduBazy(
            QStringLiteral("Sterownik bazy danych %1 jest niedostępny.").arg(fDriverName), why));
    // Set early because NewConnection refuses to work while this is false; the handler below takes
    // it back if the connection fails.
    fConnected = true;
    QSqlDatabase db;
    try {
        db = NewConnection();
    } catch (...) {
        fConnected = false;
        throw;
    }
    fConnectionName = db.connectionName();
    if (fDriverName == SQLite) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            throw EFIBError(OpisBleduBazy(QStringLiteral("Nie udało się otworzyć bazy danych."),
                                          q.lastError().text()));
    }
}

void TFIBDatabase::Close()
{
    if (!fConnected)
        return;
    // Ends only the object's own connection. Those handed out by NewConnection belong to their
    // callers and stay open.
    fConnected = false;
    DropConnection(fConnectionName);
    fConnectionName.clear();
}

QSqlDatabase TFIBDatabase::NewConnection() const
{
    if (!fConnected)
        throw EFIBError(QStringLiteral("Brak połączenia z bazą danych."));
    const QString name = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(fDriverName, name);
    db.setDatabaseName(fDBName);
    if (fDriverName == Firebird) {
        db.setUserName(fUserName);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    } else {
        // A locked file is reported after a short wait instead of hanging the window.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    }
    if (!db.open()) {
        // The order matters: the error text is copied first, then the handle is emptied, and only
        // then is the name removed, because QtSql expects no live handle of a connection being
        // removed.
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw EFIBError(OpisBleduBazy(
            QStringLiteral("Nie udało się połączyć z bazą danych \"%1\".").arg(fDBName), text));
    }
    // SQLite keeps foreign key checking per connection, so it is switched on for each new one and
    // not once for the file.
    if (fDriverName == SQLite) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    return db;
}

void TFIBDatabase::DropConnection(const QString& connectionName)
{
    if (connectionName.isEmpty())
        return;
    {
        // The inner block ends the handle's life before removeDatabase runs. The false argument
        // keeps QtSql from reopening a closed connection just to drop it.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void TFIBDatabase::ExecuteImmediate(const QString& sql)
{
    if (!fConnected)
        throw EFIBError(QStringLiteral("Brak połączenia z bazą danych."));
    // Uses the object's own connection, so a rollback in some TFIBTransaction does not undo the
    // statement.
    QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EFIBError(OpisBleduBazy(QStringLiteral("Nie udało się zmienić budowy bazy danych."),
                                      q.lastError().text()));
}

void TFIBDatabase::CreateGenerator(const QString& name, qint64 start)
{
    if (!IsIdentifier(name))
        throw EFIBError(QStringLiteral("Invalid generator name"));
    if (IsFirebird()) {
        // Identifiers cannot be bound; the name was checked above.
        ExecuteImmediate(QStringLiteral("CREATE SEQUENCE %1").arg(name));
        if (start != 0)
            ExecuteImmediate(
                QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(name).arg(start));
        return;
    }
    ExecuteImmediate(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NAME VARCHAR(63) NOT NULL "
                                    "PRIMARY KEY, VAL INTEGER NOT NULL)")
                         .arg(GeneratorTable));
    QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO %1 (NAME, VAL) VALUES (:NAME, :VAL)").arg(GeneratorTable));
    // Stored in upper case because the dataset looks the name up in upper case. A second generator
    // of the same name breaks the primary key and throws. The value is raised before it is read,
    // so a start of 100 gives 101 as the first key.
    q.bindValue(QStringLiteral(":NAME"), name.toUpper());
    q.bindValue(QStringLiteral(":VAL"), start);
    if (!q.exec())
        throw EFIBError(
            OpisBleduBazy(QStringLiteral("Nie udało się utworzyć generatora %1.").arg(name),
                          q.lastError().text()));
}

bool TFIBDatabase::IsIdentifier(const QString& name)
{
    // One letter and up to 62 further characters make at most 63, the width of the NAME column in
    // the generator table. This check guards names that are pasted into SQL text because they
    // cannot be bound.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}
