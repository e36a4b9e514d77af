// Statements run through a transaction's connection with bound parameters.
#include "db/pFIBQuery.h"

#include "db/FIBDatabase.h"
#include "db/FIBError.h"
#include "db/FIBTransaction.h"
#include "db/pFIBDataSet.h"

#include <QSqlError>
#include <QSqlRecord>

TpFIBQuery::TpFIBQuery(QObject* owner) : QObject(owner) {}

TpFIBQuery::~TpFIBQuery() = default;

void TpFIBQuery::SetTransaction(TFIBTransaction* value)
{
    // Open() holds only while a select's rows are kept, so a query that ran an insert or update
    // can change transaction without a Close().
    if (Open())
        throw EFIBError(
            QStringLiteral("Cannot change the transaction of open query %1").arg(objectName()));
    fTransaction = value;
}

void TpFIBQuery::SetParamValue(const QString& name, const QVariant& value)
{
    // Names are stored in upper case and ExecQuery looks them up the same way, so "id" and "ID"
    // are one parameter. Values stay for later runs until overwritten.
    fParams.insert(name.toUpper(), value);
}

void TpFIBQuery::ExecQuery()
{
    // Earlier rows are dropped before anything can throw, so a failed run leaves Open() false.
    Close();
    if (fTransaction == nullptr)
        throw EFIBError(QStringLiteral("Query %1 has no transaction").arg(objectName()));
    if (!fTransaction->InTransaction())
        fTransaction->StartTransaction();
    auto q = std::make_unique<QSqlQuery>(fTransaction->Connection());
    // Must precede exec(): rows are then read only forwards, as Next() does.
    q->setForwardOnly(true);
    const QString what = QStringLiteral("Nie udało się wykonać polecenia (%1).").arg(objectName());
    if (!PrepareWithValues(*q, SQL,
                           [this](const QString& name) { return fParams.value(name.toUpper()); }))
        throw EFIBError(OpisBleduBazy(what, q->lastError().text()));
    if (!q->exec())
        throw EFIBError(OpisBleduBazy(what, q->lastError().text()));
    fRowsAffected = q->numRowsAffected();
    // Only a statement that returns rows is kept; others leave just fRowsAffected.
    if (q->isSelect())
        fQuery = std::move(q);
}

bool TpFIBQuery::Next()
{
    return fQuery != nullptr && fQuery->next();
}

QVariant TpFIBQuery::FieldByName(const QString& name) const
{
    if (fQuery == nullptr)
        return QVariant();
    const QSqlRecord record = fQuery->record();
    // An unknown name throws, while a database NULL comes back as an empty QVariant.
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return fQuery->isNull(i) ? QVariant() : fQuery->value(i);
    }
    throw EFIBError(QStringLiteral("Field '%1' not found in query %2").arg(name, objectName()));
}

void TpFIBQuery::Close()
{
    if (fQuery != nullptr)
        fQuery->finish();
    fQuery.reset();
}
