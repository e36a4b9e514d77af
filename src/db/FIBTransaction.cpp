// Transactions and save points over one QtSql connection each.
#include "db/FIBTransaction.h"

#include "db/FIBDatabase.h"
#include "db/FIBError.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs one transaction at a time on a private connection, which is made on first use and kept for
// later transactions. StartTransaction marks the object active only after the engine has accepted
// the start and an id is known; Commit, Rollback and the save point calls throw unless it is
// active. Commit and Rollback announce the end by a signal, after the active flag is cleared. The
// database object must be connected when a new connection is needed, and cannot be exchanged
// during a transaction.
QString EngineText(const QSqlError& error)
{
    return error.text();
}

} // namespace

TFIBTransaction::TFIBTransaction(QObject* owner) : QObject(owner) {}

TFIBTransaction::~TFIBTransaction()
{
    if (fActive) {
        try {
            Rollback();
        } catch (const EFIBError&) {
            // The connection goes away below; the engine drops the work with it.
        }
    }
    DropConnection();
}

void TFIBTransaction::SetDefaultDatabase(TFIBDatabase* value)
{
    if (fActive)
        throw EFIBError(QStringLiteral("Cannot change the database of an active transaction"));
    if (value == fDatabase)
        return;
    // The old connection was opened with the former database's settings, so it is dropped here and
    // the next use makes one from the new database.
    DropConnection();
    fDatabase = value;
}

QSqlDatabase TFIBTransaction::Connection()
{
    if (!fConnectionName.isEmpty()) {
        // Passing false stops QtSql from opening the connection by itself, so isOpen tells its
        // real state.
        QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
        if (db.isOpen())
            return db;
        DropConnection();
    }
    if (fDatabase == nullptr)
        throw EFIBError(QStringLiteral("Transaction has no database"));
    QSqlDatabase db = fDatabase->NewConnection();
    fConnectionName = db.connectionName();
    return db;
}

void TFIBTransaction::DropConnection()
{
    TFIBDatabase::DropConnection(fConnectionName);
    fConnectionName.clear();
}

void TFIBTransaction::StartTransaction()
{
    if (fActive)
        throw EFIBError(QStringLiteral("Transaction is already active"));
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw EFIBError(OpisBleduBazy(QStringLiteral("Nie udało się rozpocząć transakcji."),
                                      EngineText(db.lastError())));
    qint64 id = 0;
    if (fDatabase->IsFirebird()) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")) || !q.next()) {
            const QString text = EngineText(q.lastError());
            db.rollback();
            throw EFIBError(
                OpisBleduBazy(QStringLiteral("Nie udało się rozpocząć transakcji."), text));
        }
        id = q.value(0).toLongLong();
    } else {
        // SQLite has no transaction numbers: one counter for the whole process.
        static QAtomicInteger<qint64> counter;
        // The counter starts at 0 and 1 is added, so the first id is 1 and 0 stays free to mean
        // "no transaction".
        id = counter.fetchAndAddRelaxed(1) + 1;
    }
    fTransactionID = id;
    // Set last, so that any failure above leaves the object inactive and the start can be tried
    // again.
    fActive = true;
}

void TFIBTransaction::CheckActive(const char* operation) const
{
    if (!fActive)
        throw EFIBError(
            QStringLiteral("%1: transaction is not active").arg(QLatin1String(operation)));
}

void TFIBTransaction::Commit()
{
    CheckActive("Commit");
    QSqlDatabase db = Connection();
    if (!db.commit()) {
        // Still active: the caller may roll back.
        throw EFIBError(OpisBleduBazy(QStringLiteral("Nie udało się zatwierdzić transakcji."),
                                      EngineText(db.lastError())));
    }
    // Cleared before the signal, so slots already see InTransaction as false and may start a new
    // transaction.
    fActive = false;
    emit TransactionEnded();
}

void TFIBTransaction::Rollback()
{
    CheckActive("Rollback");
    QSqlDatabase db = Connection();
    const bool ok = db.rollback();
    // Read before the signal goes out, since a slot may use the same connection and replace its
    // last error.
    const QString text = EngineText(db.lastError());
    // Even when the engine refuses, the transaction is over for this side.
    fActive = false;
    emit TransactionEnded();
    if (!ok)
        throw EFIBError(OpisBleduBazy(QStringLiteral("Nie udało się wycofać transakcji."), text));
}

void TFIBTransaction::ExecSavePoint(const QString& statement, const QString& name,
                                    const QString& what)
{
    CheckActive("Save point");
    // A save point name cannot be bound: only plain identifiers are taken.
    if (!TFIBDatabase::IsIdentifier(name))
        throw EFIBError(QStringLiteral("Invalid save point name"));
    QSqlQuery q(Connection());
    // The same name fills both texts: "SP1" runs "SAVEPOINT SP1" and also appears in the error
    // message.
    if (!q.exec(statement.arg(name)))
        throw EFIBError(OpisBleduBazy(what.arg(name), EngineText(q.lastError())));
}

void TFIBTransaction::SetSavePoint(const QString& name)
{
    ExecSavePoint(QStringLiteral("SAVEPOINT %1"), name,
                  QStringLiteral("Nie udało się ustawić punktu zapisu %1."));
}

void TFIBTransaction::ReleaseSavePoint(const QString& name)
{
    // Releasing keeps the changes made since the save point; they become final only with the
    // commit of the whole transaction.
    ExecSavePoint(QStringLiteral("RELEASE SAVEPOINT %1"), name,
                  QStringLiteral("Nie udało się zwolnić punktu zapisu %1."));
}

void TFIBTransaction::RollBackToSavePoint(const QString& name)
{
    // The transaction stays active and the save point remains usable afterwards. No signal is
    // sent, so rows a dataset holds in memory do not follow the undone changes until it is
    // refreshed.
    ExecSavePoint(QStringLiteral("ROLLBACK TO SAVEPOINT %1"), name,
                  QStringLiteral("Nie udało się wycofać zmian do punktu zapisu %1."));
}
