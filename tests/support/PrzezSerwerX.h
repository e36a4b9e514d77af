// Test support: keys and clicks sent through the X server with xdotool, as a
// person's keyboard and mouse send them (tests run under xvfb-run, label x11).
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// The start of initTestCase: the test program is skipped without a real X
// server and fails without xdotool.
#define PRZEZ_SERWER_X_WYMAGANY()                                                                  \
    do {                                                                                           \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                               \
            QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb, e.g. under xvfb-run)");             \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())                   \
            QFAIL("xdotool is missing (scripts/install-deps.sh installs it)");                     \
    } while (false)

namespace PrzezSerwerX {

// Runs xdotool with the given arguments, then lets the program read what the
// X server sends it.
inline void Xdotool(const QStringList& Argumenty)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), Argumenty);
    QVERIFY2(p.waitForFinished(10000), qPrintable(Argumenty.join(u' ')));
    QVERIFY2(p.exitCode() == 0, qPrintable(Argumenty.join(u' ') + QStringLiteral(": ") +
                                           QString::fromLocal8Bit(p.readAllStandardError())));
    QTest::qWait(100);
}

inline void Wpisz(const QString& Tekst)
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), Tekst});
}

// A key or a chord in xdotool's names: "Return", "ctrl+s", "F2".
inline void Klawisz(const QString& Klawisz)
{
    Xdotool({QStringLiteral("key"), Klawisz});
}

// The X server moves the keyboard to the window, as a window manager does
// after Alt+Tab or a click on the window.
inline void Aktywuj(QWidget* Okno)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
             QString::number(Okno->window()->winId())});
    QVERIFY(QTest::qWaitForWindowActive(Okno->window()));
}

// Clicks (Razy times, 2 for a double-click) at a point of a control.
inline void Kliknij(QWidget* Kontrolka, QPoint Gdzie, int Razy = 1)
{
    const QPoint p = Kontrolka->mapToGlobal(Gdzie);
    // "--sync" waits for the pointer to move: never ask it to stay put.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
             QString::number(p.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
             QString::number(Razy), QStringLiteral("1")});
}

// Shows the window and lets the X server activate it, as at a program's
// start; nothing when it is never shown.
template <class TOkno>
std::unique_ptr<TOkno> PokazIAktywuj(std::unique_ptr<TOkno> Okno)
{
    Okno->show();
    if (!QTest::qWaitForWindowExposed(Okno.get()))
        return nullptr;
    Aktywuj(Okno.get());
    return Okno;
}

} // namespace PrzezSerwerX
