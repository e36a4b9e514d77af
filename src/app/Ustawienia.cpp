// The period-kind settings dialog.
#include "app/Ustawienia.h"

#include "app/PoleWin1250.h"
#include "core/UstawieniaRodzajow.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "model/Uprawnienia.h"
#include "platform/IniFile.h"
#include "platform/Win1250.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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
        // Three boxes with one caption: the name says which kind each is for.
        (*flagi[i])->setAccessibleName(
            QStringLiteral("Niezaliczany: rodzaj okresu %1").arg(QChar(u'A' + i)));
        auto* lbl = new QLabel(QString::fromUtf8(etykiety[i]));
        lbl->setBuddy(*pola[i]);
        siatka->addWidget(lbl, i, 0);
        siatka->addWidget(*pola[i], i, 1);
        siatka->addWidget(*flagi[i], i, 2);
    }
    siatka->setColumnStretch(1, 1);
    uklad->addWidget(grupa);

    auto* prawa = new QGroupBox(QStringLiteral("Uprawnienia"));
    auto* formularz = new QFormLayout(prawa);
    cbMetodaDat = new QComboBox;
    cbMetodaDat->setObjectName(QStringLiteral("cbMetodaDat"));
    cbMetodaDat->addItem(QStringLiteral("reguła rocznicowa (art. 112 KC)"),
                         int(TMetodaStazu::msRocznicowa));
    cbMetodaDat->addItem(QStringLiteral("arytmetyka podsumowania"),
                         int(TMetodaStazu::msKalendarzowa));
    cbMetodaDat->setToolTip(QStringLiteral(
        "Jak liczyć dni, od których przysługuje 26 dni urlopu, kolejny próg dodatku i nagroda "
        "jubileuszowa: regułą rocznicową, jak liczą sądy (okres od 01-01-2000 daje 10 lat "
        "31-12-2009), albo arytmetyką podsumowania (30 dni to miesiąc)."));
    cbPracodawca = new QComboBox;
    cbPracodawca->setObjectName(QStringLiteral("cbPracodawca"));
    cbPracodawca->addItem(QStringLiteral("inny pracodawca (od 01-05-2026)"),
                          int(TSektorPracodawcy::spInny));
    cbPracodawca->addItem(QStringLiteral("jednostka sektora finansów publicznych (od 01-01-2026)"),
                          int(TSektorPracodawcy::spPubliczny));
    cbPracodawca->setToolTip(QStringLiteral(
        "Od kiedy okresy z art. 302¹ KP (umowy zlecenia, działalność, praca za granicą) "
        "dają prawa ze stażu: w jednostkach sektora finansów publicznych od 01-01-2026, u "
        "innych pracodawców od 01-05-2026."));
    // As wide as the dialog allows; the full text shows in the open list.
    for (QComboBox* cb : {cbMetodaDat, cbPracodawca}) {
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(24);
    }
    auto* lblMetoda = new QLabel(QStringLiteral("&Daty uprawnień:"));
    lblMetoda->setBuddy(cbMetodaDat);
    auto* lblPracodawca = new QLabel(QStringLiteral("Pra&codawca:"));
    lblPracodawca->setBuddy(cbPracodawca);
    formularz->addRow(lblMetoda, cbMetodaDat);
    formularz->addRow(lblPracodawca, cbPracodawca);
    uklad->addWidget(prawa);
    uklad->addStretch();
    resize(423, 283); // the client area, the inherited bottom area included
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
    const TZasadyUprawnien z = TZasadyUprawnien::Wczytaj(FIni);
    cbMetodaDat->setCurrentIndex(cbMetodaDat->findData(int(z.Metoda)));
    cbPracodawca->setCurrentIndex(cbPracodawca->findData(int(z.Sektor)));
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
    TZasadyUprawnien z;
    z.Metoda = TMetodaStazu(cbMetodaDat->currentData().toInt());
    z.Sektor = TSektorPracodawcy(cbPracodawca->currentData().toInt());
    try {
        // One replace of the file for both.
        TIniUpdate zmiana(FIni);
        u.Zapisz(FIni);
        z.Zapisz(FIni);
        zmiana.Commit();
    } catch (const EIniError& e) {
        // Nothing was written; the dialog stays open with what was typed.
        SetModalResult(mrNone);
        TMyApplication::MessageBox(TekstDoHtml(e.Message()), QStringLiteral("Błąd"),
                                   MB_OK | MB_ICONERROR);
    }
}
