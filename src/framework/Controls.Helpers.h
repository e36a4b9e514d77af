// Control classification for the close-query engine: which kind of input
// control a widget is, how urgently it should be highlighted, and the
// interface through which data-aware controls give the value of their field.
#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>

class QObject;

// The kinds of controls the engine knows, in this fixed order.
enum THashedControl
{
    hcUnknown,
    hcEdit,
    hcRadioButton,
    hcMemo,
    hcCheckBox,
    hcDateTimePicker,
    hccxDBLookupComboBox,
    hccxTextEdit,
    hcComboBox,
    hccxRadioGroup,
    hccxComboBox,
    hcMaskEdit,
    hcTrackBar,
    hccxCheckBox,
    hccxSpinEdit,
    hccxDBTextEdit,
    hccxDBMaskEdit
};

// Raised for a control whose class a check cannot read. The message is English:
// it reports a fault in a window's rules, not in the user's data.
class EControlClassNotFoundException : public std::runtime_error
{
public:
    explicit EControlClassNotFoundException(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

// Implemented by data-aware controls (an edit bound to a dataset field). The
// engine reads the bound field's value through it instead of the shown text.
class IDataAwareControl
{
public:
    // The bound field's value; a null QVariant when the control is not bound
    // (the engine then sees an empty text).
    virtual QVariant BoundFieldValue() const = 0;

protected:
    ~IDataAwareControl() = default;
};

class TControlIdHelper
{
public:
    // The kind of a control, by its own class name only (a class derived from
    // a known one is not known unless it is listed itself):
    // - Qt classes by the table in Controls.Helpers.cpp;
    // - classes registered with RegisterControlClass;
    // - otherwise a name "Txxx" gives hcxxx when that member exists (TEdit
    //   gives hcEdit, TcxDBTextEdit gives hccxDBTextEdit);
    // - anything else is hcUnknown.
    // A QGroupBox holding a QButtonGroup as its direct child is a radio group.
    static THashedControl ControlClassId(const QObject* control);

    // Maps one more class name onto a kind (for controls of other libraries,
    // such as the data-aware controls). A later registration of the same name wins.
    static void RegisterControlClass(const QString& className, THashedControl id);

    // The highlight priority of a kind (higher wins when one control of a
    // group must be framed).
    static int Priority(THashedControl id);

    // The member's name ("hcEdit"), or an empty text for a value out of range.
    static QString Name(THashedControl id);

    // The control's own class name, as messages show it.
    static QString ClassName(const QObject* control);

    // The value of a radio group: the index of the checked button among the
    // group's buttons, in the order they were added; -1 when none is checked
    // or the control is not a radio group.
    static int RadioGroupIndex(const QObject* control);
};
