// The About box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* AOwner = nullptr);

    QLabel* imgLogo = nullptr;
    QLabel* lblNazwa = nullptr;
    QLabel* lblOpis = nullptr;
    QLabel* lblStrona = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    // Enter or Space on the focused link opens the maker's page.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
