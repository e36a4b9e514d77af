// The base window: bottom area, window key, stored position, screenshot mail,
// cancel question and the application-wide hook slot.
#include "framework/Ancestor.h"

#include "desktop/Czcionki.h"
#include "desktop/Pulpit.h"
#include "framework/JakDlaczego.h"
#include "framework/KlawiszeOkna.h"
#include "framework/MyMessageWindow.h"
#include "platform/Adresy.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/Poczta.h"

#include <QAction>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace {

// Every live base window, for keeping the hook chain whole when windows are
// destroyed out of order.
QList<TfrmAncestor*>& LiveWindows()
{
    static QList<TfrmAncestor*> windows;
    return windows;
}

const char* const ModalResultProperty = "ModalResult";

QFont PixelFont(const QString& family, int pixels)
{
    return Czcionki::Czcionka({family}, pixels);
}

// Courier New, or the fixed-width family that stands in for it.
QFont FixedPixelFont(int pixels)
{
    return Czcionki::Czcionka({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                               QStringLiteral("DejaVu Sans Mono")},
                              pixels, true);
}

} // namespace

// Key preview: sees the keys typed anywhere in the window before its controls.
class TfrmAncestor::TKeyPreview : public QObject
{
public:
    explicit TKeyPreview(TfrmAncestor* form) : QObject(form), fForm(form) {}

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (widget == nullptr || widget->window() != fForm)
            return false;
        // A key event travels from the focused control up to the window; look
        // at it once, where it starts (or at the window if it started elsewhere).
        QWidget* first = fForm->focusWidget() != nullptr ? fForm->focusWidget() : fForm;
        if (widget == first) {
            fSeen = event;
        } else if (widget == fForm && fSeen != event) {
            fSeen = nullptr;
        } else {
            return false;
        }
        return fForm->PreviewKey(static_cast<QKeyEvent*>(event));
    }

private:
    TfrmAncestor* fForm;
    const QEvent* fSeen = nullptr;
};

// Sees the paint events of the framed controls' parents, to draw the frames
// after the parent's own painting, and the moves of the framed controls.
class TfrmAncestor::TBorderFilter : public QObject
{
public:
    explicit TBorderFilter(TfrmAncestor* form) : QObject(form), fForm(form) {}

    bool eventFilter(QObject* target, QEvent* event) override
    {
        return fForm->BorderEvent(target, event);
    }

private:
    TfrmAncestor* fForm;
};

TfrmAncestor::TfrmAncestor(QWidget* AOwner, const QString& AClassName, const QString& AName)
    : QDialog(AOwner), fClassName(AClassName)
{
    setObjectName(AName);
    setWindowTitle(QStringLiteral("frmAncestor"));
    // System menu and maximize box, no minimize box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(PixelFont(QStringLiteral("Tahoma"), 12));
    setMinimumHeight(100);
    BuildDesign();
    resize(563, 347);

    fCancelButton = btnClose;
    fEnterToTabPress = false;
    fOKButton = btnOK;
    fIsModalForm = false;
    fCloseKind = ckUndefined;

    // Take over the application-wide hook, keeping the one it replaces.
    fOldOnMessage = TApplicationHook::OnMessage();
    TApplicationHook::SetOnMessage(this);
    LiveWindows().append(this);

    FZamknijBezPotwierdzenia = false;
    fNazwaOkna = KluczOkna(fClassName, objectName());

    if (focusWidget() == nullptr && !btnOK->isHidden() && btnOK->isEnabled())
        btnOK->setFocus();
    SetVisibleButtons(TancVisibleButtons(vbOK) | vbCancel);
    fBorderFilter = new TBorderFilter(this);
    PlaceJakDlaczego();
    RobMenu(fNazwaOkna);
    _lblSysVerInfo->setText(sSystemVersionInfo);

    fKeyPreview = new TKeyPreview(this);
    qApp->installEventFilter(fKeyPreview);
}

TfrmAncestor::~TfrmAncestor()
{
    FireDestroy();

    // The controls are destroyed after this body: forget them first, so that
    // nothing reaches this window's frame list once it is gone.
    ClearBorderedList();
    delete fBorderFilter;
    fBorderFilter = nullptr;

    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(fKeyPreview);
    // Put the hook back. When a window constructed later is still alive, this
    // window's hook is not the current one: unlink it from the chain instead.
    LiveWindows().removeOne(this);
    if (TApplicationHook::OnMessage() == this) {
        TApplicationHook::SetOnMessage(fOldOnMessage);
    } else {
        for (TfrmAncestor* other : std::as_const(LiveWindows())) {
            if (other->fOldOnMessage == this)
                other->fOldOnMessage = fOldOnMessage;
        }
    }
}

void TfrmAncestor::BuildDesign()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    fClientArea = new QWidget(this);
    fClientArea->setObjectName(QStringLiteral("ClientArea"));
    main->addWidget(fClientArea, 1);

    _pnlBottomA = new QWidget(this);
    _pnlBottomA->setObjectName(QStringLiteral("_pnlBottomA"));
    _pnlBottomA->setFixedHeight(Czcionki::Piksele(55));
    auto* bottom = new QVBoxLayout(_pnlBottomA);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    main->addWidget(_pnlBottomA);

    _pnlPrzyciskow = new QFrame(_pnlBottomA);
    _pnlPrzyciskow->setObjectName(QStringLiteral("_pnlPrzyciskow"));
    _pnlPrzyciskow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    _pnlPrzyciskow->setLineWidth(1);
    _pnlPrzyciskow->setAutoFillBackground(true);
    _pnlPrzyciskow->setFixedHeight(Czcionki::Piksele(38));
    auto* buttons = new QHBoxLayout(_pnlPrzyciskow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    bottom->addWidget(_pnlPrzyciskow);

    _pnlPrzyciskowPrawy = new QWidget(_pnlPrzyciskow);
    _pnlPrzyciskowPrawy->setObjectName(QStringLiteral("_pnlPrzyciskowPrawy"));
    _pnlPrzyciskowPrawy->setFixedHeight(Czcionki::Piksele(36));
    auto* right = new QHBoxLayout(_pnlPrzyciskowPrawy);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    buttons->addWidget(_pnlPrzyciskowPrawy);

    auto makeHolder = [this, right](const QString& name, const QString& buttonName,
                                    const QString& caption, int modalResult, QPushButton*& button) {
        auto* holder = new QWidget(_pnlPrzyciskowPrawy);
        holder->setObjectName(name);
        holder->setFixedHeight(Czcionki::Piksele(36));
        button = new QPushButton(caption, holder);
        button->setObjectName(buttonName);
        button->setGeometry(3, 3, Czcionki::Piksele(89), Czcionki::Piksele(30));
        button->setCursor(Qt::ArrowCursor);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setProperty(ModalResultProperty, modalResult);
        QPushButton* clicked = button;
        connect(button, &QPushButton::clicked, this, [this, clicked] { ButtonClicked(clicked); });
        right->addWidget(holder);
        return holder;
    };
    _pnlOKBtn = makeHolder(QStringLiteral("_pnlOKBtn"), QStringLiteral("btnOK"),
                           QStringLiteral("&OK"), mrOk, btnOK);
    _pnlCloseBtn = makeHolder(QStringLiteral("_pnlCloseBtn"), QStringLiteral("btnClose"),
                              QStringLiteral("Anuluj"), mrCancel, btnClose);

    _pnlStatusBar = new QWidget(_pnlBottomA);
    _pnlStatusBar->setObjectName(QStringLiteral("_pnlStatusBar"));
    _pnlStatusBar->setFixedHeight(Czcionki::Piksele(17));
    auto* status = new QHBoxLayout(_pnlStatusBar);
    status->setContentsMargins(0, 0, 6, 0);
    status->setSpacing(0);
    bottom->addWidget(_pnlStatusBar);

    _PanelNazwaOkna = new QLabel(QStringLiteral("frm"), _pnlStatusBar);
    _PanelNazwaOkna->setObjectName(QStringLiteral("_PanelNazwaOkna"));
    _PanelNazwaOkna->setFixedWidth(Czcionki::Piksele(91));
    _PanelNazwaOkna->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    _PanelNazwaOkna->setAlignment(Qt::AlignCenter);
    _PanelNazwaOkna->setFont(FixedPixelFont(11));
    _PanelNazwaOkna->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable by the mouse, no stop of the keyboard.
    _PanelNazwaOkna->setFocusPolicy(Qt::NoFocus);
    _PanelNazwaOkna->setAccessibleName(QStringLiteral("Klucz okna"));
    QPalette keyPalette = _PanelNazwaOkna->palette();
    keyPalette.setColor(QPalette::WindowText, QColor(0x64, 0x64, 0x64)); // clWindowFrame
    _PanelNazwaOkna->setPalette(keyPalette);
    status->addWidget(_PanelNazwaOkna);
    status->addStretch(1);

    _lblSysVerInfo = new QLabel(_pnlStatusBar);
    _lblSysVerInfo->setObjectName(QStringLiteral("_lblSysVerInfo"));
    _lblSysVerInfo->setFont(FixedPixelFont(11));
    _lblSysVerInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(_lblSysVerInfo);

    // Placed by hand at the right edge (PlaceJakDlaczego), over the strip.
    btnJakDlaczego = new QToolButton(_pnlStatusBar);
    btnJakDlaczego->setObjectName(QStringLiteral("btnJakDlaczego"));
    btnJakDlaczego->setText(QStringLiteral("Jak? Dlaczego?"));
    btnJakDlaczego->setFont(PixelFont(QStringLiteral("Small Fonts"), 8));
    btnJakDlaczego->setAutoRaise(true);
    // A stop of the Tab order like any button; F1 anywhere in the window opens its menu.
    btnJakDlaczego->setFocusPolicy(Qt::StrongFocus);
    btnJakDlaczego->setAccessibleDescription(QStringLiteral("Tematy pomocy tego okna (F1)"));
    btnJakDlaczego->setToolTip(QStringLiteral("Tematy pomocy tego okna (F1)"));
    btnJakDlaczego->setGeometry(0, 2, Czcionki::Piksele(125), Czcionki::Piksele(15));
    btnJakDlaczego->setContextMenuPolicy(Qt::CustomContextMenu);
    ppmJakDlaczego = new QMenu(this);
    ppmJakDlaczego->setObjectName(QStringLiteral("ppmJakDlaczego"));
    miBrak = ppmJakDlaczego->addAction(QStringLiteral("Brak tematów w tym oknie"));
    miBrak->setObjectName(QStringLiteral("miBrak"));
    connect(btnJakDlaczego, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { OtworzTematy(); });
    // A left click, Space or F1 opens the menu too: the button has no action of its own.
    connect(btnJakDlaczego, &QToolButton::clicked, this, [this] { OtworzTematy(); });
    // Hidden while the window has no help topics.
    btnJakDlaczego->hide();
}

void TfrmAncestor::OtworzTematy()
{
    ppmJakDlaczego->popup(btnJakDlaczego->mapToGlobal(QPoint(0, btnJakDlaczego->height())));
    // Opened from the keyboard as much as by the mouse: the arrows start on the first topic.
    const QList<QAction*> tematy = ppmJakDlaczego->actions();
    if (!tematy.isEmpty())
        ppmJakDlaczego->setActiveAction(tematy.first());
}

QString TfrmAncestor::KluczOkna(const QString& className, const QString& componentName)
{
    // Class and component names are plain ASCII identifiers.
    const QByteArray digest =
        QCryptographicHash::hash((className + componentName).toLatin1(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().toUpper().left(12));
}

void TfrmAncestor::SetVisibleButtons(TancVisibleButtons value)
{
    // An unwanted button is not hidden: its holder collapses and it is disabled.
    const bool ok = value.testFlag(vbOK);
    _pnlOKBtn->setFixedWidth(ok ? btnOK->width() + 4 : 0);
    btnOK->setEnabled(ok);
    const bool cancel = value.testFlag(vbCancel);
    _pnlCloseBtn->setFixedWidth(cancel ? btnClose->width() + 4 : 0);
    btnClose->setEnabled(cancel);
    _pnlPrzyciskowPrawy->setFixedWidth(_pnlCloseBtn->width() + _pnlOKBtn->width());
    FVisibleButtons = value;
}

bool TfrmAncestor::CanCloseForm(bool aShowMsgs)
{
    if (!fCloseQueryControler)
        return true;
    return fCloseQueryControler->CanCloseForm(aShowMsgs);
}

TCloseQueryControler* TfrmAncestor::CloseQueryControler()
{
    if (!fCloseQueryControler) {
        fCloseQueryControler = std::make_unique<TCloseQueryControler>();
        fCloseQueryControler->SetControlsBorderPainter(this);
    }
    return fCloseQueryControler.get();
}

void TfrmAncestor::SetModalResult(int value)
{
    fModalResult = value;
    if (value != mrNone && ShownModally()) {
        // As in a modal loop: the window closes once the running handler is done.
        QTimer::singleShot(0, this, [this] {
            if (fModalResult != mrNone && ShownModally())
                close();
        });
    }
}

bool TfrmAncestor::ShownModally() const
{
    return isVisible() && windowModality() != Qt::NonModal;
}

QString TfrmAncestor::PositionStoreFile()
{
    return PROGRAMDATA_PATH + QStringLiteral("windows.wnp");
}

void TfrmAncestor::RestorePos()
{
    fPositionRestored = true;
    TIniFile ini(PositionStoreFile());
    const QString section = fNazwaOkna;

    // With a desktop font larger than designed the controls need more room
    // than the designed size: the window grows to what its layout needs, a
    // window of fixed size as well. At the designed font size the designed
    // size holds.
    if (Czcionki::Skala() > 1.0 && layout() != nullptr) {
        const QSize potrzebny = size().expandedTo(minimumSizeHint());
        if (potrzebny != size()) {
            if (minimumSize() == maximumSize())
                setFixedSize(potrzebny);
            else
                resize(potrzebny);
        }
    }
    int w = ini.ReadInteger(section, QStringLiteral("W"), width());
    int h = ini.ReadInteger(section, QStringLiteral("H"), height());
    // A size that cannot be a window's keeps the designed size.
    if (w <= 0)
        w = width();
    if (h <= 0)
        h = height();
    // A window of fixed size keeps it; only the position comes from the store.
    const bool fixedSize = minimumSize() == maximumSize();
    if (!fixedSize)
        resize(w, h);

    QSize screen(0, 0);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    const int defX = (screen.width() - width()) / 2;
    const int defY = (screen.height() - height()) / 2;
    int x = ini.ReadInteger(section, QStringLiteral("X"), defX);
    int y = ini.ReadInteger(section, QStringLiteral("Y"), defY);
    if (x < 0 || x > screen.width())
        x = defX;
    if (y < 0 || y > screen.height())
        y = defY;
    move(x, y);
    // Saved on a larger screen, or at another scale: what lies off the
    // screen comes back onto it.
    DopasujDoEkranu();

    const int state = ini.ReadInteger(section, QStringLiteral("State"), -2);
    if (state == -1)
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    else if (state == 1)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void TfrmAncestor::DopasujDoEkranu()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QMargins ramka;
    if (frameGeometry() != geometry()) {
        const QRect z = frameGeometry(), w = geometry();
        ramka = QMargins(w.left() - z.left(), w.top() - z.top(), z.right() - w.right(),
                         z.bottom() - w.bottom());
    } else {
        // Not framed yet: a title bar and thin borders as window managers
        // draw them, in the screen's own pixels.
        const qreal skala = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
        const int bok = qCeil(4 / skala), tytul = qCeil(32 / skala);
        ramka = QMargins(bok, tytul, bok, bok);
    }
    const QRect zewnetrzny(pos(), size().grownBy(ramka));
    QScreen* ekran = QGuiApplication::screenAt(zewnetrzny.center());
    if (ekran == nullptr)
        ekran = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (ekran == nullptr)
        return;
    const QRect obszar = ekran->availableGeometry();
    const bool staly = minimumSize() == maximumSize();
    QSize rozmiar = size();
    if (!staly) {
        rozmiar = rozmiar.boundedTo(obszar.size().shrunkBy(ramka)).expandedTo(minimumSize());
        if (rozmiar != size())
            resize(rozmiar);
    }
    const QSize calosc = rozmiar.grownBy(ramka);
    // Where even the smallest window is too large, its top left stays on the
    // screen: the title bar and the first controls.
    const int x = std::max(obszar.left(), std::min(pos().x(), obszar.right() + 1 - calosc.width()));
    const int y =
        std::max(obszar.top(), std::min(pos().y(), obszar.bottom() + 1 - calosc.height()));
    if (QPoint(x, y) != pos())
        move(x, y);
}

void TfrmAncestor::SavePos()
{
    if (fNazwaOkna.isEmpty())
        return;
    TIniFile ini(PositionStoreFile());
    const QString section = fNazwaOkna;
    int state = 0;
    if (windowState() & Qt::WindowMinimized)
        state = -1;
    else if (windowState() & Qt::WindowMaximized)
        state = 1;
    TIniUpdate update(ini);
    ini.WriteString(section, QStringLiteral("Name"), objectName());
    ini.WriteInteger(section, QStringLiteral("X"), x());
    ini.WriteInteger(section, QStringLiteral("Y"), y());
    ini.WriteInteger(section, QStringLiteral("H"), height());
    ini.WriteInteger(section, QStringLiteral("W"), width());
    ini.WriteInteger(section, QStringLiteral("State"), state);
    update.Commit();
}

void TfrmAncestor::SendScreenshot()
{
    // What is on the screen where the window is, other windows included; where
    // the platform gives no screen pictures, the window as it draws itself.
    QImage picture = Pulpit::ZrzutEkranu(frameGeometry());
    if (picture.isNull())
        picture = grab().toImage();

    QString folder = TEMP_PATH.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : TEMP_PATH;
    const QString path = folder + fNazwaOkna + QStringLiteral(".jpg");
    QString error;
    if (!Pulpit::ZapiszJpegPrywatny(picture, path, 80, &error)) {
        TMyApplication::MessageBox(TekstDoHtml(error), QStringLiteral("Błąd"), MB_ICONERROR);
        return;
    }
    // The picture may show a PESEL: it goes as soon as the mail program has
    // refused it, and at the latest when the program ends (a mail program that
    // took it reads the file when the message is sent).
    Pulpit::UsunPrzyZakonczeniu(path);
    WyslijMaila(Adresy::SkrzynkaPomocy(), QStringLiteral("Kelvaro"), QStringLiteral("Uwagi"),
                QStringLiteral("Zalaczam zrzut ekranu"), path, [path](bool sent) {
                    if (!sent)
                        QFile::remove(path);
                });
}

int TfrmAncestor::exec()
{
    fModalResult = mrNone;
    return QDialog::exec();
}

void TfrmAncestor::done(int r)
{
    if (fInCloseEvent) {
        QDialog::done(r);
        return;
    }
    // accept(), reject() and done() close through the close query like the buttons.
    fModalResult = r == QDialog::Rejected ? mrCancel : r;
    close();
}

void TfrmAncestor::setVisible(bool visible)
{
    if (visible && !fCreated)
        FireCreate();
    QDialog::setVisible(visible);
}

void TfrmAncestor::MyMessageProc(QObject* target, QEvent* event)
{
    Q_UNUSED(target);
    Q_UNUSED(event);
}

void TfrmAncestor::FireCreate()
{
    if (fCreated)
        return;
    fCreated = true;
    if (fTransakcjaOkna)
        fTransakcjaOkna->FormCreate();
    FormCreate();
    fOKButton = btnOK;
    fCancelButton = btnClose;
}

void TfrmAncestor::FireDestroy()
{
    if (fDestroyed)
        return;
    fDestroyed = true;
    if (fCreated)
        FormDestroy();
}

void TfrmAncestor::FormCreate()
{
    RestorePos();
}

void TfrmAncestor::FormShow()
{
    _PanelNazwaOkna->setText(fNazwaOkna);
}

void TfrmAncestor::FormActivate()
{
    // Coming back to the window is not entering its control: the control
    // learns of it as a window activation, so a field that selects on entry
    // keeps the selection it had.
    QWidget* active = focusWidget();
    if (active != nullptr && active->isVisible())
        active->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmAncestor::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
    if (ShownModally() && !FZamknijBezPotwierdzenia && fModalResult != mrOk &&
        AncTransactionActive() && !TApplicationHook::LeftCtrlDown()) {
        CanClose = TMyApplication::MessageBox(
                       QStringLiteral("Wszystkie zmiany wykonane w tym oknie (oraz oknach z niego "
                                      "otwartych) zostaną utracone! Czy chcesz mimo to anulować "
                                      "to okno?"),
                       QStringLiteral("Pytanie"), MB_YESNO | MB_ICONWARNING) == IDYES;
    }
}

void TfrmAncestor::FormClose()
{
    if (ShownModally())
        fIsModalForm = true;
}

void TfrmAncestor::FormDestroy()
{
    if (fPositionRestored) {
        try {
            SavePos();
        } catch (const EIniError& error) {
            // Not fatal: the window just opens where it did before next time.
            TMyApplication::MessageBox(TekstDoHtml(error.Message()), QStringLiteral("Błąd"),
                                       MB_ICONERROR);
        }
    }
    if (fTransakcjaOkna)
        fTransakcjaOkna->FormDestroy();
    if (QWidget* owner = parentWidget())
        owner->window()->activateWindow();
}

void TfrmAncestor::FormKeyDown(QKeyEvent* event, bool& swallow)
{
    // Ctrl+F12, also with Shift and Alt: mail a screenshot. The key goes on.
    if (event->key() == Qt::Key_F12 && (event->modifiers() & Qt::ControlModifier))
        SendScreenshot();
    // F1: the window's help topics, when it has any.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier &&
        !btnJakDlaczego->isHidden()) {
        OtworzTematy();
        swallow = true;
    }
}

void TfrmAncestor::FormKeyPress(QKeyEvent* event, bool& swallow)
{
    if (!fEnterToTabPress)
        return;
    // Enter (character 13; Ctrl+Enter is a line feed) moves on like Tab.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & Qt::ControlModifier))
        return;
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    swallow = true;
}

void TfrmAncestor::btnOKClick()
{
    fCloseKind = ckOk;
}

void TfrmAncestor::btnCloseClick()
{
    fCloseKind = ckCancel;
    if (btnClose->property(ModalResultProperty).toInt() != mrNone) {
        FZamknijBezPotwierdzenia = true;
        close();
    }
}

bool TfrmAncestor::AncTransactionActive() const
{
    return fTransakcjaOkna && fTransakcjaOkna->Aktywna();
}

void TfrmAncestor::ButtonClicked(QPushButton* button)
{
    // The button's modal result is set before its handler runs, so a handler
    // can take it back (SetModalResult(mrNone)) to keep the window open.
    fModalResult = button->property(ModalResultProperty).toInt();
    QPointer<TfrmAncestor> alive(this);
    if (button == btnOK)
        btnOKClick();
    else
        btnCloseClick();
    if (alive && fModalResult != mrNone && ShownModally())
        close();
}

bool TfrmAncestor::PreviewKey(QKeyEvent* event)
{
    bool swallow = false;
    QPointer<TfrmAncestor> alive(this);
    FormKeyDown(event, swallow);
    if (alive && !swallow && !event->text().isEmpty())
        FormKeyPress(event, swallow);
    return swallow;
}

void TfrmAncestor::PlaceJakDlaczego()
{
    // Right edge 3 px from the status strip's right edge (the strip spans the window).
    btnJakDlaczego->move(width() - btnJakDlaczego->width() - 3, 2);
}

void TfrmAncestor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceJakDlaczego();
    if (!event->spontaneous())
        FormShow();
    if (!event->spontaneous() && fPositionRestored && !fDopasujPoRamce) {
        // Fitted once more when the window manager has framed the window:
        // its title bar may be higher than assumed.
        fDopasujPoRamce = true;
        QTimer::singleShot(1000, this, [this] { fDopasujPoRamce = false; });
    }
}

void TfrmAncestor::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmAncestor::closeEvent(QCloseEvent* event)
{
    if (fInCloseEvent) {
        event->ignore();
        return;
    }
    QPointer<TfrmAncestor> alive(this);
    fInCloseEvent = true;
    const bool modal = ShownModally();
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!alive)
        return;
    if (!canClose) {
        fInCloseEvent = false;
        if (modal)
            fModalResult = mrNone;
        event->ignore();
        return;
    }
    FormClose();
    if (alive) {
        if (fModalResult == mrNone)
            fModalResult = mrCancel; // closed by the caption
        QDialog::done(fModalResult);
    }
    if (alive) {
        fInCloseEvent = false;
        event->accept();
    }
}

void TfrmAncestor::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button; Esc is a modal window's cancel button
    // (the main window, not modal, stays open).
    QAbstractButton* anuluj = ShownModally() ? fCancelButton : nullptr;
    if (!KlawiszeOkna::Obsluz(this, event, nullptr, anuluj))
        QDialog::keyPressEvent(event);
}

void TfrmAncestor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceJakDlaczego();
}

void WyslijMaila(const QString& adres, const QString& nazwa, const QString& temat,
                 const QString& tresc, const QString& zalacznik, std::function<void(bool)> finished)
{
    Poczta::Wyslij({adres, nazwa, temat, tresc, zalacznik}, [finished =
                                                                 std::move(finished)](bool sent) {
        if (!sent)
            TMyApplication::MessageBox(QStringLiteral("Brak programu pocztowego"),
                                       QStringLiteral("Uwaga"), MB_SYSTEMMODAL | MB_ICONWARNING);
        if (finished)
            finished(sent);
    });
}

// ---------------------------------------------------------------------------
// Control framing. A frame is drawn on the parent's surface in the parent's own
// paint event, after the parent has painted itself; so every repaint of the
// parent, of the window, a resize or a parent that covered the frame draws it
// again, and a parent repainted without the control in the list erases it.

void TfrmAncestor::AddControlToBorderedList(QWidget* Ctrl)
{
    if (Ctrl == nullptr || fBorderFilter == nullptr)
        return;
    for (const TBordered& entry : std::as_const(fBorderedControls)) {
        if (entry.control == Ctrl)
            return;
    }
    TBordered entry;
    entry.control = Ctrl;
    entry.parent = Ctrl->parentWidget();
    entry.destroyed = connect(Ctrl, &QObject::destroyed, this, [this] {
        // The control's pointer is already cleared: drop every cleared entry.
        for (qsizetype i = fBorderedControls.size() - 1; i >= 0; --i) {
            if (fBorderedControls.at(i).control.isNull())
                ForgetBordered(i);
        }
    });
    fBorderedControls.append(entry);
    UpdateBorderFilter(Ctrl);
    UpdateBorderFilter(entry.parent);
    PaintBorderAround(Ctrl);
}

void TfrmAncestor::RemoveControlFromBorderedList(QWidget* Ctrl)
{
    if (Ctrl == nullptr)
        return;
    for (qsizetype i = 0; i < fBorderedControls.size(); ++i) {
        if (fBorderedControls.at(i).control == Ctrl) {
            // ForgetBordered repaints the whole parent: the removed frame is
            // painted over and the remaining ones on that parent drawn again.
            ForgetBordered(i);
            return;
        }
    }
}

void TfrmAncestor::ClearBorderedList()
{
    // Nothing is repainted: frames on the screen stay until their parent repaints.
    const QList<TBordered> entries = fBorderedControls;
    fBorderedControls.clear();
    for (const TBordered& entry : entries) {
        disconnect(entry.destroyed);
        UpdateBorderFilter(entry.control);
        UpdateBorderFilter(entry.parent);
    }
}

QList<QWidget*> TfrmAncestor::BorderedControls() const
{
    QList<QWidget*> controls;
    for (const TBordered& entry : fBorderedControls) {
        if (entry.control)
            controls.append(entry.control);
    }
    return controls;
}

void TfrmAncestor::ForgetBordered(qsizetype index)
{
    const TBordered entry = fBorderedControls.takeAt(index);
    disconnect(entry.destroyed);
    UpdateBorderFilter(entry.control);
    UpdateBorderFilter(entry.parent);
    // A parent being destroyed itself takes the queued repaint with it.
    if (QWidget* parent = entry.parent)
        QMetaObject::invokeMethod(parent, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void TfrmAncestor::UpdateBorderFilter(QWidget* widget)
{
    if (widget == nullptr || fBorderFilter == nullptr)
        return;
    bool needed = false;
    for (const TBordered& entry : std::as_const(fBorderedControls)) {
        if (entry.control == widget || entry.parent == widget) {
            needed = true;
            break;
        }
    }
    if (needed)
        widget->installEventFilter(fBorderFilter);
    else
        widget->removeEventFilter(fBorderFilter);
}

namespace {

// The frame of a control: two one-pixel rings just outside its bounds.
QRect FrameRect(const QWidget* control)
{
    return control->geometry().adjusted(-2, -2, 2, 2);
}

} // namespace

void TfrmAncestor::PaintBorderAround(QWidget* Ctrl)
{
    if (QWidget* parent = Ctrl->parentWidget())
        parent->update(FrameRect(Ctrl));
}

void TfrmAncestor::PaintControlFrames(QWidget* parent)
{
    QPainter painter(parent);
    const QColor red(0xFF, 0x00, 0x00);
    for (const TBordered& entry : std::as_const(fBorderedControls)) {
        QWidget* control = entry.control;
        if (control == nullptr || entry.parent != parent || control->isHidden())
            continue;
        const QRect r = FrameRect(control);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), red);
        painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), red);
        painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), red);
        painter.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), red);
    }
}

bool TfrmAncestor::BorderEvent(QObject* target, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        bool isParent = false;
        for (const TBordered& entry : std::as_const(fBorderedControls)) {
            if (entry.parent == widget) {
                isParent = true;
                break;
            }
        }
        if (!isParent)
            return false;
        // The parent paints itself first, then the frames go on top.
        static_cast<QObject*>(widget)->event(event);
        PaintControlFrames(widget);
        return true;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        for (qsizetype i = 0; i < fBorderedControls.size(); ++i) {
            TBordered& entry = fBorderedControls[i];
            if (entry.control != widget)
                continue;
            // The old place of the frame is painted over, the new one drawn.
            QWidget* oldParent = entry.parent;
            if (oldParent != nullptr)
                oldParent->update();
            if (event->type() == QEvent::ParentChange && oldParent != widget->parentWidget()) {
                entry.parent = widget->parentWidget();
                UpdateBorderFilter(oldParent);
                UpdateBorderFilter(entry.parent);
                if (entry.parent)
                    entry.parent->update();
            }
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Listener registry.

void TfrmAncestor::RegisterListener(const std::shared_ptr<IObserver<QWidget>>& Listener)
{
    if (!fObservable)
        fObservable = std::make_unique<TObservable<QWidget>>(this);
    fObservable->RegisterListener(Listener);
}

void TfrmAncestor::UnregisterListener(const std::shared_ptr<IObserver<QWidget>>& Listener)
{
    if (fObservable)
        fObservable->UnregisterListener(Listener);
}

void TfrmAncestor::NotifyListeners()
{
    if (fObservable)
        fObservable->NotifyListeners();
}

bool TfrmAncestor::event(QEvent* event)
{
    const bool result = QDialog::event(event);
    if (fDopasujPoRamce && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameGeometry() != geometry()) {
        fDopasujPoRamce = false;
        DopasujDoEkranu();
    }
    // The native window has just been created (first show, or re-created
    // after a change of flags or parent); a destroyed one has no id.
    if (event->type() == QEvent::WinIdChange && internalWinId() != 0)
        NotifyListeners();
    return result;
}

// ---------------------------------------------------------------------------
// Help topics.

void TfrmAncestor::RobMenu(const QString& aNazwaOkna)
{
    const QString folder = JakDlaczego::FolderTematow();
    if (!folder.isEmpty())
        QDir().mkpath(folder); // a failure shows as a missing topic file
    fPlikTematow = JakDlaczego::PlikTematow(aNazwaOkna);
    if (fPlikTematow.isEmpty()) {
        btnJakDlaczego->hide();
        return;
    }
    if (miBrak != nullptr) {
        ppmJakDlaczego->removeAction(miBrak);
        delete miBrak;
        miBrak = nullptr;
    }
    const TIniFile ini(fPlikTematow);
    const QStringList sections = ini.ReadSections();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        auto* item = new QAction(sections.at(i), ppmJakDlaczego);
        item->setData(int(i)); // the section's position in the file
        connect(item, &QAction::triggered, this, [this, item] { miBrakClick(item); });
        ppmJakDlaczego->addAction(item);
    }
    btnJakDlaczego->show();
}

void TfrmAncestor::miBrakClick(QAction* Sender)
{
    auto* topic = new TfrmJakDlaczego(this);
    // Read again: a file changed or gone since the menu was built gives what
    // it holds now, or an empty window.
    if (Sender != nullptr && !fPlikTematow.isEmpty() && QFileInfo(fPlikTematow).isFile()) {
        const TIniFile ini(fPlikTematow);
        const QStringList sections = ini.ReadSections();
        const int tag = Sender->data().toInt();
        if (tag >= 0 && tag < sections.size()) {
            const QString title = sections.at(tag);
            QStringList paragraphs;
            for (const QString& key : ini.ReadSection(title))
                paragraphs.append(ini.ReadString(title, key, QString()));
            topic->PokazTemat(title, paragraphs);
        }
    }
    topic->show();
}
