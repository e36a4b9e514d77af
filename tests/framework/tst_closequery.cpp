// Close-query engine: rules, groups, messages, frames, focus and the control table.
#include "framework/CloseQueryEngine.h"
#include "framework/Controls.Helpers.h"
#include "framework/Form.ControlsBorderPainter.Intf.h"
#include "framework/MyApplication.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Controls named after their originals: the naming rule classifies them.
class TcxTextEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

// A bare QWidget with no text of its own, so BoundFieldValue is the one place its value can come
// from. Value starts as an invalid QVariant, standing for an unbound field; dataAwareControls
// expects a rule to read that as empty text.
class TcxDBLookupComboBox : public QWidget, public IDataAwareControl
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    QVariant BoundFieldValue() const override { return Value; }
    QVariant Value;
};

// Keeps the shown text and the field value apart: setText changes the first, Value the second. A
// test can give them different contents and so tell which of the two a rule has read.
class TcxDBTextEdit : public QLineEdit, public IDataAwareControl
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
    QVariant BoundFieldValue() const override { return Value; }
    QVariant Value;
};

// Behaves as a QCheckBox, but the classification rows expect a different id for it, hccxCheckBox
// instead of hcCheckBox, both with priority 5.
class TcxCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;
};

// Classified with the plain edits: its row expects hcEdit and priority 10, the same as QLineEdit.
class TMaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

// A QLineEdit subclass that is not listed: ancestors play no part.
class TMyOwnEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

namespace {

// Records what the engine asks of the window's frame painter.
class TFakePainter : public IControlsBorderPainter
{
public:
    // Null and repeated controls are dropped and the others keep the order in which they were
    // framed, so tests can compare Framed with an exact list.
    void AddControlToBorderedList(QWidget* Ctrl) override
    {
        if (Ctrl != nullptr && !Framed.contains(Ctrl))
            Framed.append(Ctrl);
    }
    // Taking out a control that is not in the list leaves Framed as it was, but the call still
    // counts in Removals.
    void RemoveControlFromBorderedList(QWidget* Ctrl) override
    {
        Framed.removeAll(Ctrl);
        ++Removals;
    }
    void ClearBorderedList() override { Framed.clear(); }

    QList<QWidget*> Framed;
    int Removals = 0;
};

// A radio group as the table means it: a QButtonGroup in a group box.
struct TRadioGroup
{
    // The widgets are held by their Qt parents: box belongs to parent, the buttons and group
    // belong to box. The struct deletes nothing, so it may go out of scope while the widgets live
    // on. With a null parent the caller has to take over box.
    explicit TRadioGroup(QWidget* parent, int items = 4)
    {
        box = new QGroupBox(parent);
        group = new QButtonGroup(box);
        auto* layout = new QVBoxLayout(box);
        // Buttons are added without ids, so QButtonGroup gives them negative ones. A button's
        // index is therefore its place in buttons(), 0 to items - 1, and not its id.
        for (int i = 0; i < items; ++i) {
            auto* button = new QRadioButton(QString::number(i), box);
            layout->addWidget(button);
            group->addButton(button);
        }
    }
    // Selects by position; a negative index leaves no button checked. index must be below the
    // number of items, since at() does not accept one out of range.
    void Select(int index)
    {
        if (index < 0) {
            // An exclusive group refuses to uncheck its checked button, so the loop alone would
            // leave the selection standing. Exclusivity is lifted for the loop and put back
            // afterwards, so that later selections replace one another again.
            group->setExclusive(false);
            for (auto* b : group->buttons())
                b->setChecked(false);
            group->setExclusive(true);
        } else {
            group->buttons().at(index)->setChecked(true);
        }
    }
    QGroupBox* box;
    QButtonGroup* group;
};

} // namespace

// Qt Test runs init, then one test function or data row, then cleanup, so rows do not share a
// window, an engine or a frame list. A function with a _data partner runs once per row and fetches
// its columns by name.
class TestCloseQuery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workedExample();
    void singleRule_data();
    void singleRule();
    void itemKinds();
    void rangeOnRadioGroup_data();
    void rangeOnRadioGroup();
    void rangeOnTextRaises_data();
    void rangeOnTextRaises();
    void unsupportedClasses_data();
    void unsupportedClasses();
    void dataAwareControls();
    void linkedGroup();
    void emptyGroup();
    void orderOfLines();
    void semicolon_data();
    void semicolon();
    void noMessages();
    void framesOfSingleRulesRefreshed();
    void nestedTabPages();
    void destroyedControl();
    void classification_data();
    void classification();
    void registeredClass();

private:
    // Members are destroyed in reverse order of declaration, so the engine goes before the painter
    // it points to and before the window that owns the controls. Keep fCq last.
    std::unique_ptr<QWidget> fWindow;
    TFakePainter fPainter;
    std::unique_ptr<TCloseQueryControler> fCq;
};

// Gives each run an empty window with a layout, which the tests that show controls and follow the
// focus add to. Message boxes are recorded from here on, and tests count them from zero through
// Calls().
void TestCloseQuery::init()
{
    fWindow = std::make_unique<QWidget>();
    new QVBoxLayout(fWindow.get());
    // The painter is reset by assignment, so its address stays the same. The engine is handed that
    // address and not a copy, which is why the tests can read Framed directly.
    fPainter = TFakePainter();
    fCq = std::make_unique<TCloseQueryControler>();
    fCq->SetControlsBorderPainter(&fPainter);
    TMessageBoxScript::Begin();
}

// Runs even when a failed check has left the test function early, so recording is ended on that
// path too.
void TestCloseQuery::cleanup()
{
    TMessageBoxScript::End();
    // The engine goes first, while the controls named in its rules still exist; the window then
    // deletes those controls as its children.
    fCq.reset();
    fWindow.reset();
}

void TestCloseQuery::workedExample()
{
    auto* S = new QLineEdit(fWindow.get());
    auto* I = new TcxTextEdit(fWindow.get());
    fWindow->layout()->addWidget(S);
    fWindow->layout()->addWidget(I);
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
    fWindow->activateWindow();
    // Focus starts in I, whose value will be valid, so finding it in S after the check proves that
    // the engine moved it.
    I->setFocus();
    fCq->AddControlsForCloseQueryCheck(
        {fCq->CQBad(S, QString(), QStringLiteral("Podaj nazwisko")),
         fCq->CQCorrect(I, QStringLiteral("1"), QStringLiteral("Identyfikator musi być 1;"))});
    I->setText(QStringLiteral("1"));

    QVERIFY(!fCq->CanCloseForm(true));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall call = TMessageBoxScript::Calls().at(0);
    // A heading, then one line for each broken rule, opened by a line break. The first message has
    // a semicolon added; the second, seen in the next check, already ends in one and gets no
    // other.
    QCOMPARE(call.Text, QStringLiteral("W danych wykryto następujące nieprawidłowości: </br>"
                                       "\r\n<i>- Podaj nazwisko;</i></br>"));
    QCOMPARE(call.Caption, QStringLiteral("Uwaga"));
    QCOMPARE(call.Flags, MB_ICONWARNING);
    QCOMPARE(fPainter.Framed, QList<QWidget*>{S});
    QCOMPARE(fWindow->focusWidget(), S);

    // 2 differs from the correct value 1, so now both rules are broken. Lines and frames follow
    // the order of registration, and the first check's line is not repeated.
    I->setText(QStringLiteral("2"));
    QVERIFY(!fCq->CanCloseForm(true));
    QCOMPARE(TMessageBoxScript::Calls().at(1).Text,
             QStringLiteral("W danych wykryto następujące nieprawidłowości: </br>"
                            "\r\n<i>- Podaj nazwisko;</i></br>"
                            "\r\n<i>- Identyfikator musi być 1;</i></br>"));
    QCOMPARE(fPainter.Framed, (QList<QWidget*>{S, I}));

    S->setText(QStringLiteral("Kowalski"));
    I->setText(QStringLiteral("1"));
    // With both rules holding, no third box appears, so the count stays at 2, and the frames left
    // by the previous check are gone.
    QVERIFY(fCq->CanCloseForm(true));
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
    QVERIFY(fPainter.Framed.isEmpty());
}

// A bad rule is broken when the text equals its value, a correct rule when it differs. Values are
// compared as text: 12 equals "12" and a null value equals "", while case and blanks count.
void TestCloseQuery::singleRule_data()
{
    QTest::addColumn<bool>("correct"); // CQCorrect, else CQBad
    QTest::addColumn<QVariant>("ruleValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("broken");

    QTest::newRow("bad: empty text equals empty value")
        << false << QVariant(QString()) << "" << true;
    QTest::newRow("bad: null value is the empty text") << false << QVariant() << "" << true;
    QTest::newRow("bad: other text") << false << QVariant("x") << "y" << false;
    QTest::newRow("bad: case matters") << false << QVariant("abc") << "ABC" << false;
    QTest::newRow("bad: no trimming") << false << QVariant("a") << " a" << false;
    QTest::newRow("bad: integer as decimal text") << false << QVariant(12) << "12" << true;
    QTest::newRow("correct: equal") << true << QVariant("1") << "1" << false;
    QTest::newRow("correct: differs") << true << QVariant("1") << "2" << true;
    QTest::newRow("correct: integer value") << true << QVariant(1) << "1" << false;
    // "1 " has one character more than "1", so the correct rule breaks. If either side were
    // trimmed, this row would hold.
    QTest::newRow("correct: trailing blank differs") << true << QVariant("1") << "1 " << true;
    QTest::newRow("correct: Polish letters") << true << QVariant("Łódź") << "Łódź" << false;
}

// Checks with messages off. A broken rule must still refuse the close and frame the edit; a rule
// that holds must leave the edit unframed.
void TestCloseQuery::singleRule()
{
    QFETCH(bool, correct);
    QFETCH(QVariant, ruleValue);
    QFETCH(QString, text);
    QFETCH(bool, broken);

    auto* edit = new QLineEdit(fWindow.get());
    edit->setText(text);
    fCq->AddControlsForCloseQueryCheck({correct
                                            ? fCq->CQCorrect(edit, ruleValue, QStringLiteral("M"))
                                            : fCq->CQBad(edit, ruleValue, QStringLiteral("M"))});
    QCOMPARE(fCq->CanCloseForm(false), !broken);
    QCOMPARE(fPainter.Framed.contains(edit), broken);
}

// Needs neither a control nor an engine, because CQBad is static and the item is asked just for
// what it stores. The item is not registered anywhere, so the unique_ptr deletes it.
void TestCloseQuery::itemKinds()
{
    // Each value property writes its slot and sets the kind of that property.
    std::unique_ptr<TCloseQueryItem> item(TCloseQueryControler::CQBad(nullptr, 5, "m"));
    QCOMPARE(item->ValueKind(), vkBad);
    QCOMPARE(item->BadValue(), QVariant(5));
    // 7 goes into the second slot and leaves 5 in the first. The bad range below then overwrites
    // both, with 1 and 3.
    item->SetCorrectValue(7);
    QCOMPARE(item->ValueKind(), vkCorrect);
    item->SetBadValueFrom(1);
    QCOMPARE(item->ValueKind(), vkBadBetween);
    item->SetBadValueTo(3);
    QCOMPARE(item->ValueKind(), vkBadBetween);
    QCOMPARE(item->BadValueFrom(), QVariant(1));
    QCOMPARE(item->BadValueTo(), QVariant(3));
    // 0 goes into the first slot and 2 into the second. That is why BadValue, which was given 5,
    // reads 0 at the end, and CorrectValue, which was given 7, reads 2.
    item->SetCorrectValueFrom(0);
    QCOMPARE(item->ValueKind(), vkCorrectBetween);
    item->SetCorrectValueTo(2);
    QCOMPARE(item->CorrectValueFrom(), QVariant(0));
    QCOMPARE(item->CorrectValueTo(), QVariant(2));
    // The slots are shared: From is the first, To the second.
    QCOMPARE(item->BadValue(), QVariant(0));
    QCOMPARE(item->CorrectValue(), QVariant(2));
    // The kind can also be set directly, without writing a value; whichever call came last decides
    // it.
    item->SetValueKind(vkBad);
    QCOMPARE(item->ValueKind(), vkBad);
    QCOMPARE(item->ErrorMsg(), QStringLiteral("m"));
}

// from and to stand for the two value slots: vkBad rows use from, vkCorrect rows use to, and range
// rows use both. index is the button to select, -1 for none.
void TestCloseQuery::rangeOnRadioGroup_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("broken");

    const QVariant z(0), one(1), two(2);
    QTest::newRow("correct 0..2, index 0") << int(vkCorrectBetween) << z << two << 0 << false;
    QTest::newRow("correct 0..2, index 1") << int(vkCorrectBetween) << z << two << 1 << false;
    QTest::newRow("correct 0..2, index 2") << int(vkCorrectBetween) << z << two << 2 << false;
    // Both ends belong to the range: against 0..2, index 2 still holds and index 3 is the first to
    // break the rule.
    QTest::newRow("correct 0..2, index 3") << int(vkCorrectBetween) << z << two << 3 << true;
    // No selection counts as -1. That lies outside 0..2, so a correct range is broken, but it also
    // lies outside 1..1, so the bad range further down holds.
    QTest::newRow("correct 0..2, none") << int(vkCorrectBetween) << z << two << -1 << true;
    QTest::newRow("bad 1..1, index 0") << int(vkBadBetween) << one << one << 0 << false;
    QTest::newRow("bad 1..1, index 1") << int(vkBadBetween) << one << one << 1 << true;
    QTest::newRow("bad 1..1, index 2") << int(vkBadBetween) << one << one << 2 << false;
    QTest::newRow("bad 1..1, none") << int(vkBadBetween) << one << one << -1 << false;
    // A bad value of -1 makes a choice compulsory: with no button selected the index equals it and
    // the rule is broken.
    QTest::newRow("bad -1, none") << int(vkBad) << QVariant(-1) << QVariant() << -1 << true;
    // The text "2" matches index 2, so on a radio group too a value may be given as text or as a
    // number.
    QTest::newRow("bad 2 as text, index 2")
        << int(vkBad) << QVariant("2") << QVariant() << 2 << true;
    QTest::newRow("correct 1, index 1") << int(vkCorrect) << QVariant() << one << 1 << false;
    QTest::newRow("correct 1, index 0") << int(vkCorrect) << QVariant() << one << 0 << true;
}

void TestCloseQuery::rangeOnRadioGroup()
{
    QFETCH(int, kind);
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(int, index);
    QFETCH(bool, broken);

    TRadioGroup rg(fWindow.get());
    rg.Select(index);
    // Confirms that Select left the box in the wanted state, so a wrong index shows up here and
    // not as a puzzling rule result.
    QCOMPARE(TControlIdHelper::RadioGroupIndex(rg.box), index);
    // CQBad serves here to create the item; the setters in the switch replace both its value and
    // its kind.
    TCloseQueryItem* item = fCq->CQBad(rg.box, QVariant(), QStringLiteral("Wybierz"));
    switch (kind) {
    case vkBad:
        item->SetBadValue(from);
        break;
    case vkCorrect:
        item->SetCorrectValue(to);
        break;
    // A range needs both ends. Either setter gives the same kind, so their order does not matter
    // to the kind.
    case vkBadBetween:
        item->SetBadValueFrom(from);
        item->SetBadValueTo(to);
        break;
    case vkCorrectBetween:
        item->SetCorrectValueFrom(from);
        item->SetCorrectValueTo(to);
        break;
    }
    fCq->AddControlsForCloseQueryCheck({item});
    QCOMPARE(fCq->CanCloseForm(false), !broken);
}

void TestCloseQuery::rangeOnTextRaises_data()
{
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad between") << false << "Error in SimpleConditionConformity, vkBadBetween";
    QTest::newRow("correct between")
        << true << "Error in SimpleConditionConformity, vkCorrectBetween";
}

// A range makes no sense to the engine on a text control, and it raises a configuration exception
// whose text names the kind of the rule.
void TestCloseQuery::rangeOnTextRaises()
{
    QFETCH(bool, correct);
    QFETCH(QString, message);
    auto* edit = new QLineEdit(fWindow.get());
    TCloseQueryItem* item = fCq->CQBad(edit, QString(), QStringLiteral("M"));
    if (correct) {
        item->SetCorrectValueFrom(0);
        item->SetCorrectValueTo(2);
    } else {
        item->SetBadValueFrom(0);
        item->SetBadValueTo(2);
    }
    // Registering the range rule is accepted, as the call stands outside the try block; the
    // exception has to come from the check.
    fCq->AddControlsForCloseQueryCheck({item});
    try {
        fCq->CanCloseForm(true);
        QFAIL("no exception");
    } catch (const ECloseQueryConfigException& e) {
        QCOMPARE(e.Message(), message);
    }
    // Messages were asked for, yet no box was shown: the exception leaves the check before that
    // point.
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

// Nine classes, each tried in a single rule and in a group, give eighteen rows. The class name is
// both the key for creating the control and the expected end of the exception text.
void TestCloseQuery::unsupportedClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("inGroup");
    for (const char* name : {"QTextEdit", "QPlainTextEdit", "QCheckBox", "TcxCheckBox", "QComboBox",
                             "QSpinBox", "QDateEdit", "QGroupBox", "QWidget"}) {
        QTest::newRow(qPrintable(QStringLiteral("single %1").arg(name))) << name << false;
        QTest::newRow(qPrintable(QStringLiteral("group %1").arg(name))) << name << true;
    }
}

// Having an id in the classification table is not enough for a rule: QCheckBox, QComboBox and
// others are classified, yet checking one raises.
void TestCloseQuery::unsupportedClasses()
{
    QFETCH(QString, className);
    QFETCH(bool, inGroup);
    QWidget* control = nullptr;
    if (className == "QTextEdit")
        control = new QTextEdit(fWindow.get());
    else if (className == "QPlainTextEdit")
        control = new QPlainTextEdit(fWindow.get());
    else if (className == "QCheckBox")
        control = new QCheckBox(fWindow.get());
    else if (className == "TcxCheckBox")
        control = new TcxCheckBox(fWindow.get());
    else if (className == "QComboBox")
        control = new QComboBox(fWindow.get());
    else if (className == "QSpinBox")
        control = new QSpinBox(fWindow.get());
    else if (className == "QDateEdit")
        control = new QDateEdit(fWindow.get());
    else if (className == "QGroupBox") // without a button group it is no radio group
        control = new QGroupBox(fWindow.get());
    else
        control = new QWidget(fWindow.get());
    auto* edit = new QLineEdit(fWindow.get()); // a broken rule before it stays collected

    // The group is registered first, but single rules are checked before groups, so E has already
    // been collected when the group raises.
    if (inGroup) {
        fCq->AddLinkedControlsForCloseQueryCheck({fCq->CQBad(control, QString(), "g")}, "G");
        fCq->AddControlsForCloseQueryCheck({fCq->CQBad(edit, QString(), "E")});
    } else {
        // Both are single rules here, so their order matters: edit must come before the failing
        // control for its line to be collected.
        fCq->AddControlsForCloseQueryCheck(
            {fCq->CQBad(edit, QString(), "E"), fCq->CQBad(control, QString(), "M")});
    }
    try {
        fCq->CanCloseForm(true);
        QFAIL("no exception");
    } catch (const EControlClassNotFoundException& e) {
        QCOMPARE(e.Message(),
                 (inGroup ? QStringLiteral("CheckLinkedControls failed on control type: ")
                          : QStringLiteral("CheckSingleControls failed on control type: ")) +
                     className);
    }
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    // The exception does not undo what was found before it: the line and the frame of edit are
    // both still there.
    QCOMPARE(fCq->CloseQueryErrorsDesc(), QStringList{"E;"});
    QCOMPARE(fPainter.Framed, QList<QWidget*>{edit});
}

void TestCloseQuery::dataAwareControls()
{
    // A lookup works as a single rule and raises in a group; a data-aware edit
    // is read through its field, not its shown text.
    auto* lookup = new TcxDBLookupComboBox(fWindow.get());
    auto* dbEdit = new TcxDBTextEdit(fWindow.get());
    dbEdit->setText(QStringLiteral("shown"));
    dbEdit->Value = 7;
    // The edit shows other text while its field holds the number 7, so the correct rule holds only
    // if the field is read and compared as text.
    fCq->AddControlsForCloseQueryCheck(
        {fCq->CQBad(lookup, QString(), "Wybierz pozycję"), fCq->CQCorrect(dbEdit, "7", "Pole")});
    QVERIFY(!fCq->CanCloseForm(false)); // unbound lookup reads as empty text
    QCOMPARE(fCq->CloseQueryErrorsDesc(), QStringList{"Wybierz pozycję;"});
    // The lookup now has a value and the edit's field is unchanged, so both rules hold.
    lookup->Value = QStringLiteral("PL");
    QVERIFY(fCq->CanCloseForm(false));

    // The dbEdit rule holds, since 7 is not "x", so this group could not be broken. The lookup in
    // it raises all the same.
    fCq->AddLinkedControlsForCloseQueryCheck(
        {fCq->CQBad(dbEdit, "x", ""), fCq->CQBad(lookup, QString(), "")}, "Grupa");
    try {
        fCq->CanCloseForm(false);
        QFAIL("no exception");
    } catch (const EControlClassNotFoundException& e) {
        QCOMPARE(e.Message(),
                 QStringLiteral("CheckLinkedControls failed on control type: TcxDBLookupComboBox"));
    }
}

void TestCloseQuery::linkedGroup()
{
    // Two edits and a radio group: broken only when all three are; the first
    // edit is framed (priority 10 against 4).
    TRadioGroup rg(fWindow.get());
    auto* e1 = new QLineEdit(fWindow.get());
    auto* e2 = new TcxTextEdit(fWindow.get());
    // The radio group's rule is registered first, so going by order alone would frame the box.
    // Priority puts the edits ahead, and of the two edits, both at 10, the earlier one, e1, is
    // taken.
    TCloseQueryItem* rgRule = fCq->CQBad(rg.box, -1, "nieużywany");
    // The texts given to the single items do not appear in the result; a broken group is listed
    // once, under its own message.
    fCq->AddLinkedControlsForCloseQueryCheck(
        {rgRule, fCq->CQBad(e1, QString(), "x"), fCq->CQBad(e2, QString(), "y")},
        QStringLiteral("Podaj dane albo wybierz rodzaj"));

    struct TCase
    {
        int index;
        const char* t1;
        const char* t2;
        bool broken;
    };
    // In the second case the radio rule holds, as 0 is not -1, and that alone saves the group
    // although both edits are empty. The third and fourth cases do the same through one edit each.
    const TCase cases[] = {{-1, "", "", true},
                           {0, "", "", false},
                           {-1, "a", "", false},
                           {-1, "", "b", false},
                           {1, "a", "b", false}};
    for (const TCase& c : cases) {
        rg.Select(c.index);
        e1->setText(QString::fromLatin1(c.t1));
        e2->setText(QString::fromLatin1(c.t2));
        // The next check does not take away a group's frame, so the one from the first case would
        // still be in the list during the second.
        fPainter.Framed.clear();
        QCOMPARE(fCq->CanCloseForm(false), !c.broken);
        if (c.broken) {
            QCOMPARE(fCq->CloseQueryErrorsDesc(), QStringList{"Podaj dane albo wybierz rodzaj;"});
            QCOMPARE(fPainter.Framed, QList<QWidget*>{e1});
            QCOMPARE(fCq->HighlightControl(), e1);
        } else {
            QVERIFY(fPainter.Framed.isEmpty());
        }
    }
}

// A group is broken unless one of its rules holds. With no rules none can, so an empty group
// blocks the close every time, with no control to frame or highlight.
void TestCloseQuery::emptyGroup()
{
    fCq->AddLinkedControlsForCloseQueryCheck({}, QStringLiteral("Pusta grupa"));
    // The second pass shows that the error list is rebuilt by each check: it has one line both
    // times, while the message boxes add up to 2.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!fCq->CanCloseForm(true));
        QCOMPARE(fCq->CloseQueryErrorsDesc(), QStringList{"Pusta grupa;"});
        QVERIFY(fPainter.Framed.isEmpty());
        QCOMPARE(fCq->HighlightControl(), nullptr);
    }
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
}

void TestCloseQuery::orderOfLines()
{
    auto* a = new QLineEdit(fWindow.get());
    auto* b = new QLineEdit(fWindow.get());
    auto* g = new QLineEdit(fWindow.get());
    fWindow->layout()->addWidget(a);
    fWindow->layout()->addWidget(b);
    fWindow->layout()->addWidget(g);
    fWindow->show();
    fWindow->activateWindow();
    g->setFocus();
    // The group is registered first, yet single rules are listed first.
    fCq->AddLinkedControlsForCloseQueryCheck({fCq->CQBad(g, QString(), "")}, "Grupa");
    // b is registered before a although a stands above it in the layout, so the expected order
    // shows that lines follow registration and not position.
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(b, QString(), "Drugie")});
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(a, QString(), "Trzecie")});
    QVERIFY(!fCq->CanCloseForm(true));
    QCOMPARE(fCq->CloseQueryErrorsDesc(), (QStringList{"Drugie;", "Trzecie;", "Grupa;"}));
    // Focus goes to the control of the first listed line, away from g, where it was put before the
    // check.
    QCOMPARE(fWindow->focusWidget(), b);
    QVERIFY(TMessageBoxScript::Calls().at(0).Text.endsWith(
        "\r\n<i>- Drugie;</i></br>\r\n<i>- Trzecie;</i></br>\r\n<i>- Grupa;</i></br>"));
    QCOMPARE(fPainter.Framed, (QList<QWidget*>{b, a, g}));
}

// A semicolon is added unless the message already ends in one. One inside does not count, so "a;b"
// becomes "a;b;", and an empty message is listed as a lone semicolon.
void TestCloseQuery::semicolon_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("listed");
    QTest::newRow("ends with ;") << "Pole wymagane;"
                                 << "Pole wymagane;";
    QTest::newRow("no ;") << "Pole wymagane"
                          << "Pole wymagane;";
    QTest::newRow("; inside only") << "a;b"
                                   << "a;b;";
    QTest::newRow("empty") << ""
                           << ";";
}

// The same message goes through a single rule and through a group on the same empty edit, so both
// ways of listing must give the same text.
void TestCloseQuery::semicolon()
{
    QFETCH(QString, message);
    QFETCH(QString, listed);
    auto* edit = new QLineEdit(fWindow.get());
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(edit, QString(), message)});
    fCq->AddLinkedControlsForCloseQueryCheck({fCq->CQBad(edit, QString(), "")}, message);
    QVERIFY(!fCq->CanCloseForm(false));
    QCOMPARE(fCq->CloseQueryErrorsDesc(), (QStringList{listed, listed}));
}

// Passing false turns off the message box and the move of focus, but not the frame, the refusal or
// the highlighted control.
void TestCloseQuery::noMessages()
{
    auto* a = new QLineEdit(fWindow.get());
    auto* other = new QLineEdit(fWindow.get());
    fWindow->layout()->addWidget(a);
    fWindow->layout()->addWidget(other);
    fWindow->show();
    fWindow->activateWindow();
    other->setFocus();
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(a, QString(), "Puste")});
    QVERIFY(!fCq->CanCloseForm(false));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(fPainter.Framed, QList<QWidget*>{a});
    QCOMPARE(fWindow->focusWidget(), other);
    // The engine still names the control it would point to, so a caller that shows no messages can
    // use it.
    QCOMPARE(fCq->HighlightControl(), a);
}

void TestCloseQuery::framesOfSingleRulesRefreshed()
{
    // Before each check the single rules' frames go; a group's frame stays.
    auto* single = new QLineEdit(fWindow.get());
    auto* grouped = new QLineEdit(fWindow.get());
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(single, QString(), "S")});
    fCq->AddLinkedControlsForCloseQueryCheck({fCq->CQBad(grouped, QString(), "")}, "G");
    QVERIFY(!fCq->CanCloseForm(false));
    QCOMPARE(fPainter.Framed, (QList<QWidget*>{single, grouped}));
    single->setText("a");
    grouped->setText("b");
    // Both rules hold now. The check takes the frame off single, but grouped keeps the one from
    // the first check although its group is no longer broken.
    QVERIFY(fCq->CanCloseForm(false));
    QCOMPARE(fPainter.Framed, QList<QWidget*>{grouped});
}

void TestCloseQuery::nestedTabPages()
{
    auto* outer = new QTabWidget(fWindow.get());
    fWindow->layout()->addWidget(outer);
    // A blank first page stays current in each tab widget, so the edit starts out hidden at two
    // levels.
    outer->addTab(new QWidget, "Pierwsza");
    auto* outerPage = new QWidget;
    outer->addTab(outerPage, "Druga");
    auto* inner = new QTabWidget(outerPage);
    (new QVBoxLayout(outerPage))->addWidget(inner);
    inner->addTab(new QWidget, "A");
    auto* innerPage = new QWidget;
    inner->addTab(innerPage, "B");
    auto* edit = new QLineEdit(innerPage);
    (new QVBoxLayout(innerPage))->addWidget(edit);
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
    fWindow->activateWindow();
    QCOMPARE(outer->currentIndex(), 0);
    QCOMPARE(inner->currentIndex(), 0);

    QStringList order;
    connect(outer, &QTabWidget::currentChanged, this, [&order] { order << "outer"; });
    connect(inner, &QTabWidget::currentChanged, this, [&order] { order << "inner"; });
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(edit, QString(), "Puste pole")});
    QVERIFY(!fCq->CanCloseForm(true));
    // Pages are switched from the edit upward: the inner widget turns to its page first, then the
    // outer one. The log proves the order, which the final indexes alone could not.
    QCOMPARE(order, (QStringList{"inner", "outer"}));
    QCOMPARE(outer->currentWidget(), outerPage);
    QCOMPARE(inner->currentWidget(), innerPage);
    QCOMPARE(fWindow->focusWidget(), edit);
    // A widget counts as visible only when its ancestors are too, so this would fail if either
    // page had not been switched.
    QVERIFY(edit->isVisible());
}

void TestCloseQuery::destroyedControl()
{
    // A rule whose control has gone holds: nothing to read, frame or focus.
    auto* edit = new QLineEdit(fWindow.get());
    // The edit is empty, so while it lives this rule is broken. The close passing after the delete
    // therefore comes from the control being gone.
    fCq->AddControlsForCloseQueryCheck({fCq->CQBad(edit, QString(), "M")});
    delete edit;
    QVERIFY(fCq->CanCloseForm(true));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

// Ids travel as int, the type of the column, and are cast back in the test. Of the controls in a
// broken group, the one with the higher priority is framed, as linkedGroup shows.
void TestCloseQuery::classification_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("priority");
    QTest::newRow("QLineEdit") << "QLineEdit" << int(hcEdit) << 10;
    QTest::newRow("TMaskEdit (date field)") << "TMaskEdit" << int(hcEdit) << 10;
    QTest::newRow("QPlainTextEdit") << "QPlainTextEdit" << int(hcMemo) << 7;
    QTest::newRow("QTextEdit") << "QTextEdit" << int(hcMemo) << 7;
    QTest::newRow("QCheckBox") << "QCheckBox" << int(hcCheckBox) << 5;
    QTest::newRow("QRadioButton") << "QRadioButton" << int(hcRadioButton) << 4;
    QTest::newRow("QDateEdit") << "QDateEdit" << int(hcDateTimePicker) << 8;
    QTest::newRow("QDateTimeEdit") << "QDateTimeEdit" << int(hcDateTimePicker) << 8;
    QTest::newRow("QComboBox") << "QComboBox" << int(hcComboBox) << 9;
    QTest::newRow("QSlider") << "QSlider" << int(hcTrackBar) << 5;
    QTest::newRow("QSpinBox") << "QSpinBox" << int(hccxSpinEdit) << 8;
    QTest::newRow("radio group") << "radio group" << int(hccxRadioGroup) << 4;
    // Same widget class as the row above; the missing button group is what makes it unknown, with
    // priority 0.
    QTest::newRow("plain QGroupBox") << "QGroupBox" << int(hcUnknown) << 0;
    QTest::newRow("TcxTextEdit by name") << "TcxTextEdit" << int(hccxTextEdit) << 10;
    QTest::newRow("TcxDBTextEdit by name") << "TcxDBTextEdit" << int(hccxDBTextEdit) << 10;
    QTest::newRow("TcxDBLookupComboBox by name")
        << "TcxDBLookupComboBox" << int(hccxDBLookupComboBox) << 9;
    QTest::newRow("TcxCheckBox by name") << "TcxCheckBox" << int(hccxCheckBox) << 5;
    // Its base QLineEdit is listed, but the class's own name is not, so the result is unknown.
    QTest::newRow("unlisted subclass of QLineEdit") << "TMyOwnEdit" << int(hcUnknown) << 0;
    QTest::newRow("QWidget") << "QWidget" << int(hcUnknown) << 0;
}

void TestCloseQuery::classification()
{
    QFETCH(QString, className);
    QFETCH(int, id);
    QFETCH(int, priority);
    std::unique_ptr<QWidget> control;
    if (className == "radio group") {
        // Without a parent nothing else owns box, so the unique_ptr takes it. rg ends with this
        // block and leaves the widgets alone.
        TRadioGroup rg(nullptr);
        control.reset(rg.box);
    } else if (className == "QLineEdit") {
        control = std::make_unique<QLineEdit>();
    } else if (className == "TMaskEdit") {
        control = std::make_unique<TMaskEdit>();
    } else if (className == "QPlainTextEdit") {
        control = std::make_unique<QPlainTextEdit>();
    } else if (className == "QTextEdit") {
        control = std::make_unique<QTextEdit>();
    } else if (className == "QCheckBox") {
        control = std::make_unique<QCheckBox>();
    } else if (className == "QRadioButton") {
        control = std::make_unique<QRadioButton>();
    } else if (className == "QDateEdit") {
        control = std::make_unique<QDateEdit>();
    } else if (className == "QDateTimeEdit") {
        control = std::make_unique<QDateTimeEdit>();
    } else if (className == "QComboBox") {
        control = std::make_unique<QComboBox>();
    } else if (className == "QSlider") {
        control = std::make_unique<QSlider>();
    } else if (className == "QSpinBox") {
        control = std::make_unique<QSpinBox>();
    } else if (className == "QGroupBox") {
        control = std::make_unique<QGroupBox>();
    } else if (className == "TcxTextEdit") {
        control = std::make_unique<TcxTextEdit>();
    } else if (className == "TcxDBTextEdit") {
        control = std::make_unique<TcxDBTextEdit>();
    } else if (className == "TcxDBLookupComboBox") {
        control = std::make_unique<TcxDBLookupComboBox>();
    } else if (className == "TcxCheckBox") {
        control = std::make_unique<TcxCheckBox>();
    } else if (className == "TMyOwnEdit") {
        control = std::make_unique<TMyOwnEdit>();
    } else {
        control = std::make_unique<QWidget>();
    }
    const THashedControl got = TControlIdHelper::ControlClassId(control.get());
    // Compared by name, so that a failure prints readable ids and not bare numbers.
    QCOMPARE(TControlIdHelper::Name(got), TControlIdHelper::Name(THashedControl(id)));
    QCOMPARE(TControlIdHelper::Priority(got), priority);
}

void TestCloseQuery::registeredClass()
{
    // Another library maps its own class onto a kind and is read through its field.
    TControlIdHelper::RegisterControlClass(QStringLiteral("TMyOwnEdit"), hccxDBTextEdit);
    TMyOwnEdit edit;
    QCOMPARE(TControlIdHelper::ControlClassId(&edit), hccxDBTextEdit);
    // Registration is a static call, not tied to an engine or window. Mapping the class back to
    // hcUnknown restores what the classification row for TMyOwnEdit expects.
    TControlIdHelper::RegisterControlClass(QStringLiteral("TMyOwnEdit"), hcUnknown);
    QCOMPARE(TControlIdHelper::ControlClassId(&edit), hcUnknown);
}

TENVIK_TEST_MAIN(TestCloseQuery)
#include "tst_closequery.moc"
