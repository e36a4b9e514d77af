// The contained-periods window: the sub-periods of one employment period.
#pragma once

#include "framework/Ancestor.h"

class QLabel;
class QWidget;
class TfrmLista;

class TfrmDatyZawarte : public TfrmAncestor
{
    Q_OBJECT
public:
    explicit TfrmDatyZawarte(QWidget* AOwner = nullptr);
    ~TfrmDatyZawarte() override;

    // The embedded sub-period list panel, owned by the window.
    TfrmLista* frmSubOkresy = nullptr;

    QWidget* pnlTop = nullptr;
    QLabel* lblOkresy = nullptr;
    QWidget* pnlDat = nullptr;

    // The heading's design text; "%s" stand for the two dates.
    static QString NaglowekWzor();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
};
