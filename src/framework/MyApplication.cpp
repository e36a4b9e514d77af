// The application object, MessageBox, the message-box test seam and the
// application-wide message hook.
#include "framework/MyApplication.h"

#include "framework/MyMessageWindow.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQueue>
#include <QTextDocumentFragment>
#include <cstdio>
#include <memory>

namespace {

struct TBezOkien
{
    bool wlaczone = false;
    int komunikaty = 0;
};

TBezOkien& BezOkien()
{
    static TBezOkien stan;
    return stan;
}

struct TScript
{
    bool active = false;
    QQueue<int> answers;
    QList<TMessageBoxCall> calls;
};

TScript& Script()
{
    static TScript script;
    return script;
}

// The one event filter on the application object behind TApplicationHook.
class THookFilter : public QObject
{
public:
    IMessageHook* hook = nullptr;
    bool leftCtrl = false;

    bool eventFilter(QObject* target, QEvent* event) override
    {
        TrackLeftCtrl(event);
        if (hook != nullptr)
            hook->MyMessageProc(target, event);
        return false; // the hook never handles a message itself
    }

private:
    // X11 keysyms and the Windows scan code of the left Ctrl key.
    static constexpr quint32 XK_Control_L = 0xffe3;
    static constexpr quint32 ScanLeftCtrlWin = 0x1d;

    static bool IsLeftCtrl(const QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Control)
            return false;
#ifdef Q_OS_WIN
        return key->nativeScanCode() == ScanLeftCtrlWin;
#else
        return key->nativeVirtualKey() == XK_Control_L;
#endif
    }

    void TrackLeftCtrl(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsLeftCtrl(key))
                leftCtrl = event->type() == QEvent::KeyPress;
            else if (key->key() != Qt::Key_Control && !(key->modifiers() & Qt::ControlModifier))
                leftCtrl = false;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (!(static_cast<QInputEvent*>(event)->modifiers() & Qt::ControlModifier))
                leftCtrl = false;
            break;
        case QEvent::ApplicationDeactivate:
            // The release may go to another program.
            leftCtrl = false;
            break;
        default:
            break;
        }
    }
};

THookFilter* HookFilter()
{
    static QPointer<THookFilter> filter;
    if (filter.isNull() && QCoreApplication::instance() != nullptr) {
        filter = new THookFilter();
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter.data();
}

int ShowMessage(const QString& Text, const QString& Caption, int Flags)
{
    TScript& script = Script();
    if (script.active) {
        const int answer = script.answers.isEmpty() ? 0 : script.answers.dequeue();
        script.calls.append({Text, Caption, Flags, answer});
        return answer;
    }
    if (BezOkien().wlaczone) {
        ++BezOkien().komunikaty;
        const QString tekst =
            QTextDocumentFragment::fromHtml(TfrmMyMessageWindow::BuildBody(Text, false))
                .toPlainText();
        std::fprintf(stderr, "%s: %s\n", Caption.toUtf8().constData(), tekst.toUtf8().constData());
        std::fflush(stderr);
        return 0;
    }
    auto okno = std::make_unique<TfrmMyMessageWindow>();
    okno->SetMsg(Text, Caption, Flags, QString(), false);
    QPointer<TfrmMyMessageWindow> straz(okno.get());
    okno->exec();
    if (straz.isNull()) { // destroyed inside its own loop (application quit)
        okno.release();
        return 0;
    }
    return okno->ClickResultID;
}

} // namespace

TMyApplication::TMyApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    HookFilter();
}

TMyApplication::~TMyApplication() = default;

int TMyApplication::MessageBox(const QString& Text, const QString& Caption, int Flags)
{
    return ShowMessage(Text, Caption, Flags);
}

int TMyApplication::MessageBox(const wchar_t* Text, const wchar_t* Caption, int Flags)
{
    return ShowMessage(Text != nullptr ? QString::fromWCharArray(Text) : QString(),
                       Caption != nullptr ? QString::fromWCharArray(Caption) : QString(), Flags);
}

void TMyApplication::BezOkien()
{
    ::BezOkien().wlaczone = true;
}

int TMyApplication::KomunikatyBezOkien()
{
    return ::BezOkien().komunikaty;
}

TMyApplication* Application()
{
    auto* app = qobject_cast<TMyApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        qFatal("Application(): the running application object is not a TMyApplication "
               "(create TMyApplication in main(), or use TENVIK_TEST_MAIN in tests)");
    return app;
}

void TMessageBoxScript::Begin()
{
    Script() = TScript{true, {}, {}};
}

void TMessageBoxScript::Answer(int resultCode)
{
    Script().active = true;
    Script().answers.enqueue(resultCode);
}

void TMessageBoxScript::End()
{
    Script() = TScript{};
}

bool TMessageBoxScript::Active()
{
    return Script().active;
}

int TMessageBoxScript::PendingAnswers()
{
    return int(Script().answers.size());
}

QList<TMessageBoxCall> TMessageBoxScript::Calls()
{
    return Script().calls;
}

void TMessageBoxScript::ClearCalls()
{
    Script().calls.clear();
}

IMessageHook* TApplicationHook::OnMessage()
{
    THookFilter* filter = HookFilter();
    return filter != nullptr ? filter->hook : nullptr;
}

void TApplicationHook::SetOnMessage(IMessageHook* hook)
{
    if (THookFilter* filter = HookFilter())
        filter->hook = hook;
}

bool TApplicationHook::LeftCtrlDown()
{
    THookFilter* filter = HookFilter();
    return filter != nullptr && filter->leftCtrl;
}

void TApplicationHook::SetLeftCtrlDown(bool down)
{
    if (THookFilter* filter = HookFilter())
        filter->leftCtrl = down;
}
