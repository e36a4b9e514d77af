// The message window: icon letter and colours by kind, buttons by set, HTML body.
#include "framework/MyMessageWindow.h"

#include "desktop/Czcionki.h"
#include "desktop/Pulpit.h"
#include "framework/KlawiszeOkna.h"
#include "framework/MyApplication.h"
#include "platform/Adresy.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct TIconRow
{
    int bits;
    const char* letter; // nullptr: the icon value in decimal
    QRgb letterColour;
    QRgb stripColour;
    QRgb bodyColour;
    int beep;
    const char* caption; // UTF-8
};

// The kinds of message; rows looked up by the icon bits (Flags & 0xF0).
constexpr TIconRow IconRows[] = {
    {0x00, "i", 0x000080, 0xFFF1CE, 0xFFFBF0, 0, "Informacja"},
    {0x10, "X", 0xFFFFFF, 0xFFBBBB, 0xFFE6E6, MB_ICONHAND, "Błąd"},
    {0x20, "?", 0x000000, 0xB0FFC5, 0xDDFFE7, MB_ICONQUESTION, "Pytanie"},
    {0x30, "!", 0xFF0000, 0xFFFF2D, 0xFFFFAE, MB_ICONEXCLAMATION, "Ostrzeżenie"},
    {0x40, "i", 0x000080, 0xFFF1CE, 0xFFFBF0, 0, "Informacja"},
};
constexpr TIconRow OtherIcon = {-1, nullptr, 0x000080, 0xFFFFFF, 0xDFFFFF, 0, "???"};

// Dynamic property of a button: its code (cbOK ...).
constexpr const char* ButtonCodeProperty = "KodPrzycisku";

const TIconRow& IconRow(int bits)
{
    for (const TIconRow& row : IconRows) {
        if (row.bits == bits)
            return row;
    }
    return OtherIcon;
}

// Button codes of CreateButton.
enum
{
    cbOK = 0,
    cbAnuluj = 1,
    cbTak = 2,
    cbNie = 3,
    cbHelp = 4,
    cbMailTo = 5
};

QList<int> ButtonSet(int setBits)
{
    switch (setBits) {
    case MB_OK:
        return {cbOK};
    case MB_OKCANCEL:
        return {cbOK, cbAnuluj};
    case MB_YESNOCANCEL:
        return {cbTak, cbNie, cbAnuluj};
    case MB_YESNO:
        return {cbTak, cbNie};
    default: // abort/retry/ignore, retry/cancel, cancel/try/continue and the rest
        return {};
    }
}

QColor Blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t),
                            float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

} // namespace

T3DLabel::T3DLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

void T3DLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());

    const QColor face = palette().color(QPalette::WindowText);
    const QColor background = palette().color(QPalette::Window);
    // The depth is a shade between the letter and a contrasting colour, so the
    // effect shows for dark letters (navy, black) as well as for white.
    const QColor far =
        face.lightness() < 128 ? Blend(face, Qt::white, 0.55) : Blend(face, Qt::black, 0.45);
    const QColor near = face.lightness() < 128 ? Blend(face, Qt::white, 0.30)
                                               : Blend(face, background, 0.5).darker(150);
    const double angle = fAngle * M_PI / 180.0;
    const QRectF box = contentsRect();
    const int flags = int(alignment()); // no mnemonic: "&" is drawn as typed

    // Layers from the back (upper right) to the front.
    const int steps = fDepth * 2;
    for (int i = steps; i >= 1; --i) {
        const double d = i / 2.0;
        const QPointF offset(d * std::cos(angle), -d * std::sin(angle));
        painter.setPen(Blend(near, far, double(i - 1) / std::max(1, steps - 1)));
        painter.drawText(box.translated(offset), flags, text());
    }
    painter.setPen(face);
    painter.drawText(box, flags, text());
}

TfrmMyMessageWindow::TfrmMyMessageWindow(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmMyMessageWindow"));
    // Topmost tool window: small caption with a close box, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Komunikat"));
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(Czcionki::Piksele(12));
    setFont(windowFont);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    _pnlMsg = new QWidget(this);
    _pnlMsg->setObjectName(QStringLiteral("_pnlMsg"));
    auto* msgLayout = new QHBoxLayout(_pnlMsg);
    msgLayout->setContentsMargins(0, 0, 0, 0);
    msgLayout->setSpacing(0);

    _pnlColor = new QFrame(_pnlMsg);
    _pnlColor->setObjectName(QStringLiteral("_pnlColor"));
    _pnlColor->setFrameShape(QFrame::NoFrame);
    _pnlColor->setFixedWidth(48);
    _pnlColor->setAutoFillBackground(true);
    auto* colorLayout = new QVBoxLayout(_pnlColor);
    colorLayout->setContentsMargins(0, 0, 0, 0);

    cxlbl = new T3DLabel(_pnlColor);
    cxlbl->setObjectName(QStringLiteral("cxlbl"));
    QFont letterFont(QStringLiteral("Arial Black"));
    letterFont.setPixelSize(56);
    letterFont.setBold(true);
    letterFont.setStyleStrategy(QFont::PreferAntialias);
    cxlbl->setFont(letterFont);
    colorLayout->addWidget(cxlbl);
    msgLayout->addWidget(_pnlColor);

    htmlvMsgBody = new QTextBrowser(_pnlMsg);
    htmlvMsgBody->setObjectName(QStringLiteral("htmlvMsgBody"));
    htmlvMsgBody->setAccessibleName(QStringLiteral("Treść komunikatu"));
    htmlvMsgBody->setFrameShape(QFrame::NoFrame);
    htmlvMsgBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    htmlvMsgBody->setOpenLinks(false);
    htmlvMsgBody->setOpenExternalLinks(false);
    htmlvMsgBody->document()->setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
    htmlvMsgBody->document()->setDefaultStyleSheet(
        QStringLiteral("pre { font-family: 'Trebuchet MS'; }"));
    htmlvMsgBody->setAutoFillBackground(true);
    htmlvMsgBody->setContextMenuPolicy(Qt::CustomContextMenu);
    msgLayout->addWidget(htmlvMsgBody, 1);
    main->addWidget(_pnlMsg, 1);

    _pnlBtns = new QFrame(this);
    _pnlBtns->setObjectName(QStringLiteral("_pnlBtns"));
    _pnlBtns->setFixedHeight(38);
    auto* btnLayout = new QHBoxLayout(_pnlBtns);
    btnLayout->setContentsMargins(0, 1, 0, 1);
    btnLayout->setSpacing(0);
    btnLayout->addStretch(1);
    main->addWidget(_pnlBtns);

    pmCopy = new QMenu(this);
    pmCopy->setObjectName(QStringLiteral("pmCopy"));
    mniKopiuj = pmCopy->addAction(QStringLiteral("Kopiuj"));
    mniKopiuj->setObjectName(QStringLiteral("mniKopiuj"));

    connect(htmlvMsgBody, &QTextBrowser::anchorClicked, this,
            &TfrmMyMessageWindow::htmlvMsgBodyHotSpotClick);
    connect(htmlvMsgBody, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmCopy->popup(htmlvMsgBody->viewport()->mapToGlobal(pos));
    });
    connect(mniKopiuj, &QAction::triggered, this, &TfrmMyMessageWindow::mniKopiujClick);

    resize(786, 260);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

TfrmMyMessageWindow::~TfrmMyMessageWindow() = default;

QString TekstDoHtml(const QString& Tekst)
{
    QString wynik;
    wynik.reserve(Tekst.size());
    for (const QChar c : Tekst) {
        if (c == u'&')
            wynik += QStringLiteral("&amp;");
        else if (c == u'<')
            wynik += QStringLiteral("&lt;");
        else if (c == u'>')
            wynik += QStringLiteral("&gt;");
        else
            wynik += c;
    }
    return wynik;
}

QString TfrmMyMessageWindow::BuildBody(const QString& Text, bool raw)
{
    QString body = Text;
    if (!raw)
        body.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    // A browser reads the stray end tag "</br>" as a line break; QTextBrowser ignores it.
    static const QRegularExpression endBr(QStringLiteral("</\\s*br\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    body.replace(endBr, QStringLiteral("<br>"));
    return body;
}

void TfrmMyMessageWindow::SetMsg(const QString& Text, const QString& _Caption, int Flags,
                                 const QString& HelpLink, bool MailToBtn)
{
    fHelpLink = HelpLink;
    QString caption = _Caption;

    const int setBits = Flags & 0x000F;
    const int iconBits = Flags & 0x00F0;
    const int extras = Flags & 0xC000;

    const TIconRow& row = IconRow(iconBits);
    fBeep = row.beep;
    if (fBeep != 0)
        QApplication::beep();

    cxlbl->setText(row.letter != nullptr ? QString::fromLatin1(row.letter)
                                         : QString::number(iconBits));
    QPalette letterPalette = cxlbl->palette();
    letterPalette.setColor(QPalette::WindowText, QColor(row.letterColour));
    letterPalette.setColor(QPalette::Window, QColor(row.stripColour));
    cxlbl->setPalette(letterPalette);

    QPalette stripPalette = _pnlColor->palette();
    stripPalette.setColor(QPalette::Window, QColor(row.stripColour));
    _pnlColor->setPalette(stripPalette);

    QPalette bodyPalette = htmlvMsgBody->palette();
    bodyPalette.setColor(QPalette::Base, QColor(row.bodyColour));
    htmlvMsgBody->setPalette(bodyPalette);

    if (caption.isEmpty())
        caption = QString::fromUtf8(row.caption);

    for (int code : ButtonSet(setBits))
        CreateButton(code);

    const bool raw = extras == 0xC000;
    if (extras == MB_HELP)
        CreateButton(cbHelp);
    if (MailToBtn)
        CreateButton(cbMailTo);

    fBodyHtml = BuildBody(Text, raw);
    htmlvMsgBody->setHtml(fBodyHtml);
    // The links the body holds: a click opens only one of these.
    fLinks.clear();
    for (QTextBlock b = htmlvMsgBody->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor())
                fLinks << f.anchorHref();
        }
    }

    setWindowTitle(caption);

    // Esc is "Anuluj", or "OK" when it is the only answer; with "Tak" and
    // "Nie" alone it closes the window as its close box does.
    fEscButton = nullptr;
    for (QPushButton* b : std::as_const(fButtons)) {
        if (b->property(ButtonCodeProperty).toInt() == cbAnuluj)
            fEscButton = b;
    }
    if (setBits == MB_OK && !fButtons.isEmpty())
        fEscButton = fButtons.first();
    // Tab goes over the body, then the buttons left to right; the focus starts
    // on the button Enter presses.
    QWidget* poprzedni = htmlvMsgBody;
    for (qsizetype i = fButtons.size() - 1; i >= 0; --i) {
        setTabOrder(poprzedni, fButtons[i]);
        poprzedni = fButtons[i];
    }
    if (QPushButton* domyslny = DefaultButton())
        domyslny->setFocus(Qt::OtherFocusReason);
}

void TfrmMyMessageWindow::CreateButton(int code)
{
    auto* holder = new QWidget(_pnlBtns);
    holder->setFixedSize(102, 36);
    auto* button = new QPushButton(holder);
    button->setProperty(ButtonCodeProperty, code);
    button->setGeometry(5, 4, 90, 28);
    button->setAutoDefault(false);
    button->setDefault(false);

    switch (code) {
    case cbOK:
        button->setText(QStringLiteral("OK"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnOKClick);
        break;
    case cbAnuluj:
        button->setText(QStringLiteral("Anuluj"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnCancelClick);
        break;
    case cbTak:
        button->setText(QStringLiteral("Tak"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnTakClick);
        break;
    case cbNie:
        button->setText(QStringLiteral("Nie"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnNieClick);
        break;
    case cbHelp:
        button->setText(fHelpLink.startsWith(QLatin1String("http"))
                            ? QStringLiteral("Otwórz stronę")
                            : QStringLiteral("Pomoc"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnHelpClick);
        break;
    case cbMailTo:
        button->setText(QStringLiteral("Wyślij e-mail"));
        connect(button, &QPushButton::clicked, this, &TfrmMyMessageWindow::btnMailToClick);
        break;
    default:
        break;
    }
    // Right after the stretch: left of every holder already there.
    static_cast<QHBoxLayout*>(_pnlBtns->layout())->insertWidget(1, holder);
    fButtons.append(button);
}

void TfrmMyMessageWindow::keyPressEvent(QKeyEvent* event)
{
    const bool zamknij = event->key() == Qt::Key_Escape && fEscButton == nullptr;
    if (!KlawiszeOkna::Obsluz(this, event, DefaultButton(), fEscButton))
        QDialog::keyPressEvent(event);
    else if (zamknij)
        reject(); // no cancel among the buttons: as the caption's close box
}

QPushButton* TfrmMyMessageWindow::DefaultButton() const
{
    // The first button created, at the right edge ("OK", "Tak").
    return fButtons.isEmpty() ? nullptr : fButtons.first();
}

void TfrmMyMessageWindow::CloseWith(int resultId)
{
    ClickResultID = resultId;
    accept();
}

void TfrmMyMessageWindow::btnOKClick()
{
    CloseWith(IDOK);
}

void TfrmMyMessageWindow::btnCancelClick()
{
    CloseWith(IDCANCEL);
}

void TfrmMyMessageWindow::btnTakClick()
{
    CloseWith(IDYES);
}

void TfrmMyMessageWindow::btnNieClick()
{
    CloseWith(IDNO);
}

void TfrmMyMessageWindow::btnHelpClick()
{
    const QString target =
        fHelpLink.startsWith(QLatin1String("http"))
            ? fHelpLink
            : Adresy::BazaWiedzy() + QStringLiteral("index.php?title=") + fHelpLink;
    Pulpit::OtworzAdres(target);
}

void TfrmMyMessageWindow::btnMailToClick()
{
    // No caller asks for this button; it has nothing to do.
}

void TfrmMyMessageWindow::htmlvMsgBodyHotSpotClick(const QUrl& link)
{
    // Only a link of the message itself, and only to a web page or a mail
    // address: never a local file or a program.
    const QString schemat = link.scheme().toLower();
    if (schemat != u"http" && schemat != u"https" && schemat != u"mailto")
        return;
    if (!fLinks.contains(link.toString()) && !fLinks.contains(link.toString(QUrl::FullyEncoded)))
        return;
    QDesktopServices::openUrl(link);
}

void TfrmMyMessageWindow::mniKopiujClick()
{
    htmlvMsgBody->copy();
}
