// The message window behind MessageBox: an HTML body, a coloured strip with a
// large letter for the kind of message, and Polish buttons.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QTextBrowser;
class QUrl;

// A label that draws its text with a 3-D depth effect towards the upper right.
class T3DLabel : public QLabel
{
    Q_OBJECT

public:
    explicit T3DLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fDepth = 4;
    double fAngle = 15.0;
};

// Text from outside the program (a file name, a value read from a file, a
// system message) for a message body: its "&", "<" and ">" shown as they
// are, never taken as HTML. CR LF stays a line break.
QString TekstDoHtml(const QString& Tekst);

class TfrmMyMessageWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMyMessageWindow(QWidget* AOwner = nullptr);
    ~TfrmMyMessageWindow() override;

    // Fills a new window: beep, letter and colours, caption, buttons, body.
    // Called once, before the window is shown.
    void SetMsg(const QString& Text, const QString& _Caption, int Flags,
                const QString& HelpLink = QString(), bool MailToBtn = false);
    // Adds one button left of those already there: 0 OK, 1 Anuluj, 2 Tak, 3 Nie,
    // 4 help ("Pomoc" / "Otwórz stronę"), 5 "Wyślij e-mail".
    void CreateButton(int code);

    // The code of the button that closed the window; 0 when closed otherwise.
    int ClickResultID = 0;

    // What SetMsg sounded: 0 (nothing), MB_ICONHAND, MB_ICONQUESTION or MB_ICONEXCLAMATION.
    int SoundedBeep() const { return fBeep; }
    // The HTML document handed to the body view.
    QString BodyHtml() const { return fBodyHtml; }
    // The buttons in creation order (the first stands at the right edge).
    QList<QPushButton*> Buttons() const { return fButtons; }

    // Body text as given to the view: CR LF becomes "<br />" unless raw, and
    // "</br>" becomes "<br>" as a browser reads it.
    static QString BuildBody(const QString& Text, bool raw);

    QWidget* _pnlMsg = nullptr;
    QFrame* _pnlColor = nullptr;
    T3DLabel* cxlbl = nullptr;
    QTextBrowser* htmlvMsgBody = nullptr;
    QFrame* _pnlBtns = nullptr;
    QMenu* pmCopy = nullptr;
    QAction* mniKopiuj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void btnOKClick();
    void btnCancelClick();
    void btnTakClick();
    void btnNieClick();
    void btnHelpClick();
    void btnMailToClick();
    void htmlvMsgBodyHotSpotClick(const QUrl& link);
    void mniKopiujClick();

private:
    void CloseWith(int resultId);
    // The button Enter presses when no button has the focus.
    QPushButton* DefaultButton() const;

    QString fHelpLink;
    QString fBodyHtml;
    QStringList fLinks; // the addresses the body's own links lead to
    int fBeep = 0;
    QList<QPushButton*> fButtons;
    QPushButton* fEscButton = nullptr;
};
