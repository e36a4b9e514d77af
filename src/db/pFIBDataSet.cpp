// Dataset rows in memory, the current record, and its writes through bound
// insert and update statements.
#include "db/pFIBDataSet.h"

#include "db/FIBDatabase.h"
#include "db/FIBError.h"
#include "db/FIBTransaction.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Loads a query's rows into memory, walks them with a current row index, and writes a changed or
// added row back through SQL statements. Open fills the rows; TField objects read and change the
// current row through the dataset. The first change saves the old values and enters the edit
// state, Post sends the row to the database, and Cancel brings the old values back. Moving to
// another row posts pending changes first. Transactions are started here when needed but not
// committed here. DisableControls holds back the data signals until the matching EnableControls.
bool IsNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls count as equal and a null never equals a value, so Locate with a null finds the
    // first row where the field is null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Engines return numbers in different types; comparing as double makes an integer 5 equal to
    // 5.0. Other values are compared by their text.
    if (IsNumber(a) && IsNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// "yyyy-mm-dd hh:mm" (months "mm", minutes "mm" after hours) into Qt's notation.
QString QtFormat(const QString& format)
{
    // Works run by run of equal letters. "dd.mm.yyyy hh:mm" becomes "dd.MM.yyyy hh:mm": the first
    // "mm" has no hour before it, the second follows "hh". "n" always means minutes.
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('m')) {
            out += QString(run, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (c == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('h') ||
                   c == QLatin1Char('s')) {
            out += QString(run, c);
        } else {
            out += format.mid(i, run);
        }
        // Only letters change the flag, so the ":" between "hh" and "mm" does not lose the hour,
        // while any other letter run ends it.
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace

namespace {

struct TParamAt
{
    QString name;
    int start;  // of the ":"
    int length; // ":" included
};

// Named parameters (":NAME") outside quoted text, with their places.
QList<TParamAt> ParamsOf(const QString& sql)
{
    QList<TParamAt> params;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quotes everything is skipped up to the same quote character. A doubled quote
        // closes and at once reopens the text, so a ":" after it is still ignored.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || i + 1 >= sql.size())
            continue;
        int end = i + 1;
        while (end < sql.size() &&
               (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            ++end;
        // For "WHERE ID = :ID" this records the name "ID", start 11 and length 3. A ":" with no
        // name character after it is left as plain text.
        if (end > i + 1)
            params.append({sql.mid(i + 1, end - i - 1), i, end - i});
        // Steps back by one because the loop adds one, so the scan goes on with the character
        // right after the name.
        i = end - 1;
    }
    return params;
}

} // namespace

QStringList ParamNamesOf(const QString& sql)
{
    QStringList names;
    for (const TParamAt& p : ParamsOf(sql))
        names.append(p.name);
    return names;
}

bool PrepareWithValues(QSqlQuery& query, const QString& sql,
                       const std::function<QVariant(const QString&)>& valueOf)
{
    // Firebird's QtSql driver sends a null bound to a NOT NULL column as an
    // empty text or zero, so the engine never refuses it: a null value is
    // written as the keyword NULL instead. Every other value stays bound.
    const QList<TParamAt> params = ParamsOf(sql);
    QList<QPair<QString, QVariant>> bound;
    QString text;
    int from = 0;
    for (const TParamAt& p : params) {
        const QVariant value = valueOf(p.name);
        // Copies the SQL between the previous parameter and this one. With A = 1 and B null,
        // "VALUES (:A, :B)" becomes "VALUES (:A, NULL)" and only :A is bound.
        text += sql.mid(from, p.start - from);
        if (value.isNull()) {
            text += QStringLiteral("NULL");
        } else {
            text += sql.mid(p.start, p.length);
            bound.append({QLatin1Char(':') + p.name, value});
        }
        from = p.start + p.length;
    }
    text += sql.mid(from);
    if (!query.prepare(text))
        return false;
    // Binding has to wait for prepare, so the values are collected while the text is built.
    for (const auto& [name, value] : std::as_const(bound))
        query.bindValue(name, value);
    return true;
}

// --- TField ---

QVariant TField::Value() const
{
    return fDataSet->CurrentValue(fIndex);
}

bool TField::IsNull() const
{
    return Value().isNull();
}

qint32 TField::AsInteger() const
{
    const QVariant v = Value();
    // A null reads as 0, so a caller that must tell the two apart has to ask IsNull first.
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // Values are read as 64-bit first, so that one outside the 32-bit range throws instead of
    // being cut.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw EFIBError(
            QStringLiteral("Wartość pola %1 nie jest liczbą całkowitą.").arg(fFieldName));
    return qint32(n);
}

QString TField::AsString() const
{
    const QVariant v = Value();
    return v.isNull() ? QString() : v.toString();
}

QString TField::DisplayText() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    const TFIBDefaultFormats& f = fDataSet->DefaultFormats();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QtFormat(f.DateTimeDisplayFormat));
    case QMetaType::QDate:
        return v.toDate().toString(QtFormat(f.DisplayFormatDate));
    case QMetaType::QTime:
        return v.toTime().toString(QtFormat(f.DisplayFormatTime));
    default:
        return v.toString();
    }
}

void TField::SetValue(const QVariant& value)
{
    fDataSet->SetCurrentValue(fIndex, value);
}

void TField::SetAsString(const QString& value)
{
    // An empty text is stored as null, so clearing a field empties the column.
    SetValue(value.isEmpty() ? QVariant() : QVariant(value));
}

// --- TpFIBDataSet ---

TpFIBDataSet::TpFIBDataSet(QObject* owner) : QObject(owner) {}

TpFIBDataSet::~TpFIBDataSet() = default;

void TpFIBDataSet::SetTransaction(TFIBTransaction* value)
{
    if (Active())
        throw EFIBError(
            QStringLiteral("Cannot change the transaction of open dataset %1").arg(Name()));
    fTransaction = value;
}

void TpFIBDataSet::SetUpdateTransaction(TFIBTransaction* value)
{
    if (Active())
        throw EFIBError(
            QStringLiteral("Cannot change the update transaction of open dataset %1").arg(Name()));
    fUpdateTransaction = value;
}

void TpFIBDataSet::SetParamAsInteger(const QString& name, qint32 value)
{
    // Parameter names are kept in upper case, so :id and :ID in a statement find the same value.
    // The values are read at Open; changing one does not affect rows already loaded.
    fParams.insert(name.toUpper(), QVariant::fromValue<qint32>(value));
}

void TpFIBDataSet::SetParamValue(const QString& name, const QVariant& value)
{
    fParams.insert(name.toUpper(), value);
}

QVariant TpFIBDataSet::ParamValue(const QString& name) const
{
    return fParams.value(name.toUpper());
}

void TpFIBDataSet::Open()
{
    if (Active())
        return;
    if (fTransaction == nullptr)
        throw EFIBError(QStringLiteral("Dataset %1 has no transaction").arg(Name()));
    if (SelectSQL.trimmed().isEmpty())
        throw EFIBError(QStringLiteral("Dataset %1 has no select statement").arg(Name()));
    // A transaction that is already running is joined, so the rows are read together with its
    // uncommitted changes.
    if (!fTransaction->InTransaction())
        fTransaction->StartTransaction();

    QSqlQuery q(fTransaction->Connection());
    q.setForwardOnly(true);
    if (!PrepareWithValues(q, SelectSQL,
                           [this](const QString& name) { return fParams.value(name.toUpper()); }))
        throw EFIBError(
            OpisBleduBazy(QStringLiteral("Nie udało się odczytać danych (%1).").arg(Name()),
                          q.lastError().text()));
    if (!q.exec())
        throw EFIBError(
            OpisBleduBazy(QStringLiteral("Nie udało się odczytać danych (%1).").arg(Name()),
                          q.lastError().text()));

    const QSqlRecord record = q.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    // Field objects are rebuilt only when the column names change, so a TField pointer obtained
    // earlier stays valid when the same query is reopened.
    if (names != fFieldNames) {
        fFieldNames = names;
        fFields.clear();
        for (int i = 0; i < names.size(); ++i)
            fFields.push_back(std::make_unique<TField>(this, i, names.at(i)));
    }
    fRows.clear();
    while (q.next()) {
        QVector<QVariant> row(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = q.isNull(i) ? QVariant() : q.value(i); // one kind of null for every engine
        fRows.push_back(std::move(row));
    }
    q.finish();

    // Without rows the current index is -1 and the end flag is set at once, so a loop that tests
    // the end first does not run.
    fCurrent = fRows.empty() ? -1 : 0;
    fEof = fRows.empty();
    SetState(dsBrowse);
    NotifyData();
}

void TpFIBDataSet::Close()
{
    if (!Active())
        return;
    // Unposted changes are dropped, not written. The field names and field objects are kept for
    // the next Open.
    fRows.clear();
    fOldValues.clear();
    fCurrent = -1;
    fEof = true;
    SetState(dsInactive);
    NotifyData();
}

void TpFIBDataSet::FullRefresh()
{
    // The rows are read anew with the present parameter values and the first row becomes current;
    // the former position is not restored.
    Close();
    Open();
}

void TpFIBDataSet::SetState(TDataSetState state)
{
    if (fState == state)
        return;
    fState = state;
    emit StateChanged();
}

void TpFIBDataSet::NotifyData()
{
    if (fDisableCount > 0) {
        // While controls are disabled the change is only noted; EnableControls sends the signal
        // later.
        fDataPending = true;
        return;
    }
    fDataPending = false;
    emit DataChanged();
}

void TpFIBDataSet::CheckBrowse(const char* operation) const
{
    // Despite its name this also passes in the edit and insert states, which Post and Insert
    // depend on.
    if (!Active())
        throw EFIBError(
            QStringLiteral("%1: dataset %2 is not open").arg(QLatin1String(operation), Name()));
}

TFIBTransaction* TpFIBDataSet::WriteTransaction() const
{
    // Without a separate update transaction, writes go through the one used for reading. It is
    // started if idle, and ending it is left to its owner.
    TFIBTransaction* tr = fUpdateTransaction != nullptr ? fUpdateTransaction : fTransaction;
    if (tr == nullptr)
        throw EFIBError(QStringLiteral("Dataset %1 has no update transaction").arg(Name()));
    if (!tr->InTransaction())
        tr->StartTransaction();
    return tr;
}

QVariant TpFIBDataSet::NextKeyValue()
{
    // Without a key field or a generator the new row's key stays null, and no transaction is
    // started for it.
    if (KeyField.isEmpty() || GeneratorName.isEmpty())
        return QVariant();
    if (!TFIBDatabase::IsIdentifier(GeneratorName))
        throw EFIBError(QStringLiteral("Invalid generator name in dataset %1").arg(Name()));
    TFIBTransaction* tr = WriteTransaction();
    const bool firebird = tr->DefaultDatabase() != nullptr && tr->DefaultDatabase()->IsFirebird();
    QSqlQuery q(tr->Connection());
    bool ok;
    if (firebird) {
        // A generator's name cannot be bound; it was checked to be an identifier.
        ok =
            q.exec(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(GeneratorName));
    } else {
        // Raising the value before reading it makes SQLite hold the write lock, so no other
        // connection can take the same number before this transaction ends. A rollback also takes
        // the raised value back.
        ok = q.prepare(QStringLiteral("UPDATE %1 SET VAL = VAL + 1 WHERE NAME = :NAME")
                           .arg(TFIBDatabase::GeneratorTable));
        q.bindValue(QStringLiteral(":NAME"), GeneratorName.toUpper());
        // A missing generator row changes nothing and raises no SQL error, so the count of changed
        // rows is what reveals it; the message below then names the generator.
        ok = ok && q.exec() && q.numRowsAffected() == 1;
        if (ok) {
            ok = q.prepare(QStringLiteral("SELECT VAL FROM %1 WHERE NAME = :NAME")
                               .arg(TFIBDatabase::GeneratorTable));
            q.bindValue(QStringLiteral(":NAME"), GeneratorName.toUpper());
            ok = ok && q.exec();
        }
    }
    if (!ok || !q.next())
        throw EFIBError(OpisBleduBazy(
            QStringLiteral("Nie udało się nadać klucza nowemu rekordowi (%1).").arg(Name()),
            q.lastError().isValid() ? q.lastError().text()
                                    : QStringLiteral("brak generatora %1").arg(GeneratorName)));
    return QVariant::fromValue<qint32>(qint32(q.value(0).toLongLong()));
}

void TpFIBDataSet::Insert()
{
    CheckBrowse("Insert");
    // A pending record is written first. If that write throws, no new row is added and the old
    // record stays in its state.
    if (fState == dsEdit || fState == dsInsert)
        Post();
    int keyIndex = -1;
    if (!KeyField.isEmpty()) {
        keyIndex = FieldIndex(KeyField);
        if (keyIndex < 0)
            throw EFIBError(QStringLiteral("Field '%1' not found in %2").arg(KeyField, Name()));
    }
    // Taken only after the key field is known to exist, so a wrong field name does not use up a
    // number.
    const QVariant key = NextKeyValue();
    QVector<QVariant> row(fFieldNames.size());
    if (keyIndex >= 0)
        row[keyIndex] = key;
    fRows.push_back(std::move(row));
    // The new row is always the last one in memory, and its other fields are null until they are
    // set.
    fCurrent = RecordCount() - 1;
    fEof = false;
    fOldValues.clear();
    SetState(dsInsert);
    NotifyData();
}

void TpFIBDataSet::Edit()
{
    CheckBrowse("Edit");
    // A second call during an edit or insert does nothing, so the old values saved by the first
    // one are not overwritten.
    if (fState != dsBrowse)
        return;
    if (!HasCurrentRecord())
        throw EFIBError(QStringLiteral("Zbiór danych %1 nie ma bieżącego rekordu.").arg(Name()));
    fOldValues = fRows[fCurrent];
    SetState(dsEdit);
}

void TpFIBDataSet::Execute(TFIBTransaction* tr, const QString& sql, bool oldValues,
                           const QString& what)
{
    QSqlQuery q(tr->Connection());
    const auto valueOf = [this, oldValues](const QString& name) {
        const QString upper = name.toUpper();
        // In an update, :OLD_ID means the value before the edit. If ID was changed from 5 to 7,
        // "SET ID = :ID WHERE ID = :OLD_ID" sends 7 and 5. When no field has the name after
        // "OLD_", the whole name is looked up as a field.
        if (oldValues && upper.startsWith(QLatin1String("OLD_")) && FieldIndex(name.mid(4)) >= 0)
            return fOldValues.value(FieldIndex(name.mid(4)));
        const int index = FieldIndex(name);
        if (index < 0)
            throw EFIBError(
                QStringLiteral("Parameter :%1 of dataset %2 matches no field").arg(name, Name()));
        return fRows[fCurrent][index];
    };
    if (!PrepareWithValues(q, sql, valueOf) || !q.exec())
        throw EFIBError(OpisBleduBazy(what, q.lastError().text()));
}

void TpFIBDataSet::Post()
{
    CheckBrowse("Post");
    if (fState != dsEdit && fState != dsInsert)
        return;
    // Sent before the values are read, so that a connected slot can still store its pending input
    // in the record.
    emit UpdateRecord();
    const bool inserting = fState == dsInsert;
    const QString sql = inserting ? InsertSQL : UpdateSQL;
    if (sql.trimmed().isEmpty())
        throw EFIBError(
            QStringLiteral("Dataset %1 has no %2 statement")
                .arg(Name(), inserting ? QStringLiteral("insert") : QStringLiteral("update")));
    TFIBTransaction* tr = WriteTransaction();
    // On failure the record stays in its edit or insert state with what was typed.
    Execute(tr, sql, !inserting, QStringLiteral("Nie udało się zapisać rekordu (%1).").arg(Name()));
    // Reached only when the statement succeeded; until then Cancel still needs these values.
    fOldValues.clear();
    SetState(dsBrowse);
}

void TpFIBDataSet::Cancel()
{
    if (fState == dsInsert) {
        fRows.erase(fRows.begin() + fCurrent);
        // The added row was the last, so the index now points past the end. With 4 rows and index
        // 3, removal leaves 3 rows and index 2; when no rows are left, it becomes -1.
        fCurrent = std::min(fCurrent, RecordCount() - 1);
    } else if (fState == dsEdit) {
        fRows[fCurrent] = fOldValues;
    } else {
        return;
    }
    fOldValues.clear();
    fEof = fRows.empty();
    SetState(dsBrowse);
    NotifyData();
}

int TpFIBDataSet::FieldIndex(const QString& name) const
{
    for (int i = 0; i < fFieldNames.size(); ++i) {
        // Case is ignored because engines may return column names in another case than the program
        // uses. If two columns share a name, the first wins.
        if (fFieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TField* TpFIBDataSet::FindField(const QString& name) const
{
    const int index = FieldIndex(name);
    return index < 0 ? nullptr : fFields[index].get();
}

TField* TpFIBDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (field == nullptr)
        throw EFIBError(QStringLiteral("Field '%1' not found in %2").arg(name, Name()));
    return field;
}

QVariant TpFIBDataSet::CurrentValue(int field) const
{
    // With no current record a field reads as null instead of failing, so controls can show an
    // empty dataset.
    if (!HasCurrentRecord() || field < 0 || field >= fFieldNames.size())
        return QVariant();
    return fRows[fCurrent][field];
}

void TpFIBDataSet::SetCurrentValue(int field, const QVariant& value)
{
    if (!HasCurrentRecord())
        throw EFIBError(QStringLiteral("Zbiór danych %1 nie ma bieżącego rekordu.").arg(Name()));
    // This is how an edit begins without an explicit call. It comes before the comparison, so even
    // setting an equal value enters the edit state.
    if (fState == dsBrowse)
        Edit();
    if (SameValue(fRows[fCurrent][field], value) &&
        fRows[fCurrent][field].isNull() == value.isNull())
        return;
    fRows[fCurrent][field] = value;
    // Not noted as pending while controls are disabled, which is why EnableControls sends a full
    // data signal in any case.
    if (fDisableCount == 0)
        emit FieldChanged(fFieldNames.at(field));
}

void TpFIBDataSet::First()
{
    MoveTo(0);
}

void TpFIBDataSet::Next()
{
    // On the last row only the end flag changes: the row stays current, nothing is posted and no
    // signal is sent.
    if (fCurrent + 1 >= RecordCount()) {
        fEof = true;
        return;
    }
    MoveTo(fCurrent + 1);
}

void TpFIBDataSet::MoveTo(int row)
{
    CheckBrowse("MoveTo");
    // A target outside the rows leaves the current row alone and sets the end flag, as First does
    // on an empty dataset.
    if (row < 0 || row >= RecordCount()) {
        fEof = true;
        return;
    }
    // Posting comes before the index changes, because Post writes the current row; if it throws,
    // the position is unchanged. A move to the same row keeps the edit open.
    if (row != fCurrent && (fState == dsEdit || fState == dsInsert))
        Post();
    fCurrent = row;
    fEof = false;
    NotifyData();
}

bool TpFIBDataSet::Locate(const QString& fieldName, const QVariant& value)
{
    CheckBrowse("Locate");
    const int index = FieldIndex(fieldName);
    if (index < 0)
        throw EFIBError(QStringLiteral("Field '%1' not found in %2").arg(fieldName, Name()));
    for (int row = 0; row < RecordCount(); ++row) {
        if (SameValue(fRows[row][index], value)) {
            // The first match in row order wins, and moving there may post a pending edit. Without
            // a match the position and state stay as they were.
            MoveTo(row);
            return true;
        }
    }
    return false;
}

QVariant TpFIBDataSet::RowValue(int row, const QString& fieldName) const
{
    const int index = FieldIndex(fieldName);
    // Reads any loaded row without moving the current one, and unposted values are included. A bad
    // row or field name gives null, so it cannot be told from a stored null.
    if (row < 0 || row >= RecordCount() || index < 0)
        return QVariant();
    return fRows[row][index];
}

void TpFIBDataSet::DisableControls()
{
    // Calls nest: two disables need two enables, and only the outermost pair sends the signals.
    if (fDisableCount++ == 0)
        emit ControlsEnabledChanged(false);
}

void TpFIBDataSet::EnableControls()
{
    // A surplus call is ignored, so the count cannot go below zero and block later signals.
    if (fDisableCount == 0)
        return;
    if (--fDisableCount == 0) {
        emit ControlsEnabledChanged(true);
        // Whatever moved meanwhile is shown now.
        fDataPending = false;
        emit DataChanged();
    }
}
