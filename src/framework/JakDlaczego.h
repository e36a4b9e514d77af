// TfrmJakDlaczego: the window of one help topic ("Jak? Dlaczego?"), and where
// the topic files of a window are found.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QStatusBar;
class QTextEdit;

// Shows one topic: its title in bold navy 16 pt, an empty line, then its
// paragraphs. Stays on top and open until the user closes it, however long
// it is left in the background. Frees itself when closed.
class TfrmJakDlaczego : public QWidget
{
    Q_OBJECT

public:
    // The window's owner frees it at the latest (a top-level window of its own).
    explicit TfrmJakDlaczego(QWidget* AOwner = nullptr);

    // Clears the text and writes the topic into it.
    void PokazTemat(const QString& title, const QStringList& paragraphs);

    QTextEdit* RichEdit = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void FormCreate();
    void FormResize();

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Help topic files: "<PROGRAMDATA_PATH>/Why/<window key>.why", and Tenvik's own
// topics shipped with the program for windows that have no file there.
namespace JakDlaczego {

// PROGRAMDATA_PATH + "Why/" (empty while PROGRAMDATA_PATH is unknown).
QString FolderTematow();

// The topic file of a window: the site's own in the topic folder when it
// exists, else the one shipped with the program ("Why/<key>.why" next to the
// program file or in ../share/tenvik/ relative to it), else an empty text.
QString PlikTematow(const QString& nazwaOkna);
// The same, with the shipped topics looked up from the given program folder.
QString PlikTematow(const QString& nazwaOkna, const QString& folderProgramu);

} // namespace JakDlaczego
