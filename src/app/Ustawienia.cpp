// The period-kind settings dialog.
#include "app/Ustawienia.h"

#include "app/PoleWin1250.h"
#include "core/UstawieniaRodzajow.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "platform/IniFile.h"
#include "platform/Win1250.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmUstawienia::TfrmUstawienia(TIniFile& Ini, QWidget* AOwner)
    : TfrmAncestor(AOwner, QStringLiteral("TfrmUstawienia"), QStringLiteral("frmUstawienia")),
      FIni(Ini)
{
    setWindowTitle(QStringLiteral("Ustawienia"));
    auto* uklad = new QVBoxLayout(ClientArea());
    auto* grupa = new QGroupBox(QStringLiteral("Rodzaje okresów"));
    auto* siatka = new QGridLayout(grupa);
    const char* etykiety[] = {"Rodzaj okresu A)", "Rodzaj okresu B)", "Rodzaj okresu C)"};
    QLineEdit** pola[] = {&edt1, &edt2, &edt3};
    QCheckBox** flagi[] = {&chk1, &chk2, &chk3};
    for (int i = 0; i < 3; ++i) {
        *pola[i] = new QLineEdit;
        (*pola[i])->setObjectName(QStringLiteral("edt%1").arg(i + 1));
        TPoleWin1250::Zaloz(*pola[i]);
        *flagi[i] = new QCheckBox(QStringLiteral("Niezaliczany"));
        (*flagi[i])->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        auto* lbl = new QLabel(QString::fromUtf8(etykiety[i]));
        lbl->setBuddy(*pola[i]);
        siatka->addWidget(lbl, i, 0);
        siatka->addWidget(*pola[i], i, 1);
        siatka->addWidget(*flagi[i], i, 2);
    }
    siatka->setColumnStretch(1, 1);
    uklad->addWidget(grupa);
    uklad->addStretch();
    resize(423, 183); // the client area, the inherited bottom area included
    FireCreate();
}

void TfrmUstawienia::FormCreate()
{
    TfrmAncestor::FormCreate();
    const TUstawieniaRodzajow u = TUstawieniaRodzajow::Wczytaj(FIni);
    edt1->setText(u.NazwaA);
    edt2->setText(u.NazwaB);
    edt3->setText(u.NazwaC);
    chk1->setChecked(u.NiezA);
    chk2->setChecked(u.NiezB);
    chk3->setChecked(u.NiezC);
}

void TfrmUstawienia::btnOKClick()
{
    TfrmAncestor::btnOKClick();
    TUstawieniaRodzajow u;
    u.NazwaA = edt1->text();
    u.NazwaB = edt2->text();
    u.NazwaC = edt3->text();
    u.NiezA = chk1->isChecked();
    u.NiezB = chk2->isChecked();
    u.NiezC = chk3->isChecked();
    try {
        u.Zapisz(FIni);
    } catch (const EIniError& e) {
        // Nothing was written; the dialog stays open with what was typed.
        SetModalResult(mrNone);
        TMyApplication::MessageBox(TekstDoHtml(e.Message()), QStringLiteral("Błąd"), MB_OK | MB_ICONERROR);
    }
}
