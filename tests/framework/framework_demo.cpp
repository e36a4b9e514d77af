// Manual demo of the window framework: a window derived from TfrmAncestor and
// the message window of each kind. Run it on a desktop, or with
// "--shots DIR" to save screen pictures into DIR and end (for Xvfb checks).
#include "framework/Ancestor.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/AppConsts.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Shows the same table of sample messages in two ways. Without a usable "--shots DIR", a TfrmDemo
// window offers a button for each row, opens the message through Application()->MessageBox and
// prints the returned code in a label. With it, main shows the demo window and then a
// TfrmMyMessageWindow for each row, pumps events by hand, and saves a picture of the screen each
// time. The exit code then tells whether all the pictures were saved.
struct TKind
{
    // Serves as the button caption and as part of the picture's file name, so it must be unique
    // and valid in a path.
    const char* name;
    int flags;
    const char* text;
};

// The texts mix tags, CR LF breaks and a link to exercise the message formatting, and the flags
// vary the buttons and icons. The last row has a kind that none of the named icon flags covers.
const TKind Kinds[] = {
    {"informacja", MB_OK | MB_ICONINFORMATION,
     "Zapisano plik <b>Jan_Kowalski.tvk</b>.\r\nDruga linia po CR LF."},
    {"blad", MB_OKCANCEL | MB_ICONERROR,
     "Nie można zapisać pliku.</br>Sprawdź <i>uprawnienia</i>."},
    {"pytanie", MB_YESNO | MB_ICONQUESTION, "Dane nie zostały zapisane, czy chcesz to zrobić?"},
    {"ostrzezenie", MB_YESNOCANCEL | MB_ICONWARNING | MB_HELP,
     "Okres nakłada się na inny okres.\r\n<a href=\"https://example.org/\">Więcej</a>"},
    {"inny", 0x50 | MB_OK, "Nieznany rodzaj komunikatu (0x50)."},
};

class TfrmDemo : public TfrmAncestor
{
    Q_OBJECT

public:
    explicit TfrmDemo(QWidget* owner = nullptr)
        : TfrmAncestor(owner, QStringLiteral("TfrmDemo"), QStringLiteral("frmDemo"))
    {
        setWindowTitle(QStringLiteral("Tenvik - okno pochodne (demo)"));
        auto* layout = new QVBoxLayout(ClientArea());
        auto* form = new QFormLayout();
        form->addRow(QStringLiteral("Imię:"), new QLineEdit(QStringLiteral("Jan"), ClientArea()));
        form->addRow(QStringLiteral("Nazwisko:"),
                     new QLineEdit(QStringLiteral("Kowalski"), ClientArea()));
        layout->addLayout(form);
        auto* row = new QHBoxLayout();
        for (const TKind& kind : Kinds) {
            auto* b = new QPushButton(QString::fromUtf8(kind.name), ClientArea());
            // In a dialog an auto-default button would be clicked by Enter pressed in an edit
            // field, which would clash with SetEnterToTabPress below.
            b->setAutoDefault(false);
            // The row is captured by value. The label pointer is set only further down, but it is
            // read on a click, after the constructor has finished.
            connect(b, &QPushButton::clicked, this, [this, kind] {
                const int r =
                    Application()->MessageBox(QString::fromUtf8(kind.text), QString(), kind.flags);
                lblWynik->setText(QStringLiteral("Wynik: %1").arg(r));
            });
            row->addWidget(b);
        }
        layout->addLayout(row);
        lblWynik = new QLabel(QStringLiteral("Wynik: -"), ClientArea());
        layout->addWidget(lblWynik);
        layout->addStretch(1);
        SetEnterToTabPress(true);
        FireCreate();
    }

private:
    QLabel* lblWynik;
};

// Handles pending events first so that outstanding paints are done, then grabs the whole screen.
// An empty grab or a failed save is printed as FAILED and returned as false.
bool SaveScreen(const QString& file)
{
    QCoreApplication::processEvents();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool ok = !shot.isNull() && shot.save(file);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    TMyApplication app(argc, argv);
    // Keep the demo's position store and screenshots out of the real folders.
    QTemporaryDir scratch;
    // Both variables have to be set before InitAppConsts() for the temporary folder to take
    // effect.
    qputenv("PROGRAMDATA", QFile::encodeName(scratch.path()));
    qputenv("TEMP", QFile::encodeName(scratch.path()));
    InitAppConsts();

    const QStringList args = app.arguments();
    const int shots = args.indexOf(QStringLiteral("--shots"));
    // "--shots" as the last argument has no folder after it, so it opens the window as if it were
    // not given.
    if (shots < 0 || shots + 1 >= args.size()) {
        TfrmDemo demo;
        demo.show();
        return app.exec();
    }

    bool ok = true;
    {
        const QString dir = args.at(shots + 1);
        QDir().mkpath(dir);
        TfrmDemo demo;
        demo.move(20, 20);
        demo.show();
        // No event loop runs in this mode, so 20 rounds of 25 ms give the window about half a
        // second to appear and paint.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(25);
        }
        // With &= a failed picture does not stop the later ones, yet ok stays false to the end.
        ok &= SaveScreen(dir + QStringLiteral("/ancestor.png"));
        for (const TKind& kind : Kinds) {
            TfrmMyMessageWindow w;
            w.SetMsg(QString::fromUtf8(kind.text), QString(), kind.flags);
            // Uses show() because a modal call would block here until someone closed the message.
            // The window is destroyed at the end of each round, before the next one opens.
            w.show();
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(25);
            }
            ok &= SaveScreen(dir +
                             QStringLiteral("/message-%1.png").arg(QString::fromUtf8(kind.name)));
        }
    }
    // The block above has ended, so the demo window is already destroyed when this runs.
    FinalizeAppConsts();
    return ok ? 0 : 1;
}

#include "framework_demo.moc"
