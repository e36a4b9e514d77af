// The close-query engine: reading control values, testing rules, reporting.
#include "framework/CloseQueryEngine.h"

#include "framework/Form.ControlsBorderPainter.Intf.h"
#include "framework/MyApplication.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <optional>

namespace {

// Holds rules about the values of controls and decides whether a window may close. CanCloseForm
// clears the previous outcome, then tests the single rules and the linked groups. Each test goes
// through IsBroken, which picks a way to read the control by its class id and passes the value to
// a text or a numeric comparison. Broken rules reach CollectError, which gathers messages, frames
// controls through the optional painter and remembers the first offending control. That control
// gets the focus before the message is shown.
enum class TRead
{
    None,     // the check cannot read the control
    Text,     // the shown text
    Field,    // a data-aware control's field, as text
    ItemIndex // a radio group's checked index
};

// Pairs the way of reading with group permission, because some controls can be checked alone but
// not in a group. A lookup combo box yields {Field, false}, so IsBroken accepts it as a single
// rule and throws when it stands in a linked group.
struct TReadRule
{
    TRead read;
    bool inGroup; // allowed in a linked group
};

// What a check reads from each kind of control; kinds not listed cannot be read.
TReadRule ReadRuleOf(THashedControl id)
{
    switch (id) {
    case hcEdit:
    case hccxTextEdit:
        return {TRead::Text, true};
    case hccxDBTextEdit:
    case hccxDBMaskEdit:
        return {TRead::Field, true};
    case hccxDBLookupComboBox:
        return {TRead::Field, false};
    case hccxRadioGroup:
        return {TRead::ItemIndex, true};
    default:
        return {TRead::None, false};
    }
}

QString TextOf(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // An edit that is not a QLineEdit is read through its "text" property; if it has none, the
    // invalid QVariant turns into an empty string.
    return control->property("text").toString();
}

QString FieldTextOf(const QWidget* control)
{
    // The interface is looked up with dynamic_cast on the widget, so a control that does not
    // implement it reads as an empty string instead of failing.
    if (auto* aware = dynamic_cast<const IDataAwareControl*>(control))
        return aware->BoundFieldValue().toString();
    return QString();
}

// A rule value as a number, when it is one (an integer or a numeric text).
std::optional<double> Number(const QVariant& value)
{
    // Null is rejected before the conversion, so that a missing value is never taken for the
    // number 0.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Both sides must be numbers: 2 equals the text "2", while two identical non-numeric texts do not
// count as equal here.
bool Equal(const QVariant& value, const QVariant& ruleValue)
{
    const auto a = Number(value);
    const auto b = Number(ruleValue);
    return a && b && *a == *b;
}

// Both bounds belong to the range: with 1 to 3, the values 1 and 3 are within, 0 and 4 are not.
// Nothing is within when a bound is not a number or the bounds are reversed.
bool Within(const QVariant& value, const QVariant& from, const QVariant& to)
{
    const auto v = Number(value);
    const auto lo = Number(from);
    const auto hi = Number(to);
    return v && lo && hi && *lo <= *v && *v <= *hi;
}

QString WithSemicolon(const QString& message)
{
    // An empty message has no last character: it is listed as ";" alone.
    return message.endsWith(QLatin1Char(';')) ? message : message + QLatin1Char(';');
}

} // namespace

TCloseQueryControler::TCloseQueryControler() = default;
TCloseQueryControler::~TCloseQueryControler() = default;

// The new item takes part in no check until it is passed to one of the two Add methods below.
TCloseQueryItem* TCloseQueryControler::CQBad(QWidget* aControl, const QVariant& aBadValue,
                                             const QString& aErrorMsg)
{
    auto* item = new TCloseQueryItem;
    item->SetControl(aControl);
    item->SetBadValue(aBadValue);
    item->SetErrorMsg(aErrorMsg);
    return item;
}

TCloseQueryItem* TCloseQueryControler::CQCorrect(QWidget* aControl, const QVariant& aCorrectValue,
                                                 const QString& aErrorMsg)
{
    auto* item = new TCloseQueryItem;
    item->SetControl(aControl);
    item->SetCorrectValue(aCorrectValue);
    item->SetErrorMsg(aErrorMsg);
    return item;
}

// Items are appended, so repeated calls add up, and messages later appear in the order of adding.
// Null entries are skipped.
void TCloseQueryControler::AddControlsForCloseQueryCheck(const QList<TCloseQueryItem*>& aItems)
{
    for (TCloseQueryItem* item : aItems) {
        if (item != nullptr)
            fCloseQueryItems.emplace_back(item);
    }
}

// The items form one group with one message, and the group is broken only when all of its rules
// are broken at once. With two rules, one satisfied rule is enough to keep the message away.
void TCloseQueryControler::AddLinkedControlsForCloseQueryCheck(
    const QList<TCloseQueryItem*>& aItems, const QString& aErrorMsg)
{
    TGroup group;
    for (TCloseQueryItem* item : aItems) {
        if (item != nullptr)
            group.emplace_back(item);
    }
    fCloseQueryLinkedItems.emplace_back(std::move(group), aErrorMsg);
}

// With aShowMsgs false only the message and the focus change are left out; broken controls are
// still framed. An exception from a misconfigured rule passes through to the caller.
bool TCloseQueryControler::CanCloseForm(bool aShowMsgs)
{
    fHighlightControl = nullptr;
    RemoveAllFromBordered();
    fCloseQueryErrorsDesc.clear();

    // Both results are computed before they are combined, so a broken single rule does not hide
    // the linked errors from the list. Single rules run first and therefore have precedence for
    // the focus.
    const bool singleBroken = CheckSingleControls();
    const bool linkedBroken = CheckLinkedControls();
    const bool result = !singleBroken && !linkedBroken;

    if (!result && aShowMsgs) {
        QString text = QStringLiteral("W danych wykryto następujące nieprawidłowości: </br>");
        for (const QString& line : std::as_const(fCloseQueryErrorsDesc))
            text += QStringLiteral("\r\n<i>- ") + line + QStringLiteral("</i></br>");
        if (fHighlightControl)
            ControlSetFocus(fHighlightControl);
        TMyApplication::MessageBox(text, QStringLiteral("Uwaga"), MB_ICONWARNING);
    }
    return result;
}

void TCloseQueryControler::RemoveAllFromBordered()
{
    // The painter is optional: without one the checks still run and only the frames are missing.
    if (fControlsBorderPainter == nullptr)
        return;
    for (const auto& item : fCloseQueryItems) {
        if (item->Control() != nullptr)
            fControlsBorderPainter->RemoveControlFromBorderedList(item->Control());
    }
}

bool TCloseQueryControler::CheckSingleControls()
{
    bool broken = false;
    // The loop does not stop at the first broken rule, so that one message can list them all.
    for (const auto& item : fCloseQueryItems) {
        if (IsBroken(*item, false)) {
            CollectError(*item);
            broken = true;
        }
    }
    return broken;
}

bool TCloseQueryControler::CheckLinkedControls()
{
    bool broken = false;
    for (const auto& [group, message] : fCloseQueryLinkedItems) {
        bool all = true;
        for (const auto& item : group) {
            // Every rule is read, so a misconfigured one raises on every check.
            if (!IsBroken(*item, true))
                all = false;
        }
        if (all) {
            CollectError(group, message);
            broken = true;
        }
    }
    return broken;
}

// Returns true when the rule is violated. An item without a control is never broken, which also
// keeps a linked group containing it from being reported.
bool TCloseQueryControler::IsBroken(const TCloseQueryItem& aItem, bool inGroup)
{
    QWidget* control = aItem.Control();
    if (control == nullptr)
        return false;
    const TReadRule rule = ReadRuleOf(TControlIdHelper::ControlClassId(control));
    // An unreadable control is a configuration error and throws; returning false would silently
    // disable the rule.
    if (rule.read == TRead::None || (inGroup && !rule.inGroup)) {
        throw EControlClassNotFoundException(
            (inGroup ? QStringLiteral("CheckLinkedControls failed on control type: ")
                     : QStringLiteral("CheckSingleControls failed on control type: ")) +
            TControlIdHelper::ClassName(control));
    }
    switch (rule.read) {
    case TRead::Text:
        return SimpleConditionConformity(aItem, TextOf(control));
    case TRead::Field:
        return SimpleConditionConformity(aItem, FieldTextOf(control));
    case TRead::ItemIndex:
        return SimpleConditionConformity(aItem,
                                         QVariant(TControlIdHelper::RadioGroupIndex(control)));
    case TRead::None:
        break;
    }
    return false;
}

// Compares exact text, so a shown "5.0" does not match a rule value of 5, whose text is "5". Range
// rules have no meaning for text and throw.
bool TCloseQueryControler::SimpleConditionConformity(const TCloseQueryItem& aItem,
                                                     const QString& aValue)
{
    switch (aItem.ValueKind()) {
    case vkBad:
        return aValue == aItem.BadValue().toString();
    case vkCorrect:
        return aValue != aItem.CorrectValue().toString();
    case vkBadBetween:
        throw ECloseQueryConfigException(
            QStringLiteral("Error in SimpleConditionConformity, vkBadBetween"));
    case vkCorrectBetween:
        throw ECloseQueryConfigException(
            QStringLiteral("Error in SimpleConditionConformity, vkCorrectBetween"));
    }
    return false;
}

bool TCloseQueryControler::SimpleConditionConformity(const TCloseQueryItem& aItem,
                                                     const QVariant& aValue)
{
    // Numbers compare numerically; a rule value that is no number equals nothing.
    switch (aItem.ValueKind()) {
    case vkBad:
        return Equal(aValue, aItem.BadValue());
    case vkCorrect:
        // A correct value that is not a number can never be matched, so such a rule is broken for
        // every index. With a correct value of 1, index 0 is broken and index 1 passes.
        return !Equal(aValue, aItem.CorrectValue());
    case vkBadBetween:
        return Within(aValue, aItem.BadValueFrom(), aItem.BadValueTo());
    case vkCorrectBetween:
        return !Within(aValue, aItem.CorrectValueFrom(), aItem.CorrectValueTo());
    }
    return false;
}

void TCloseQueryControler::CollectError(const TCloseQueryItem& aItem)
{
    if (fControlsBorderPainter != nullptr)
        fControlsBorderPainter->AddControlToBorderedList(aItem.Control());
    fCloseQueryErrorsDesc.append(WithSemicolon(aItem.ErrorMsg()));
    // Only the first broken control is kept, so later errors do not move the focus target.
    if (!fHighlightControl)
        fHighlightControl = aItem.Control();
}

void TCloseQueryControler::CollectError(const TGroup& aGroup, const QString& aErrorMsg)
{
    // The message is added before a control is looked for, so it is listed even when none is
    // chosen.
    fCloseQueryErrorsDesc.append(WithSemicolon(aErrorMsg));

    // The control of the highest priority; the earliest of equals.
    QWidget* chosen = nullptr;
    int best = -1;
    for (const auto& item : aGroup) {
        QWidget* control = item->Control();
        if (control == nullptr)
            continue;
        const int priority = TControlIdHelper::Priority(TControlIdHelper::ControlClassId(control));
        // The strict comparison keeps the earliest of equals: priorities 2, 5, 5 select the second
        // control.
        if (priority > best) {
            best = priority;
            chosen = control;
        }
    }
    if (chosen == nullptr)
        return;
    if (fControlsBorderPainter != nullptr)
        fControlsBorderPainter->AddControlToBorderedList(chosen);
    if (!fHighlightControl)
        fHighlightControl = chosen;
}

void TCloseQueryControler::ControlSetFocus(QWidget* aControl)
{
    // The pages must be switched first, because Qt does not give the focus to a widget at once
    // while it is hidden.
    UncoverControl(aControl);
    aControl->setFocus(Qt::OtherFocusReason);
}

// Climbs from the control through its parents and brings forward each tab page that contains it,
// from the innermost tab widget outwards.
void TCloseQueryControler::UncoverControl(QWidget* aControl)
{
    // A tab page's parent is the tab widget's stack, whose parent is the tab widget.
    QWidget* current = aControl;
    while (current != nullptr) {
        QWidget* parent = current->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                // Confirms that the widget really is a page of this tab widget before switching to
                // it.
                if (tabs->indexOf(current) >= 0) {
                    tabs->setCurrentWidget(current);
                    // Climbing resumes from the tab widget itself, past its inner stack, so a tab
                    // widget nested in another one's page gets the outer page switched as well.
                    current = tabs;
                    continue;
                }
            }
        }
        current = parent;
    }
}
