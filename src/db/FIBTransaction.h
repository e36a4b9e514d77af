// TFIBTransaction: one database transaction with save points. Each
// transaction object has a connection of its own, so two transactions on one
// database are really two.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include "db/FIBDatabase.h"

class TFIBTransaction : public QObject
{
    Q_OBJECT

public:
    explicit TFIBTransaction(QObject* owner = nullptr);
    // An active transaction is rolled back.
    ~TFIBTransaction() override;

    TFIBDatabase* DefaultDatabase() const { return fDatabase; }
    void SetDefaultDatabase(TFIBDatabase* value);

    bool InTransaction() const { return fActive; }
    void StartTransaction();
    void Commit();
    void Rollback();

    // SAVEPOINT, RELEASE SAVEPOINT and ROLLBACK TO SAVEPOINT in the active
    // transaction. The name must be a plain identifier.
    void SetSavePoint(const QString& name);
    void ReleaseSavePoint(const QString& name);
    void RollBackToSavePoint(const QString& name);

    // The id of the active transaction (0 when none): the server's on
    // Firebird; on SQLite a number that changes with every started transaction.
    qint64 TransactionID() const { return fActive ? fTransactionID : 0; }

    // The connection the transaction works on (made on first use).
    QSqlDatabase Connection();

signals:
    // Commit or rollback ended the transaction.
    void TransactionEnded();

private:
    void CheckActive(const char* operation) const;
    void ExecSavePoint(const QString& statement, const QString& name, const QString& what);
    void DropConnection();

    QPointer<TFIBDatabase> fDatabase;
    QString fConnectionName;
    bool fActive = false;
    qint64 fTransactionID = 0;
};
