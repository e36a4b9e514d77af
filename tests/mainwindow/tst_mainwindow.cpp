// The main window driven offscreen through the flows a clerk goes through.
#include "FolderyTestowe.h"
#include "PelnyDysk.h"
#include "app/MainTenvik2k.h"
#include "app/OsCzasu.h"
#include "app/Ustawienia.h"
#include "app/PanelStazu.h"
#include "model/Uprawnienia.h"

#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include "app/ZakladkaDoliczanych.h"
#include "app/ZakladkaOsiCzasu.h"
#include "app/ZakladkaWyksztalcenia.h"
#include "core/MainTenvik2kModule.h"
#include "core/PlikRekordu.h"
#include "editor/DatePicker.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/NazwyZBajtow.h"
#include "platform/SygnalyZakonczenia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/sysmacros.h>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedNameOnlyCountsAsChange();
    void closeQuestionAnswers_data();
    void closeQuestionAnswers();
    void recordFromCommandLineIsWrittenBack();
    void extraLinesKeptThroughSaves();
    void schoolRefusedIsToldWithItsReason();
    void saveUnderName();
    void dialogsStartWhereTheClerksFilesAre();
    void peselWarnsWithoutRefusing_data();
    void peselWarnsWithoutRefusing();
    void summaryOfTheWorkedExample();
    void settingsDialogChangesTheTotal();
    void failedWriteKeepsTheRecord();
    void openedFileFailureChangesNothing();
    void fieldsRefuseWhatTheFileCannotHold();
    void terminationClosesWithoutQuestion();
    void commandLineFileRefused_data();
    void commandLineFileRefused();
    void loadTellsWhatItLeftOut();
    void textFromTheRecordIsNoHtml();
    void unreadableScalesAreTold();
    void subPeriodPastItsPeriodIsCutAndTold();
    void schoolTabOffersEveryLevel();
    void scratchRecordOfferedBeforeOpen_data();
    void scratchRecordOfferedBeforeOpen();
    void pastedLineBreakIsDropped();
    void signalEndsOpenDialogs_data();
    void signalEndsOpenDialogs();
    void viewsShowTheLoadedRecordAtOnce();
    void recoveryFileNamedOnce();
    void openTakesAnExistingNameAsItIs_data();
    void openTakesAnExistingNameAsItIs();
    void programOptions_data();
    void programOptions();
    void nameInWindows1250Bytes();
    void terminationOnReadOnlyDiskKeepsTheRecord();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start(const QStringList& parametry = {});
    void DodajOkres(TfrmMainTenvik2k& okno, const QString& od, const QString& doo);
    QString Tymczasowy() const { return APPDATA_PATH + "temp.ini"; }

    std::unique_ptr<QTemporaryDir> FKatalog;
    QList<std::pair<bool, QString>> FDialogi; // (save?, proposed name) asked
    QList<std::optional<QString>> FOdpowiedzi;
};

void TestMainWindow::init()
{
    FKatalog = std::make_unique<QTemporaryDir>();
    UstawFolderyTestowe(FKatalog->path());
    InitAppConsts();
    InitMainTenvik2kModule();
    TMessageBoxScript::Begin();
    FDialogi.clear();
    FOdpowiedzi.clear();
    TfrmMainTenvik2k::DialogPliku = [this](bool zapis, const QString&, const QString& nazwa) {
        FDialogi.append({zapis, nazwa});
        return FOdpowiedzi.isEmpty() ? std::nullopt : FOdpowiedzi.takeFirst();
    };
}

void TestMainWindow::cleanup()
{
    TfrmMainTenvik2k::DialogPliku = nullptr;
    TMessageBoxScript::End();
    FinalizeMainTenvik2kModule();
    FinalizeAppConsts();
    FKatalog.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestMainWindow::Start(const QStringList& parametry)
{
    auto okno = std::make_unique<TfrmMainTenvik2k>(parametry);
    okno->show();
    return okno;
}

void TestMainWindow::DodajOkres(TfrmMainTenvik2k& okno, const QString& od, const QString& doo)
{
    TfrmLista* panel = okno.Panel();
    panel->medtOd->SetText(od);
    panel->medtDo->SetText(doo);
    panel->btnDodajClick();
}

// The person's fields are the record too: typing a name only and closing
// asks; after "Nie" the scratch record keeps the name, and the next start
// keeps it as a recovery file and names it before it starts empty.
void TestMainWindow::typedNameOnlyCountsAsChange()
{
    auto okno = Start();
    QTest::keyClicks(okno->edtImie, "Zofia");
    QVERIFY(okno->PlikEdytowany);
    TMessageBoxScript::Answer(IDNO);
    QVERIFY(okno->close());
    okno.reset();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY(FDialogi.isEmpty());
    QCOMPARE(TIniFile(Tymczasowy()).ReadString("Dane", "Imie", ""), QStringLiteral("Zofia"));

    TMessageBoxScript::ClearCalls();
    auto nastepne = Start();
    QCOMPARE(nastepne->edtImie->text(), QString());
    QCOMPARE(nastepne->lblNazwaPliku->text(), QStringLiteral("?"));
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    QCOMPARE(TIniFile(APPDATA_PATH + odzyskane.first()).ReadString("Dane", "Imie", ""),
             QStringLiteral("Zofia"));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains(
                 QDir::toNativeSeparators(APPDATA_PATH + odzyskane.first())),
             qPrintable(TMessageBoxScript::Calls()[0].Text));
    nastepne->ZamknijBezPytania();
    nastepne.reset();
    // Named once: the start after says nothing of it.
    TMessageBoxScript::ClearCalls();
    Start()->ZamknijBezPytania();
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

void TestMainWindow::closeQuestionAnswers_data()
{
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("dialogZapisu");
    QTest::addColumn<bool>("zamkniete");
    QTest::newRow("Nie: closed, no save dialog") << IDNO << false << true;
    QTest::newRow("Tak, then the save dialog is cancelled: back to the window")
        << IDYES << true << false;
    QTest::newRow("Anuluj or Esc: back to the window") << IDCANCEL << false << false;
    QTest::newRow("closed by the caption: back to the window") << 0 << false << false;
}

void TestMainWindow::closeQuestionAnswers()
{
    QFETCH(int, odpowiedz);
    QFETCH(bool, dialogZapisu);
    QFETCH(bool, zamkniete);
    auto okno = Start();
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    QVERIFY(okno->PlikEdytowany);
    TMessageBoxScript::Answer(odpowiedz);
    QCOMPARE(okno->close(), zamkniete);
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall pytanie = TMessageBoxScript::Calls().first();
    QCOMPARE(pytanie.Text, QStringLiteral("Dane nie zostały zapisane, czy chcesz to zrobić?"));
    QCOMPARE(pytanie.Caption, QStringLiteral("Pytanie"));
    QCOMPARE(pytanie.Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    QCOMPARE(FDialogi.size(), dialogZapisu ? 1 : 0);
    QCOMPARE(okno->Okresy().Count(), 1);
    okno.reset();
    QCOMPARE(TIniFile(Tymczasowy()).ReadString("Main", "Main0", ""),
             QStringLiteral("36526;36891;0"));
}

void TestMainWindow::recordFromCommandLineIsWrittenBack()
{
    const QString plik = FKatalog->path() + "/Jan_Kowalski.tvk";
    {
        TIniFile ini(plik);
        ini.WriteString("Dane", "Imie", "Jan");
        ini.WriteString("Main", "Main0", "36526;36891;0");
    }
    auto okno = Start({plik});
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    QCOMPARE(okno->Okresy().Count(), 1);
    QVERIFY(!okno->PlikPierwotny);
    QCOMPARE(okno->lblNazwaPliku->text(), QDir::toNativeSeparators(plik));
    DodajOkres(*okno, "01-01-2001", "31-01-2001");
    QVERIFY(okno->close());
    okno.reset();
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(TIniFile(plik).ReadString("Main", "Main1", ""), QStringLiteral("36892;36922;0"));

    // Two parameters (an unquoted path with a blank) are ignored.
    auto dwa = Start({"/tmp/a", "b.tvk"});
    QCOMPARE(dwa->CurrFileDataName(), Tymczasowy());
    QVERIFY(dwa->PlikPierwotny);
}

// Lines typed into "Okresy doliczane" reach the file and come back; a record
// read and written again keeps its bytes; the summary gains the two blocks;
// a refused line is told and the file kept as .bak.
void TestMainWindow::extraLinesKeptThroughSaves()
{
    const QString plik = FKatalog->path() + "/doliczane.tvk";
    {
        TIniFile ini(plik);
        ini.WriteString("Dane", "Imie", "Jan");
        ini.WriteString("Main", "Main0", "42005;44196;0"); // 01-01-2015..31-12-2020
    }
    auto okno = Start({plik});
    TZakladkaDoliczanych* tab = okno->tsDoliczane;
    QCOMPARE(okno->pgcMain->tabText(okno->pgcMain->indexOf(tab)),
             QStringLiteral("Okresy doliczane"));
    tab->dtpOd->setDate(QDate(2018, 1, 1));
    tab->dtpDo->setDate(QDate(2021, 12, 31));
    tab->edPlatnik->setText(QStringLiteral("Zakład Usług Żółw"));
    QVERIFY(tab->Dodaj());
    QVERIFY(okno->PlikEdytowany);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    const QStringList linie = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(linie.mid(9), (QStringList{"Zatrudnienie z okresami równoległymi",
                                        "Lat: 6 Miesięcy: 0 Dni: 0",
                                        "Łącznie z okresami z art. 302¹ KP",
                                        "Lat: 7 Miesięcy: 0 Dni: 0"}));
    QVERIFY(okno->close());
    okno.reset();
    TIniFile zapisany(plik);
    QCOMPARE(zapisany.ReadString("Doliczane", "Doliczane0", ""), QStringLiteral("43101;44561;2"));
    QCOMPARE(zapisany.ReadString("Doliczane0", "Platnik", ""), QStringLiteral("Zakład Usług Żółw"));

    QFile f(plik);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    f.close();
    QVERIFY(bajty.contains("Platnik=Zak\xb3" "ad Us\xb3ug \xaf\xf3\xb3w\r\n")); // Windows-1250
    auto drugie = Start({plik});
    QCOMPARE(drugie->tsDoliczane->Okresy().size(), std::size_t(1));
    QVERIFY(drugie->close());
    drugie.reset();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bajty);
    f.close();

    // A line the load refuses is told and the file as read kept as .bak.
    TIniFile(plik).WriteString("Doliczane", "Doliczane1", "40269;40298;O");
    auto trzecie = Start({plik});
    QCOMPARE(trzecie->tsDoliczane->Okresy().size(), std::size_t(1));
    QVERIFY(!TMessageBoxScript::Calls().isEmpty());
    QVERIFY(TMessageBoxScript::Calls().last().Text.contains("Doliczane1"));
    QVERIFY(trzecie->close());
    trzecie.reset();
    QVERIFY(QFile::exists(plik + ".bak"));
}

// A school section that does not parse: the window says which lines it left
// out and why, shows no school, and the next write keeps the file as .bak.
void TestMainWindow::schoolRefusedIsToldWithItsReason()
{
    const QString plik = FKatalog->path() + "/szkola.tvk";
    {
        TIniFile ini(plik);
        ini.WriteString("Main", "Main0", "42005;44196;0");
        ini.WriteString("Wyksztalcenie", "Poziom", "2");
        ini.WriteString("Wyksztalcenie", "Od", "37000");
        ini.WriteString("Wyksztalcenie", "Do", "36000");
        ini.WriteString("Wyksztalcenie", "Lata", "4");
    }
    auto okno = Start({plik});
    QCOMPARE(okno->tsWyksztalcenie->Szkola(), std::nullopt);
    QVERIFY(!TMessageBoxScript::Calls().isEmpty());
    const QString tekst = TMessageBoxScript::Calls().last().Text;
    QVERIFY2(tekst.contains("wiersz „Do=36000” w sekcji [Wyksztalcenie]: wykształcenie pominięte "
                            "w całości: data ukończenia szkoły jest wcześniejsza niż data "
                            "rozpoczęcia"),
             qPrintable(tekst));
    QVERIFY(okno->close());
    okno.reset();
    QVERIFY(QFile::exists(plik + ".bak"));
}

void TestMainWindow::saveUnderName()
{
    auto okno = Start();
    // Both name fields empty: no name is proposed.
    FOdpowiedzi.append(std::nullopt);
    okno->btnZapiszClick();
    QCOMPARE(FDialogi.last(), std::make_pair(true, QString()));

    okno->edtImie->setText("Adam");
    okno->edtNazwisko->setText("Przykładowy");
    DodajOkres(*okno, "01-01-2000", "31-12-2005");
    QTRY_COMPARE_WITH_TIMEOUT(okno->btnZapisz->text(), QStringLiteral("Zapisz do pliku *"), 1500);

    const QString cel = FKatalog->path() + "/Adam_Przykładowy.tvk";
    FOdpowiedzi.append(cel);
    okno->btnZapiszClick();
    QCOMPARE(FDialogi.last(), std::make_pair(true, QStringLiteral("Adam_Przykładowy")));
    QCOMPARE(okno->lblNazwaPliku->text(), cel);
    QCOMPARE(okno->CurrFileDataName(), cel);
    QVERIFY(!okno->PlikEdytowany && !okno->PlikPierwotny);
    QTRY_COMPARE_WITH_TIMEOUT(okno->btnZapisz->text(), QStringLiteral("Zapisz do pliku"), 1500);

    QVERIFY(okno->close());
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    okno.reset();
    QCOMPARE(TIniFile(cel).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Przykładowy"));
}

// The open and save dialogs start in the current record's folder, else in
// the folder last chosen, else in the documents folder the desktop names;
// never in the hidden folder of the scratch record.
void TestMainWindow::dialogsStartWhereTheClerksFilesAre()
{
    const QString dom = FKatalog->path() + "/dom";
    const QString dokumenty = dom + "/Dokumenty";
    QVERIFY(QDir().mkpath(dokumenty));
    QVERIFY(QDir().mkpath(dom + "/.config"));
    QFile katalogi(dom + "/.config/user-dirs.dirs");
    QVERIFY(katalogi.open(QIODevice::WriteOnly));
    katalogi.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    katalogi.close();
    const QByteArray staryDom = qgetenv("HOME");
    const QByteArray staryConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dom));
    qunsetenv("XDG_CONFIG_HOME");
    const auto przywroc = qScopeGuard([&] {
        qputenv("HOME", staryDom);
        if (!staryConfig.isNull())
            qputenv("XDG_CONFIG_HOME", staryConfig);
    });
    QStringList foldery;
    TfrmMainTenvik2k::DialogPliku = [&](bool, const QString& folder, const QString&) {
        foldery << folder;
        return FOdpowiedzi.isEmpty() ? std::nullopt : FOdpowiedzi.takeFirst();
    };

    auto okno = Start();
    okno->btn1Click(); // cancelled
    QCOMPARE(foldery.takeLast(), dokumenty);
    // A record chosen elsewhere: the next dialog starts there.
    const QString inny = FKatalog->path() + "/kadry/2026";
    QVERIFY(QDir().mkpath(inny));
    FOdpowiedzi.append(inny + "/nowak.tvk");
    okno->btn1Click();
    QCOMPARE(foldery.takeLast(), dokumenty);
    QCOMPARE(okno->CurrFileDataName(), inny + "/nowak.tvk");
    okno->btnZapiszClick();
    QCOMPARE(foldery.takeLast(), inny);
    okno.reset();

    // The next run on the scratch record starts where the last file was
    // chosen; still on the scratch record after a file was chosen (and
    // refused), the next dialog starts in that file's folder.
    okno = Start();
    const QString wybrany = FKatalog->path() + "/archiwum";
    QVERIFY(QDir().mkpath(wybrany));
    QFile list(wybrany + "/list.txt");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Szanowni Państwo,\n");
    list.close();
    FOdpowiedzi.append(wybrany + "/list.txt");
    okno->btn1Click();
    QCOMPARE(foldery.takeLast(), inny);
    QCOMPARE(okno->CurrFileDataName(), TPlikRekordu::PlikTymczasowy());
    okno->btnZapiszClick();
    QCOMPARE(foldery.takeLast(), wybrany);
    for (const QString& f : foldery)
        QVERIFY(!f.startsWith(APPDATA_PATH.chopped(1)));
}

void TestMainWindow::peselWarnsWithoutRefusing_data()
{
    QTest::addColumn<QString>("pesel");
    QTest::addColumn<QString>("ostrzezenie"); // empty: none
    QTest::newRow("valid") << "44051401359"
                           << "";
    QTest::newRow("valid, born in 2000s") << "02270803624"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("ten digits") << "4405140135"
                                << "PESEL powinien mieć 11 cyfr, a ma ich 10.";
    QTest::newRow("wrong check digit")
        << "44051401358"
        << "Cyfra kontrolna numeru PESEL się nie zgadza: sprawdź numer.";
    QTest::newRow("not digits") << "4405140135X"
                                << "PESEL powinien składać się z 11 cyfr, bez innych znaków.";
}

// The PESEL field warns under itself but keeps what was typed, and the
// record is saved with it.
void TestMainWindow::peselWarnsWithoutRefusing()
{
    QFETCH(QString, pesel);
    QFETCH(QString, ostrzezenie);
    auto okno = Start();
    okno->show();
    okno->edtPesel->setFocus();
    QTest::keyClicks(okno->edtPesel, pesel);
    QCOMPARE(okno->edtPesel->text(), pesel);
    QCOMPARE(okno->lblPesel->isVisible(), !ostrzezenie.isEmpty());
    if (!ostrzezenie.isEmpty())
        QCOMPARE(okno->lblPesel->text(), ostrzezenie);
    // Loaded from a file, the same.
    const QString plik = FKatalog->path() + "/pesel.tvk";
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Dane]\r\nPesel=" + pesel.toLatin1() + "\r\n[Main]\r\nCount=0\r\n");
    f.close();
    okno->edtPesel->clear();
    QVERIFY(!okno->lblPesel->isVisible());
    FOdpowiedzi.append(plik);
    okno->btn1Click();
    QCOMPARE(okno->edtPesel->text(), pesel);
    QCOMPARE(okno->lblPesel->isVisible(), !ostrzezenie.isEmpty());
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

void TestMainWindow::summaryOfTheWorkedExample()
{
    const QString plik = QStringLiteral(TENVIK_TEST_DATA "/przyklad.tvk");
    const QString kopia = FKatalog->path() + "/przyklad.tvk";
    QVERIFY(QFile::copy(plik, kopia));
    auto okno = Start({kopia});
    QVERIFY(okno->mmoPodsumowanie == nullptr); // built when first shown
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    const QString oczekiwane = QStringLiteral("Ogółem\nLat: 5 Miesięcy: 8 Dni: 0\nw tym\n"
                                              "Urlop bezpłatny\nLat: 0 Miesięcy: 4 Dni: 0\n"
                                              "Służba wojskowa\nLat: 0 Miesięcy: 0 Dni: 0\n"
                                              "Warunki szkodliwe\nLat: 0 Miesięcy: 0 Dni: 0");
    QCOMPARE(okno->mmoPodsumowanie->toPlainText(), oczekiwane);
    okno->pgcMain->setCurrentWidget(okno->tsStazOgolny);
    QCOMPARE(okno->focusWidget(), okno->Panel()->medtOd);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(okno->mmoPodsumowanie->toPlainText(), oczekiwane); // cleared, not appended

    // A mouse drag selects nothing; the keyboard still does.
    QTest::mousePress(okno->mmoPodsumowanie->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(okno->mmoPodsumowanie->viewport(), QPoint(150, 40));
    QTest::mouseRelease(okno->mmoPodsumowanie->viewport(), Qt::LeftButton, {}, QPoint(150, 40));
    QVERIFY(!okno->mmoPodsumowanie->textCursor().hasSelection());
    okno->mmoPodsumowanie->setFocus();
    QTest::keyClick(okno->mmoPodsumowanie, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(okno->mmoPodsumowanie->textCursor().hasSelection());
}

void TestMainWindow::settingsDialogChangesTheTotal()
{
    const QString kopia = FKatalog->path() + "/przyklad.tvk";
    QVERIFY(QFile::copy(QStringLiteral(TENVIK_TEST_DATA "/przyklad.tvk"), kopia));
    auto okno = Start({kopia});

    // The dialog shows the defaults; cancelling writes nothing.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmUstawienia*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->edt1->text(), QStringLiteral("Urlop bezpłatny"));
        QVERIFY(dlg->chk1->isChecked() && !dlg->chk2->isChecked() && !dlg->chk3->isChecked());
        dlg->edt1->setText("Zmienione");
        dlg->btnClose->click();
    });
    okno->mniUstawienia1Click();
    QVERIFY(!QFile::exists(APPCONFIG_PATH + "data.ini"));

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmUstawienia*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->chk1->setChecked(false);
        dlg->edt2->setText("");
        dlg->btnOK->click();
    });
    okno->mniUstawienia1Click();
    QCOMPARE(TIniFile(APPCONFIG_PATH + "data.ini").ReadString("OkresA", "Niez", ""),
             QStringLiteral("0"));
    QVERIFY(!okno->Okresy().ANiezaliczany());

    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    const QStringList linie = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(linie.value(1), QStringLiteral("Lat: 6 Miesięcy: 0 Dni: 0"));
    QCOMPARE(linie.value(5), QString()); // a cleared name gives an empty caption line
    // The anniversary rule by default: six whole years from 01-01-2000 end
    // on 31-12-2005, the ten years (projected) on 31-12-2009.
    QCOMPARE(okno->pnlStazu->lstProgiStazu->item(0)->text(),
             QStringLiteral("10 lat stażu: 31-12-2009 (prognoza)"));

    // The rule for dates of rights and the employer, kept in "data.ini" and
    // shown at once.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmUstawienia*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->cbMetodaDat->currentData().toInt(), int(TMetodaStazu::msRocznicowa));
        QCOMPARE(dlg->cbPracodawca->currentData().toInt(), int(TSektorPracodawcy::spInny));
        dlg->cbMetodaDat->setCurrentIndex(
            dlg->cbMetodaDat->findData(int(TMetodaStazu::msKalendarzowa)));
        dlg->cbPracodawca->setCurrentIndex(
            dlg->cbPracodawca->findData(int(TSektorPracodawcy::spPubliczny)));
        dlg->btnOK->click();
    });
    okno->mniUstawienia1Click();
    TIniFile dane(APPCONFIG_PATH + "data.ini");
    QCOMPARE(dane.ReadString("Uprawnienia", "Metoda", ""), QStringLiteral("kalendarzowa"));
    QCOMPARE(dane.ReadString("Pracodawca", "Sektor", ""), QStringLiteral("publiczny"));
    QCOMPARE(dane.ReadString("OkresA", "Niez", ""), QStringLiteral("0")); // kept
    QCOMPARE(okno->pnlStazu->lstProgiStazu->item(0)->text(),
             QStringLiteral("10 lat stażu: 30-12-2009 (prognoza)"));
    QVERIFY(okno->pnlStazu->lblProgiStazu->text().contains(u"arytmetyka podsumowania"));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmUstawienia*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->cbMetodaDat->currentData().toInt(), int(TMetodaStazu::msKalendarzowa));
        QCOMPARE(dlg->cbPracodawca->currentData().toInt(), int(TSektorPracodawcy::spPubliczny));
        dlg->btnClose->click();
    });
    okno->mniUstawienia1Click();
}

// The current file's folder disappears: closing reports it, the record stays
// on screen, and leaving without it needs an explicit "Tak".
void TestMainWindow::failedWriteKeepsTheRecord()
{
    const QString folder = FKatalog->path() + "/zniknie";
    QDir().mkpath(folder);
    const QString plik = folder + "/rekord.tvk";
    auto okno = Start({plik});
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    QVERIFY(QDir(folder).removeRecursively());
    QFile zawada(folder); // a plain file where the folder was: no write can succeed
    QVERIFY(zawada.open(QIODevice::WriteOnly));
    zawada.close();

    TMessageBoxScript::Answer(IDOK);
    TMessageBoxScript::Answer(IDNO);
    QVERIFY(!okno->close());
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
    QCOMPARE(TMessageBoxScript::Calls()[0].Flags, MB_OK | MB_ICONERROR);
    QVERIFY(TMessageBoxScript::Calls()[0].Text.contains("rekord.tvk"));
    QVERIFY(okno->isVisible());
    QCOMPARE(okno->Okresy().Count(), 1);

    // Saved elsewhere, it closes normally.
    const QString inny = FKatalog->path() + "/inny.tvk";
    FOdpowiedzi.append(inny);
    okno->btnZapiszClick();
    QCOMPARE(okno->CurrFileDataName(), inny);
    QVERIFY(okno->close());
    okno.reset();
    QCOMPARE(TIniFile(inny).ReadString("Main", "Main0", ""), QStringLiteral("36526;36891;0"));
}

void TestMainWindow::openedFileFailureChangesNothing()
{
    const QString folder = FKatalog->path() + "/zniknie";
    QDir().mkpath(folder);
    auto okno = Start({folder + "/rekord.tvk"});
    okno->edtImie->setText("Ewa");
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    QVERIFY(QDir(folder).removeRecursively());
    QFile zawada(folder);
    QVERIFY(zawada.open(QIODevice::WriteOnly));
    zawada.close();

    const QString inny = FKatalog->path() + "/inny.tvk";
    TIniFile(inny).WriteString("Dane", "Imie", "Inna");
    TMessageBoxScript::Answer(IDOK);
    QVERIFY(!okno->WczytajZPliku(inny));
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Ewa"));
    QCOMPARE(okno->Okresy().Count(), 1);
    QVERIFY(okno->CurrFileDataName().endsWith("rekord.tvk"));
    QVERIFY(okno->PlikEdytowany);
    okno->ZamknijBezPytania(); // rescue copy beside the scratch file
    okno.reset();
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    QCOMPARE(TIniFile(APPDATA_PATH + odzyskane.first()).ReadString("Dane", "Imie", ""),
             QStringLiteral("Ewa"));
}

void TestMainWindow::fieldsRefuseWhatTheFileCannotHold()
{
    auto okno = Start();
    QTest::keyClicks(okno->edtNazwisko, "Zolc");
    okno->edtNazwisko->clear();
    okno->edtNazwisko->insert(QString::fromUtf8("Żółć✓€"));
    QCOMPARE(okno->edtNazwisko->text(), QString::fromUtf8("Żółć€"));
    okno->edtPesel->insert(QString::fromUtf8("12😀34"));
    QCOMPARE(okno->edtPesel->text(), QStringLiteral("1234"));
}

void TestMainWindow::terminationClosesWithoutQuestion()
{
    auto okno = Start();
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    okno->ZamknijBezPytania();
    QVERIFY(!okno->isVisible());
    okno.reset();
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(TIniFile(Tymczasowy()).ReadString("Main", "Main0", ""),
             QStringLiteral("36526;36891;0"));
    // The next start deletes temp.ini: the typed record is also kept.
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    QCOMPARE(TIniFile(APPDATA_PATH + odzyskane.first()).ReadString("Main", "Main0", ""),
             QStringLiteral("36526;36891;0"));

    // The next start finds those bytes kept already: no second copy. An
    // empty scratch record or a named file needs no rescue copy.
    Start()->ZamknijBezPytania();
    const QString nazwany = FKatalog->path() + "/nazwany.tvk";
    auto drugie = Start({nazwany});
    drugie->edtImie->setText("Ewa");
    drugie->ZamknijBezPytania();
    drugie.reset();
    QCOMPARE(QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"}), odzyskane);
    QCOMPARE(TIniFile(nazwany).ReadString("Dane", "Imie", ""), QStringLiteral("Ewa"));
}

void TestMainWindow::commandLineFileRefused_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("powod");
    QTest::newRow("a folder") << "folder"
                              << "to jest folder";
    QTest::newRow("a picture") << "obraz"
                               << "to nie jest plik stażu pracy";
    QTest::newRow("a pipe") << "fifo"
                            << "to nie jest zwykły plik";
    QTest::newRow("a link loop") << "petla"
                                 << "dowiązania symboliczne tworzą pętlę";
}

void TestMainWindow::commandLineFileRefused()
{
    // The message "Wczytaj z pliku" gives; the run goes on with the scratch
    // record and the file named stays untouched.
    QFETCH(QString, rodzaj);
    QFETCH(QString, powod);
    const QString obcy = FKatalog->path() + "/" + rodzaj;
    const QByteArray obraz("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    if (rodzaj == "folder") {
        QVERIFY(QDir().mkpath(obcy));
    } else if (rodzaj == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(obcy).constData(), 0600), 0);
    } else if (rodzaj == "petla") {
        QVERIFY(QFile::link(obcy + "2", obcy));
        QVERIFY(QFile::link(obcy, obcy + "2"));
    } else {
        QFile f(obcy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(obraz);
    }
    auto okno = Start({obcy});
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall blad = TMessageBoxScript::Calls().first();
    QVERIFY2(blad.Text.startsWith(QStringLiteral("Nie udało się otworzyć pliku.\r\n"
                                                 "Nie można otworzyć pliku „%1”: ")
                                      .arg(obcy)),
             qPrintable(blad.Text));
    QVERIFY2(blad.Text.contains(powod), qPrintable(blad.Text));
    QCOMPARE(blad.Flags & 0xF0, MB_ICONERROR);
    QCOMPARE(okno->CurrFileDataName(), Tymczasowy());
    QVERIFY(okno->PlikPierwotny);

    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    TMessageBoxScript::Answer(IDNO);
    QVERIFY(okno->close());
    okno.reset();
    if (rodzaj == "obraz") {
        QFile f(obcy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), obraz);
    }
    QCOMPARE(TIniFile(Tymczasowy()).ReadString("Main", "Main0", ""),
             QStringLiteral("36526;36891;0"));
    if (rodzaj == "petla") // nothing was written in the link's place
        QVERIFY(QFileInfo(obcy).isSymLink());
}

// A refused line with HTML in it reaches the message as text: no link, no
// picture.
void TestMainWindow::textFromTheRecordIsNoHtml()
{
    const QString plik = FKatalog->path() + "/wrogi.tvk";
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Dane]\r\nImie=Jan\r\n[Main]\r\nMain0=36526;36891;0\r\n"
            "Main1=<a href=\"file:///tmp/evil.desktop\">kliknij</a><img "
            "src=\"file:///tmp/x.png\">\r\n");
    f.close();
    auto okno = Start({plik});
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const QString tekst = TMessageBoxScript::Calls().first().Text;
    QVERIFY2(!tekst.contains("<a ") && !tekst.contains("<img"), qPrintable(tekst));
    QVERIFY2(tekst.contains("&lt;a href=\"file:///tmp/evil.desktop\"&gt;kliknij&lt;/a&gt;"),
             qPrintable(tekst));
    okno->ZamknijBezPytania();
}

// A scale value in "data.ini" that does not read is told on the summary tab,
// once for the same settings.
void TestMainWindow::unreadableScalesAreTold()
{
    QFile ustawienia(PlikUstawien());
    QVERIFY(ustawienia.open(QIODevice::WriteOnly));
    ustawienia.write("[Dodatek]\r\nOd=10 ; po 10 latach\r\n[Pracodawca]\r\nSektor=gmina\r\n");
    ustawienia.close();
    auto okno = Start();
    DodajOkres(*okno, "01-01-2000", "31-12-2005");
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall c = TMessageBoxScript::Calls().first();
    QCOMPARE(c.Caption, QStringLiteral("Ostrzeżenie"));
    QVERIFY2(c.Text.contains("[Dodatek] Od=10 ; po 10 latach: to nie jest liczba całkowita"),
             qPrintable(c.Text));
    QVERIFY2(c.Text.contains("[Pracodawca] Sektor=gmina: nieznana wartość"), qPrintable(c.Text));
    okno->pgcMain->setCurrentWidget(okno->tsStazOgolny);
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    okno->ZamknijBezPytania();
}

void TestMainWindow::loadTellsWhatItLeftOut()
{
    // A hand-edited record: an overlapping period, a line after a gap, and
    // a name Windows-1250 cannot hold (the file is UTF-8, as its Polish
    // letter shows).
    const QString plik = FKatalog->path() + "/reczny.tvk";
    const QByteArray tresc = "[Dane]\r\nImie=Иван\r\nNazwisko=Żak\r\n[Main]\r\n"
                             "Main0=36526;36891;0\r\nMain1=36800;37000;0\r\n"
                             "Main3=38000;38100;0\r\n";
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    auto okno = Start({plik});
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall ostrzezenie = TMessageBoxScript::Calls().first();
    QCOMPARE(ostrzezenie.Caption, QStringLiteral("Ostrzeżenie"));
    for (const QString& fragment :
         {QStringLiteral("pole „Imię”"),
          QStringLiteral("okres 01-10-2000 – 19-04-2001 (Main1=36800;37000;0)"),
          QStringLiteral("okres 14-01-2004 – 23-04-2004 (Main3=38000;38100;0)"), plik + ".bak"})
        QVERIFY2(ostrzezenie.Text.contains(fragment), qPrintable(ostrzezenie.Text));
    QCOMPARE(okno->Okresy().Count(), 1);

    okno->ZamknijBezPytania();
    okno.reset();
    QFile kopia(plik + ".bak");
    QVERIFY(kopia.open(QIODevice::ReadOnly));
    QCOMPARE(kopia.readAll(), tresc);
    QCOMPARE(TIniFile(plik).ReadString("Main", "Main1", "brak"), QStringLiteral("brak"));

    // Opened again, the saved record holds nothing more to report.
    TMessageBoxScript::ClearCalls();
    auto znowu = Start({plik});
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(znowu->edtNazwisko->text(), QStringLiteral("Żak"));
}

// A sub-period running past its period (here by six years) is cut to it:
// told when the file opens, counted as cut, saved cut, the file as it was
// kept as .bak.
void TestMainWindow::subPeriodPastItsPeriodIsCutAndTold()
{
    const QString plik = FKatalog->path() + "/przyciety.tvk";
    // 01-01-2020..27-03-2020 holding harmful conditions 01-01-2020..20-07-2026.
    const QByteArray tresc = "[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=1\r\nMain0=43831;43917;0\r\n"
                             "[Main0]\r\nMain00=43831;46223;3\r\n";
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    auto okno = Start({plik});
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const QString tekst = TMessageBoxScript::Calls().first().Text;
    for (const QString& fragment :
         {QStringLiteral("okres zawarty 01-01-2020 – 20-07-2026 (Main00=43831;46223;3 w sekcji "
                         "[Main0]): wykracza poza swój okres zatrudnienia 01-01-2020 – "
                         "27-03-2020; wczytano go jako 01-01-2020 – 27-03-2020"),
          QStringLiteral("okresy przycięte zapisane w przyciętej postaci"), plik + ".bak"})
        QVERIFY2(tekst.contains(fragment), qPrintable(tekst));
    QCOMPARE(okno->Okresy().PodajOkresCzasowy(0)->GetStringDates(0),
             QStringLiteral("43831;43917;3"));
    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    const QStringList linie = okno->mmoPodsumowanie->toPlainText().split(u'\n');
    QCOMPARE(linie.mid(7, 2), (QStringList{"Warunki szkodliwe", "Lat: 0 Miesięcy: 2 Dni: 27"}));

    okno->ZamknijBezPytania();
    okno.reset();
    QFile kopia(plik + ".bak");
    QVERIFY(kopia.open(QIODevice::ReadOnly));
    QCOMPARE(kopia.readAll(), tresc);
    QCOMPARE(TIniFile(plik).ReadString("Main0", "Main00", ""), QStringLiteral("43831;43917;3"));
    TMessageBoxScript::ClearCalls();
    auto znowu = Start({plik});
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

// The school tab cites the credit's articles and lists the levels with the
// secondary vocational school for graduates of a basic one after the
// secondary vocational school; that level needs no programme length, is
// credited 5 years and reaches the file as Poziom=6.
void TestMainWindow::schoolTabOffersEveryLevel()
{
    const QString plik = FKatalog->path() + "/szkola6.tvk";
    auto okno = Start({plik});
    TZakladkaWyksztalcenia* tab = okno->tsWyksztalcenie;
    QString opisy;
    for (const QLabel* l : tab->findChildren<QLabel*>())
        opisy += l->text() + u'\n';
    QVERIFY2(opisy.contains("art. 155 § 1 KP") && opisy.contains("art. 155 § 2 KP"),
             qPrintable(opisy));
    QVERIFY(!opisy.contains("155¹"));

    QStringList poziomy;
    for (int i = 0; i < tab->cbPoziom->count(); ++i)
        poziomy << tab->cbPoziom->itemData(i).toString() + u' ' + tab->cbPoziom->itemText(i);
    QCOMPARE(poziomy,
             (QStringList{"1 zasadnicza (branżowa) szkoła zawodowa", "2 średnia szkoła zawodowa",
                          "6 średnia szkoła zawodowa dla absolwentów zasadniczych "
                          "(branżowych) szkół zawodowych",
                          "3 średnia szkoła ogólnokształcąca", "4 szkoła policealna",
                          "5 szkoła wyższa"}));

    tab->cbPoziom->setCurrentIndex(2);
    QVERIFY(!tab->spnLata->isEnabled());
    tab->dtpOd->setDate(QDate(1998, 9, 1));
    tab->dtpDo->setDate(QDate(2000, 6, 30));
    QVERIFY(tab->Zatwierdz());
    QCOMPARE(tab->Szkola(), (TWyksztalcenie{6, 36039, 36707, 0}));
    QVERIFY2(tab->lblStan->text().contains("zaliczone lata: 5"), qPrintable(tab->lblStan->text()));
    okno->ZamknijBezPytania();
    okno.reset();
    const TIniFile zapisany(plik);
    QCOMPARE(zapisany.ReadString("Wyksztalcenie", "Poziom", ""), QStringLiteral("6"));
    QCOMPARE(zapisany.ReadString("Wyksztalcenie", "Lata", "brak"), QStringLiteral("brak"));
    auto znowu = Start({plik});
    QCOMPARE(znowu->tsWyksztalcenie->Szkola(), (TWyksztalcenie{6, 36039, 36707, 0}));
    QCOMPARE(znowu->tsWyksztalcenie->cbPoziom->currentData().toInt(), 6);
}

void TestMainWindow::scratchRecordOfferedBeforeOpen_data()
{
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("zapisac"); // the save dialog gives a name
    QTest::addColumn<bool>("otwarty");
    QTest::newRow("Tak, saved") << IDYES << true << true;
    QTest::newRow("Tak, save dialog cancelled") << IDYES << false << false;
    QTest::newRow("Nie") << IDNO << false << true;
    QTest::newRow("Anuluj") << IDCANCEL << false << false;
    QTest::newRow("closed by the caption") << 0 << false << false;
}

void TestMainWindow::scratchRecordOfferedBeforeOpen()
{
    QFETCH(int, odpowiedz);
    QFETCH(bool, zapisac);
    QFETCH(bool, otwarty);
    const QString inny = FKatalog->path() + "/inny.tvk";
    TIniFile(inny).WriteString("Dane", "Imie", "Inna");
    const QString zapisany = FKatalog->path() + "/wpisany.tvk";

    auto okno = Start();
    okno->btn1Click(); // nothing typed yet: no question
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(FDialogi.size(), 1);
    FDialogi.clear();

    okno->edtImie->setText("Zofia");
    TMessageBoxScript::Answer(odpowiedz);
    if (zapisac)
        FOdpowiedzi.append(zapisany);
    else if (odpowiedz == IDYES)
        FOdpowiedzi.append(std::nullopt);
    FOdpowiedzi.append(inny);
    okno->btn1Click();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QCOMPARE(TMessageBoxScript::Calls().first().Flags & 0xF, MB_YESNOCANCEL);
    QCOMPARE(okno->edtImie->text(), otwarty ? QStringLiteral("Inna") : QStringLiteral("Zofia"));
    QCOMPARE(okno->CurrFileDataName(), otwarty ? inny : Tymczasowy());
    if (zapisac)
        QCOMPARE(TIniFile(zapisany).ReadString("Dane", "Imie", ""), QStringLiteral("Zofia"));
}

void TestMainWindow::pastedLineBreakIsDropped()
{
    // A spreadsheet cell pasted with its line end, a tab inside: the field
    // drops them and the record saves.
    auto okno = Start();
    okno->edtNazwisko->insert(QStringLiteral("Kowal\tska\r\n"));
    QCOMPARE(okno->edtNazwisko->text(), QStringLiteral("Kowalska"));
    okno->edtImie->setText(QStringLiteral("Anna\n"));
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Anna"));
    QVERIFY(okno->ZapiszZmiany());
    QVERIFY(TMessageBoxScript::Calls().isEmpty());

    // The kind names of the settings dialog the same.
    TfrmUstawienia ustawienia(*ConfIni);
    ustawienia.edt1->setText(QStringLiteral("Urlop\r\n"));
    QCOMPARE(ustawienia.edt1->text(), QStringLiteral("Urlop"));
}

void TestMainWindow::signalEndsOpenDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ustawienia") << "ustawienia";
    QTest::newRow("a message window") << "komunikat";
}

void TestMainWindow::signalEndsOpenDialogs()
{
    // SIGTERM while a modal dialog waits: the dialog ends as cancelled, the
    // event loop ends, the record is written, no other window opens.
    QFETCH(QString, dialog);
    auto okno = Start();
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    QPointer<TfrmMainTenvik2k> straz(okno.get());
    QVERIFY(SygnalyZakonczenia::Przechwyc([straz] {
        if (straz)
            straz->ZakonczNaSygnal();
    }));
    TMessageBoxScript::End(); // real message windows from here
    bool zamkniety = false;
    int wynik = -2;
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(200, [] { ::raise(SIGTERM); });
        if (dialog == "ustawienia")
            okno->mniUstawienia1Click();
        else
            wynik = TMyApplication::MessageBox("Czy na pewno?", "Pytanie", MB_YESNO);
        zamkniety = true;
    });
    // A fault must not hang the test run.
    QTimer zawor;
    zawor.setSingleShot(true);
    connect(&zawor, &QTimer::timeout, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        QCoreApplication::exit(1);
    });
    zawor.start(20000);
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(zamkniety);
    if (dialog == "komunikat")
        QCOMPARE(wynik, 0); // as if closed by its caption
    QVERIFY(!okno->isVisible());
    okno.reset();
    QCOMPARE(TIniFile(Tymczasowy()).ReadString("Main", "Main0", ""),
             QStringLiteral("36526;36891;0"));
    QCOMPARE(QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"}).size(), 1);
}

// The timeline and the summary show the record just loaded while their tab
// stays open, and the summary follows an edit made through the menu's load.
void TestMainWindow::viewsShowTheLoadedRecordAtOnce()
{
    const QString pierwszy = FKatalog->path() + "/pierwszy.tvk";
    const QString drugi = FKatalog->path() + "/drugi.tvk";
    TIniFile(pierwszy).WriteString("Main", "Main0", "36526;38717;0"); // 01-01-2000..31-12-2005
    TIniFile(drugi).WriteString("Main", "Main0", "40179;41274;0");    // 01-01-2010..31-12-2012
    auto okno = Start({pierwszy});

    okno->pgcMain->setCurrentWidget(okno->tsOsCzasu);
    const TOsCzasu* os = okno->tsOsCzasu->OsCzasu;
    QVERIFY(os->Poczatek() < Daty::Parsuj(QStringLiteral("01-01-2000")).value());
    FOdpowiedzi << drugi;
    okno->btn1Click();
    QCOMPARE(okno->CurrFileDataName(), drugi);
    QVERIFY2(os->Poczatek() > Daty::Parsuj(QStringLiteral("01-01-2006")).value(),
             qPrintable(Daty::Formatuj(os->Poczatek())));

    okno->pgcMain->setCurrentWidget(okno->tsPodsumowanie);
    QVERIFY(okno->mmoPodsumowanie->toPlainText().contains("Lat: 3 Miesięcy: 0 Dni: 0"));
    FOdpowiedzi << pierwszy;
    okno->btn1Click();
    QCOMPARE(okno->CurrFileDataName(), pierwszy);
    QVERIFY2(okno->mmoPodsumowanie->toPlainText().contains("Lat: 6 Miesięcy: 0 Dni: 0"),
             qPrintable(okno->mmoPodsumowanie->toPlainText()));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
}

// A record kept at the end of a run nobody could be asked about is named at
// the next start, where it lies, once.
void TestMainWindow::recoveryFileNamedOnce()
{
    const QString odzyskany = APPDATA_PATH + "Odzyskany_20260101_120000.tvk";
    TIniFile(odzyskany).WriteString("Dane", "Imie", "Ewa");
    TMessageBoxScript::Answer(IDOK);
    Start()->ZamknijBezPytania();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall c = TMessageBoxScript::Calls()[0];
    QVERIFY2(c.Text.contains(QDir::toNativeSeparators(odzyskany)), qPrintable(c.Text));
    QVERIFY(c.Text.contains("Wczytaj z pliku"));
    QCOMPARE(c.Flags & 0xF0, MB_ICONINFORMATION);

    // The next start says nothing of it; a newer one is named alone.
    Start()->ZamknijBezPytania();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const QString nowszy = APPDATA_PATH + "Odzyskany_20260102_080000.tvk";
    TIniFile(nowszy).WriteString("Dane", "Imie", "Jan");
    TMessageBoxScript::Answer(IDOK);
    Start()->ZamknijBezPytania();
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
    QVERIFY(TMessageBoxScript::Calls()[1].Text.contains("Odzyskany_20260102_080000.tvk"));
    QVERIFY(!TMessageBoxScript::Calls()[1].Text.contains("Odzyskany_20260101_120000.tvk"));
    QVERIFY(QFile::exists(odzyskany)); // the file itself is left alone
}

void TestMainWindow::openTakesAnExistingNameAsItIs_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("otwarty"); // the name the window opens, "" when refused
    QTest::newRow("a record without an extension") << "bez-rozszerzenia"
                                                   << "bez-rozszerzenia";
    QTest::newRow("a new name") << "nowy"
                                << "nowy.tvk";
    QTest::newRow("a new name with an extension") << "nowy.txt"
                                                  << "nowy.txt";
    QTest::newRow("a pipe") << "fifo"
                            << "";
    QTest::newRow("a device") << "urzadzenie"
                              << "";
}

// "Wczytaj z pliku" opens an existing file as named (typing /dev/zero once
// made /dev/zero.tvk); only a new name without an extension gets ".tvk".
void TestMainWindow::openTakesAnExistingNameAsItIs()
{
    QFETCH(QString, rodzaj);
    QFETCH(QString, otwarty);
    const QString wybrany = FKatalog->path() + "/" + rodzaj;
    const QByteArray n = QFile::encodeName(wybrany);
    if (rodzaj == "bez-rozszerzenia")
        TIniFile(wybrany).WriteString("Dane", "Imie", "Bez");
    else if (rodzaj == "fifo")
        QCOMPARE(::mkfifo(n.constData(), 0600), 0);
    else if (rodzaj == "urzadzenie" && ::mknod(n.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        QSKIP("making a device node needs root");
    const QStringList przed = QDir(FKatalog->path()).entryList(QDir::AllEntries | QDir::System);

    auto okno = Start();
    FOdpowiedzi.append(wybrany);
    TMessageBoxScript::Answer(IDOK);
    okno->btn1Click();
    if (otwarty.isEmpty()) {
        QCOMPARE(TMessageBoxScript::Calls().size(), 1);
        QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains("to nie jest zwykły plik"),
                 qPrintable(TMessageBoxScript::Calls()[0].Text));
        QCOMPARE(okno->CurrFileDataName(), Tymczasowy());
    } else {
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
        QCOMPARE(okno->CurrFileDataName(), FKatalog->path() + "/" + otwarty);
    }
    if (rodzaj == "bez-rozszerzenia")
        QCOMPARE(okno->edtImie->text(), QStringLiteral("Bez"));
    okno.reset();
    if (otwarty.isEmpty()) {
        QCOMPARE(QDir(FKatalog->path()).entryList(QDir::AllEntries | QDir::System), przed);
        struct stat st = {};
        QCOMPARE(::lstat(n.constData(), &st), 0);
        QCOMPARE(st.st_mode & S_IFMT, rodzaj == "fifo" ? S_IFIFO : S_IFCHR);
    }
}

void TestMainWindow::programOptions_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("wyjscie");
    QTest::addColumn<QString>("bledy");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Użycie: tenvik"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Użycie: tenvik"
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "KELVARO Tenvik "
                               << "";
    QTest::newRow("unknown option") << QStringList{"--pomoc"} << 2 << ""
                                    << "tenvik: nieznana opcja „--pomoc”";
    QTest::newRow("unknown short option") << QStringList{"-x", "rekord.tvk"} << 2 << ""
                                          << "tenvik: nieznana opcja „-x”";
    // Without a display: the Polish advice, and no record made.
    QTest::newRow("no display") << QStringList{"rekord.tvk"} << 1 << ""
                                << "tenvik: program potrzebuje pulpitu";
    QTest::newRow("a display that is not there")
        << QStringList{"rekord.tvk", "DISPLAY=:97"} << 1 << ""
        << "tenvik: program potrzebuje pulpitu";
}

// The program itself: --help and --version answer without a window (and
// without a display); an unknown option is refused and never becomes a file.
void TestMainWindow::programOptions()
{
    QFETCH(QStringList, argumenty);
    QFETCH(int, kod);
    QFETCH(QString, wyjscie);
    QFETCH(QString, bledy);
    const QString folder = FKatalog->path() + "/praca";
    QVERIFY(QDir().mkpath(folder));
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (kod != 2)
        env.remove("QT_QPA_PLATFORM"); // needs no display at all, or finds none
    // "NAME=value" after the arguments sets the environment.
    while (argumenty.size() > 1 && argumenty.last().contains(u'=')) {
        const QString zmienna = argumenty.takeLast();
        env.insert(zmienna.section(u'=', 0, 0), zmienna.section(u'=', 1));
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TENVIK_PROGRAM), argumenty);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        QFAIL("the program kept running");
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), kod);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(wyjscie.isEmpty() ? out.isEmpty() : out.startsWith(wyjscie), qPrintable(out));
    // (Qt may add a line of its own about the runtime folder.)
    QVERIFY2(bledy.isEmpty() ? !err.contains("tenvik") : err.contains(bledy), qPrintable(err));
    if (kod == 1) // nothing of Qt's own advice (to reinstall) in English
        QVERIFY2(!err.contains("Reinstalling") && !err.contains("platform plugin"),
                 qPrintable(err));
    if (argumenty.first() == "--version")
        QVERIFY2(QRegularExpression("^KELVARO Tenvik -?\\d+\\.-?\\d+\\.-?\\d+\\.-?\\d+\n$")
                     .match(out)
                     .hasMatch(),
                 qPrintable(out));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A record whose name is Windows-1250 bytes (unpacked from a zip on a UTF-8
// system): opened, named, saved and saved again under those very bytes, with
// its ".bak" beside it, and no file under a garbled name appears.
void TestMainWindow::nameInWindows1250Bytes()
{
    const QByteArray folder = QFile::encodeName(FKatalog->path() + "/zip");
    QVERIFY(QDir().mkpath(FKatalog->path() + "/zip"));
    const QByteArray bajty = folder + "/Kowalski_\xb3\xf3\xbf.tvk"; // "łóż" in Windows-1250
    const auto zapisz = [&](const QByteArray& tresc) {
        const int fd = ::open(bajty.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, tresc.constData(), size_t(tresc.size())), ssize_t(tresc.size()));
        ::close(fd);
    };
    const auto czytaj = [&](const QByteArray& nazwa) {
        QByteArray tresc(4096, '\0');
        const int fd = ::open(nazwa.constData(), O_RDONLY);
        const ssize_t n = fd < 0 ? -1 : ::read(fd, tresc.data(), size_t(tresc.size()));
        if (fd >= 0)
            ::close(fd);
        return n < 0 ? QByteArray() : tresc.left(n);
    };
    zapisz("[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=2\r\nMain0=36526;36891;0\r\n"
           "Main1=38718;40543;O\r\n");
    const QString nazwa = NazwaZBajtow(bajty);
    QVERIFY(nazwa != QFile::decodeName(bajty));

    auto okno = Start({nazwa});
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    QCOMPARE(okno->Okresy().Count(), 1);
    QCOMPARE(okno->lblNazwaPliku->text(), QDir::toNativeSeparators(QFile::decodeName(bajty)));
    QVERIFY(!TMessageBoxScript::Calls().isEmpty()); // the refused line is told
    TMessageBoxScript::Calls().clear();
    DodajOkres(*okno, "01-01-2001", "31-01-2001");
    QVERIFY(okno->close());
    okno.reset();
    QVERIFY(czytaj(bajty).contains("Main1=36892;36922;0\r\n"));
    QVERIFY(czytaj(bajty + ".bak").contains("Main1=38718;40543;O\r\n"));

    // The same name reads the new file and saves once more.
    auto drugie = Start({nazwa});
    QCOMPARE(drugie->Okresy().Count(), 2);
    DodajOkres(*drugie, "01-03-2001", "31-03-2001");
    QVERIFY(drugie->close());
    drugie.reset();
    QVERIFY(czytaj(bajty).contains("Main2=36951;36981;0\r\n"));

    QList<QByteArray> pliki;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.')
                pliki << QByteArray(e->d_name);
        }
        ::closedir(d);
    }
    std::sort(pliki.begin(), pliki.end());
    for (const QByteArray& p : pliki)
        ::unlink((folder + '/' + p).constData()); // Qt cannot name them to clean up
    QCOMPARE(pliki,
             (QList<QByteArray>{"Kowalski_\xb3\xf3\xbf.tvk", "Kowalski_\xb3\xf3\xbf.tvk.bak"}));
}

// SIGTERM (logout, shutdown) with the record on a disk mounted read-only:
// the write fails, and the record goes into "Odzyskany_<time>.tvk" in the
// user's data folder; the file on the disk stays as it was.
void TestMainWindow::terminationOnReadOnlyDiskKeepsTheRecord()
{
    TPelnyDysk dysk(FKatalog->path() + "/mnt");
    if (!dysk.Zamontowany())
        QSKIP("mounting a tmpfs needs root");
    const QString rekord = dysk.Folder() + "/rekord.tvk";
    TIniFile(rekord).WriteString("Dane", "Imie", "Jan");
    const QByteArray punkt = QFile::encodeName(dysk.Folder());
    QCOMPARE(::mount("tmpfs", punkt.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);

    auto okno = Start({rekord});
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    // Told at once that changes cannot go into it.
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains("nie będzie można zapisać"),
             qPrintable(TMessageBoxScript::Calls()[0].Text));
    TMessageBoxScript::ClearCalls();
    okno->edtImie->setText("Janina");
    DodajOkres(*okno, "01-01-2000", "31-12-2000");
    okno->ZakonczNaSygnal();
    okno.reset();
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(TIniFile(rekord).ReadString("Dane", "Imie", ""), QStringLiteral("Jan"));
    const QStringList odzyskane = QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"});
    QCOMPARE(odzyskane.size(), 1);
    TIniFile odzyskany(APPDATA_PATH + odzyskane.first());
    QCOMPARE(odzyskany.ReadString("Dane", "Imie", ""), QStringLiteral("Janina"));
    QCOMPARE(odzyskany.ReadString("Main", "Main0", ""), QStringLiteral("36526;36891;0"));
}

TENVIK_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
