// The help-topic window and the lookup of topic files.
#include "framework/JakDlaczego.h"

#include "desktop/Czcionki.h"
#include "platform/AppConsts.h"
#include "platform/PlikObokProgramu.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmJakDlaczego::TfrmJakDlaczego(QWidget* AOwner) : QWidget(AOwner, Qt::Window)
{
    setObjectName(QStringLiteral("frmJakDlaczego"));
    setWindowTitle(QStringLiteral("Jak? Dlaczego?"));
    // System menu and maximize box, on top of every other window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(Czcionki::Piksele(11));
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setReadOnly(true);
    RichEdit->setAccessibleName(QStringLiteral("Temat pomocy"));
    RichEdit->setAcceptRichText(false);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = RichEdit->palette();
    // clActiveBorder, the system's active-border grey.
    palette.setColor(QPalette::Base, QColor(0xB4, 0xB4, 0xB4));
    RichEdit->setPalette(palette);
    layout->addWidget(RichEdit, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    resize(524, 407);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(width() / 2, height() / 2));
    }
    FormCreate();
}

void TfrmJakDlaczego::PokazTemat(const QString& title, const QStringList& paragraphs)
{
    RichEdit->clear();
    QTextCursor cursor(RichEdit->document());
    QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat heading = plain;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    heading.setForeground(QColor(0x00, 0x00, 0x80)); // navy
    cursor.insertText(title, heading);
    RichEdit->setAccessibleName(title);
    cursor.insertBlock(cursor.blockFormat(), plain);
    for (const QString& paragraph : paragraphs) {
        cursor.insertBlock(cursor.blockFormat(), plain);
        cursor.insertText(paragraph, plain);
    }
    RichEdit->moveCursor(QTextCursor::Start);
}

void TfrmJakDlaczego::FormCreate()
{
    // No text cursor: the text is only read.
    RichEdit->setCursorWidth(0);
    RichEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TfrmJakDlaczego::FormResize()
{
    RichEdit->viewport()->update();
}

void TfrmJakDlaczego::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the topic, as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmJakDlaczego::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

namespace JakDlaczego {

QString FolderTematow()
{
    if (PROGRAMDATA_PATH.isEmpty())
        return QString();
    return PROGRAMDATA_PATH + QStringLiteral("Why/");
}

namespace {

QString ZnalezionyPlik(const QString& nazwaOkna, const QString* folderProgramu)
{
    const QString name = nazwaOkna + QStringLiteral(".why");
    const QString folder = FolderTematow();
    if (!folder.isEmpty() && QFileInfo(folder + name).isFile())
        return folder + name;
    const QString shipped = QStringLiteral("Why/") + name;
    const QString path = folderProgramu != nullptr ? PlikObokProgramu(shipped, *folderProgramu)
                                                   : PlikObokProgramu(shipped);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString PlikTematow(const QString& nazwaOkna)
{
    return ZnalezionyPlik(nazwaOkna, nullptr);
}

QString PlikTematow(const QString& nazwaOkna, const QString& folderProgramu)
{
    return ZnalezionyPlik(nazwaOkna, &folderProgramu);
}

} // namespace JakDlaczego
