// The look of the windows with the program's own style and translations
// loaded, read from the pixels they draw.
#include "FolderyTestowe.h"
#include "app/MainTenvik2k.h"
#include "app/Program.h"
#include "app/StylProgramu.h"
#include "app/Ustawienia.h"
#include "core/MainTenvik2kModule.h"
#include "editor/DatePicker.h"
#include "editor/DatyZawarte.h"
#include "editor/EdytujDaty.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <memory>

class TestWyglad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messageColoursWinOverProgramLook_data();
    void messageColoursWinOverProgramLook();
    void focusedFieldOnTooltipColour();
    void framesStandOutThreeToOne();
    void windowSizesIncludeBottomArea();
    void editDialogFitsItsControls();
    void saveButtonKeepsItsWidth();
    void fileDialogToolButtonsShowPictures();
    void windowIconInEverySize();
    void calendarMonthAndYearReadable();

private:
    std::unique_ptr<QTemporaryDir> FKatalog;
};

namespace {

// The colour the widget draws at a point of its own.
QColor Piksel(QWidget* w, QPoint p)
{
    const QImage obraz = w->grab().toImage();
    const qreal skala = obraz.devicePixelRatio();
    return obraz.pixelColor(int(p.x() * skala), int(p.y() * skala));
}

// Whether a widget draws anything but its face inside a rectangle of its
// own: the buttons' faces are vertical gradients, so a row of one colour is
// face, and a row that changes along its length shows a picture.
bool Obrazek(QWidget* w, QRect r)
{
    const QImage obraz = w->grab(r).toImage();
    for (int y = 0; y < obraz.height(); ++y) {
        const QColor pierwszy = obraz.pixelColor(0, y);
        for (int x = 1; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            const int roznica = std::abs(c.red() - pierwszy.red()) +
                                std::abs(c.green() - pierwszy.green()) +
                                std::abs(c.blue() - pierwszy.blue());
            if (roznica > 48)
                return true;
        }
    }
    return false;
}

// With TENVIK_SHOTS set to a folder, keeps a picture of the window there to
// look at.
void Zrzut(QWidget* w, const QString& nazwa)
{
    const QString folder = qEnvironmentVariable("TENVIK_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + "/" + nazwa + ".png");
}

} // namespace

void TestWyglad::initTestCase()
{
    UstawWygladAplikacji(*Application());
    QVERIFY2(dynamic_cast<TStylProgramu*>(QApplication::style()), "the program's look is not set");
}

void TestWyglad::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
}

void TestWyglad::cleanup()
{
    TfrmMainTenvik2k::DialogPliku = nullptr;
    TMessageBoxScript::End();
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    FKatalog.reset();
}

void TestWyglad::messageColoursWinOverProgramLook_data()
{
    QTest::addColumn<int>("flagi");
    QTest::addColumn<QColor>("pasek");
    QTest::addColumn<QColor>("tlo");
    QTest::newRow("question") << (MB_YESNO | MB_ICONQUESTION) << QColor(0xB0FFC5)
                              << QColor(0xDDFFE7);
    QTest::newRow("warning") << MB_ICONWARNING << QColor(0xFFFF2D) << QColor(0xFFFFAE);
    QTest::newRow("error") << MB_ICONERROR << QColor(0xFFBBBB) << QColor(0xFFE6E6);
    QTest::newRow("information") << MB_ICONINFORMATION << QColor(0xFFF1CE) << QColor(0xFFFBF0);
    QTest::newRow("other icon") << 0x50 << QColor(0xFFFFFF) << QColor(0xDFFFFF);
}

void TestWyglad::messageColoursWinOverProgramLook()
{
    QFETCH(int, flagi);
    QFETCH(QColor, pasek);
    QFETCH(QColor, tlo);
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("Krótki tekst"), QString(), flagi, QString(), false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Below the one line of text, and at the foot of the strip below the letter.
    QWidget* widok = w.htmlvMsgBody->viewport();
    QCOMPARE(Piksel(widok, QPoint(20, widok->height() - 10)), tlo);
    QCOMPARE(Piksel(w._pnlColor, QPoint(w._pnlColor->width() / 2, w._pnlColor->height() - 4)),
             pasek);
    Zrzut(&w, QStringLiteral("komunikat-") + QTest::currentDataTag());
}

void TestWyglad::focusedFieldOnTooltipColour()
{
    TfrmMainTenvik2k okno({});
    okno.show();
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    const QColor okna = Piksel(okno.edtImie, okno.edtImie->rect().center());
    okno.edtImie->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(okno.edtImie->hasFocus());
    QLineEdit* pole = okno.edtImie;
    // Inside: the tooltip colour (clInfoBk); the edge: the green frame, dark
    // enough to stand out 3:1 from the window and the field.
    QCOMPARE(Piksel(pole, QPoint(pole->width() - 6, pole->height() / 2)), QColor(0xFFFFE1));
    QCOMPARE(Piksel(pole, QPoint(0, pole->height() / 2)), QColor(0x237A2E));
    QCOMPARE(Piksel(pole, QPoint(1, pole->height() / 2)), QColor(0x237A2E));
    Zrzut(&okno, QStringLiteral("okno-glowne"));
    // Another field, not focused, keeps the window colour.
    QCOMPARE(Piksel(okno.edtNazwisko, okno.edtNazwisko->rect().center()), okna);
    QVERIFY(okna != QColor(0xFFFFE1));

    // The date fields of the period list are text fields too.
    TfrmLista* panel = okno.Panel();
    panel->medtDo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(panel->medtDo->hasFocus());
    QCOMPARE(Piksel(panel->medtDo, QPoint(panel->medtDo->width() - 5, panel->medtDo->height() / 2)),
             QColor(0xFFFFE1));
}

// A field's frame, and the focus frame around the focused one, stand out
// 3:1 at least from the window's ground outside and the field's inside;
// the selected period reads 4.5:1.
void TestWyglad::framesStandOutThreeToOne()
{
    const auto kontrast = [](QColor a, QColor b) {
        const auto l = [](QColor c) {
            const auto kanal = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) +
                   0.0722 * kanal(c.blueF());
        };
        return (std::max(l(a), l(b)) + 0.05) / (std::min(l(a), l(b)) + 0.05);
    };
    TfrmMainTenvik2k okno({});
    okno.show();
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    okno.edtImie->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(okno.edtImie->hasFocus());
    for (QLineEdit* pole : {okno.edtImie, okno.edtNazwisko}) {
        const QPoint lewo = pole->mapTo(&okno, QPoint(0, pole->height() / 2));
        const QColor ramka = Piksel(pole, QPoint(0, pole->height() / 2));
        const QColor okna = Piksel(&okno, lewo - QPoint(2, 0));
        const QColor wnetrze = Piksel(pole, QPoint(pole->width() - 6, pole->height() / 2));
        QVERIFY2(kontrast(ramka, okna) >= 3 && kontrast(ramka, wnetrze) >= 3,
                 qPrintable(QStringLiteral("%1: %2 between %3 and %4")
                                .arg(pole->objectName(), ramka.name(), okna.name(),
                                     wnetrze.name())));
    }
    const QPalette p = QApplication::palette();
    QVERIFY(kontrast(p.color(QPalette::Highlight), p.color(QPalette::HighlightedText)) >= 4.5);
}

void TestWyglad::windowSizesIncludeBottomArea()
{
    // The sizes of the forms are their whole client areas, the inherited
    // bottom area (55 px) included.
    TfrmMainTenvik2k okno({});
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    // 615 high; at least the minimum width 480, and as wide as the titles of
    // all the tabs need: none hides behind the tab bar's arrows.
    QCOMPARE(okno.height(), 615);
    QVERIFY(okno.width() >= 480);
    QTabBar* zakladki = okno.pgcMain->tabBar();
    QCOMPARE(zakladki->count(), 5);
    for (int i = 0; i < zakladki->count(); ++i)
        QVERIFY2(zakladki->rect().contains(zakladki->tabRect(i)), qPrintable(zakladki->tabText(i)));
    QVERIFY(okno.width() <= zakladki->sizeHint().width() + 40); // no wider than that

    TIniFile ini(FKatalog->path() + "/APPDATA/data.ini");
    TfrmUstawienia ustawienia(ini);
    ustawienia.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ustawienia));
    // The kinds' 183 px and the group of the rules for dates of rights.
    QCOMPARE(ustawienia.size(), QSize(423, 283));
    QVERIFY2(ustawienia.minimumSizeHint().height() <= 283,
             qPrintable(QString::number(ustawienia.minimumSizeHint().height())));
    Zrzut(&ustawienia, QStringLiteral("ustawienia"));

    TfrmEdytujDaty edycja;
    edycja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edycja));
    QCOMPARE(edycja.size(), QSize(343, 146));

    TfrmDatyZawarte zawarte;
    zawarte.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zawarte));
    QCOMPARE(zawarte.size(), QSize(480, 379));
    Zrzut(&zawarte, QStringLiteral("okresy-zawarte"));
}

void TestWyglad::editDialogFitsItsControls()
{
    // With the kind row (a sub-period) the dialog is fullest: every control
    // gets at least the height it needs and none runs into the next or into
    // the bottom area.
    TfrmEdytujDaty edycja;
    edycja.pnlOkres->setVisible(true);
    edycja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edycja));
    Zrzut(&edycja, QStringLiteral("edycja-dat"));
    const QList<QWidget*> kolejno = {edycja.lblOkresy, static_cast<QWidget*>(edycja.dtpOd),
                                     edycja.pnlOkres};
    int dol = 0;
    for (QWidget* w : kolejno) {
        const QRect r(w->mapTo(&edycja, QPoint(0, 0)), w->size());
        QVERIFY2(r.height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
        QVERIFY2(r.top() >= dol, qPrintable(w->objectName()));
        dol = r.bottom() + 1;
    }
    QVERIFY(dol <= edycja._pnlBottomA->mapTo(&edycja, QPoint(0, 0)).y());
    QCOMPARE(edycja._pnlBottomA->mapTo(&edycja, QPoint(0, 0)).y(), 146 - 55);

    // Reversed dates: the reason shows whole, and nothing moves.
    const QRect pickerOd = edycja.dtpOd->geometry();
    edycja.dtpOd->setDate(QDate(2001, 1, 1));
    edycja.dtpDo->setDate(QDate(2000, 1, 1));
    QVERIFY(edycja.lblBlad->isVisible());
    QVERIFY(edycja.lblBlad->sizeHint().width() <= edycja.lblBlad->width());
    QCOMPARE(edycja.dtpOd->geometry(), pickerOd);
    Zrzut(&edycja, QStringLiteral("edycja-dat-odwrocone"));

    // An employment period: no kind row, and no empty band below the dates.
    TfrmEdytujDaty okres;
    okres.pnlOkres->setVisible(false);
    okres.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okres));
    Zrzut(&okres, QStringLiteral("edycja-dat-okres"));
    const int naglowek = okres.lblOkresy->geometry().bottom();
    const int daty = okres.dtpOd->geometry().top();
    const int przerwaPod =
        okres._pnlBottomA->mapTo(&okres, QPoint(0, 0)).y() - okres.dtpOd->geometry().bottom();
    QVERIFY2(std::abs((daty - naglowek) - przerwaPod) <= 8,
             qPrintable(QString("above %1, below %2").arg(daty - naglowek).arg(przerwaPod)));
}

void TestWyglad::saveButtonKeepsItsWidth()
{
    TfrmMainTenvik2k okno({});
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    const QRect przycisk = okno.btnZapisz->geometry();
    const QRect pole = okno.edtImie->geometry();
    const QRect drugi = okno.btn1->geometry();

    okno.PlikEdytowany = true;
    okno.tmrPlikEdytowanyTimer();
    QCOMPARE(okno.btnZapisz->text(), QStringLiteral("Zapisz do pliku *"));
    QTest::qWait(50); // the layout settles
    QCOMPARE(okno.btnZapisz->geometry(), przycisk);
    QCOMPARE(okno.edtImie->geometry(), pole);
    QCOMPARE(okno.btn1->geometry(), drugi);
    // And the longer caption fits in it.
    QVERIFY(okno.btnZapisz->width() >=
            okno.btnZapisz->fontMetrics().horizontalAdvance(okno.btnZapisz->text()));
}

void TestWyglad::fileDialogToolButtonsShowPictures()
{
    TfrmMainTenvik2k okno({});
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    TfrmMainTenvik2k::DialogPliku = nullptr;
    QStringList puste;
    int przyciski = 0;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (const char* nazwa : {"backButton", "forwardButton", "toParentButton",
                                  "newFolderButton", "listModeButton", "detailModeButton"}) {
            auto* b = dialog->findChild<QToolButton*>(QString::fromLatin1(nazwa));
            if (b == nullptr || !b->isVisible())
                continue;
            ++przyciski;
            const QRect srodek = b->rect().adjusted(4, 4, -4, -4);
            if (b->icon().isNull() || !Obrazek(b, srodek))
                puste << QString::fromLatin1(nazwa);
        }
        Zrzut(dialog, QStringLiteral("dialog-pliku"));
        dialog->reject();
    });
    okno.btn1Click();
    QVERIFY(przyciski >= 4);
    QVERIFY2(puste.isEmpty(), qPrintable("blank: " + puste.join(", ")));
}

void TestWyglad::windowIconInEverySize()
{
    // Rendered from the SVG when the program is built: every size is there,
    // and shows the picture (opaque in the middle, clear in the corner).
    const QIcon ikona = QApplication::windowIcon();
    const QList<QSize> rozmiary = ikona.availableSizes();
    for (const int bok : {16, 32, 48, 64}) {
        QVERIFY2(rozmiary.contains(QSize(bok, bok)), qPrintable(QString::number(bok)));
        const QImage obraz = ikona.pixmap(QSize(bok, bok)).toImage();
        QCOMPARE(obraz.size(), QSize(bok, bok));
        QCOMPARE(obraz.pixelColor(bok / 2, bok / 2).alpha(), 255);
        QCOMPARE(obraz.pixelColor(0, 0).alpha(), 0);
    }
}

// The calendar's month and year stand out from their button: the text's
// contrast to the button's ground is at least that asked of body text (4.5).
void TestWyglad::calendarMonthAndYearReadable()
{
    QCalendarWidget kalendarz;
    kalendarz.setSelectedDate(QDate(2001, 9, 15));
    kalendarz.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kalendarz));
    const auto jasnosc = [](QRgb p) {
        const auto kanal = [](int c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * kanal(qRed(p)) + 0.7152 * kanal(qGreen(p)) + 0.0722 * kanal(qBlue(p));
    };
    for (const char* nazwa : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        auto* przycisk = kalendarz.findChild<QToolButton*>(nazwa);
        QVERIFY2(przycisk && przycisk->isVisible(), nazwa);
        const QImage obraz = przycisk->grab().toImage();
        Zrzut(przycisk, QString::fromLatin1(nazwa));
        // The ground: the middle row's most common colour; the text: the
        // colour furthest from it in brightness.
        QHash<QRgb, int> ile;
        for (int y = 2; y < obraz.height() - 2; ++y)
            for (int x = 2; x < obraz.width() - 2; ++x)
                ++ile[obraz.pixel(x, y)];
        QRgb tlo = 0;
        for (auto it = ile.cbegin(); it != ile.cend(); ++it)
            if (it.value() > ile.value(tlo))
                tlo = it.key();
        double najdalej = 0, tekst = jasnosc(tlo);
        for (auto it = ile.cbegin(); it != ile.cend(); ++it) {
            const double l = jasnosc(it.key());
            if (std::abs(l - jasnosc(tlo)) > najdalej) {
                najdalej = std::abs(l - jasnosc(tlo));
                tekst = l;
            }
        }
        const double jasniejszy = std::max(tekst, jasnosc(tlo)),
                     ciemniejszy = std::min(tekst, jasnosc(tlo));
        const double kontrast = (jasniejszy + 0.05) / (ciemniejszy + 0.05);
        QVERIFY2(kontrast >= 4.5, qPrintable(QString("%1: %2").arg(nazwa).arg(kontrast)));
    }
}

TENVIK_TEST_MAIN(TestWyglad)
#include "tst_wyglad.moc"
