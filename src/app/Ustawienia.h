// The dialog for the names and not-counted flags of the sub-period kinds,
// and the rules the days of rights are found by.
#pragma once

#include "framework/Ancestor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TIniFile;

class TfrmUstawienia : public TfrmAncestor
{
    Q_OBJECT

public:
    // Ini is the user settings file ("data.ini"); it is written on OK only.
    explicit TfrmUstawienia(TIniFile& Ini, QWidget* AOwner = nullptr);

    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt3 = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* chk2 = nullptr;
    QCheckBox* chk3 = nullptr;
    // "Daty uprawnień": the anniversary rule or the summary's arithmetic.
    QComboBox* cbMetodaDat = nullptr;
    // "Pracodawca": a public-finance-sector unit or another employer.
    QComboBox* cbPracodawca = nullptr;

protected:
    void FormCreate() override;
    void btnOKClick() override;

private:
    TIniFile& FIni;
};
