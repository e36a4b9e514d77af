// Control classification: the one table of Qt classes and the priorities.
#include "framework/Controls.Helpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <iterator>

namespace {

// Maps a widget's exact class name to a control kind, and a kind to its name and highlight
// priority. ControlClassId asks the Qt table first, then the names registered at run time, and
// last builds a member name from a "T" prefix and searches Kinds for it. Priority and Name index
// Kinds directly by enum value, so its rows must follow the enumeration. The registered names are
// the only state that changes, one table for the whole process.
struct TPriorityRow
{
    THashedControl id;
    const char* name;
    int priority;
};

// Every member with its name and highlight priority, in enumeration order.
constexpr TPriorityRow Kinds[] = {
    {hcUnknown, "hcUnknown", 0},
    {hcEdit, "hcEdit", 10},
    {hcRadioButton, "hcRadioButton", 4},
    {hcMemo, "hcMemo", 7},
    {hcCheckBox, "hcCheckBox", 5},
    {hcDateTimePicker, "hcDateTimePicker", 8},
    {hccxDBLookupComboBox, "hccxDBLookupComboBox", 9},
    {hccxTextEdit, "hccxTextEdit", 10},
    {hcComboBox, "hcComboBox", 9},
    {hccxRadioGroup, "hccxRadioGroup", 4},
    {hccxComboBox, "hccxComboBox", 9},
    {hcMaskEdit, "hcMaskEdit", 10},
    {hcTrackBar, "hcTrackBar", 5},
    {hccxCheckBox, "hccxCheckBox", 5},
    {hccxSpinEdit, "hccxSpinEdit", 8},
    {hccxDBTextEdit, "hccxDBTextEdit", 10},
    {hccxDBMaskEdit, "hccxDBMaskEdit", 10},
};
// Compares the count only: two swapped rows still compile, so a new member's row must be put at
// its place in the enumeration.
static_assert(std::size(Kinds) == hccxDBMaskEdit + 1, "one row per member");

struct TClassRow
{
    const char* className;
    THashedControl id;
};

// The Qt classes, each mapped onto the kind of control it stands for. Data-aware
// controls of other libraries join here (or through RegisterControlClass) with
// hccxDBTextEdit, hccxDBMaskEdit or hccxDBLookupComboBox and implement
// IDataAwareControl; a class named after its original ("TcxDBTextEdit") needs no row.
constexpr TClassRow QtClasses[] = {
    {"QLineEdit", hcEdit},
    {"TMaskEdit", hcEdit}, // the masked date field "dd-MM-yyyy"
    {"QPlainTextEdit", hcMemo},
    {"QTextEdit", hcMemo},
    {"QCheckBox", hcCheckBox},
    {"QRadioButton", hcRadioButton},
    {"QDateEdit", hcDateTimePicker},
    {"QDateTimeEdit", hcDateTimePicker},
    {"QComboBox", hcComboBox},
    {"QSlider", hcTrackBar},
    {"QSpinBox", hccxSpinEdit},
    {"QGroupBox", hccxRadioGroup}, // only with a QButtonGroup inside (ControlClassId)
};

// Built on first use, so a registration made during static initialisation already finds the table.
QHash<QString, THashedControl>& Registered()
{
    static QHash<QString, THashedControl> table;
    return table;
}

// A button group counts only when the box itself is its parent; one owned by a panel inside the
// box is not found.
const QButtonGroup* ButtonGroupOf(const QObject* control)
{
    if (qobject_cast<const QGroupBox*>(control) == nullptr)
        return nullptr;
    return control->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

THashedControl TControlIdHelper::ControlClassId(const QObject* control)
{
    if (control == nullptr)
        return hcUnknown;
    const char* own = control->metaObject()->className();
    const QString name = QString::fromLatin1(own);

    // A subclass without Q_OBJECT reports its base's name and so still matches here.
    for (const TClassRow& row : QtClasses) {
        if (qstrcmp(row.className, own) == 0) {
            // The search ends here for a plain group box; a registration of "QGroupBox" would not
            // be reached.
            if (row.id == hccxRadioGroup && ButtonGroupOf(control) == nullptr)
                return hcUnknown;
            return row.id;
        }
    }
    const auto registered = Registered().constFind(name);
    if (registered != Registered().constEnd())
        return registered.value();
    // "TcxDBTextEdit" loses its T, becomes "hccxDBTextEdit" and matches that row. The comparison
    // is case-sensitive.
    if (name.size() > 1 && name.at(0) == QLatin1Char('T')) {
        const QString member = QStringLiteral("hc") + name.mid(1);
        for (const TPriorityRow& row : Kinds) {
            if (member == QLatin1String(row.name))
                return row.id;
        }
    }
    return hcUnknown;
}

// Cannot override a class listed in QtClasses, since that table is searched first.
void TControlIdHelper::RegisterControlClass(const QString& className, THashedControl id)
{
    Registered().insert(className, id);
}

int TControlIdHelper::Priority(THashedControl id)
{
    // Keeps a cast value from indexing outside Kinds; the bound must remain the enumeration's last
    // member.
    if (id < hcUnknown || id > hccxDBMaskEdit)
        return 0;
    return Kinds[id].priority;
}

QString TControlIdHelper::Name(THashedControl id)
{
    if (id < hcUnknown || id > hccxDBMaskEdit)
        return QString();
    return QString::fromLatin1(Kinds[id].name);
}

QString TControlIdHelper::ClassName(const QObject* control)
{
    return control == nullptr ? QString() : QString::fromLatin1(control->metaObject()->className());
}

int TControlIdHelper::RadioGroupIndex(const QObject* control)
{
    const QButtonGroup* group = ButtonGroupOf(control);
    if (group == nullptr || group->checkedButton() == nullptr)
        return -1;
    // The position in the list, not the button's id: with the third added button checked the
    // result is 2, whatever ids were set.
    return static_cast<int>(group->buttons().indexOf(group->checkedButton()));
}
