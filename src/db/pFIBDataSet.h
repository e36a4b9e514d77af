// TpFIBDataSet: the rows of one select statement held in memory, with one
// current record that can be edited, inserted, posted or cancelled. Writes go
// through the dataset's insert and update statements; every value travels as a
// bound parameter.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "db/FIBTransaction.h"
class TpFIBDataSet;

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};

// Display formats of date and time fields, in the "yyyy-mm-dd hh:mm" notation.
struct TFIBDefaultFormats
{
    QString DateTimeDisplayFormat = QStringLiteral("dd-mm-yyyy hh:mm");
    QString DisplayFormatDate = QStringLiteral("dd-mm-yyyy");
    QString DisplayFormatTime = QStringLiteral("hh:mm");
};

// One field of the current record.
class TField
{
public:
    TField(TpFIBDataSet* dataSet, int index, const QString& name)
        : fDataSet(dataSet), fIndex(index), fFieldName(name)
    {
    }

    QString FieldName() const { return fFieldName; }
    int Index() const { return fIndex; }

    QVariant Value() const;
    bool IsNull() const;
    qint32 AsInteger() const;
    QString AsString() const;
    // The value as shown: dates and times in the dataset's display formats.
    QString DisplayText() const;

    // Writing puts a browsing dataset into edit state.
    void SetValue(const QVariant& value);
    void SetAsInteger(qint32 value) { SetValue(value); }
    void SetAsString(const QString& value);

private:
    TpFIBDataSet* fDataSet;
    int fIndex;
    QString fFieldName;
};

class TpFIBDataSet : public QObject
{
    Q_OBJECT

public:
    explicit TpFIBDataSet(QObject* owner = nullptr);
    ~TpFIBDataSet() override;

    // The transactions for reading and for writing. Changing either while
    // the dataset is open fails with EFIBError.
    TFIBTransaction* Transaction() const { return fTransaction; }
    void SetTransaction(TFIBTransaction* value);
    TFIBTransaction* UpdateTransaction() const { return fUpdateTransaction; }
    void SetUpdateTransaction(TFIBTransaction* value);

    TFIBDefaultFormats& DefaultFormats() { return fDefaultFormats; }
    const TFIBDefaultFormats& DefaultFormats() const { return fDefaultFormats; }

    // Statements with named parameters (":NAME"). The select statement's
    // parameters come from SetParamAsInteger/SetParamValue; the insert and
    // update statements take each parameter from the field of that name of
    // the current record (":OLD_X" is field X as it was read).
    QString SelectSQL;
    QString InsertSQL;
    QString UpdateSQL;
    // A new record gets KeyField := the next value of generator GeneratorName
    // at insert time (both empty: no key is generated).
    QString KeyField;
    QString GeneratorName;

    void SetParamAsInteger(const QString& name, qint32 value);
    void SetParamValue(const QString& name, const QVariant& value);
    QVariant ParamValue(const QString& name) const;

    void Open();
    void Close();
    bool Active() const { return fState != dsInactive; }
    // Close and open again; the current record is the first.
    void FullRefresh();

    TDataSetState State() const { return fState; }
    void Insert();
    void Edit();
    void Post();
    void Cancel();

    QStringList FieldNames() const { return fFieldNames; }
    TField* FindField(const QString& name) const;
    // Throws EFIBError when the dataset has no such field.
    TField* FieldByName(const QString& name) const;

    int RecordCount() const { return int(fRows.size()); }
    bool IsEmpty() const { return fRows.empty(); }
    // Whether there is a current record (an open dataset with a row).
    bool HasCurrentRecord() const { return Active() && fCurrent >= 0 && fCurrent < RecordCount(); }
    int RecNo() const { return fCurrent; }
    void First();
    void Next();
    bool Eof() const { return fEof; }
    void MoveTo(int row);
    // Makes the first record whose field equals `value` current.
    bool Locate(const QString& fieldName, const QVariant& value);
    // The value of a field in any row (for lists), without moving.
    QVariant RowValue(int row, const QString& fieldName) const;

    // While disabled (counted), data-aware controls do not follow the dataset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return fDisableCount > 0; }

    QString Name() const { return objectName(); }

signals:
    // The current record changed, or the rows were read anew: controls re-read.
    void DataChanged();
    void StateChanged();
    // One field of the current record got a new value.
    void FieldChanged(const QString& fieldName);
    // Before a post: controls write what they hold into their fields.
    void UpdateRecord();
    // DisableControls/EnableControls changed the state.
    void ControlsEnabledChanged(bool enabled);

private:
    friend class TField;

    void SetState(TDataSetState state);
    void NotifyData();
    void CheckBrowse(const char* operation) const;
    QVariant NextKeyValue();
    void Execute(TFIBTransaction* tr, const QString& sql, bool oldValues, const QString& what);
    QVariant CurrentValue(int field) const;
    void SetCurrentValue(int field, const QVariant& value);
    int FieldIndex(const QString& name) const;
    TFIBTransaction* WriteTransaction() const;

    QPointer<TFIBTransaction> fTransaction;
    QPointer<TFIBTransaction> fUpdateTransaction;
    TFIBDefaultFormats fDefaultFormats;
    QMap<QString, QVariant> fParams; // upper-case names
    QStringList fFieldNames;
    std::vector<std::unique_ptr<TField>> fFields;
    std::vector<QVector<QVariant>> fRows;
    QVector<QVariant> fOldValues; // the current record as read, while editing
    int fCurrent = -1;
    bool fEof = true;
    TDataSetState fState = dsInactive;
    int fDisableCount = 0;
    bool fDataPending = false;
};

// Named parameters of a statement (":NAME"), in order, outside quoted text.
QStringList ParamNamesOf(const QString& sql);

class QSqlQuery;
// Prepares `sql` on `query` with each named parameter's value from `valueOf`.
bool PrepareWithValues(QSqlQuery& query, const QString& sql,
                       const std::function<QVariant(const QString&)>& valueOf);
