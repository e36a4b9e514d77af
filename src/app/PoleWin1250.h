// The filter of text fields whose text goes into a Windows-1250 INI file.
#pragma once

#include <QValidator>

class QLineEdit;

// Keeps out of a one-line field what the file cannot hold: characters
// Windows-1250 has no code for (the user is told which, in a tooltip) and
// line breaks, tabs and NUL (a pasted spreadsheet cell ends in one).
class TPoleWin1250 : public QValidator
{
public:
    explicit TPoleWin1250(QLineEdit* pole);
    State validate(QString& input, int& pos) const override;

    // Installs the filter on the field; its current text is filtered at once.
    static void Zaloz(QLineEdit* pole);

private:
    QLineEdit* FPole;
};
