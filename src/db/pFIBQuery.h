// TpFIBQuery: one statement run in a transaction, with named parameters
// bound by value, and the rows it returns.
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

#include "db/FIBTransaction.h"

class TpFIBQuery : public QObject
{
    Q_OBJECT

public:
    explicit TpFIBQuery(QObject* owner = nullptr);
    ~TpFIBQuery() override;

    TFIBTransaction* Transaction() const { return fTransaction; }
    // Fails with EFIBError while the query holds rows.
    void SetTransaction(TFIBTransaction* value);

    QString SQL;
    void SetParamValue(const QString& name, const QVariant& value);

    // Runs the statement (starting the transaction when needed). Throws EFIBError.
    void ExecQuery();
    bool Open() const { return fQuery != nullptr; }
    // Moves to the next row; false after the last one.
    bool Next();
    QVariant FieldByName(const QString& name) const;
    int RowsAffected() const { return fRowsAffected; }
    void Close();

private:
    QPointer<TFIBTransaction> fTransaction;
    QMap<QString, QVariant> fParams;
    std::unique_ptr<QSqlQuery> fQuery;
    int fRowsAffected = 0;
};
