// The period edit dialog's date pickers take a date typed digit by digit.
#include "EdytorTest.h"
#include "editor/DatePicker.h"
#include "editor/EdytujDaty.h"
#include "framework/MyApplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using EdytorTest::Dzien;

// Types digits into the start-date picker of the edit dialog and checks what the picker shows,
// what date it holds and what the dialog hands back. Each test opens its own dialog with fixed
// limits and dates, reaches the field in one of several ways and sends the keys. Valid dates are
// taken over while typing; a date outside the limits, or one that does not exist, stays visible
// only until the field is left or Enter is pressed, and then the previous date returns.
class TestEdytujDaty : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedDateOverwritesPositions_data();
    void typedDateOverwritesPositions();
    void dateBeyondTheLimitsIsRefused_data();
    void dateBeyondTheLimitsIsRefused();
    void fewerDigitsOverwriteTheirPlaces();

private:
    // The dialog as "Zmień..." opens it: 01-06-2000..31-12-2005 between
    // neighbours ending 31-12-1999 and starting 01-01-2007.
    std::unique_ptr<TfrmEdytujDaty> Otworz();

    std::unique_ptr<EdytorTest::TSrodowisko> FSrodowisko;
};

void TestEdytujDaty::init()
{
    FSrodowisko = std::make_unique<EdytorTest::TSrodowisko>();
    TMessageBoxScript::Begin();
}

void TestEdytujDaty::cleanup()
{
    TMessageBoxScript::End();
    FSrodowisko.reset();
}

// Sets the limits and dates before show, and uses show rather than a modal call so that the test
// itself can go on sending keys. Gives null when the window does not become active, which callers
// check first.
std::unique_ptr<TfrmEdytujDaty> TestEdytujDaty::Otworz()
{
    auto dlg = std::make_unique<TfrmEdytujDaty>();
    dlg->dtMin = Dzien(1, 1, 2000);
    dlg->dtMax = Dzien(31, 12, 2006);
    dlg->dtOd = Dzien(1, 6, 2000);
    dlg->dtDo = Dzien(31, 12, 2005);
    dlg->show();
    if (!QTest::qWaitForWindowActive(dlg.get()))
        return nullptr;
    return dlg;
}

namespace {

// The editable text of a QDateEdit is an inner child widget, reached here by its type.
QLineEdit* Tekst(QDateEdit* picker)
{
    return picker->findChild<QLineEdit*>();
}

// How the user reaches the picker before typing.
void Wejdz(TfrmEdytujDaty* dlg, const QString& jak)
{
    QLineEdit* od = Tekst(dlg->dtpOd);
    const int y = od->height() / 2;
    // The width of one digit turns a character position into a pixel position. In dd-MM-yyyy the
    // month takes characters 3 and 4 and the year 6 to 9, so offsets 4 and 8 fall inside them.
    const int szerokosc = od->fontMetrics().horizontalAdvance(QStringLiteral("0"));
    if (jak == QLatin1String("click on the month") || jak == QLatin1String("click on the year")) {
        const int znak = jak.endsWith(QLatin1String("month")) ? 4 : 8;
        QTest::mouseClick(od, Qt::LeftButton, {}, QPoint(4 + znak * szerokosc, y));
        // Lets events posted by the click run before the typing starts.
        QTest::qWait(20);
    } else if (jak == QLatin1String("Tab")) {
        // The start field may already have the focus; going through the other field makes the Tab
        // arrival a real focus change.
        dlg->dtpDo->setFocus(Qt::OtherFocusReason);
        dlg->dtpOd->setFocus(Qt::TabFocusReason);
    } else {
        dlg->dtpOd->setFocus(Qt::OtherFocusReason);
        if (jak == QLatin1String("Home"))
            QTest::keyClick(dlg->dtpOd, Qt::Key_Home);
        else if (jak == QLatin1String("Ctrl+A"))
            QTest::keyClick(dlg->dtpOd, Qt::Key_A, Qt::ControlModifier);
    }
}

} // namespace

// The first five rows type the same digits and expect the same date, so typing must begin at the
// day however the field was reached, even after a click on the year.
void TestEdytujDaty::typedDateOverwritesPositions_data()
{
    QTest::addColumn<QString>("jak");
    QTest::addColumn<QString>("cyfry");
    QTest::addColumn<QDate>("data");
    QTest::newRow("click on the month") << "click on the month"
                                        << "15012000" << QDate(2000, 1, 15);
    QTest::newRow("click on the year") << "click on the year"
                                       << "15012000" << QDate(2000, 1, 15);
    QTest::newRow("Home") << "Home"
                          << "15012000" << QDate(2000, 1, 15);
    QTest::newRow("Ctrl+A") << "Ctrl+A"
                            << "15012000" << QDate(2000, 1, 15);
    QTest::newRow("Tab") << "Tab"
                         << "15012000" << QDate(2000, 1, 15);
    // On the way: a day of 35 and a month of 30.
    QTest::newRow("invalid on the way") << "Home"
                                        << "31032001" << QDate(2001, 3, 31);
    // On the way: the year 2999, beyond the latest allowed day.
    QTest::newRow("beyond the limit on the way") << "Home"
                                                 << "28022006" << QDate(2006, 2, 28);
}

void TestEdytujDaty::typedDateOverwritesPositions()
{
    QFETCH(QString, jak);
    QFETCH(QString, cyfry);
    QFETCH(QDate, data);
    auto dlg = Otworz();
    QVERIFY(dlg);
    Wejdz(dlg.get(), jak);
    QVERIFY(dlg->dtpOd->hasFocus());
    // The digits replace 01-06-2000 one place at a time. With 31032001 the text passes through
    // 31-06-2000, which is no date, and the typing must still go on.
    QTest::keyClicks(dlg->dtpOd, cyfry);
    QCOMPARE(dlg->dtpOd->date(), data);
    QCOMPARE(Tekst(dlg->dtpOd)->text(), data.toString(QStringLiteral("dd-MM-yyyy")));
    // The dialog's own value already follows the typing, before the field is left or OK is
    // pressed.
    QCOMPARE(Daty::Obetnij(dlg->dtOd), Dzien(data.day(), data.month(), data.year()));
    // Leaving the field keeps it; OK hands it back.
    dlg->dtpDo->setFocus(Qt::TabFocusReason);
    QCOMPARE(dlg->dtpOd->date(), data);
    dlg->btnOK->click();
    QCOMPARE(Daty::Obetnij(dlg->dtOd), Dzien(data.day(), data.month(), data.year()));
}

void TestEdytujDaty::dateBeyondTheLimitsIsRefused_data()
{
    QTest::addColumn<QString>("cyfry");
    QTest::addColumn<bool>("enter");
    // One day before dtMin; the next row is one day after dtMax.
    QTest::newRow("before the earliest day, leaving") << "31121999" << false;
    QTest::newRow("after the latest day, leaving") << "01012007" << false;
    // Within the limits by its year, but February has no day 31.
    QTest::newRow("not a date, leaving") << "31022001" << false;
    QTest::newRow("before the earliest day, Enter") << "31121999" << true;
}

void TestEdytujDaty::dateBeyondTheLimitsIsRefused()
{
    QFETCH(QString, cyfry);
    QFETCH(bool, enter);
    auto dlg = Otworz();
    QVERIFY(dlg);
    Wejdz(dlg.get(), QStringLiteral("Home"));
    QTest::keyClicks(dlg->dtpOd, cyfry);
    // Niedokonczona is reached through TDatePicker; the cast is unchecked and relies on the dialog
    // creating that type.
    auto* picker = static_cast<TDatePicker*>(dlg->dtpOd);
    // While the typed text cannot be accepted, the picker reports it as unfinished and leaves it
    // on screen.
    QVERIFY(picker->Niedokonczona());
    QCOMPARE(Tekst(dlg->dtpOd)->text(), cyfry.left(2) + "-" + cyfry.mid(2, 2) + "-" + cyfry.mid(4));
    if (enter)
        QTest::keyClick(dlg->dtpOd, Qt::Key_Return);
    else
        dlg->dtpDo->setFocus(Qt::TabFocusReason);
    // The picker keeps the date it had, and shows it again.
    QCOMPARE(dlg->dtpOd->date(), QDate(2000, 6, 1));
    QCOMPARE(Tekst(dlg->dtpOd)->text(), QStringLiteral("01-06-2000"));
    QCOMPARE(Daty::Obetnij(dlg->dtOd), Dzien(1, 6, 2000));
    // Putting the old date back also ends the unfinished state.
    QVERIFY(!picker->Niedokonczona());
}

void TestEdytujDaty::fewerDigitsOverwriteTheirPlaces()
{
    // Typing over part of the date changes only that part: with the caret
    // on the year, four digits change the year.
    auto dlg = Otworz();
    QVERIFY(dlg);
    Wejdz(dlg.get(), QStringLiteral("Home"));
    // Position 6 is the first digit of the year in dd-MM-yyyy, so 01-06-2000 becomes 01-06-2003.
    Tekst(dlg->dtpOd)->setCursorPosition(6);
    QTest::keyClicks(dlg->dtpOd, "2003");
    QCOMPARE(dlg->dtpOd->date(), QDate(2003, 6, 1));
    // Digits past the end change nothing.
    QTest::keyClicks(dlg->dtpOd, "9");
    QCOMPARE(dlg->dtpOd->date(), QDate(2003, 6, 1));
}

TENVIK_TEST_MAIN(TestEdytujDaty)
#include "tst_edytujdaty.moc"
