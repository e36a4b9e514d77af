// The main window.
#include "app/MainTenvik2k.h"

#include "app/About.h"
#include "app/PanelStazu.h"
#include "app/PoleWin1250.h"
#include "app/Ustawienia.h"
#include "app/ZakladkaDoliczanych.h"
#include "app/ZakladkaOsiCzasu.h"
#include "app/ZakladkaWyksztalcenia.h"
#include "core/MainTenvik2kModule.h"
#include "core/Pesel.h"
#include "core/Podsumowanie.h"
#include "core/RaportStazu.h"
#include "core/UstawieniaRodzajow.h"
#include "desktop/Pulpit.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "editor/RodzajeOkresow.h"
#include "framework/Dostepnosc.h"
#include "framework/MyMessageWindow.h"
#include "model/OkresyCzasowe.h"
#include "platform/Adresy.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/NazwyZBajtow.h"
#include "preview/PodgladWydruku.h"
#include "report/UkladRaportu.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

TfrmMainTenvik2k* frmMainTenvik2k = nullptr;
TIniFile* ConfIni = nullptr;
// Main windows alive: the settings file goes with the last of them.
static int gOknaGlowne = 0;
TfrmMainTenvik2k::TDialogPliku TfrmMainTenvik2k::DialogPliku;

namespace {

const QString TytulOtwierania = QStringLiteral("Wskaż plik z zapisanym stażem pracy");
const QString TytulZapisu =
    QStringLiteral("Wskaż nazwę i lokalizację dla pliku z zapisanym stażem");
const QStringList FiltryPlikow = {QStringLiteral("Pliki Kelvaro Tenvik (*.tvk)"),
                                  QStringLiteral("Wszystkie pliki (*)")};

// A button as wide as the widest of its captions, so that the modified
// marker appearing in its caption moves nothing around it.
class TPrzyciskStalejSzerokosci : public QPushButton
{
public:
    TPrzyciskStalejSzerokosci(const QString& tekst, const QStringList& napisy)
        : QPushButton(tekst), FNapisy(napisy)
    {
    }

    QSize sizeHint() const override
    {
        QSize rozmiar = QPushButton::sizeHint();
        for (const QString& napis : FNapisy) {
            QStyleOptionButton opcje;
            initStyleOption(&opcje);
            opcje.text = napis;
            const QSize tresc = fontMetrics().size(Qt::TextShowMnemonic, napis);
            opcje.rect.setSize(tresc);
            rozmiar = rozmiar.expandedTo(
                style()->sizeFromContents(QStyle::CT_PushButton, &opcje, tresc, this));
        }
        return rozmiar;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QStringList FNapisy;
};

// One line of the load report: a period line with its dates, any other
// line as it stands.
QString OpisLinii(const TPominietaLinia& l, const TPominiete& Wszystkie)
{
    const QStringList pola = l.Wartosc.split(u';');
    bool ok = pola.size() >= 3;
    int dzien[2] = {0, 0};
    for (int i = 0; ok && i < 2; ++i)
        dzien[i] = pola[i].toInt(&ok);
    const QString wiersz = QStringLiteral("%1=%2").arg(l.Klucz, l.Wartosc);
    if (l.Sekcja.compare(QStringLiteral("Dane"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("wiersz „%1” w sekcji [Dane]: %2").arg(wiersz, PowodPominiecia(l));
    if (l.Sekcja.compare(Wyksztalcenie::Sekcja, Qt::CaseInsensitive) == 0) {
        return QStringLiteral("wiersz „%1” w sekcji [%2]: %3")
            .arg(wiersz, l.Sekcja, PowodPominiecia(l, Wszystkie));
    }
    if (!ok)
        return QStringLiteral("wiersz „%1” w sekcji [%2]").arg(wiersz, l.Sekcja);
    const QString daty =
        Daty::Formatuj(TDzien(dzien[0])) + QStringLiteral(" – ") + Daty::Formatuj(TDzien(dzien[1]));
    if (l.Sekcja.compare(QStringLiteral("Main"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("okres %1 (%2)").arg(daty, wiersz);
    const QString opis =
        QStringLiteral("okres zawarty %1 (%2 w sekcji [%3])").arg(daty, wiersz, l.Sekcja);
    // A sub-period past its period says so, and what was taken of it.
    if (!l.Powod.isEmpty())
        return opis + QStringLiteral(": ") + l.Powod;
    return opis;
}

// The message telling what a load left out, or nothing when it left nothing.
QString OpisPominietych(const QString& plik, const TPominiete& linie, const QStringList& pola)
{
    if (linie.isEmpty() && pola.isEmpty())
        return QString();
    constexpr int kNajwyzej = 15;
    QStringList punkty;
    for (const QString& pole : pola) {
        punkty << QStringLiteral("pole „%1”: pominięto znaki, których nie można zapisać "
                                 "w kodowaniu Windows-1250")
                      .arg(pole);
    }
    for (int i = 0; i < linie.size() && i < kNajwyzej; ++i)
        punkty << OpisLinii(linie[i], linie);
    if (linie.size() > kNajwyzej)
        punkty << QStringLiteral("… oraz %1 innych wierszy").arg(linie.size() - kNajwyzej);
    const QString nazwa = QDir::toNativeSeparators(plik);
    const bool przyciete = std::any_of(
        linie.begin(), linie.end(), [](const TPominietaLinia& l) { return !l.Wczytano.isEmpty(); });
    return QStringLiteral("Nie wszystko z pliku %1 zostało wczytane:\r\n\r\n- %2\r\n\r\n"
                          "Przy najbliższym zapisie te dane zostaną usunięte z pliku%3; "
                          "wcześniej plik w obecnej postaci zostanie zachowany jako %4.")
        .arg(nazwa, punkty.join(QStringLiteral("\r\n- ")),
             przyciete ? QStringLiteral(", a okresy przycięte zapisane w przyciętej postaci")
                       : QString(),
             nazwa + QStringLiteral(".bak"));
}

// The layout of the scrolled content: it tells the scroll area no height
// for a width, so that the content takes the room the window has and
// scrolls only below its minimum, not below the height it would like.
class TUkladTresci : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

// Left and right of the window's content.
constexpr int kMarginesTresci = 8;

QLineEdit* PoleTekstowe(const QString& nazwa)
{
    auto* pole = new QLineEdit;
    pole->setObjectName(nazwa);
    TPoleWin1250::Zaloz(pole);
    return pole;
}

} // namespace

TfrmMainTenvik2k::TfrmMainTenvik2k(const QStringList& Parametry, QWidget* AOwner)
    : TfrmAncestor(AOwner, QStringLiteral("TfrmMainTenvik2k"), QStringLiteral("frmMainTenvik2k")),
      FParametry(Parametry)
{
    frmMainTenvik2k = this;
    Dostepnosc::OknoGlowne(this);
    setWindowTitle(QStringLiteral("KELVARO Tenvik"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ZbudujKontrolki();
    // The client area, the inherited bottom area included; wider where the
    // titles of all the tabs need more, so that none hides behind the tab
    // bar's arrows, also while a low screen makes the content scroll and its
    // scroll bar takes a strip at the right.
    const int zakladki = pgcMain->tabBar()->sizeHint().width() + 2 * kMarginesTresci + 4 +
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(std::max(464, zakladki), 615);
    setMinimumWidth(480);
    FireCreate();
}

TfrmMainTenvik2k::~TfrmMainTenvik2k()
{
    FireDestroy();
    if (frmMainTenvik2k == this)
        frmMainTenvik2k = nullptr;
}

void TfrmMainTenvik2k::ZbudujKontrolki()
{
    // Under the menu the window's content scrolls where the screen is too
    // low for it (a small screen at a large scale), instead of squeezing
    // its controls over one another.
    auto* zewnetrzny = new QVBoxLayout(ClientArea());
    zewnetrzny->setContentsMargins(0, 0, 0, 0);
    zewnetrzny->setSpacing(0);
    scrTresc = new QScrollArea(ClientArea());
    scrTresc->setObjectName(QStringLiteral("scrTresc"));
    scrTresc->setFrameShape(QFrame::NoFrame);
    scrTresc->setWidgetResizable(true);
    scrTresc->setFocusPolicy(Qt::NoFocus);
    auto* tresc = new QWidget;
    tresc->setObjectName(QStringLiteral("pnlTresc"));
    auto* uklad = new TUkladTresci(tresc);
    uklad->setContentsMargins(kMarginesTresci, 0, kMarginesTresci, 0);

    mm1 = new QMenuBar(ClientArea());
    QMenu* plik = mm1->addMenu(QStringLiteral("&Plik"));
    mniNowy = plik->addAction(QStringLiteral("&Nowy"), this, &TfrmMainTenvik2k::mniNowyClick);
    mniNowy->setObjectName(QStringLiteral("mniNowy"));
    mniNowy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The keyboard's way to the two buttons beside the fields.
    mniZapisz = plik->addAction(QStringLiteral("&Zapisz do pliku..."), this,
                                &TfrmMainTenvik2k::btnZapiszClick);
    mniZapisz->setObjectName(QStringLiteral("mniZapisz"));
    mniZapisz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mniWczytaj =
        plik->addAction(QStringLiteral("&Wczytaj z pliku..."), this, &TfrmMainTenvik2k::btn1Click);
    mniWczytaj->setObjectName(QStringLiteral("mniWczytaj"));
    mniWczytaj->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    plik->addSeparator();
    plik->addAction(QStringLiteral("&Ustawienia..."), this, &TfrmMainTenvik2k::mniUstawienia1Click);
    plik->addSeparator();
    plik->addAction(QStringLiteral("Za&mknij"), this, &TfrmMainTenvik2k::mniZamknij1Click);
    // "Pomo&c": Alt+P is "Plik".
    QMenu* pomoc = mm1->addMenu(QStringLiteral("Pomo&c"));
    pomoc->addAction(QStringLiteral("&Strona produktu..."), this,
                     &TfrmMainTenvik2k::mniStronaproduktu1Click);
    pomoc->addSeparator();
    pomoc->addAction(QStringLiteral("&O programie..."), this,
                     &TfrmMainTenvik2k::mniOprogramie1Click);
    zewnetrzny->setMenuBar(mm1);

    auto* dane = new QGridLayout;
    edtImie = PoleTekstowe(QStringLiteral("edtImie"));
    edtNazwisko = PoleTekstowe(QStringLiteral("edtNazwisko"));
    edtPesel = PoleTekstowe(QStringLiteral("edtPesel"));
    edtIdentyfDodat = PoleTekstowe(QStringLiteral("edtIdentyfDodat"));
    const std::pair<const char*, QLineEdit*> pola[] = {
        {"Imię:", edtImie},
        {"Nazwisko:", edtNazwisko},
        {"PESEL:", edtPesel},
        {"Identyfikator dodatkowy:", edtIdentyfDodat}};
    // Under the PESEL field, a warning while the number is not a valid one.
    lblPesel = new QLabel;
    lblPesel->setObjectName(QStringLiteral("lblPesel"));
    lblPesel->setWordWrap(true);
    lblPesel->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblPesel->hide();
    int wiersz = 0;
    for (const auto& [etykieta, pole] : pola) {
        auto* lbl = new QLabel(QString::fromUtf8(etykieta));
        lbl->setBuddy(pole);
        dane->addWidget(lbl, wiersz, 0);
        dane->addWidget(pole, wiersz, 1);
        ++wiersz;
        if (pole == edtPesel)
            dane->addWidget(lblPesel, wiersz++, 1, 1, 2);
    }
    connect(edtPesel, &QLineEdit::textChanged, this, [this](const QString& tekst) {
        const std::optional<QString> ostrzezenie = OstrzezeniePesel(tekst);
        lblPesel->setText(ostrzezenie.value_or(QString()));
        lblPesel->setVisible(ostrzezenie.has_value());
    });
    btnZapisz = new TPrzyciskStalejSzerokosci(
        QStringLiteral("Zapisz do pliku"),
        {QStringLiteral("Zapisz do pliku"), QStringLiteral("Zapisz do pliku *")});
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnZapisz->setFocusPolicy(Qt::NoFocus);
    btnZapisz->setAutoDefault(false);
    btn1 = new QPushButton(QStringLiteral("Wczytaj z pliku"));
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFocusPolicy(Qt::NoFocus);
    btn1->setAutoDefault(false);
    dane->addWidget(btnZapisz, 0, 2);
    dane->addWidget(btn1, 1, 2);
    dane->setColumnStretch(1, 1);
    uklad->addLayout(dane);
    // Typing in the person's fields changes the record as a period does.
    for (QLineEdit* pole : {edtImie, edtNazwisko, edtPesel, edtIdentyfDodat})
        connect(pole, &QLineEdit::textEdited, this, [this] { PlikEdytowany = true; });
    connect(btnZapisz, &QPushButton::clicked, this, &TfrmMainTenvik2k::btnZapiszClick);
    connect(btn1, &QPushButton::clicked, this, &TfrmMainTenvik2k::btn1Click);

    pgcMain = new QTabWidget;
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsStazOgolny = new QWidget;
    tsStazOgolny->setObjectName(QStringLiteral("tsStazOgolny"));
    auto* ukladEdycji = new QVBoxLayout(tsStazOgolny);
    ukladEdycji->setContentsMargins(0, 0, 0, 0);
    tsPodsumowanie = new QWidget;
    tsPodsumowanie->setObjectName(QStringLiteral("tsPodsumowanie"));
    new QVBoxLayout(tsPodsumowanie); // filled when the tab is first shown
    pgcMain->addTab(tsStazOgolny, QStringLiteral("Edycja danych"));
    tsDoliczane = new TZakladkaDoliczanych;
    pgcMain->addTab(tsDoliczane, QStringLiteral("Okresy doliczane"));
    pgcMain->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));
    tsOsCzasu = new TZakladkaOsiCzasu;
    tsOsCzasu->PlikRekordu = [this] { return CurrFileDataName(); };
    pgcMain->addTab(tsOsCzasu, QStringLiteral("Oś czasu"));
    tsWyksztalcenie = new TZakladkaWyksztalcenia;
    pgcMain->addTab(tsWyksztalcenie, QStringLiteral("Wykształcenie"));
    uklad->addWidget(pgcMain, 1);

    lblNazwaPliku = new QLabel(QStringLiteral("?"));
    lblNazwaPliku->setObjectName(QStringLiteral("lblNazwaPliku"));
    lblNazwaPliku->setWordWrap(true);
    QFont pogrubiona = lblNazwaPliku->font();
    pogrubiona.setBold(true);
    lblNazwaPliku->setFont(pogrubiona);
    scrTresc->setWidget(tresc);
    // The window's own ground shows through.
    tresc->setAutoFillBackground(false);
    scrTresc->viewport()->setAutoFillBackground(false);
    zewnetrzny->addWidget(scrTresc, 1);
    // The file's name below the scrolled part, always in sight; its lines
    // wrap, which inside would make the content as high as it would like.
    auto* ukladNazwy = new QVBoxLayout;
    ukladNazwy->setContentsMargins(kMarginesTresci, 0, kMarginesTresci, 4);
    ukladNazwy->addWidget(lblNazwaPliku);
    zewnetrzny->addLayout(ukladNazwy);

    tmrPlikEdytowany = new QTimer(this);
    tmrPlikEdytowany->setInterval(1000);
    connect(tmrPlikEdytowany, &QTimer::timeout, this, &TfrmMainTenvik2k::tmrPlikEdytowanyTimer);
}

// The summary tab's controls, built the first time the tab is shown: the
// window opens on the period list, and comes up sooner without them.
void TfrmMainTenvik2k::ZbudujPodsumowanie()
{
    if (mmoPodsumowanie)
        return;
    auto* ukladPodsumowania = static_cast<QVBoxLayout*>(tsPodsumowanie->layout());
    mmoPodsumowanie = new QPlainTextEdit;
    mmoPodsumowanie->setObjectName(QStringLiteral("mmoPodsumowanie"));
    mmoPodsumowanie->setReadOnly(true);
    mmoPodsumowanie->setAccessibleName(QStringLiteral("Podsumowanie stażu"));
    // Mouse drags select nothing; the keyboard still selects and copies.
    mmoPodsumowanie->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    mmoPodsumowanie->viewport()->setMouseTracking(true);
    mmoPodsumowanie->viewport()->installEventFilter(this);
    btnDrukuj = new QPushButton(QStringLiteral("&Drukuj"));
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    connect(btnDrukuj, &QPushButton::clicked, this, &TfrmMainTenvik2k::btnDrukujClick);
    pnlStazu = new TPanelStazu(mmoPodsumowanie);
    pnlStazu->setObjectName(QStringLiteral("pnlStazu"));
    pnlStazu->DodajPrzycisk(btnDrukuj);
    ukladPodsumowania->addWidget(pnlStazu, 1);
    // At once, not on the next pass of the event loop, as a layout would.
    for (QWidget* w : {static_cast<QWidget*>(mmoPodsumowanie), static_cast<QWidget*>(pnlStazu),
                       static_cast<QWidget*>(btnDrukuj)})
        w->setVisible(tsPodsumowanie->isVisible());
}

void TfrmMainTenvik2k::FormCreate()
{
    TfrmAncestor::FormCreate();
    PlikEdytowany = false;
    PlikPierwotny = true;
    SetVisibleButtons(vbCancel);
    btnClose->setText(QStringLiteral("Zamknij"));

    FCurrFileDataName = TPlikRekordu::PlikTymczasowy();
    const QString brudnopis = ZachowajBrudnopis();

    if (gOknaGlowne++ == 0)
        ConfIni = new TIniFile(PlikUstawien());
    RodzajeOkresow::UstawConfIni(ConfIni);

    frmSwiadectwa = TfrmLista::CreateFrm(nullptr, true);
    TfrmLista::PlikEdytowanyHook = [this] {
        PlikEdytowany = true;
        OdswiezWidok();
    };
    connect(tsDoliczane, &TZakladkaDoliczanych::Zmieniono, this, [this] {
        PlikEdytowany = true;
        OdswiezWidok();
    });
    connect(tsWyksztalcenie, &TZakladkaWyksztalcenia::Zmieniono, this, [this] {
        PlikEdytowany = true;
        OdswiezWidok();
    });
    TUstawieniaRodzajow::Wczytaj(*ConfIni).UstawFlagi(Okresy());

    // A record another Tenvik has open is opened only when the user wants it.
    if (ParseParam() && !MoznaOtworzyc(FCurrFileDataName)) {
        PlikPierwotny = true;
        FCurrFileDataName = TPlikRekordu::PlikTymczasowy();
    }

    FPlik = std::make_unique<TPlikRekordu>(FCurrFileDataName);
    TDaneOsoby dane;
    TPominiete pominiete;
    try {
        TDoliczane doliczane;
        TSzkola szkola;
        // Another run's scratch record is its own: this run starts empty.
        if (PlikPierwotny && TBlokadaRekordu::Otwarty(FCurrFileDataName))
            FPlik->PrzyjmijStan();
        else
            pominiete = FPlik->Wczytaj(dane, Okresy(), &doliczane, &szkola);
        tsDoliczane->Ustaw(doliczane);
        tsWyksztalcenie->Ustaw(szkola);
    } catch (const EIniError& e) {
        PokazBlad(QStringLiteral("Nie udało się otworzyć pliku.\r\n%1").arg(e.Message()));
        // The file named stays as it is; the run goes on with the scratch record.
        if (!PlikPierwotny) {
            PlikPierwotny = true;
            FCurrFileDataName = TPlikRekordu::PlikTymczasowy();
            FPlik = std::make_unique<TPlikRekordu>(FCurrFileDataName);
        }
    }

    frmSwiadectwa->setParent(tsStazOgolny);
    tsStazOgolny->layout()->addWidget(frmSwiadectwa);
    frmSwiadectwa->show();

    {
        const QSignalBlocker bez(pgcMain);
        pgcMain->setCurrentWidget(tsStazOgolny);
    }
    connect(pgcMain, &QTabWidget::currentChanged, this, &TfrmMainTenvik2k::pgcMainChange,
            Qt::UniqueConnection);

    // A record named on the command line is named under the tabs too.
    if (!PlikPierwotny)
        lblNazwaPliku->setText(
            QDir::toNativeSeparators(
                QFileInfo(NazwaDoPokazania(CurrFileDataName())).absoluteFilePath()));
    PokazDaneOsoby(dane);
    PoOtwarciu();
    ZglosPominiete(pominiete, dane);
    if (!brudnopis.isEmpty()) {
        try {
            ConfIni->WriteBool(QStringLiteral("Odzyskane"), QFileInfo(brudnopis).fileName(), true);
        } catch (const EIniError&) {
            // named again among the recovery files at the next start
        }
        TMyApplication::MessageBox(
            QStringLiteral(
                "Poprzednie uruchomienie programu zakończyło się bez zapisania wpisanych "
                "danych pod nazwą. Zachowano je w pliku:\r\n\r\n%1\r\n\r\nMożesz go "
                "otworzyć przyciskiem „Wczytaj z pliku”.")
                .arg(QDir::toNativeSeparators(brudnopis)),
            QStringLiteral("Informacja"), MB_OK | MB_ICONINFORMATION);
    }
    ZglosOdzyskane();
    tmrPlikEdytowany->start();
}

bool TfrmMainTenvik2k::ParseParam()
{
    if (FParametry.size() != 1)
        return false;
    FCurrFileDataName = FParametry.first();
    PlikPierwotny = false;
    return true;
}

QString TfrmMainTenvik2k::CurrFileDataName() const
{
    return FPlik ? FPlik->CurrFileDataName() : FCurrFileDataName;
}

TOkresyCzasowe& TfrmMainTenvik2k::Okresy() const
{
    return frmSwiadectwa->Okresy();
}

TDaneOsoby TfrmMainTenvik2k::DaneOsoby() const
{
    return {edtImie->text(), edtNazwisko->text(), edtPesel->text(), edtIdentyfDodat->text()};
}

void TfrmMainTenvik2k::PokazDaneOsoby(const TDaneOsoby& Dane)
{
    edtImie->setText(Dane.Imie);
    edtNazwisko->setText(Dane.Nazwisko);
    edtPesel->setText(Dane.Pesel);
    edtIdentyfDodat->setText(Dane.Identyf);
}

void TfrmMainTenvik2k::ZglosPominiete(const TPominiete& Linie, const TDaneOsoby& Wczytane)
{
    // The fields drop what the file cannot hold as the text is set.
    QStringList pola;
    const std::pair<const char*, std::pair<const QString*, QLineEdit*>> wszystkie[] = {
        {"Imię", {&Wczytane.Imie, edtImie}},
        {"Nazwisko", {&Wczytane.Nazwisko, edtNazwisko}},
        {"PESEL", {&Wczytane.Pesel, edtPesel}},
        {"Identyfikator dodatkowy", {&Wczytane.Identyf, edtIdentyfDodat}}};
    for (const auto& [nazwa, pole] : wszystkie) {
        if (*pole.first != pole.second->text())
            pola << QString::fromUtf8(nazwa);
    }
    const QString opis = OpisPominietych(NazwaDoPokazania(CurrFileDataName()), Linie, pola);
    if (opis.isEmpty())
        return;
    if (Linie.isEmpty())
        FPlik->ZachowajKopie(); // the lines are kept already
    TMyApplication::MessageBox(TekstDoHtml(opis), QStringLiteral("Ostrzeżenie"),
                               MB_OK | MB_ICONWARNING);
}

// A run ended without a question (logout, shutdown) may have kept the record
// in "Odzyskany_<time>.tvk" beside the scratch file. The next start names such
// a file once; the names already told are kept in "data.ini".
void TfrmMainTenvik2k::ZglosOdzyskane()
{
    const QString sekcja = QStringLiteral("Odzyskane");
    const QDir folder(APPDATA_PATH);
    QStringList nowe;
    for (const QString& plik :
         folder.entryList({QStringLiteral("Odzyskany_*.tvk")}, QDir::Files, QDir::Name)) {
        if (!ConfIni->ReadBool(sekcja, plik, false))
            nowe << plik;
    }
    if (nowe.isEmpty())
        return;
    QStringList sciezki;
    for (const QString& plik : nowe)
        sciezki << QDir::toNativeSeparators(folder.absoluteFilePath(plik));
    try {
        for (const QString& plik : nowe)
            ConfIni->WriteBool(sekcja, plik, true);
    } catch (const EIniError&) {
        // Not remembered: the file is named again at the next start.
    }
    const QString tekst =
        nowe.size() == 1
            ? QStringLiteral("Program został ostatnio zamknięty bez pytania o zapis (wylogowanie "
                             "lub zamknięcie systemu). Wpisane wtedy dane zachowano w pliku:"
                             "\r\n\r\n%1\r\n\r\nMożesz go otworzyć przyciskiem „Wczytaj z pliku”.")
            : QStringLiteral("Program został ostatnio zamknięty bez pytania o zapis (wylogowanie "
                             "lub zamknięcie systemu). Wpisane wtedy dane zachowano w plikach:"
                             "\r\n\r\n%1\r\n\r\nMożesz je otworzyć przyciskiem „Wczytaj z pliku”.");
    TMyApplication::MessageBox(tekst.arg(TekstDoHtml(sciezki.join(QStringLiteral("\r\n")))),
                               QStringLiteral("Informacja"), MB_OK | MB_ICONINFORMATION);
}

bool TfrmMainTenvik2k::NaBrudnopisie() const
{
    return CurrFileDataName() == TPlikRekordu::PlikTymczasowy();
}

bool TfrmMainTenvik2k::CosWpisano() const
{
    const TDaneOsoby dane = DaneOsoby();
    return Okresy().Count() > 0 || !dane.Imie.isEmpty() || !dane.Nazwisko.isEmpty() ||
           !dane.Pesel.isEmpty() || !dane.Identyf.isEmpty();
}

void TfrmMainTenvik2k::PokazBlad(const QString& Tekst)
{
    TMyApplication::MessageBox(TekstDoHtml(Tekst), QStringLiteral("Błąd"), MB_OK | MB_ICONERROR);
}

bool TfrmMainTenvik2k::ZapiszZmiany(bool Pytaj)
{
    const bool pytaj = Pytaj && !FBezPytania;
    if (FPlik->ZmienionyPoza()) {
        // Nothing of this window's own to put over a newer file.
        if (!PlikEdytowany)
            return true;
        const int odp =
            pytaj ? TMyApplication::MessageBox(
                        QStringLiteral(
                            "Plik %1 został zmieniony przez inny program lub w innym oknie "
                            "programu Tenvik, odkąd go tu wczytano lub zapisano.\r\n\r\nCzy "
                            "zastąpić go danymi z tego okna? Wybierz „Nie”, aby zostawić plik "
                            "bez zmian; dane z tego okna zostaną wtedy zapisane w osobnym "
                            "pliku.")
                            .arg(QDir::toNativeSeparators(NazwaDoPokazania(CurrFileDataName()))),
                        QStringLiteral("Pytanie"), MB_YESNO | MB_ICONWARNING)
                  : 0;
        if (odp != IDYES)
            return ZapiszOdzyskany(pytaj);
    }
    try {
        FPlik->ZapiszZmiany(DaneOsoby(), Okresy(), &tsDoliczane->Okresy(),
                            &tsWyksztalcenie->Szkola());
        return true;
    } catch (const EIniError& e) {
        if (pytaj)
            PokazBlad(QStringLiteral("Nie udało się zapisać danych.\r\n%1").arg(e.Message()));
        return false;
    }
}

bool TfrmMainTenvik2k::ZapiszOdzyskany(bool Powiedz)
{
    QString nazwa;
    try {
        nazwa = TPlikRekordu::NowyPlikOdzyskany();
        TPlikRekordu(nazwa).ZapiszZmiany(DaneOsoby(), Okresy(), &tsDoliczane->Okresy(),
                                         &tsWyksztalcenie->Szkola());
    } catch (const EIniError& e) {
        if (Powiedz)
            PokazBlad(QStringLiteral("Nie udało się zapisać danych.\r\n%1").arg(e.Message()));
        return false;
    }
    if (Powiedz) {
        try {
            ConfIni->WriteBool(QStringLiteral("Odzyskane"), QFileInfo(nazwa).fileName(), true);
        } catch (const EIniError&) {
        }
        TMyApplication::MessageBox(
            QStringLiteral("Dane z tego okna zapisano w pliku:\r\n\r\n%1\r\n\r\nMożesz go "
                           "otworzyć przyciskiem „Wczytaj z pliku”.")
                .arg(QDir::toNativeSeparators(nazwa)),
            QStringLiteral("Informacja"), MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

bool TfrmMainTenvik2k::MoznaOtworzyc(const QString& FileName)
{
    if (FBlokada &&
        TBlokadaRekordu::NazwaBlokady(FBlokada->Plik()) == TBlokadaRekordu::NazwaBlokady(FileName))
        return true; // this window's own
    const std::optional<TBlokadaRekordu::TKto> kto = TBlokadaRekordu::Otwarty(FileName);
    if (!kto)
        return true;
    const int odp = TMyApplication::MessageBox(
        QStringLiteral("Plik %1 jest już otwarty w programie Tenvik (użytkownik %2, komputer %3, "
                       "od %4).\r\n\r\nZmiany wprowadzane w dwóch oknach naraz mogą się "
                       "wzajemnie zastąpić. Czy mimo to otworzyć go tutaj?")
            .arg(QDir::toNativeSeparators(NazwaDoPokazania(FileName)), kto->Uzytkownik,
                 kto->Komputer, kto->Od.toString(QStringLiteral("dd-MM-yyyy HH:mm"))),
        QStringLiteral("Pytanie"), MB_YESNO | MB_ICONWARNING);
    return odp == IDYES;
}

void TfrmMainTenvik2k::PoOtwarciu()
{
    FBlokada.reset();
    const QString plik = CurrFileDataName();
    if (!TBlokadaRekordu::Otwarty(plik))
        FBlokada = TBlokadaRekordu::Zaloz(plik);
    if (const std::optional<QString> powod = TPlikRekordu::PowodTylkoDoOdczytu(plik)) {
        TMyApplication::MessageBox(
            QStringLiteral("Zmian w pliku %1 nie będzie można zapisać: %2.\r\n\r\nAby zachować "
                           "zmiany, zapisz dane pod inną nazwą przyciskiem „Zapisz do pliku”.")
                .arg(QDir::toNativeSeparators(NazwaDoPokazania(plik)), *powod),
            QStringLiteral("Ostrzeżenie"), MB_OK | MB_ICONWARNING);
    }
}

QString TfrmMainTenvik2k::ZachowajBrudnopis()
{
    const QString brudnopis = TPlikRekordu::PlikTymczasowy();
    if (TBlokadaRekordu::Otwarty(brudnopis))
        return QString(); // another run works on it now
    QFile plik(brudnopis);
    if (!QFileInfo(brudnopis).isFile() || !plik.open(QIODevice::ReadOnly)) {
        TPlikRekordu::UsunPlikTymczasowy();
        return QString();
    }
    const QByteArray bajty = plik.readAll();
    plik.close();
    bool dane = false;
    try {
        TPlikRekordu poprzedni(brudnopis);
        TDaneOsoby osoba;
        TOkresyCzasowe okresy;
        TDoliczane doliczane;
        TSzkola szkola;
        poprzedni.Wczytaj(osoba, okresy, &doliczane, &szkola);
        dane = osoba != TDaneOsoby{} || okresy.Count() > 0 || !doliczane.empty() || szkola;
    } catch (const EIniError&) {
        dane = !bajty.trimmed().isEmpty(); // something, if not a record
    }
    QString nazwa;
    if (dane) {
        // A run ended without a question keeps the same bytes itself.
        const QDir folder(APPDATA_PATH);
        bool zachowany = false;
        for (const QString& p :
             folder.entryList({QStringLiteral("Odzyskany_*.tvk")}, QDir::Files, QDir::Name)) {
            QFile f(folder.absoluteFilePath(p));
            if (f.size() == bajty.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bajty)
                zachowany = true;
        }
        if (!zachowany) {
            try {
                nazwa = TPlikRekordu::NowyPlikOdzyskany();
                ReplaceFileAtomically(nazwa, bajty);
            } catch (const EIniError&) {
                // Not kept elsewhere: the scratch file stays and is shown.
                if (!nazwa.isEmpty())
                    QFile::remove(nazwa);
                return QString();
            }
        }
    }
    TPlikRekordu::UsunPlikTymczasowy();
    return nazwa;
}

bool TfrmMainTenvik2k::WczytajZPliku(const QString& FileName)
{
    if (!MoznaOtworzyc(FileName))
        return false;
    TDaneOsoby dane = DaneOsoby();
    try {
        // What would refuse the file comes before the record shown is
        // written back.
        TPlikRekordu::SprawdzDoOtwarcia(FileName);
    } catch (const EIniError& e) {
        PokazBlad(QStringLiteral("Nie udało się otworzyć pliku.\r\n%1").arg(e.Message()));
        return false;
    }
    if (!ZapiszZmiany())
        return false;
    try {
        TDoliczane doliczane = tsDoliczane->Okresy();
        TSzkola szkola = tsWyksztalcenie->Szkola();
        const TSkutekPliku skutek =
            FPlik->WczytajZPliku(FileName, dane, Okresy(), &doliczane, &szkola, false);
        PokazDaneOsoby(dane);
        tsDoliczane->Ustaw(doliczane);
        tsWyksztalcenie->Ustaw(szkola);
        if (skutek.WyczyscPlikEdytowany)
            PlikEdytowany = false;
        if (skutek.WyczyscPlikPierwotny)
            PlikPierwotny = false;
        lblNazwaPliku->setText(skutek.NazwaPliku);
        OdswiezWidok();
        PoOtwarciu();
        ZglosPominiete(skutek.Pominiete, dane);
        return true;
    } catch (const EIniError& e) {
        PokazBlad(QStringLiteral("Nie udało się otworzyć pliku.\r\n%1").arg(e.Message()));
        return false;
    }
}

bool TfrmMainTenvik2k::ZapiszDoPliku(const QString& FileName)
{
    const bool biezacy = TBlokadaRekordu::NazwaBlokady(FileName) ==
                         TBlokadaRekordu::NazwaBlokady(CurrFileDataName());
    if (biezacy && FPlik->ZmienionyPoza()) {
        // Saved over the file this window holds, which another has changed:
        // the same question as writing it back.
        const bool edytowany = std::exchange(PlikEdytowany, true);
        const bool zachowany = ZapiszZmiany();
        PlikEdytowany = edytowany;
        if (!zachowany || FPlik->ZmienionyPoza())
            return false; // kept in a recovery file, the file left as it was
    } else if (!biezacy && !MoznaOtworzyc(FileName)) {
        return false;
    }
    try {
        const TSkutekPliku skutek =
            FPlik->ZapiszDoPliku(FileName, DaneOsoby(), Okresy(), &tsDoliczane->Okresy(),
                                 &tsWyksztalcenie->Szkola());
        PlikEdytowany = false;
        PlikPierwotny = false;
        lblNazwaPliku->setText(skutek.NazwaPliku);
        PoOtwarciu();
        return true;
    } catch (const EIniError& e) {
        PokazBlad(QStringLiteral("Nie udało się zapisać pliku.\r\n%1").arg(e.Message()));
        return false;
    }
}

QString TfrmMainTenvik2k::NazwaDoOtwarcia(const QString& Wybrana)
{
    // An existing file (also a link, a device, one without an extension) is
    // opened as named, so that it is read or refused for what it is.
    const QFileInfo info(Wybrana);
    if (info.exists() || info.isSymLink() || !info.suffix().isEmpty())
        return Wybrana;
    return Wybrana + QStringLiteral(".tvk");
}

namespace {
const QString kSekcjaPlikow = QStringLiteral("Pliki");
const QString kOstatniFolder = QStringLiteral("OstatniFolder");
} // namespace

QString TfrmMainTenvik2k::FolderDokumentow()
{
    // The desktop's documents folder, as the user named it; else Qt's guess.
    QProcess p;
    p.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOCUMENTS")});
    if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString TfrmMainTenvik2k::FolderDialogu() const
{
    // The scratch record's hidden folder is no place for the clerk's files.
    if (!NaBrudnopisie()) {
        const QFileInfo biezacy(NazwaDoPokazania(CurrFileDataName()));
        if (biezacy.absoluteDir().exists())
            return biezacy.absolutePath();
    }
    // The folder last chosen, in this run or (kept in "data.ini") an earlier one.
    QString ostatni = FOstatniFolder;
    if (ostatni.isEmpty() && ConfIni)
        ostatni = ConfIni->ReadString(kSekcjaPlikow, kOstatniFolder, QString());
    if (!ostatni.isEmpty() && QFileInfo(ostatni).isDir())
        return ostatni;
    return FolderDokumentow();
}

std::optional<QString> TfrmMainTenvik2k::WybierzPlik(bool Zapis, const QString& Nazwa)
{
    const QString folder = FolderDialogu();
    std::optional<QString> wybrany;
    if (DialogPliku) {
        wybrany = DialogPliku(Zapis, folder, Nazwa);
    } else {
        wybrany = PokazDialogPliku(Zapis, folder, Nazwa);
    }
    if (wybrany) {
        FOstatniFolder = QFileInfo(*wybrany).absolutePath();
        try {
            if (ConfIni && ConfIni->ReadString(kSekcjaPlikow, kOstatniFolder, QString()) !=
                               FOstatniFolder)
                ConfIni->WriteString(kSekcjaPlikow, kOstatniFolder, FOstatniFolder);
        } catch (const EIniError&) {
            // Not kept for the next run: the dialogs start elsewhere then.
        }
    }
    return wybrany;
}

std::optional<QString> TfrmMainTenvik2k::PokazDialogPliku(bool Zapis, const QString& Folder,
                                                          const QString& Nazwa)
{
    QFileDialog dlg(this, Zapis ? TytulZapisu : TytulOtwierania, Folder);
    dlg.setNameFilters(FiltryPlikow);
    if (Zapis) {
        dlg.setDefaultSuffix(QStringLiteral("tvk"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!Nazwa.isEmpty())
            dlg.selectFile(Nazwa);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // Any name in an existing folder: a new name opens as an empty record.
        dlg.setFileMode(QFileDialog::AnyFile);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

void TfrmMainTenvik2k::btnZapiszClick()
{
    const QString proponowana = edtImie->text() + u'_' + edtNazwisko->text();
    if (proponowana != QStringLiteral("_"))
        FOstatniaNazwa = proponowana;
    const std::optional<QString> plik = WybierzPlik(true, FOstatniaNazwa);
    if (!plik)
        return;
    FOstatniaNazwa = QFileInfo(*plik).completeBaseName();
    ZapiszDoPliku(*plik);
}

bool TfrmMainTenvik2k::OpuscBrudnopis(const QString& Potem)
{
    // What was typed into the scratch file is offered a name first.
    if (!NaBrudnopisie() || !CosWpisano())
        return true;
    const int odp = TMyApplication::MessageBox(
        QStringLiteral("Wpisane dane nie zostały zapisane pod żadną nazwą i po %1 zostaną "
                       "utracone.\r\nCzy chcesz je najpierw zapisać?")
            .arg(Potem),
        QStringLiteral("Pytanie"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (odp == IDYES) {
        btnZapiszClick();
        return !NaBrudnopisie(); // the save dialog was cancelled or the save failed
    }
    return odp == IDNO;
}

void TfrmMainTenvik2k::btn1Click()
{
    if (!OpuscBrudnopis(QStringLiteral("wczytaniu innego pliku")))
        return;
    const std::optional<QString> plik = WybierzPlik(false, QString());
    if (plik)
        WczytajZPliku(NazwaDoOtwarcia(*plik));
}

void TfrmMainTenvik2k::mniNowyClick()
{
    // A scratch record the user chose not to keep is simply left.
    if (NaBrudnopisie()) {
        if (!OpuscBrudnopis(QStringLiteral("rozpoczęciu nowego rekordu")))
            return;
    }
    if (!NaBrudnopisie() && !ZapiszZmiany())
        return;
    FBlokada.reset();
    const QString brudnopis = TPlikRekordu::PlikTymczasowy();
    if (!TBlokadaRekordu::Otwarty(brudnopis))
        TPlikRekordu::UsunPlikTymczasowy();
    FCurrFileDataName = brudnopis;
    FPlik = std::make_unique<TPlikRekordu>(brudnopis);
    FPlik->PrzyjmijStan();
    PokazDaneOsoby(TDaneOsoby{});
    Okresy().Clear();
    tsDoliczane->Ustaw({});
    tsWyksztalcenie->Ustaw(std::nullopt);
    PlikEdytowany = false;
    PlikPierwotny = true;
    lblNazwaPliku->setText(QStringLiteral("?"));
    tmrPlikEdytowanyTimer();
    OdswiezWidok();
    PoOtwarciu();
    // The date fields as after a start, ready for the first digit.
    pgcMain->setCurrentWidget(tsStazOgolny);
    frmSwiadectwa->FormShow();
}

void TfrmMainTenvik2k::tmrPlikEdytowanyTimer()
{
    btnZapisz->setText(PlikEdytowany ? QStringLiteral("Zapisz do pliku *")
                                     : QStringLiteral("Zapisz do pliku"));
}

void TfrmMainTenvik2k::FormKeyDown(QKeyEvent* event, bool& swallow)
{
    TfrmAncestor::FormKeyDown(event, swallow);
    if (swallow || !(event->modifiers() & Qt::ControlModifier) ||
        (event->modifiers() & Qt::AltModifier))
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    int krok = 0;
    switch (event->key()) {
    case Qt::Key_Tab:
        krok = shift ? -1 : 1;
        break;
    case Qt::Key_Backtab:
        krok = -1;
        break;
    case Qt::Key_PageDown:
        krok = shift ? 0 : 1;
        break;
    case Qt::Key_PageUp:
        krok = shift ? 0 : -1;
        break;
    default:
        break;
    }
    if (krok == 0 || pgcMain->count() < 2)
        return;
    swallow = true;
    pgcMain->setCurrentIndex((pgcMain->currentIndex() + krok + pgcMain->count()) %
                             pgcMain->count());
    FokusNaZakladke();
}

void TfrmMainTenvik2k::FokusNaZakladke()
{
    QWidget* strona = pgcMain->currentWidget();
    if (strona == tsStazOgolny)
        return; // the date-from field has it (pgcMainChange)
    if (QWidget* w = focusWidget();
        w && strona->isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
        return;
    for (QWidget* w = strona->nextInFocusChain(); w && w != strona; w = w->nextInFocusChain()) {
        if (strona->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    pgcMain->tabBar()->setFocus(Qt::TabFocusReason);
}

void TfrmMainTenvik2k::pgcMainChange()
{
    if (pgcMain->currentWidget() == tsStazOgolny) {
        frmSwiadectwa->medtOd->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (pgcMain->currentWidget() == tsPodsumowanie)
        ZbudujPodsumowanie();
    OdswiezWidok();
}

// The summary (the nine lines as of the day chosen on the tab, thresholds and
// table) or the timeline, whichever is showing, drawn anew from the record:
// on entering its tab and whenever the record changes under it (a load, an
// edit, new settings). A hidden one is drawn when its tab is entered.
void TfrmMainTenvik2k::OdswiezWidok()
{
    if (!pgcMain || !frmSwiadectwa || !ConfIni)
        return;
    const bool osCzasu = pgcMain->currentWidget() == tsOsCzasu;
    if (!osCzasu && !(pgcMain->currentWidget() == tsPodsumowanie && pnlStazu))
        return;
    // The settings in one look at the file (outside a group each read opens
    // it again); the group ends before any message shows.
    QStringList bledy;
    TIniUpdate odczyt(*ConfIni);
    const TUstawieniaRodzajow rodzaje = TUstawieniaRodzajow::Wczytaj(*ConfIni);
    const TSkaleUprawnien skale =
        osCzasu ? TSkaleUprawnien() : TSkaleUprawnien::Wczytaj(*ConfIni, &bledy);
    const TZasadyUprawnien zasady = TZasadyUprawnien::Wczytaj(*ConfIni, &bledy);
    odczyt.Commit();
    if (osCzasu) {
        tsOsCzasu->Odswiez(Okresy(), rodzaje, &tsDoliczane->Okresy(), zasady.Metoda);
        return;
    }
    pnlStazu->UstawUprawnienia(&tsWyksztalcenie->Szkola(), skale, zasady);
    // Told once for each content of the settings, not at every refresh.
    if (bledy != FBledySkal) {
        FBledySkal = bledy;
        if (!bledy.isEmpty()) {
            TMyApplication::MessageBox(
                QStringLiteral("Nie wszystkie ustawienia uprawnień z pliku „%1” dały się "
                               "odczytać; w ich miejsce obowiązują wartości domyślne:\r\n%2")
                    .arg(TekstDoHtml(QDir::toNativeSeparators(ConfIni->FileName())),
                         TekstDoHtml(bledy.join(QStringLiteral("\r\n")))),
                QStringLiteral("Ostrzeżenie"), MB_OK | MB_ICONWARNING);
        }
    }
    pnlStazu->Odswiez(Okresy(), rodzaje, &tsDoliczane->Okresy());
}

void TfrmMainTenvik2k::mmoPodsumowanieMouseMove()
{
    QTextCursor kursor = mmoPodsumowanie->textCursor();
    if (kursor.hasSelection()) {
        kursor.clearSelection();
        mmoPodsumowanie->setTextCursor(kursor);
    }
}

bool TfrmMainTenvik2k::eventFilter(QObject* watched, QEvent* event)
{
    if (mmoPodsumowanie && watched == mmoPodsumowanie->viewport() &&
        event->type() == QEvent::MouseMove)
        mmoPodsumowanieMouseMove();
    return TfrmAncestor::eventFilter(watched, event);
}

void TfrmMainTenvik2k::mniZamknij1Click()
{
    close();
}

void TfrmMainTenvik2k::mniStronaproduktu1Click()
{
    Pulpit::OtworzAdres(Adresy::StronaProduktu());
}

void TfrmMainTenvik2k::mniUstawienia1Click()
{
    auto* dlg = new TfrmUstawienia(*ConfIni);
    if (dlg->exec() == mrOk) {
        TUstawieniaRodzajow::Wczytaj(*ConfIni).UstawFlagi(Okresy());
        OdswiezWidok();
    }
    delete dlg;
}

void TfrmMainTenvik2k::mniOprogramie1Click()
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmMainTenvik2k::ZamknijBezPytania()
{
    FBezPytania = true;
    close();
}

void TfrmMainTenvik2k::ZakonczNaSygnal()
{
    ZamknijBezPytania();
    // Every event loop ends, the modal ones of open dialogs too: each dialog
    // returns as cancelled (a message window as if closed by its caption),
    // and none opens any more. The record is written when the window goes.
    QCoreApplication::exit(0);
}

void TfrmMainTenvik2k::FormCloseQuery(bool& CanClose)
{
    TfrmAncestor::FormCloseQuery(CanClose);
    CanClose = true;
    if (FBezPytania)
        return;
    if (PlikPierwotny && PlikEdytowany) {
        // "Anuluj", Esc or the question's close box go back to the window, as
        // does a save dialog cancelled after "Tak": nothing is closed.
        const int odp = TMyApplication::MessageBox(
            QStringLiteral("Dane nie zostały zapisane, czy chcesz to zrobić?"),
            QStringLiteral("Pytanie"), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (odp == IDYES)
            btnZapiszClick();
        if ((odp == IDYES && PlikPierwotny) || (odp != IDYES && odp != IDNO)) {
            CanClose = false;
            return;
        }
    }
    // The record goes into the current file on every close; when it cannot,
    // the window stays open unless the user chooses to leave without it.
    // A named record not changed here needs no write it could lose.
    const bool cos = PlikEdytowany || NaBrudnopisie();
    FZapisanyPrzyZamknieciu = ZapiszZmiany(cos) || !cos;
    if (!FZapisanyPrzyZamknieciu) {
        const int odp = TMyApplication::MessageBox(
            QStringLiteral("Dane nie zostały zapisane w pliku %1.\r\nCzy mimo to zamknąć "
                           "program? Wybierz „Nie”, aby zapisać je pod inną nazwą.")
                .arg(QDir::toNativeSeparators(NazwaDoPokazania(CurrFileDataName()))),
            QStringLiteral("Pytanie"), MB_YESNO | MB_ICONWARNING);
        CanClose = odp == IDYES;
    }
}

// The last write failed and nobody can be asked (logout, shutdown): the record
// goes into a new file beside the scratch file.
bool TfrmMainTenvik2k::ZapiszAwaryjnie()
{
    // A scratch file written as it should be goes as it is: the next start
    // then knows its bytes are kept already.
    if (NaBrudnopisie() && !FPlik->ZmienionyPoza()) {
        QString nazwa;
        try {
            QFile brudnopis(CurrFileDataName());
            if (brudnopis.open(QIODevice::ReadOnly)) {
                const QByteArray bajty = brudnopis.readAll();
                nazwa = TPlikRekordu::NowyPlikOdzyskany();
                ReplaceFileAtomically(nazwa, bajty);
                return true;
            }
        } catch (const EIniError&) {
            if (!nazwa.isEmpty())
                QFile::remove(nazwa);
        }
    }
    return ZapiszOdzyskany(false);
}

void TfrmMainTenvik2k::FormDestroy()
{
    TfrmAncestor::FormDestroy();
    tmrPlikEdytowany->stop();
    // A close that went through the question has written the record already.
    if (FPlik && frmSwiadectwa) {
        // Nobody is asked now: a file another has changed meanwhile keeps
        // its content, and the record goes into a recovery file.
        const bool zapisany = FZapisanyPrzyZamknieciu || ZapiszZmiany(false);
        // Nobody can be asked (logout, shutdown): what was typed into the
        // scratch file, or could not be written, is kept in a recovery file
        // too, named at the next start.
        // A record not changed here is in its file as it was read.
        if (FBezPytania && ((!zapisany && (PlikEdytowany || NaBrudnopisie())) ||
                            (NaBrudnopisie() && CosWpisano())))
            ZapiszAwaryjnie();
    }
    if (frmMainTenvik2k == this)
        TfrmLista::PlikEdytowanyHook = nullptr;
    FBlokada.reset();
    FPlik.reset();
    if (--gOknaGlowne == 0) {
        RodzajeOkresow::UstawConfIni(nullptr);
        delete ConfIni;
        ConfIni = nullptr;
    }
    delete frmSwiadectwa;
    frmSwiadectwa = nullptr;
}

TfrmPodgladWydruku* TfrmMainTenvik2k::Podglad() const
{
    return FPodglad.data();
}

TRaportStazu& TfrmMainTenvik2k::RaportStazu()
{
    if (!FRaportStazu)
        FRaportStazu = std::make_unique<TRaportStazu>(Okresy(), iOkresyKursor, iSubOkresyKursor);
    return *FRaportStazu;
}

void TfrmMainTenvik2k::btnDrukujClick()
{
    iOkresyKursor = 0;
    iSubOkresyKursor = 0;
    TRaportStazu& dane = RaportStazu();
    dane.Osoba = DaneOsoby();
    // Kind names as the settings hold them now; the totals and the day are
    // those of the summary on screen (printing never recomputes them).
    dane.Rodzaje = TUstawieniaRodzajow::Wczytaj(*ConfIni);
    dane.UstawStanNaDzien(pnlStazu ? pnlStazu->StanNaDzien() : std::nullopt);
    dane.UstawDoliczane(tsDoliczane->Okresy());
    dane.Staz = pnlStazu ? pnlStazu->Staz() : StazRekordu(Okresy());
    // The entitlements as the summary counts them, printed for a record with
    // a school or extra lines as of the page's one day.
    dane.Uprawnienia.clear();
    if (pnlStazu && (tsWyksztalcenie->Szkola() || !tsDoliczane->Okresy().empty())) {
        const TDzien dzien = DzienRaportu(Okresy(), pnlStazu->StanNaDzien());
        dane.Uprawnienia = pnlStazu->WierszeUprawnien(dzien);
        dane.UprawnieniaNaDzien = Daty::Formatuj(dzien);
    }
    Raport::TRaportPrzygotowany raport;
    QString blad;
    if (!Raport::PrzygotujZPliku(PlikSzablonuRaportu(), dane.Zrodla(), dane.Wartosci(), raport,
                                 blad)) {
        PokazBlad(blad);
        return;
    }
    // The previous prepared report is discarded first.
    if (FPodglad)
        delete FPodglad.data();
    QString nazwa = (dane.Osoba.Imie + u'_' + dane.Osoba.Nazwisko).trimmed();
    if (nazwa == u"_")
        nazwa = QStringLiteral("staz_pracy");
    auto* podglad = new TfrmPodgladWydruku(std::move(raport), nazwa, this);
    podglad->UstawFolder(QFileInfo(NazwaDoPokazania(CurrFileDataName())).absolutePath());
    podglad->setAttribute(Qt::WA_DeleteOnClose);
    podglad->setWindowModality(Qt::ApplicationModal);
    FPodglad = podglad;
    podglad->show();
    podglad->raise();
    podglad->activateWindow();
    // Back to the main window when the preview closes, with or without a
    // window manager to do it.
    connect(podglad, &QDialog::finished, this, [this] { activateWindow(); });
}

