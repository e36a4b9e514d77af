// Data-aware controls: a line edit, a masked edit and a lookup combo box
// bound to a field of the current record of a data source's dataset. They
// show the field, put the dataset into edit state when the user changes
// them, hand their value to the field before a post, and neither follow the
// dataset nor take input while its controls are disabled.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>

#include "db/DataSource.h"
#include "framework/Controls.Helpers.h"
class TField;
class TpFIBDataSet;

// The binding shared by the controls: a data source and one field name.
class TFieldDataLink : public QObject
{
    Q_OBJECT

public:
    explicit TFieldDataLink(QWidget* control);

    TDataSource* DataSource() const { return fDataSource; }
    void SetDataSource(TDataSource* value);
    QString FieldName() const { return fFieldName; }
    void SetFieldName(const QString& value);

    TpFIBDataSet* DataSet() const;
    // The bound field of an open dataset, or nullptr.
    TField* Field() const;
    // Whether the control may take input now.
    bool CanModify() const;
    // The bound field's value as text; empty without a dataset or record.
    QString ValueAsString() const;
    // The bound field's value; null without a dataset or record.
    QVariant Value() const;
    // Writes a value into the field (the dataset goes into edit state).
    void Write(const QVariant& value);

    std::function<void()> OnDataChange;   // show the field anew
    std::function<void()> OnUpdateRecord; // write the control's value into the field

private:
    void Rebind();

    QWidget* fControl;
    QPointer<TDataSource> fDataSource;
    QPointer<TpFIBDataSet> fBoundDataSet;
    QString fFieldName;
    QList<QMetaObject::Connection> fConnections;
    bool fWasEnabled = true;
    bool fDisabledByLink = false;
};

class TcxDBTextEdit : public QLineEdit, public IDataAwareControl
{
    Q_OBJECT

public:
    explicit TcxDBTextEdit(QWidget* parent = nullptr);

    TFieldDataLink* DataBinding() const { return fLink; }
    void SetDataSource(TDataSource* value);
    void SetDataField(const QString& value);
    QString BoundValueAsString() const;
    // For the close-query rules: the bound field's value (null when unbound).
    QVariant BoundFieldValue() const override;

protected:
    TFieldDataLink* fLink;
    bool fShowing = false;
};

// A masked edit: the mask (QLineEdit's input mask notation) shapes what can be
// typed; the field gets the text without the mask's blanks.
class TcxDBMaskEdit : public TcxDBTextEdit
{
    Q_OBJECT

public:
    explicit TcxDBMaskEdit(QWidget* parent = nullptr);
    QString EditMask() const { return inputMask(); }
    void SetEditMask(const QString& mask) { setInputMask(mask); }
};

// A combo box whose items are the rows of a list dataset (shown by
// ListFieldName) and whose choice writes the row's KeyFieldName value into
// the bound field.
class TcxDBLookupComboBox : public QComboBox, public IDataAwareControl
{
    Q_OBJECT

public:
    explicit TcxDBLookupComboBox(QWidget* parent = nullptr);

    TFieldDataLink* DataBinding() const { return fLink; }
    void SetDataSource(TDataSource* value);
    void SetDataField(const QString& value);
    void SetListSource(TDataSource* value, const QString& keyFieldName,
                       const QString& listFieldName);
    QString BoundValueAsString() const;
    QVariant BoundFieldValue() const override;

private:
    void FillList();
    void ShowValue();

    TFieldDataLink* fLink;
    TFieldDataLink* fListLink;
    QString fKeyFieldName;
    QString fListFieldName;
    bool fShowing = false;
};
