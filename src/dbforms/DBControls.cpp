// Data-aware controls over TDataSource and TpFIBDataSet.
#include "dbforms/DBControls.h"

#include "db/DataSource.h"
#include "db/FIBError.h"
#include "db/pFIBDataSet.h"

// --- TFieldDataLink ---

TFieldDataLink::TFieldDataLink(QWidget* control) : QObject(control), fControl(control) {}

// Moves the link to another source, or detaches it when value is null. Only signals from the old
// source to this link are cut; those of the dataset behind it are cut in Rebind.
void TFieldDataLink::SetDataSource(TDataSource* value)
{
    // fDataSource is a QPointer, so a source destroyed earlier reads as null here and is not
    // touched.
    if (fDataSource != nullptr)
        disconnect(fDataSource, nullptr, this, nullptr);
    fDataSource = value;
    if (fDataSource != nullptr)
        connect(fDataSource, &TDataSource::DataSetChanged, this, &TFieldDataLink::Rebind);
    // Called directly because connecting to a source does not report the dataset it already holds.
    // With a null source this drops the old dataset's connections and clears the control.
    Rebind();
}

// No reconnecting is needed: the field is looked up by name at each use, and the FieldChanged
// handler reads fFieldName when the signal arrives.
void TFieldDataLink::SetFieldName(const QString& value)
{
    fFieldName = value;
    if (OnDataChange)
        OnDataChange();
}

TpFIBDataSet* TFieldDataLink::DataSet() const
{
    return fDataSource != nullptr ? fDataSource->DataSet() : nullptr;
}

// The field is searched for on each call and not kept, so no pointer outlives a closed or reopened
// dataset.
TField* TFieldDataLink::Field() const
{
    TpFIBDataSet* ds = DataSet();
    if (ds == nullptr || !ds->Active() || fFieldName.isEmpty())
        return nullptr;
    return ds->FindField(fFieldName);
}

// Stricter than Field(): the dataset must also have a current record and its controls must be
// enabled. Both user input handlers ask this before writing.
bool TFieldDataLink::CanModify() const
{
    TpFIBDataSet* ds = DataSet();
    return ds != nullptr && ds->HasCurrentRecord() && !ds->ControlsDisabled() && Field() != nullptr;
}

QString TFieldDataLink::ValueAsString() const
{
    TField* field = Field();
    TpFIBDataSet* ds = DataSet();
    // ds needs no null test of its own, because a non-null field implies an open dataset.
    if (field == nullptr || !ds->HasCurrentRecord())
        return QString();
    return field->AsString();
}

QVariant TFieldDataLink::Value() const
{
    TField* field = Field();
    if (field == nullptr || !DataSet()->HasCurrentRecord())
        return QVariant();
    return field->Value();
}

// Does nothing when input is not allowed. An exception from SetValue passes to the caller.
void TFieldDataLink::Write(const QVariant& value)
{
    TField* field = Field();
    if (field == nullptr || !CanModify())
        return;
    field->SetValue(value);
}

// Ties the link to the dataset the source has now. The order matters: cut the old connections,
// give the control back its enabled state, then connect to the new dataset and refresh.
void TFieldDataLink::Rebind()
{
    for (const auto& c : std::as_const(fConnections))
        disconnect(c);
    fConnections.clear();
    // The old dataset can no longer signal that its controls are enabled, so its lock is lifted
    // here. Otherwise the block below could save the locked state as the one to restore.
    if (fDisabledByLink) {
        fControl->setEnabled(fWasEnabled);
        fDisabledByLink = false;
    }
    fBoundDataSet = DataSet();
    if (fBoundDataSet != nullptr) {
        auto refresh = [this] {
            if (OnDataChange)
                OnDataChange();
        };
        fConnections << connect(fBoundDataSet, &TpFIBDataSet::DataChanged, this, refresh);
        fConnections << connect(fBoundDataSet, &TpFIBDataSet::StateChanged, this, refresh);
        fConnections << connect(fBoundDataSet, &TpFIBDataSet::FieldChanged, this,
                                [this, refresh](const QString& name) {
                                    // Changes to other fields are ignored. Case does not count, so
                                    // "nazwisko" matches "NAZWISKO".
                                    if (name.compare(fFieldName, Qt::CaseInsensitive) == 0)
                                        refresh();
                                });
        fConnections << connect(fBoundDataSet, &TpFIBDataSet::UpdateRecord, this, [this] {
            if (OnUpdateRecord)
                OnUpdateRecord();
        });
        fConnections << connect(fBoundDataSet, &TpFIBDataSet::ControlsEnabledChanged, this,
                                [this](bool enabled) {
                                    // The control's own state is saved first, so one that was
                                    // already disabled for another reason stays disabled after the
                                    // dataset enables its controls.
                                    if (!enabled) {
                                        fWasEnabled = fControl->isEnabled();
                                        fDisabledByLink = true;
                                        fControl->setEnabled(false);
                                    } else if (fDisabledByLink) {
                                        fDisabledByLink = false;
                                        fControl->setEnabled(fWasEnabled);
                                    }
                                });
        // A dataset bound while its controls are disabled has already sent that signal, so the
        // lock is applied by hand.
        if (fBoundDataSet->ControlsDisabled()) {
            fWasEnabled = fControl->isEnabled();
            fDisabledByLink = true;
            fControl->setEnabled(false);
        }
    }
    // Runs without a dataset too, so the control drops the old value.
    if (OnDataChange)
        OnDataChange();
}

// --- TcxDBTextEdit ---

TcxDBTextEdit::TcxDBTextEdit(QWidget* parent) : QLineEdit(parent), fLink(new TFieldDataLink(this))
{
    fLink->OnDataChange = [this] {
        // Set while this edit writes to the field. Without the check, the resulting change signal
        // would replace the text under the user's cursor.
        if (fShowing)
            return;
        TpFIBDataSet* ds = fLink->DataSet();
        if (ds != nullptr && ds->ControlsDisabled())
            return;
        TField* field = fLink->Field();
        const QString text =
            field != nullptr && ds->HasCurrentRecord() ? field->DisplayText() : QString();
        fShowing = true;
        // setText moves the cursor and clears the undo history and the modified flag, so equal
        // text is left alone.
        if (text != this->text())
            setText(text);
        fShowing = false;
        setReadOnly(field == nullptr || !ds->HasCurrentRecord());
    };
    fLink->OnUpdateRecord = [this] {
        TField* field = fLink->Field();
        // The modified flag is set by the user's typing and cleared by setText, so values merely
        // shown are not written back at a post.
        if (field != nullptr && isModified()) {
            fShowing = true;
            field->SetAsString(text());
            fShowing = false;
            setModified(false);
        }
    };
    // textEdited fires for user input but not for setText, so showing a record does not write to
    // it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!fLink->CanModify())
            return;
        fShowing = true;
        try {
            fLink->Field()->SetAsString(text);
        } catch (const EFIBError&) {
            // The text stays in the control; the post reports the problem.
        }
        fShowing = false;
    });
}

void TcxDBTextEdit::SetDataSource(TDataSource* value)
{
    fLink->SetDataSource(value);
}

void TcxDBTextEdit::SetDataField(const QString& value)
{
    fLink->SetFieldName(value);
}

QString TcxDBTextEdit::BoundValueAsString() const
{
    return fLink->ValueAsString();
}

QVariant TcxDBTextEdit::BoundFieldValue() const
{
    return fLink->Value();
}

// --- TcxDBMaskEdit ---

TcxDBMaskEdit::TcxDBMaskEdit(QWidget* parent) : TcxDBTextEdit(parent) {}

// --- TcxDBLookupComboBox ---

TcxDBLookupComboBox::TcxDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), fLink(new TFieldDataLink(this)), fListLink(new TFieldDataLink(this))
{
    fLink->OnDataChange = [this] { ShowValue(); };
    // Refilling clears the selection, so ShowValue must follow FillList to select the bound key
    // again.
    fListLink->OnDataChange = [this] {
        TpFIBDataSet* list = fListLink->DataSet();
        if (list != nullptr && list->ControlsDisabled())
            return;
        FillList();
        ShowValue();
    };
    // activated comes from a user's choice, not from setCurrentIndex, so ShowValue does not cause
    // a write.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (fShowing || !fLink->CanModify())
            return;
        fShowing = true;
        try {
            fLink->Write(itemData(index));
        } catch (const EFIBError&) {
        }
        fShowing = false;
    });
}

void TcxDBLookupComboBox::SetDataSource(TDataSource* value)
{
    fLink->SetDataSource(value);
}

void TcxDBLookupComboBox::SetDataField(const QString& value)
{
    fLink->SetFieldName(value);
}

// The names are stored before the source is set, because setting it rebinds the link and fills the
// list with them at once.
void TcxDBLookupComboBox::SetListSource(TDataSource* value, const QString& keyFieldName,
                                        const QString& listFieldName)
{
    fKeyFieldName = keyFieldName;
    fListFieldName = listFieldName;
    fListLink->SetFieldName(keyFieldName);
    fListLink->SetDataSource(value);
}

QString TcxDBLookupComboBox::BoundValueAsString() const
{
    return fLink->ValueAsString();
}

QVariant TcxDBLookupComboBox::BoundFieldValue() const
{
    return fLink->Value();
}

// Rebuilds the items by row number: the list field is the text and the key is the item data. A
// closed or missing list leaves the box empty.
void TcxDBLookupComboBox::FillList()
{
    fShowing = true;
    clear();
    TpFIBDataSet* list = fListLink->DataSet();
    if (list != nullptr && list->Active()) {
        for (int row = 0; row < list->RecordCount(); ++row)
            addItem(list->RowValue(row, fListFieldName).toString(),
                    list->RowValue(row, fKeyFieldName));
    }
    fShowing = false;
}

// Selects the item whose key equals the bound field. With keys 1, 2, 3 and a field value of 2,
// index 1 is selected.
void TcxDBLookupComboBox::ShowValue()
{
    if (fShowing)
        return;
    TpFIBDataSet* ds = fLink->DataSet();
    if (ds != nullptr && ds->ControlsDisabled())
        return;
    TField* field = fLink->Field();
    // Stays -1, meaning no selection, when there is no record, the field is null or its key is not
    // in the list.
    int index = -1;
    if (field != nullptr && ds->HasCurrentRecord() && !field->IsNull()) {
        const QString key = field->AsString();
        for (int i = 0; i < count(); ++i) {
            // Keys are compared as text, so the same number held in two integer types still
            // matches.
            if (itemData(i).toString() == key) {
                index = i;
                break;
            }
        }
    }
    fShowing = true;
    setCurrentIndex(index);
    fShowing = false;
}
