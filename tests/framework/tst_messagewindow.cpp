// The message window: both tables (kind of message, button set), result codes,
// body rendering, help button, links and copying.
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/Adresy.h"
#include "platform/AppConsts.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>

// Receives the addresses handed to the desktop.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tables_data();
    void tables();
    void resultCodes_data();
    void resultCodes();
    void scriptedAnswers();
    void keys_data();
    void keys();
    void tabGoesLeftToRight();
    void windowShape();
    void body_data();
    void body();
    void helpButton_data();
    void helpButton();
    void linkOpensThroughDesktop();
    void textFromAFileIsNoHtml();
    void copySelection();
    void letterHasDepth();

private:
    // Runs MessageBox with the real window, acting on it once it is up.
    int Ask(int flags, const std::function<void(TfrmMyMessageWindow*)>& action,
            const QString& caption = QString());
    static QPushButton* ButtonByText(TfrmMyMessageWindow* w, const QString& text);

    TUrlCatcher catcher;
};

void TestMessageWindow::initTestCase()
{
    MainIni = nullptr; // built-in addresses
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
}

void TestMessageWindow::cleanupTestCase()
{
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

QPushButton* TestMessageWindow::ButtonByText(TfrmMyMessageWindow* w, const QString& text)
{
    for (QPushButton* b : w->Buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

int TestMessageWindow::Ask(int flags, const std::function<void(TfrmMyMessageWindow*)>& action,
                           const QString& caption)
{
    QTimer::singleShot(0, [action] {
        auto* w = qobject_cast<TfrmMyMessageWindow*>(QApplication::activeModalWidget());
        QVERIFY(w != nullptr);
        action(w);
    });
    // A safety net so that a failing action cannot leave the test hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(10000);
    const int result = Application()->MessageBox(QStringLiteral("Treść"), caption, flags);
    [&] { QVERIFY2(guard.isActive(), "the message window did not close by itself"); }();
    return result;
}

void TestMessageWindow::tables_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QColor>("letterColour");
    QTest::addColumn<QColor>("stripColour");
    QTest::addColumn<QColor>("bodyColour");
    QTest::addColumn<int>("beep");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons"); // on screen, left to right

    const QColor navy(QRgb(0x000080)), white(QRgb(0xFFFFFF)), black(QRgb(0x000000)),
        red(QRgb(0xFF0000));
    // Every row of the kind table and of the button-set table appears at least once.
    QTest::newRow("no icon, MB_OK, empty caption")
        << 0x00 << ""
        << "i" << navy << QColor(QRgb(0xFFF1CE)) << QColor(QRgb(0xFFFBF0)) << 0 << "Informacja"
        << QStringList{"OK"};
    QTest::newRow("MB_ICONERROR, MB_OKCANCEL")
        << (MB_ICONERROR | MB_OKCANCEL) << ""
        << "X" << white << QColor(QRgb(0xFFBBBB)) << QColor(QRgb(0xFFE6E6)) << MB_ICONHAND << "Błąd"
        << QStringList{"Anuluj", "OK"};
    QTest::newRow("MB_ICONQUESTION, MB_YESNO, caption Pytanie")
        << (MB_ICONQUESTION | MB_YESNO) << "Pytanie"
        << "?" << black << QColor(QRgb(0xB0FFC5)) << QColor(QRgb(0xDDFFE7)) << MB_ICONQUESTION
        << "Pytanie" << QStringList{"Nie", "Tak"};
    QTest::newRow("MB_ICONWARNING, MB_YESNOCANCEL")
        << (MB_ICONWARNING | MB_YESNOCANCEL) << ""
        << "!" << red << QColor(QRgb(0xFFFF2D)) << QColor(QRgb(0xFFFFAE)) << MB_ICONEXCLAMATION
        << "Ostrzeżenie" << QStringList{"Anuluj", "Nie", "Tak"};
    QTest::newRow("MB_ICONINFORMATION, MB_ABORTRETRYIGNORE")
        << (MB_ICONINFORMATION | MB_ABORTRETRYIGNORE) << ""
        << "i" << navy << QColor(QRgb(0xFFF1CE)) << QColor(QRgb(0xFFFBF0)) << 0 << "Informacja"
        << QStringList{};
    QTest::newRow("icon 0x50, MB_RETRYCANCEL")
        << (0x50 | MB_RETRYCANCEL) << ""
        << "80" << navy << white << QColor(QRgb(0xDFFFFF)) << 0 << "???" << QStringList{};
    QTest::newRow("icon 0xF0, MB_CANCELTRYCONTINUE")
        << (0xF0 | MB_CANCELTRYCONTINUE) << ""
        << "240" << navy << white << QColor(QRgb(0xDFFFFF)) << 0 << "???" << QStringList{};
    QTest::newRow("button set 7, caption kept")
        << (0x60 | 7) << "Własny"
        << "96" << navy << white << QColor(QRgb(0xDFFFFF)) << 0 << "Własny" << QStringList{};
    QTest::newRow("MB_SYSTEMMODAL | MB_ICONWARNING as MB_ICONWARNING")
        << (MB_SYSTEMMODAL | MB_ICONWARNING) << "Uwaga"
        << "!" << red << QColor(QRgb(0xFFFF2D)) << QColor(QRgb(0xFFFFAE)) << MB_ICONEXCLAMATION
        << "Uwaga" << QStringList{"OK"};
    QTest::newRow("default-button and high bits ignored")
        << (MB_DEFBUTTON2 | MB_TOPMOST | MB_ICONQUESTION | MB_YESNO) << ""
        << "?" << black << QColor(QRgb(0xB0FFC5)) << QColor(QRgb(0xDDFFE7)) << MB_ICONQUESTION
        << "Pytanie" << QStringList{"Nie", "Tak"};
    QTest::newRow("MB_HELP adds Pomoc after the set")
        << (MB_HELP | MB_OKCANCEL) << ""
        << "i" << navy << QColor(QRgb(0xFFF1CE)) << QColor(QRgb(0xFFFBF0)) << 0 << "Informacja"
        << QStringList{"Pomoc", "Anuluj", "OK"};
    QTest::newRow("0x8000 alone does nothing")
        << 0x8000 << ""
        << "i" << navy << QColor(QRgb(0xFFF1CE)) << QColor(QRgb(0xFFFBF0)) << 0 << "Informacja"
        << QStringList{"OK"};
    QTest::newRow("0xC000: raw body, no help button")
        << 0xC000 << ""
        << "i" << navy << QColor(QRgb(0xFFF1CE)) << QColor(QRgb(0xFFFBF0)) << 0 << "Informacja"
        << QStringList{"OK"};
}

void TestMessageWindow::tables()
{
    QFETCH(int, flags);
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    QFETCH(QColor, letterColour);
    QFETCH(QColor, stripColour);
    QFETCH(QColor, bodyColour);
    QFETCH(int, beep);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);

    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("Tekst"), caption, flags);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.cxlbl->text(), letter);
    QCOMPARE(w.cxlbl->palette().color(QPalette::WindowText), letterColour);
    QCOMPARE(w._pnlColor->palette().color(QPalette::Window), stripColour);
    QCOMPARE(w.htmlvMsgBody->palette().color(QPalette::Base), bodyColour);
    QCOMPARE(w.SoundedBeep(), beep);
    QCOMPARE(w.windowTitle(), title);

    // Left to right as they stand; the first created at the right edge.
    QList<QPushButton*> list = w.Buttons();
    std::sort(list.begin(), list.end(), [&](QPushButton* a, QPushButton* b) {
        return a->mapTo(w._pnlBtns, QPoint()).x() < b->mapTo(w._pnlBtns, QPoint()).x();
    });
    QStringList shown;
    for (QPushButton* b : list) {
        shown << b->text();
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
        QCOMPARE(b->size(), QSize(90, 28));
    }
    QCOMPARE(shown, buttons);
    if (!list.isEmpty()) {
        QWidget* first = w.Buttons().first()->parentWidget();
        QCOMPARE(first->geometry().right(), w._pnlBtns->contentsRect().right());
        QCOMPARE(first->size(), QSize(102, 36));
    }
    w.close();
}

void TestMessageWindow::resultCodes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("press"); // button caption; empty: close by the caption
    QTest::addColumn<int>("result");

    QTest::newRow("OK") << MB_OK << "OK" << IDOK;
    QTest::newRow("OK of MB_OKCANCEL") << MB_OKCANCEL << "OK" << IDOK;
    QTest::newRow("Anuluj of MB_OKCANCEL") << MB_OKCANCEL << "Anuluj" << IDCANCEL;
    QTest::newRow("Tak") << (MB_YESNO | MB_ICONQUESTION) << "Tak" << IDYES;
    QTest::newRow("Nie") << (MB_YESNO | MB_ICONQUESTION) << "Nie" << IDNO;
    QTest::newRow("Anuluj of MB_YESNOCANCEL") << MB_YESNOCANCEL << "Anuluj" << IDCANCEL;
    QTest::newRow("closed, MB_OK") << MB_OK << "" << 0;
    QTest::newRow("closed, MB_YESNO") << MB_YESNO << "" << 0;
    QTest::newRow("closed, MB_OKCANCEL") << MB_OKCANCEL << "" << 0;
    QTest::newRow("closed, no buttons") << MB_RETRYCANCEL << "" << 0;
}

void TestMessageWindow::resultCodes()
{
    QFETCH(int, flags);
    QFETCH(QString, press);
    QFETCH(int, result);

    const int got = Ask(flags, [press](TfrmMyMessageWindow* w) {
        if (press.isEmpty()) {
            w->close();
            return;
        }
        QPushButton* b = ButtonByText(w, press);
        QVERIFY(b != nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    });
    QCOMPARE(got, result);
}

void TestMessageWindow::scriptedAnswers()
{
    TMessageBoxScript::Answer(IDNO);
    TMessageBoxScript::Answer(IDYES);
    QCOMPARE(TMessageBoxScript::PendingAnswers(), 2);
    QCOMPARE(Application()->MessageBox(QStringLiteral("a"), QStringLiteral("b"), MB_YESNO), IDNO);
    QCOMPARE(Application()->MessageBox(L"c", L"d", MB_YESNO | MB_ICONQUESTION), IDYES);
    // An empty queue answers as a window closed by its caption.
    QCOMPARE(Application()->MessageBox(QStringLiteral("e"), QString(), MB_OK), 0);
    const QList<TMessageBoxCall> calls = TMessageBoxScript::Calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[1].Text, QStringLiteral("c"));
    QCOMPARE(calls[1].Caption, QStringLiteral("d"));
    QCOMPARE(calls[1].Flags, MB_YESNO | MB_ICONQUESTION);
    QCOMPARE(calls[1].Result, IDYES);
    TMessageBoxScript::End();
    QVERIFY(!TMessageBoxScript::Active());
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

void TestMessageWindow::keys_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("fromBody"); // the key is typed in the body, not on a button
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");

    // Enter presses the focused button, else the first one (at the right edge).
    QTest::newRow("Enter, MB_OK") << MB_OK << false << int(Qt::Key_Return) << IDOK;
    QTest::newRow("Enter, MB_YESNO") << MB_YESNO << false << int(Qt::Key_Return) << IDYES;
    QTest::newRow("Enter in the body, MB_YESNO")
        << MB_YESNO << true << int(Qt::Key_Enter) << IDYES;
    QTest::newRow("Enter, MB_OKCANCEL") << MB_OKCANCEL << false << int(Qt::Key_Return) << IDOK;
    // Esc is "Anuluj", or "OK" alone; without either it closes as the close box does.
    QTest::newRow("Esc, MB_OK") << MB_OK << false << int(Qt::Key_Escape) << IDOK;
    QTest::newRow("Esc, MB_OKCANCEL") << MB_OKCANCEL << false << int(Qt::Key_Escape) << IDCANCEL;
    QTest::newRow("Esc in the body, MB_YESNOCANCEL")
        << MB_YESNOCANCEL << true << int(Qt::Key_Escape) << IDCANCEL;
    QTest::newRow("Esc, MB_YESNO") << MB_YESNO << false << int(Qt::Key_Escape) << 0;
    QTest::newRow("Esc, no buttons") << MB_RETRYCANCEL << false << int(Qt::Key_Escape) << 0;
}

void TestMessageWindow::keys()
{
    QFETCH(int, flags);
    QFETCH(bool, fromBody);
    QFETCH(int, key);
    QFETCH(int, result);

    const int got = Ask(flags, [fromBody, key](TfrmMyMessageWindow* w) {
        // The focus starts on the button Enter presses.
        if (!w->Buttons().isEmpty())
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->Buttons().first()));
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        if (fromBody) {
            w->htmlvMsgBody->setFocus();
            target = w->htmlvMsgBody;
        }
        QTest::keyClick(target, Qt::Key(key));
    });
    QCOMPARE(got, result);
}

void TestMessageWindow::tabGoesLeftToRight()
{
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("x"), QString(), MB_YESNOCANCEL);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // On screen "Anuluj", "Nie", "Tak"; the focus starts on "Tak" and Tab
    // goes round to the body, then left to right.
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        auto* b = qobject_cast<QPushButton*>(w.focusWidget());
        order << (b ? b->text() : w.focusWidget()->objectName());
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"Tak", "htmlvMsgBody", "Anuluj", "Nie"}));
}

void TestMessageWindow::windowShape()
{
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("x"), QString(), MB_OK);
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(w.parentWidget() == nullptr);
    QCOMPARE(w.size(), QSize(786, 260));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((w.geometry().center() - centre).manhattanLength() <= 2);
    QCOMPARE(w._pnlColor->width(), 48);
    QCOMPARE(w._pnlBtns->height(), 38);
    QCOMPARE(w.htmlvMsgBody->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w.htmlvMsgBody->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.cxlbl->font().pixelSize(), 56);
    QVERIFY(w.cxlbl->font().bold());
    QCOMPARE(w.ClickResultID, 0);
}

void TestMessageWindow::body_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("plain"); // the text as the view shows it

    QTest::newRow("CR LF breaks the line") << "Pierwsza\r\nDruga" << 0 << "Pierwsza\nDruga";
    QTest::newRow("lone LF is a space") << "Pierwsza\nDruga" << 0 << "Pierwsza Druga";
    QTest::newRow("</br> breaks the line") << "Pierwsza</br>Druga" << 0 << "Pierwsza\nDruga";
    QTest::newRow("</BR > breaks the line") << "Pierwsza</BR >Druga" << 0 << "Pierwsza\nDruga";
    QTest::newRow("raw: CR LF stays in the text")
        << "Pierwsza\r\nDruga" << 0xC000 << "Pierwsza Druga";
    QTest::newRow("raw: </br> still breaks") << "A</br>B" << 0xC000 << "A\nB";
    QTest::newRow("MB_HELP alone is not raw") << "A\r\nB" << MB_HELP << "A\nB";
    QTest::newRow("markup is not escaped") << "a &amp; <b>b</b>" << 0 << "a & b";
}

void TestMessageWindow::body()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, plain);

    TfrmMyMessageWindow w;
    w.SetMsg(text, QString(), flags);
    QCOMPARE(w.htmlvMsgBody->toPlainText(), plain);
    if ((flags & 0xC000) == 0xC000)
        QVERIFY(w.BodyHtml().contains(QStringLiteral("\r\n")) || !text.contains(QLatin1Char('\r')));
}

void TestMessageWindow::helpButton_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("target");

    const QString kb = Adresy::BazaWiedzy() + QStringLiteral("index.php?title=");
    QTest::newRow("empty link: knowledge base") << ""
                                                << "Pomoc" << kb;
    QTest::newRow("article name") << "Staż_pracy"
                                  << "Pomoc" << kb + "Staż_pracy";
    QTest::newRow("http address as it is") << "https://example.org/a?b=1"
                                           << "Otwórz stronę"
                                           << "https://example.org/a?b=1";
    QTest::newRow("HTTP in capitals is an article") << "HTTP://x"
                                                    << "Pomoc" << kb + "HTTP://x";
}

void TestMessageWindow::helpButton()
{
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, target);

    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("x"), QString(), MB_OK | MB_HELP, link);
    QCOMPARE(w.Buttons().size(), 2);
    QPushButton* help = w.Buttons().last();
    QCOMPARE(help->text(), caption);
    catcher.urls.clear();
    w.show();
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls[0], QUrl(target, QUrl::TolerantMode));
    QVERIFY(w.isVisible()); // the help button does not close the window
    QCOMPARE(w.ClickResultID, 0);
}

void TestMessageWindow::linkOpensThroughDesktop()
{
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("Zobacz <a href=\"https://example.org/x\">stronę</a>."), QString(),
             MB_OK);
    w.show();
    catcher.urls.clear();
    // Click on the link text itself.
    QTextCursor c = w.htmlvMsgBody->document()->find(QStringLiteral("stronę"));
    QVERIFY(!c.isNull());
    QTextCursor at(w.htmlvMsgBody->document());
    at.setPosition(c.selectionStart() + 2);
    const QPoint p = w.htmlvMsgBody->cursorRect(at).center();
    QTest::mouseClick(w.htmlvMsgBody->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
    QVERIFY(w.isVisible());
    QCOMPARE(w.htmlvMsgBody->source(), QUrl()); // the view did not follow the link
}

// A name or a line read from a record shows as the text it is; a click
// opens only a web link the program put there itself.
void TestMessageWindow::textFromAFileIsNoHtml()
{
    const QString wrogi = QStringLiteral(
        "<a href=\"file:///tmp/evil.desktop\">kliknij</a><img src=\"file:///tmp/x.png\"> & co");
    {
        TfrmMyMessageWindow w;
        w.SetMsg(QStringLiteral("Pominięto wiersz %1.\r\nDalej").arg(TekstDoHtml(wrogi)), QString(),
                 MB_OK);
        QTextDocument* d = w.htmlvMsgBody->document();
        QVERIFY2(d->toPlainText().contains(wrogi), qPrintable(d->toPlainText()));
        QVERIFY(d->toPlainText().contains(u'\n')); // CR LF is still a line break
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().isAnchor());
                QVERIFY(!it.fragment().charFormat().isImageFormat());
            }
        }
    }
    // Links that reach the view all the same (a caller that forgot) open
    // nothing unless they are web links of the body.
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("<a href=\"file:///tmp/evil.desktop\">plik</a> "
                            "<a href=\"https://example.org/y\">strona</a>"),
             QString(), MB_OK);
    w.show();
    catcher.urls.clear();
    const auto kliknij = [&](const QString& tekst) {
        QTextCursor c = w.htmlvMsgBody->document()->find(tekst);
        QVERIFY(!c.isNull());
        QTextCursor at(w.htmlvMsgBody->document());
        at.setPosition(c.selectionStart() + 2);
        QTest::mouseClick(w.htmlvMsgBody->viewport(), Qt::LeftButton, {},
                          w.htmlvMsgBody->cursorRect(at).center());
    };
    kliknij(QStringLiteral("plik"));
    QCOMPARE(catcher.urls, QList<QUrl>());
    kliknij(QStringLiteral("strona"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/y"))});
    // An address the body does not hold is not opened by a forged click.
    QMetaObject::invokeMethod(&w, "htmlvMsgBodyHotSpotClick",
                              Q_ARG(QUrl, QUrl(QStringLiteral("https://evil.example/"))));
    QCOMPARE(catcher.urls.size(), 1);
}

void TestMessageWindow::copySelection()
{
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("Ala <i>ma</i> kota"), QString(), MB_OK);
    QCOMPARE(w.pmCopy->actions().size(), 1);
    QCOMPARE(w.mniKopiuj->text(), QStringLiteral("Kopiuj"));
    QTextCursor c = w.htmlvMsgBody->document()->find(QStringLiteral("ma kota"));
    // "<i>" takes effect.
    QVERIFY(w.htmlvMsgBody->document()->find(QStringLiteral("ma")).charFormat().fontItalic());
    QVERIFY(!w.htmlvMsgBody->document()->find(QStringLiteral("kota")).charFormat().fontItalic());
    w.htmlvMsgBody->setTextCursor(c);
    QGuiApplication::clipboard()->clear();
    w.mniKopiuj->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ma kota"));
}

void TestMessageWindow::letterHasDepth()
{
    // White "X" on a pink strip: every pixel of the letter or the strip keeps
    // red at 0xFF, so a darker red can only come from the depth layers.
    TfrmMyMessageWindow w;
    w.SetMsg(QStringLiteral("x"), QString(), MB_ICONERROR);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage img = w.cxlbl->grab().toImage();
    int depthPixels = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qRed(img.pixel(x, y)) < 0xC0)
                ++depthPixels;
        }
    }
    QVERIFY2(depthPixels > 20, qPrintable(QString::number(depthPixels)));
}

TENVIK_TEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
