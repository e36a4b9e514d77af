// The print preview "Podgląd wydruku": prepared pages at a chosen zoom, page
// navigation, printing through the system's print dialog, export to PDF and
// RTF, close.
#pragma once

#include "report/PrzygotowanyRaport.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace Raport {
class TWidokStrony;
}

class TfrmPodgladWydruku : public QDialog
{
    Q_OBJECT

public:
    // NazwaDokumentu: the proposed name of exported files (without extension)
    // and the print job's title.
    explicit TfrmPodgladWydruku(Raport::TRaportPrzygotowany Raport,
                                const QString& NazwaDokumentu = {}, QWidget* AOwner = nullptr);
    ~TfrmPodgladWydruku() override;

    enum class TPowiekszenie
    {
        CalaStrona,
        SzerokoscStrony,
        Procent
    };

    const Raport::TRaportPrzygotowany& Raport() const { return FRaport; }
    int Strona() const { return FStrona; } // 0-based
    void UstawStrone(int Strona);
    void UstawPowiekszenie(TPowiekszenie Rodzaj, int Procent = 100);
    // Device pixels per 96-dpi pixel of the page as shown.
    double Skala() const;
    // The folder the export dialogs start in.
    void UstawFolder(const QString& Folder) { FFolder = Folder; }

    // Handlers of the tool bar.
    void btnDrukujClick();
    void btnPdfClick();
    void btnRtfClick();

    // Test seams. The save dialog: given its title, filter and proposed file,
    // returns the chosen file or nothing (cancelled). The print dialog: given
    // the printer, returns whether to print. Unset, the real dialogs are shown.
    using TDialogZapisu = std::function<std::optional<QString>(
        const QString& Tytul, const QString& Filtr, const QString& Nazwa)>;
    static TDialogZapisu DialogZapisu;
    static std::function<bool(QPrinter&)> DialogDrukowania;

    // Controls.
    QComboBox* cbbPowiekszenie = nullptr;
    QToolButton* btnPierwsza = nullptr;
    QToolButton* btnPoprzednia = nullptr;
    QSpinBox* spnStrona = nullptr;
    QLabel* lblLiczbaStron = nullptr;
    QToolButton* btnNastepna = nullptr;
    QToolButton* btnOstatnia = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* btnPdf = nullptr;
    QPushButton* btnRtf = nullptr;
    QPushButton* btnZamknij = nullptr;
    QScrollArea* sbxStrona = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cbbPowiekszenieChange();
    void Odswiez();
    std::optional<QString> WybierzPlik(const QString& Tytul, const QString& Filtr,
                                       const QString& Rozszerzenie);
    void Blad(const QString& Tekst);

    Raport::TRaportPrzygotowany FRaport;
    QString FNazwaDokumentu;
    QString FFolder;
    int FStrona = 0;
    TPowiekszenie FRodzaj = TPowiekszenie::SzerokoscStrony;
    int FProcent = 100;
    double FSkalaWidoku = 0; // the scale the page is shown at
    Raport::TWidokStrony* FWidok = nullptr;
};
