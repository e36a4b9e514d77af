// The timeline tab and saving the timeline as PNG or SVG.
#include "app/ZakladkaOsiCzasu.h"

#include "app/OsCzasu.h"
#include "core/MainTenvik2kModule.h"
#include "core/StanStazu.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"
#include "platform/NazwyZBajtow.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

TZakladkaOsiCzasu::TDialogZapisu TZakladkaOsiCzasu::DialogZapisu;

namespace {

const QString kFiltrPng = QStringLiteral("Obraz PNG (*.png)");
const QString kFiltrSvg = QStringLiteral("Rysunek SVG (*.svg)");

} // namespace

TZakladkaOsiCzasu::TZakladkaOsiCzasu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsOsCzasu"));
    auto* uklad = new QVBoxLayout(this);
    OsCzasu = new TOsCzasu;
    OsCzasu->setAccessibleName(QStringLiteral("Oś czasu"));
    uklad->addWidget(OsCzasu, 1);
    btnZapiszObraz = new QPushButton(QStringLiteral("Zapisz &obraz..."));
    btnZapiszObraz->setObjectName(QStringLiteral("btnZapiszObraz"));
    btnZapiszObraz->setAutoDefault(false);
    uklad->addWidget(btnZapiszObraz, 0, Qt::AlignRight);
    connect(btnZapiszObraz, &QPushButton::clicked, this, &TZakladkaOsiCzasu::btnZapiszObrazClick);
}

void TZakladkaOsiCzasu::Odswiez(const TOkresyCzasowe& Okresy, const TUstawieniaRodzajow& Rodzaje,
                                const std::vector<TOkresDoliczany>* Doliczane, TMetodaStazu Metoda)
{
    TRekordStazu rekord = RekordStazu::Z(Okresy);
    const bool zDoliczanymi = Doliczane && !Doliczane->empty();
    if (zDoliczanymi)
        rekord.Doliczane = *Doliczane;
    OsCzasu->Ustaw(rekord, {Rodzaje.NazwaA, Rodzaje.NazwaB, Rodzaje.NazwaC},
                   zDoliczanymi ? StanStazu::Progi(Okresy, *Doliczane, Metoda,
                                                   TPodstawaStazu::psWszystkie)
                                : StanStazu::Progi(Okresy, Metoda));
}

bool TZakladkaOsiCzasu::ZapiszObraz(const QString& Plik, QString* Blad) const
{
    // The record would be written back over the picture at the next save.
    if (PlikRekordu && TenSamPlik(Plik, PlikRekordu())) {
        if (Blad) {
            *Blad = QStringLiteral("Nie można zapisać obrazu w pliku „%1”: to jest otwarty plik "
                                   "stażu pracy. Wybierz inną nazwę.")
                        .arg(QDir::toNativeSeparators(NazwaDoPokazania(Plik)));
        }
        return false;
    }
    const QSize rozmiar =
        OsCzasu->isVisible() && OsCzasu->width() > 0 ? OsCzasu->size() : QSize(900, 240);
    const QRect obszar(QPoint(0, 0), rozmiar);
    // Drawn in memory first, then put in place whole by one checked and
    // synced replace: a failed save leaves an older picture of the same name
    // as it was.
    QByteArray bajty;
    QBuffer bufor(&bajty);
    bufor.open(QIODevice::WriteOnly);
    bool dobrze;
    if (QFileInfo(Plik).suffix().compare(u"svg", Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bufor);
        svg.setSize(rozmiar);
        svg.setViewBox(obszar);
        svg.setTitle(QStringLiteral("Oś czasu"));
        QPainter p;
        dobrze = p.begin(&svg);
        if (dobrze) {
            OsCzasu->Rysuj(p, obszar);
            dobrze = p.end();
        }
    } else {
        QImage obraz(rozmiar, QImage::Format_RGB32);
        {
            QPainter p(&obraz);
            OsCzasu->Rysuj(p, obszar);
        }
        dobrze = obraz.save(&bufor, "PNG");
    }
    bufor.close();
    if (!dobrze) {
        if (Blad) {
            *Blad = QStringLiteral("Nie można zapisać pliku „%1”: nie udało się narysować obrazu.")
                        .arg(QDir::toNativeSeparators(Plik));
        }
        return false;
    }
    try {
        ReplaceFileAtomically(Plik, bajty);
    } catch (const EIniError& e) {
        if (Blad)
            *Blad = e.Message();
        return false;
    }
    return true;
}

void TZakladkaOsiCzasu::btnZapiszObrazClick()
{
    const QString proponowany =
        FOstatniPlik.isEmpty() ? APPDATA_PATH + QStringLiteral("os-czasu.png") : FOstatniPlik;
    std::optional<QString> wybrany;
    if (DialogZapisu) {
        wybrany = DialogZapisu(proponowany);
    } else {
        QString filtr = proponowany.endsWith(u".svg", Qt::CaseInsensitive) ? kFiltrSvg : kFiltrPng;
        const QString plik = QFileDialog::getSaveFileName(
            this, QStringLiteral("Zapisz oś czasu jako obraz"), proponowany,
            kFiltrPng + QStringLiteral(";;") + kFiltrSvg, &filtr);
        if (!plik.isEmpty()) {
            wybrany = plik;
            // A name without an extension takes the chosen kind's.
            if (QFileInfo(plik).suffix().isEmpty())
                *wybrany += filtr == kFiltrSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
        }
    }
    if (!wybrany)
        return;
    QString blad;
    if (!ZapiszObraz(*wybrany, &blad)) {
        TMyApplication::MessageBox(TekstDoHtml(blad), QStringLiteral("Błąd"), MB_OK | MB_ICONERROR);
        return;
    }
    FOstatniPlik = *wybrany;
}
