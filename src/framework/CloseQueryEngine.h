// The close-query engine: rules on the values of a window's input controls,
// checked before the window closes; broken rules are listed in one message,
// their controls framed and the first of them focused.
#pragma once

#include "framework/Controls.Helpers.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class IControlsBorderPainter;

// Raised for a rule whose kind cannot be applied to its control (a range on a
// text value). English message: a fault in the window's rules.
class ECloseQueryConfigException : public std::runtime_error
{
public:
    explicit ECloseQueryConfigException(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

enum TValueKind
{
    vkBad,           // broken when the value equals BadValue
    vkCorrect,       // broken when the value differs from CorrectValue
    vkBadBetween,    // broken when BadValueFrom <= value <= BadValueTo
    vkCorrectBetween // broken when the value lies outside CorrectValueFrom..CorrectValueTo
};

// One rule. Two value slots serve every kind; writing a value property sets
// the kind to the one that property belongs to.
class TCloseQueryItem
{
public:
    QWidget* Control() const { return fControl; }
    void SetControl(QWidget* value) { fControl = value; }
    QString ErrorMsg() const { return fErrorMsg; }
    void SetErrorMsg(const QString& value) { fErrorMsg = value; }
    TValueKind ValueKind() const { return fValueKind; }
    void SetValueKind(TValueKind value) { fValueKind = value; }

    QVariant BadValue() const { return fBadValue; }
    void SetBadValue(const QVariant& value) { SetSlot(fBadValue, value, vkBad); }
    QVariant CorrectValue() const { return fCorrectValue; }
    void SetCorrectValue(const QVariant& value) { SetSlot(fCorrectValue, value, vkCorrect); }
    QVariant BadValueFrom() const { return fBadValue; }
    void SetBadValueFrom(const QVariant& value) { SetSlot(fBadValue, value, vkBadBetween); }
    QVariant BadValueTo() const { return fCorrectValue; }
    void SetBadValueTo(const QVariant& value) { SetSlot(fCorrectValue, value, vkBadBetween); }
    QVariant CorrectValueFrom() const { return fBadValue; }
    void SetCorrectValueFrom(const QVariant& value) { SetSlot(fBadValue, value, vkCorrectBetween); }
    QVariant CorrectValueTo() const { return fCorrectValue; }
    void SetCorrectValueTo(const QVariant& value)
    {
        SetSlot(fCorrectValue, value, vkCorrectBetween);
    }

private:
    void SetSlot(QVariant& slot, const QVariant& value, TValueKind kind)
    {
        slot = value;
        fValueKind = kind;
    }

    // Not owned. A control destroyed since makes its rule hold (it cannot be
    // read, and there is nothing left to frame or focus).
    QPointer<QWidget> fControl;
    QString fErrorMsg;
    QVariant fBadValue;
    TValueKind fValueKind = vkBad;
    QVariant fCorrectValue;
};

// How a window uses it (the base window creates one per window on demand):
//
//   auto* cq = CloseQueryControler();
//   cq->AddControlsForCloseQueryCheck({cq->CQBad(edtNazwisko, "", "Podaj nazwisko"),
//                                      cq->CQCorrect(edtId, "1", "Identyfikator musi być 1;")});
//   auto* r = cq->CQCorrect(rgRodzaj, 0, "");    // a range: write both bounds
//   r->SetCorrectValueFrom(0); r->SetCorrectValueTo(2);
//   cq->AddLinkedControlsForCloseQueryCheck({r, cq->CQBad(edtInne, "", "")},
//                                           "Wybierz rodzaj albo wpisz inny");
//   ...
//   if (!CanCloseForm(true)) return;             // message shown, control focused
//
// Values read from the controls: edits (QLineEdit, the masked date field, a
// data-aware edit's field) give text, compared exactly with the rule's values
// as text; a radio group (a QButtonGroup in a QGroupBox) gives the checked
// button's index or -1, compared as numbers. Other controls raise
// EControlClassNotFoundException on the first check.
class TCloseQueryControler
{
public:
    TCloseQueryControler();
    ~TCloseQueryControler();

    TCloseQueryControler(const TCloseQueryControler&) = delete;
    TCloseQueryControler& operator=(const TCloseQueryControler&) = delete;

    // Must be set before the first check; the base window sets itself.
    IControlsBorderPainter* ControlsBorderPainter() const { return fControlsBorderPainter; }
    void SetControlsBorderPainter(IControlsBorderPainter* value) { fControlsBorderPainter = value; }

    // New rules, owned by the caller until they are registered.
    static TCloseQueryItem* CQBad(QWidget* aControl, const QVariant& aBadValue,
                                  const QString& aErrorMsg);
    static TCloseQueryItem* CQCorrect(QWidget* aControl, const QVariant& aCorrectValue,
                                      const QString& aErrorMsg);

    // Takes the rules over, appended as single rules in this order (nulls are skipped).
    void AddControlsForCloseQueryCheck(const QList<TCloseQueryItem*>& aItems);
    // Takes the rules over as one group, broken only when all of its rules are
    // broken, and reported with aErrorMsg (the rules' own messages are not used).
    void AddLinkedControlsForCloseQueryCheck(const QList<TCloseQueryItem*>& aItems,
                                             const QString& aErrorMsg);

    // Checks every rule. True when none is broken. Otherwise the broken
    // controls are framed, and with aShowMsgs the first of them gets the focus
    // (its tab pages brought to the front) and the message "Uwaga" lists them.
    bool CanCloseForm(bool aShowMsgs);

    // Of the last check: the listed messages, in check order, and the control
    // that gets the focus.
    QStringList CloseQueryErrorsDesc() const { return fCloseQueryErrorsDesc; }
    QWidget* HighlightControl() const { return fHighlightControl; }

    // Brings every tab page that holds the control to the front, innermost first.
    static void UncoverControl(QWidget* aControl);

private:
    using TGroup = std::vector<std::unique_ptr<TCloseQueryItem>>;

    void RemoveAllFromBordered();
    bool CheckSingleControls();
    bool CheckLinkedControls();
    static bool SimpleConditionConformity(const TCloseQueryItem& aItem, const QString& aValue);
    static bool SimpleConditionConformity(const TCloseQueryItem& aItem, const QVariant& aValue);
    // Reads the control's value and tests the rule; `where` names the check in
    // the message of an unsupported class.
    static bool IsBroken(const TCloseQueryItem& aItem, bool inGroup);
    void CollectError(const TCloseQueryItem& aItem);
    void CollectError(const TGroup& aGroup, const QString& aErrorMsg);
    void ControlSetFocus(QWidget* aControl);

    QPointer<QWidget> fHighlightControl;
    QStringList fCloseQueryErrorsDesc;
    std::vector<std::unique_ptr<TCloseQueryItem>> fCloseQueryItems;
    // Groups with their messages, in registration order.
    std::vector<std::pair<TGroup, QString>> fCloseQueryLinkedItems;
    IControlsBorderPainter* fControlsBorderPainter = nullptr;
};
