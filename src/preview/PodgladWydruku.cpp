// The print preview window.
#include "preview/PodgladWydruku.h"

#include "framework/Dostepnosc.h"
#include "framework/MyApplication.h"
#include "framework/MyMessageWindow.h"
#include "report/MalarzRaportu.h"
#include "report/RtfRaportu.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPodgladWydruku::TDialogZapisu TfrmPodgladWydruku::DialogZapisu;
std::function<bool(QPrinter&)> TfrmPodgladWydruku::DialogDrukowania;

namespace Raport {

// One page on a grey desk, drawn by the report painter.
class TWidokStrony : public QWidget
{
public:
    explicit TWidokStrony(const TRaportPrzygotowany& r) : FRaport(r) {}

    void Ustaw(int strona, double skala)
    {
        FStrona = strona;
        FSkala = skala;
        QSizeF rozmiar(100, 100);
        if (FStrona >= 0 && FStrona < FRaport.Strony.size())
            rozmiar = FRaport.Strony[FStrona].Rozmiar * FSkala;
        setFixedSize(int(rozmiar.width()) + 2 * kBrzeg, int(rozmiar.height()) + 2 * kBrzeg);
        update();
    }

    static constexpr int kBrzeg = 12;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (FStrona < 0 || FStrona >= FRaport.Strony.size())
            return;
        const TStronaRaportu& s = FRaport.Strony[FStrona];
        const QRectF papier(kBrzeg, kBrzeg, s.Rozmiar.width() * FSkala,
                            s.Rozmiar.height() * FSkala);
        p.fillRect(papier.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.translate(kBrzeg, kBrzeg);
        RysujStrone(p, s, FSkala, true);
    }

private:
    const TRaportPrzygotowany& FRaport;
    int FStrona = 0;
    double FSkala = 1;
};

} // namespace Raport

namespace {

QToolButton* Przycisk(const QString& tekst, const QString& podpowiedz, const QString& nazwa)
{
    auto* b = new QToolButton;
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    b->setAccessibleName(podpowiedz); // "|<" says nothing read aloud
    b->setObjectName(nazwa);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TfrmPodgladWydruku::TfrmPodgladWydruku(Raport::TRaportPrzygotowany Raport,
                                       const QString& NazwaDokumentu, QWidget* AOwner)
    : QDialog(AOwner), FRaport(std::move(Raport)), FNazwaDokumentu(NazwaDokumentu)
{
    setObjectName(QStringLiteral("frmPodgladWydruku"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    FFolder = QDir::homePath();

    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    btnDrukuj = new QPushButton(QStringLiteral("&Drukuj..."));
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    btnPdf = new QPushButton(QStringLiteral("&PDF..."));
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnPdf->setToolTip(QStringLiteral("Eksportuj do pliku PDF"));
    btnRtf = new QPushButton(QStringLiteral("&RTF..."));
    btnRtf->setObjectName(QStringLiteral("btnRtf"));
    btnRtf->setToolTip(QStringLiteral("Eksportuj do pliku RTF"));
    cbbPowiekszenie = new QComboBox;
    cbbPowiekszenie->setObjectName(QStringLiteral("cbbPowiekszenie"));
    cbbPowiekszenie->setToolTip(QStringLiteral("Powiększenie"));
    cbbPowiekszenie->setAccessibleName(QStringLiteral("Powiększenie"));
    cbbPowiekszenie->addItem(QStringLiteral("Cała strona"));
    cbbPowiekszenie->addItem(QStringLiteral("Szerokość strony"));
    for (int p : {50, 75, 100, 150, 200})
        cbbPowiekszenie->addItem(QStringLiteral("%1%").arg(p), p);
    btnPierwsza = Przycisk(QStringLiteral("|<"), QStringLiteral("Pierwsza strona"),
                           QStringLiteral("btnPierwsza"));
    btnPoprzednia = Przycisk(QStringLiteral("<"), QStringLiteral("Poprzednia strona"),
                             QStringLiteral("btnPoprzednia"));
    btnNastepna = Przycisk(QStringLiteral(">"), QStringLiteral("Następna strona"),
                           QStringLiteral("btnNastepna"));
    btnOstatnia = Przycisk(QStringLiteral(">|"), QStringLiteral("Ostatnia strona"),
                           QStringLiteral("btnOstatnia"));
    spnStrona = new QSpinBox;
    spnStrona->setObjectName(QStringLiteral("spnStrona"));
    spnStrona->setToolTip(QStringLiteral("Numer strony"));
    spnStrona->setAccessibleName(QStringLiteral("Strona"));
    lblLiczbaStron = new QLabel;
    lblLiczbaStron->setObjectName(QStringLiteral("lblLiczbaStron"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));

    pasek->addWidget(btnDrukuj);
    pasek->addWidget(btnPdf);
    pasek->addWidget(btnRtf);
    pasek->addSpacing(12);
    pasek->addWidget(cbbPowiekszenie);
    pasek->addSpacing(12);
    pasek->addWidget(btnPierwsza);
    pasek->addWidget(btnPoprzednia);
    auto* lblStrona = new QLabel(QStringLiteral("&Strona"));
    lblStrona->setBuddy(spnStrona);
    pasek->addWidget(lblStrona);
    pasek->addWidget(spnStrona);
    pasek->addWidget(lblLiczbaStron);
    pasek->addWidget(btnNastepna);
    pasek->addWidget(btnOstatnia);
    pasek->addStretch(1);
    pasek->addWidget(btnZamknij);
    uklad->addLayout(pasek);

    FWidok = new Raport::TWidokStrony(FRaport);
    sbxStrona = new QScrollArea;
    sbxStrona->setObjectName(QStringLiteral("sbxStrona"));
    sbxStrona->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sbxStrona->setBackgroundRole(QPalette::Dark);
    sbxStrona->setWidget(FWidok);
    sbxStrona->setAccessibleName(QStringLiteral("Strona wydruku"));
    sbxStrona->setFocusPolicy(Qt::StrongFocus);
    Dostepnosc::RamkaFokusu(sbxStrona);
    uklad->addWidget(sbxStrona, 1);
    sbxStrona->viewport()->installEventFilter(this);

    const int n = int(FRaport.Strony.size());
    spnStrona->setRange(n > 0 ? 1 : 0, std::max(n, 0));
    lblLiczbaStron->setText(QStringLiteral("z %1").arg(n));
    const bool sa = n > 0;
    btnDrukuj->setEnabled(sa);
    btnPdf->setEnabled(sa);
    btnRtf->setEnabled(sa);

    // Enter acts where it is typed (the page number goes to its page); no
    // button is the dialog's default, so printing takes the button or Ctrl+P.
    for (QPushButton* b : {btnDrukuj, btnPdf, btnRtf, btnZamknij}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    btnDrukuj->setToolTip(QStringLiteral("Drukuj (Ctrl+P)"));
    auto* skrotDrukuj = new QShortcut(QKeySequence::Print, this);
    connect(skrotDrukuj, &QShortcut::activated, this, [this] {
        if (btnDrukuj->isEnabled())
            btnDrukujClick();
    });
    spnStrona->setKeyboardTracking(false);
    spnStrona->installEventFilter(this);

    connect(btnDrukuj, &QPushButton::clicked, this, &TfrmPodgladWydruku::btnDrukujClick);
    connect(btnPdf, &QPushButton::clicked, this, &TfrmPodgladWydruku::btnPdfClick);
    connect(btnRtf, &QPushButton::clicked, this, &TfrmPodgladWydruku::btnRtfClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPierwsza, &QToolButton::clicked, this, [this] { UstawStrone(0); });
    connect(btnPoprzednia, &QToolButton::clicked, this, [this] { UstawStrone(FStrona - 1); });
    connect(btnNastepna, &QToolButton::clicked, this, [this] { UstawStrone(FStrona + 1); });
    connect(btnOstatnia, &QToolButton::clicked, this,
            [this] { UstawStrone(int(FRaport.Strony.size()) - 1); });
    connect(spnStrona, &QSpinBox::valueChanged, this, [this](int v) {
        if (v >= 1)
            UstawStrone(v - 1);
    });
    connect(cbbPowiekszenie, &QComboBox::currentIndexChanged, this,
            &TfrmPodgladWydruku::cbbPowiekszenieChange);

    // Most of the screen, for a page at a readable size.
    const QRect ekran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1000, 1100);
    resize(std::min(900, ekran.width() * 9 / 10), std::min(1100, ekran.height() * 9 / 10));
    // The zoom the template asks for.
    switch (FRaport.Powiekszenie) {
    case Raport::TPowiekszeniePodgladu::CalaStrona:
        UstawPowiekszenie(TPowiekszenie::CalaStrona);
        break;
    case Raport::TPowiekszeniePodgladu::SzerokoscStrony:
        UstawPowiekszenie(TPowiekszenie::SzerokoscStrony);
        break;
    case Raport::TPowiekszeniePodgladu::Procent:
        UstawPowiekszenie(TPowiekszenie::Procent, int(std::lround(FRaport.Procent)));
        break;
    }
}

TfrmPodgladWydruku::~TfrmPodgladWydruku() = default;

void TfrmPodgladWydruku::cbbPowiekszenieChange()
{
    const int i = cbbPowiekszenie->currentIndex();
    if (i == 0)
        UstawPowiekszenie(TPowiekszenie::CalaStrona);
    else if (i == 1)
        UstawPowiekszenie(TPowiekszenie::SzerokoscStrony);
    else
        UstawPowiekszenie(TPowiekszenie::Procent, cbbPowiekszenie->currentData().toInt());
}

void TfrmPodgladWydruku::UstawPowiekszenie(TPowiekszenie Rodzaj, int Procent)
{
    FRodzaj = Rodzaj;
    FProcent = std::clamp(Procent, 10, 800);
    if (Rodzaj == TPowiekszenie::Procent && cbbPowiekszenie->findData(FProcent) < 0) {
        const QSignalBlocker bez(cbbPowiekszenie);
        cbbPowiekszenie->addItem(QStringLiteral("%1%").arg(FProcent), FProcent);
    }
    const int indeks = Rodzaj == TPowiekszenie::CalaStrona ? 0
                       : Rodzaj == TPowiekszenie::SzerokoscStrony
                           ? 1
                           : cbbPowiekszenie->findData(FProcent);
    if (indeks >= 0 && indeks != cbbPowiekszenie->currentIndex()) {
        const QSignalBlocker bez(cbbPowiekszenie);
        cbbPowiekszenie->setCurrentIndex(indeks);
    }
    Odswiez();
}

double TfrmPodgladWydruku::Skala() const
{
    if (FRaport.Strony.isEmpty())
        return 1;
    const QSizeF strona =
        FRaport.Strony[std::clamp<qsizetype>(FStrona, 0, FRaport.Strony.size() - 1)].Rozmiar;
    const QSize okno = sbxStrona->viewport()->size() -
                       QSize(2 * Raport::TWidokStrony::kBrzeg, 2 * Raport::TWidokStrony::kBrzeg);
    const double szerokosc = std::max(10, okno.width()) / strona.width();
    switch (FRodzaj) {
    case TPowiekszenie::CalaStrona:
        return std::min(szerokosc, std::max(10, okno.height()) / strona.height());
    case TPowiekszenie::SzerokoscStrony:
        // Leave room for the vertical scroll bar the page will need.
        return (std::max(10, okno.width()) - sbxStrona->verticalScrollBar()->sizeHint().width()) /
               strona.width();
    case TPowiekszenie::Procent:
        break;
    }
    return FProcent / 100.0 * logicalDpiX() / 96.0;
}

void TfrmPodgladWydruku::UstawStrone(int Strona)
{
    const int n = int(FRaport.Strony.size());
    FStrona = n == 0 ? 0 : std::clamp(Strona, 0, n - 1);
    Odswiez();
}

void TfrmPodgladWydruku::Odswiez()
{
    const int n = int(FRaport.Strony.size());
    {
        const QSignalBlocker bez(spnStrona);
        spnStrona->setValue(n > 0 ? FStrona + 1 : 0);
    }
    btnPierwsza->setEnabled(FStrona > 0);
    btnPoprzednia->setEnabled(FStrona > 0);
    btnNastepna->setEnabled(FStrona + 1 < n);
    btnOstatnia->setEnabled(FStrona + 1 < n);
    FSkalaWidoku = Skala();
    FWidok->Ustaw(n > 0 ? FStrona : -1, FSkalaWidoku);
}

// The fitted zooms follow the size of the view (known only after layout).
bool TfrmPodgladWydruku::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the page number shows the typed page and goes no further.
    if (watched == spnStrona && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            spnStrona->interpretText();
            if (spnStrona->value() >= 1)
                UstawStrone(spnStrona->value() - 1);
            spnStrona->selectAll();
            return true;
        }
    }
    if (sbxStrona && watched == sbxStrona->viewport() && event->type() == QEvent::Resize &&
        FRodzaj != TPowiekszenie::Procent) {
        const double skala = Skala();
        if (std::abs(skala - FSkalaWidoku) > 1e-3)
            Odswiez();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPodgladWydruku::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        UstawStrone(FStrona + 1);
        return;
    case Qt::Key_PageUp:
        UstawStrone(FStrona - 1);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            UstawStrone(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            UstawStrone(int(FRaport.Strony.size()) - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPodgladWydruku::Blad(const QString& Tekst)
{
    TMyApplication::MessageBox(TekstDoHtml(Tekst), QStringLiteral("Błąd"), MB_OK | MB_ICONERROR);
}

std::optional<QString> TfrmPodgladWydruku::WybierzPlik(const QString& Tytul, const QString& Filtr,
                                                       const QString& Rozszerzenie)
{
    const QString nazwa = QDir(FFolder).filePath(
        (FNazwaDokumentu.isEmpty() ? QStringLiteral("raport") : FNazwaDokumentu) + u'.' +
        Rozszerzenie);
    std::optional<QString> wybor;
    if (DialogZapisu) {
        wybor = DialogZapisu(Tytul, Filtr, nazwa);
    } else {
        // An existing file is replaced without a question.
        const QString p = QFileDialog::getSaveFileName(this, Tytul, nazwa, Filtr, nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
        if (!p.isEmpty())
            wybor = p;
    }
    if (wybor) {
        if (QFileInfo(*wybor).suffix().isEmpty())
            *wybor += u'.' + Rozszerzenie;
        FFolder = QFileInfo(*wybor).absolutePath();
    }
    return wybor;
}

void TfrmPodgladWydruku::btnPdfClick()
{
    const auto plik = WybierzPlik(QStringLiteral("Eksport do PDF"),
                                  QStringLiteral("Dokumenty PDF (*.pdf);;Wszystkie pliki (*)"),
                                  QStringLiteral("pdf"));
    if (!plik)
        return;
    QString blad;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Raport::ZapiszPdf(FRaport, *plik, blad, FNazwaDokumentu);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Blad(blad);
}

void TfrmPodgladWydruku::btnRtfClick()
{
    const auto plik = WybierzPlik(QStringLiteral("Eksport do RTF"),
                                  QStringLiteral("Dokumenty RTF (*.rtf);;Wszystkie pliki (*)"),
                                  QStringLiteral("rtf"));
    if (!plik)
        return;
    QString blad;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Raport::ZapiszRtf(FRaport, *plik, blad);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Blad(blad);
}

void TfrmPodgladWydruku::btnDrukujClick()
{
    if (FRaport.Strony.isEmpty())
        return;
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setDocName(FNazwaDokumentu);
    drukarka.setFullPage(true);
    drukarka.setFromTo(1, int(FRaport.Strony.size()));
    bool drukuj;
    if (DialogDrukowania) {
        drukuj = DialogDrukowania(drukarka);
    } else {
        QPrintDialog dlg(&drukarka, this);
        dlg.setMinMax(1, int(FRaport.Strony.size()));
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        drukuj = dlg.exec() == QDialog::Accepted;
    }
    if (!drukuj)
        return;
    int od = 1, doo = 0;
    if (drukarka.printRange() == QPrinter::PageRange) {
        od = drukarka.fromPage();
        doo = drukarka.toPage();
    } else if (drukarka.printRange() == QPrinter::CurrentPage) {
        od = doo = FStrona + 1;
    }
    QString blad;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Raport::RysujStrony(FRaport, drukarka, blad, od, doo);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Blad(QStringLiteral("Nie udało się wydrukować raportu.\r\n%1").arg(blad));
}
