// A small window with two close-query rules, shared by the demo program and the
// test under a real X server: a surname that must not be empty, and a kind of
// period that must be one of the first three of a radio group.
#pragma once

#include "framework/Ancestor.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds a two-tab window and registers a rule for one control on each tab with the controller
// from CloseQueryControler(). The controls are made first, because the rules take pointers to
// them, and FireCreate() comes last. On OK the rules are checked through CanCloseForm(), and a
// refusal resets the modal result.
class TfrmDemoReguly : public TfrmAncestor
{
    Q_OBJECT

public:
    explicit TfrmDemoReguly(QWidget* AOwner = nullptr)
        : TfrmAncestor(AOwner, QStringLiteral("TfrmDemoReguly"), QStringLiteral("frmDemoReguly"))
    {
        setWindowTitle(QStringLiteral("Reguły zamykania okna (demo)"));
        resize(440, 340);
        auto* layout = new QVBoxLayout(ClientArea());
        layout->setContentsMargins(8, 8, 8, 8);
        pgcDane = new QTabWidget(ClientArea());
        layout->addWidget(pgcDane);

        // Made without a parent; addTab() below hands the page to the tab widget, which then owns
        // it.
        tsOsoba = new QWidget;
        auto* form = new QFormLayout(tsOsoba);
        form->setContentsMargins(16, 16, 16, 16);
        form->setVerticalSpacing(12);
        edtNazwisko = new QLineEdit(tsOsoba);
        edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
        edtImie = new QLineEdit(tsOsoba);
        edtImie->setObjectName(QStringLiteral("edtImie"));
        form->addRow(QStringLiteral("Nazwisko:"), edtNazwisko);
        form->addRow(QStringLiteral("Imię:"), edtImie);
        pgcDane->addTab(tsOsoba, QStringLiteral("Osoba"));

        tsOkres = new QWidget;
        auto* okres = new QVBoxLayout(tsOkres);
        okres->setContentsMargins(16, 16, 16, 16);
        rgRodzaj = new QGroupBox(QStringLiteral("Rodzaj okresu"), tsOkres);
        rgRodzaj->setObjectName(QStringLiteral("rgRodzaj"));
        auto* przyciski = new QButtonGroup(rgRodzaj);
        auto* kolumna = new QVBoxLayout(rgRodzaj);
        // The order counts: the rule below accepts 0 to 2, so a button put in front would shift
        // which kinds are allowed. None is checked at the start.
        for (const char* nazwa :
             {"Urlop bezpłatny", "Służba wojskowa", "Warunki szkodliwe", "Inny (niedozwolony)"}) {
            auto* b = new QRadioButton(QString::fromUtf8(nazwa), rgRodzaj);
            przyciski->addButton(b);
            kolumna->addWidget(b);
        }
        okres->addWidget(rgRodzaj);
        okres->addStretch(1);
        pgcDane->addTab(tsOkres, QStringLiteral("Okres"));

        TCloseQueryControler* cq = CloseQueryControler();
        TCloseQueryItem* rodzaj = cq->CQCorrect(
            rgRodzaj, QVariant(), QStringLiteral("Wybierz jeden z trzech rodzajów okresu"));
        // Both ends are allowed values, which gives the three kinds 0, 1 and 2 and leaves out the
        // fourth button.
        rodzaj->SetCorrectValueFrom(0);
        rodzaj->SetCorrectValueTo(2);
        // The two rules work in opposite ways: CQBad names the value to refuse, here an empty
        // surname, while CQCorrect describes what to accept.
        cq->AddControlsForCloseQueryCheck(
            {cq->CQBad(edtNazwisko, QString(), QStringLiteral("Podaj nazwisko osoby")), rodzaj});
        FireCreate();
    }

    // Public because the code that opens the window switches tabs and fills in fields through
    // these pointers. Qt's parent chain deletes the widgets.
    QTabWidget* pgcDane;
    QWidget* tsOsoba;
    QWidget* tsOkres;
    QLineEdit* edtNazwisko;
    QLineEdit* edtImie;
    QGroupBox* rgRodzaj;

protected:
    // OK closes the window only when every rule holds.
    void btnOKClick() override
    {
        // The base handler runs first, so that mrNone below has the last word over any result it
        // sets.
        TfrmAncestor::btnOKClick();
        if (!CanCloseForm(true))
            SetModalResult(mrNone);
    }
};
