// The start-up baseline: a plain Qt window holding the same kinds of widgets
// as Tenvik's main window (menu, identification fields, tabs with the period
// list, the summary with its table and the timeline, buttons and status
// strip), with nothing else: no style of its own, no icons, no translations, no
// files. Keep it in step when the main window gains widgets.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Tenvik"));
    auto* uklad = new QVBoxLayout(&okno);

    auto* menu = new QMenuBar(&okno);
    QMenu* plik = menu->addMenu(QStringLiteral("Plik"));
    plik->addAction(QStringLiteral("Ustawienia..."));
    plik->addAction(QStringLiteral("Zamknij"));
    QMenu* pomoc = menu->addMenu(QStringLiteral("Pomoc"));
    pomoc->addAction(QStringLiteral("O programie..."));
    uklad->setMenuBar(menu);

    auto* dane = new QGridLayout;
    const char* etykiety[] = {"Imię:", "Nazwisko:", "PESEL:", "Identyfikator dodatkowy:"};
    for (int i = 0; i < 4; ++i) {
        dane->addWidget(new QLabel(QString::fromUtf8(etykiety[i])), i, 0);
        dane->addWidget(new QLineEdit, i, 1);
    }
    dane->addWidget(new QPushButton(QStringLiteral("Zapisz do pliku")), 0, 2);
    dane->addWidget(new QPushButton(QStringLiteral("Wczytaj z pliku")), 1, 2);
    uklad->addLayout(dane);

    auto* zakladki = new QTabWidget;
    auto* edycja = new QWidget;
    auto* siatka = new QGridLayout(edycja);
    auto* drzewo = new QTreeWidget;
    drzewo->setHeaderHidden(true);
    siatka->addWidget(drzewo, 0, 0, 6, 3);
    int w = 0;
    for (const char* napis : {"Zmień...", "Usuń", "Usuń wszystkie...", "Okresy zawarte..."})
        siatka->addWidget(new QPushButton(QString::fromUtf8(napis)), w++, 3);
    siatka->addWidget(new QComboBox, 6, 3);
    for (int k = 0; k < 2; ++k) {
        auto* data = new QLineEdit;
        data->setInputMask(QStringLiteral("99-99-9999;_"));
        siatka->addWidget(data, 7, k * 2);
    }
    siatka->addWidget(new QLabel, 7, 1);
    siatka->addWidget(new QPushButton(QStringLiteral("Dodaj")), 7, 3);
    zakladki->addTab(edycja, QStringLiteral("Edycja danych"));
    auto* podsumowanie = new QWidget;
    auto* uklPods = new QVBoxLayout(podsumowanie);
    auto* naDzien = new QHBoxLayout;
    naDzien->addWidget(new QLabel(QStringLiteral("Stan na dzień:")));
    auto* dzien = new QLineEdit;
    dzien->setInputMask(QStringLiteral("99-99-9999;_"));
    naDzien->addWidget(dzien);
    uklPods->addLayout(naDzien);
    uklPods->addWidget(new QPlainTextEdit);
    uklPods->addWidget(new QLabel);
    uklPods->addWidget(new QLabel(QStringLiteral("Progi stażu:")));
    uklPods->addWidget(new QListWidget);
    uklPods->addWidget(new QTableWidget(0, 6));
    uklPods->addWidget(new QPushButton(QStringLiteral("Drukuj")));
    zakladki->addTab(podsumowanie, QStringLiteral("Podsumowanie"));
    auto* os = new QWidget;
    auto* uklOs = new QVBoxLayout(os);
    uklOs->addWidget(new QWidget, 1);
    uklOs->addWidget(new QPushButton(QStringLiteral("Zapisz obraz...")));
    zakladki->addTab(os, QStringLiteral("Oś czasu"));
    uklad->addWidget(zakladki, 1);

    auto* pasek = new QHBoxLayout;
    pasek->addWidget(new QLabel(QStringLiteral("frm")));
    pasek->addStretch();
    pasek->addWidget(new QLabel(QStringLiteral("1.6.0.94")));
    pasek->addWidget(new QToolButton);
    uklad->addLayout(pasek);

    okno.resize(640, 560);
    okno.show();
    return app.exec();
}
