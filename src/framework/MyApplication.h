// The program's application object: MessageBox through our own message window,
// the application-wide message hook, and a test seam for programmed answers.
#pragma once

#include <QApplication>
#include <QList>
#include <QString>

#ifdef _WIN32
// windows.h defines MessageBox as a macro and the MB_/ID constants itself.
#undef MessageBox
#else
// Windows message-box flags. Only the button set (0x000F), the icon (0x00F0)
// and MB_HELP / the raw-text bit (0xC000) change what the window shows.
inline constexpr int MB_OK = 0x00000000;
inline constexpr int MB_OKCANCEL = 0x00000001;
inline constexpr int MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr int MB_YESNOCANCEL = 0x00000003;
inline constexpr int MB_YESNO = 0x00000004;
inline constexpr int MB_RETRYCANCEL = 0x00000005;
inline constexpr int MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr int MB_ICONHAND = 0x00000010;
inline constexpr int MB_ICONERROR = 0x00000010;
inline constexpr int MB_ICONSTOP = 0x00000010;
inline constexpr int MB_ICONQUESTION = 0x00000020;
inline constexpr int MB_ICONEXCLAMATION = 0x00000030;
inline constexpr int MB_ICONWARNING = 0x00000030;
inline constexpr int MB_ICONASTERISK = 0x00000040;
inline constexpr int MB_ICONINFORMATION = 0x00000040;
inline constexpr int MB_DEFBUTTON1 = 0x00000000;
inline constexpr int MB_DEFBUTTON2 = 0x00000100;
inline constexpr int MB_DEFBUTTON3 = 0x00000200;
inline constexpr int MB_DEFBUTTON4 = 0x00000300;
inline constexpr int MB_APPLMODAL = 0x00000000;
inline constexpr int MB_SYSTEMMODAL = 0x00001000;
inline constexpr int MB_TASKMODAL = 0x00002000;
inline constexpr int MB_HELP = 0x00004000;
inline constexpr int MB_SETFOREGROUND = 0x00010000;
inline constexpr int MB_TOPMOST = 0x00040000;

// Result codes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
#endif

// The application class of the program. main() creates exactly one:
//     TMyApplication app(argc, argv);
// Every window asks its questions through it:
//     if (Application()->MessageBox("Zapisać?", "Pytanie", MB_YESNO | MB_ICONQUESTION) == IDYES)
class TMyApplication : public QApplication
{
    Q_OBJECT

public:
    TMyApplication(int& argc, char** argv);
    ~TMyApplication() override;

    // Shows a TfrmMyMessageWindow modally and returns the code of the button
    // that closed it: IDOK, IDCANCEL, IDYES, IDNO, or 0 when the window was
    // closed by its caption (close box, Alt+F4). While TMessageBoxScript is
    // active no window is shown (see below).
    static int MessageBox(const QString& Text, const QString& Caption, int Flags);
    static int MessageBox(const wchar_t* Text, const wchar_t* Caption, int Flags);

    // A run nobody watches (a script): from now on every MessageBox writes
    // its caption and text as plain lines on standard error, shows no window
    // and answers 0. KomunikatyBezOkien() tells how many were written.
    static void BezOkien();
    static int KomunikatyBezOkien();
};

// The running application object. Stops the program with a clear message when
// the running application is not a TMyApplication (a test must then use
// TENVIK_TEST_MAIN below instead of QTEST_MAIN).
TMyApplication* Application();

// ---------------------------------------------------------------------------
// Test seam: programmed answers for message windows.
//
// While the script is active, MessageBox shows no window: it records the call
// and returns the next queued answer, or 0 (as if closed by the caption) when
// the queue is empty. So no test ever blocks on a message window.
//
//     TMessageBoxScript::Answer(IDYES);           // the next question gets "Tak"
//     frm.close();                                 // code under test asks
//     QCOMPARE(TMessageBoxScript::Calls().size(), 1);
//     QCOMPARE(TMessageBoxScript::Calls()[0].Caption, QString("Pytanie"));
//     TMessageBoxScript::End();                    // in cleanup(): back to real windows
struct TMessageBoxCall
{
    QString Text;
    QString Caption;
    int Flags = 0;
    int Result = 0; // the answer that was returned
};

class TMessageBoxScript
{
public:
    static void Begin();                // scripting on, queue and record empty
    static void Answer(int resultCode); // queues one answer; turns scripting on
    static void End();                  // scripting off, queue and record cleared
    static bool Active();
    static int PendingAnswers();
    static QList<TMessageBoxCall> Calls(); // calls answered while active, oldest first
    static void ClearCalls();
};

// ---------------------------------------------------------------------------
// The application-wide message hook: a single slot that sees every event of
// the user-interface thread before it is delivered. Each base window installs
// itself while it exists (TfrmAncestor keeps the hook it replaced).
class IMessageHook
{
public:
    virtual void MyMessageProc(QObject* target, QEvent* event) = 0;

protected:
    ~IMessageHook() = default;
};

class TApplicationHook
{
public:
    static IMessageHook* OnMessage();
    static void SetOnMessage(IMessageHook* hook);
    // True while the left Ctrl key is held down (the right one does not count).
    static bool LeftCtrlDown();
    // For tests: pretend the left Ctrl key is held down (or released).
    static void SetLeftCtrlDown(bool down);
};

// QTEST_MAIN for GUI tests whose code calls Application(): the same, but with
// TMyApplication as the application object.
#define TENVIK_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TMyApplication app(argc, argv);                                                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
