// A record that two windows share or another program changes while it is
// open: nothing written over silently, the lock file beside it, recovery
// files of names that never collide, a record that cannot be written told
// when it is opened.
#include "StartTestowy.h"
#include "app/MainTenvik2k.h"
#include "core/BlokadaRekordu.h"
#include "core/PlikRekordu.h"
#include "editor/Lista.h"
#include "editor/MaskEdit.h"
#include "framework/MyApplication.h"
#include "model/OkresyCzasowe.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSysInfo>
#include <QTest>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class TestWspolnyRekord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changeOnDiskToldApart_data();
    void changeOnDiskToldApart();
    void changedOnDiskWhileOpen_data();
    void changedOnDiskWhileOpen();
    void twoWindowsOnOneRecord();
    void lockOfAGoneProcessIgnored();
    void recoveryNamesNeverCollide();
    void twoScratchRunsEndedTogether();
    void recordThatCannotBeWrittenToldWhenOpened_data();
    void recordThatCannotBeWrittenToldWhenOpened();
    void newRecordLeavesTheNamedFile();
    void newRecordOffersToSaveTheScratchRecord();

private:
    std::unique_ptr<TfrmMainTenvik2k> Start(const QStringList& parametry = {});
    static void DodajOkres(TfrmMainTenvik2k& okno, const QString& od, const QString& doo);
    static QByteArray Bajty(const QString& plik);
    QStringList Odzyskane() const;

    std::unique_ptr<TStartTestowy> FStart;
    QString FRekord;
};

void TestWspolnyRekord::init()
{
    FStart = std::make_unique<TStartTestowy>();
    FRekord = FStart->Katalog() + "/rekord.tvk";
    TIniFile rekord(FRekord);
    rekord.WriteString("Dane", "Imie", "Jan");
    rekord.WriteString("Main", "Main0", "36526;38717;0");
    TfrmMainTenvik2k::DialogPliku = [](bool, const QString&, const QString&) {
        return std::optional<QString>();
    };
}

void TestWspolnyRekord::cleanup()
{
    TfrmMainTenvik2k::DialogPliku = nullptr;
    FStart.reset();
}

std::unique_ptr<TfrmMainTenvik2k> TestWspolnyRekord::Start(const QStringList& parametry)
{
    return std::make_unique<TfrmMainTenvik2k>(parametry);
}

void TestWspolnyRekord::DodajOkres(TfrmMainTenvik2k& okno, const QString& od, const QString& doo)
{
    okno.Panel()->medtOd->SetText(od);
    okno.Panel()->medtDo->SetText(doo);
    okno.Panel()->btnDodajClick();
}

QByteArray TestWspolnyRekord::Bajty(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList TestWspolnyRekord::Odzyskane() const
{
    return QDir(APPDATA_PATH).entryList({"Odzyskany_*.tvk"}, QDir::Files, QDir::Name);
}

// What counts as another's change of the file read: its content, or its
// being there; a new time or a new file of the same bytes do not.
void TestWspolnyRekord::changeOnDiskToldApart_data()
{
    QTest::addColumn<QString>("zmiana");
    QTest::addColumn<bool>("zmieniony");
    QTest::newRow("untouched") << "" << false;
    QTest::newRow("touched, same content") << "czas" << false;
    QTest::newRow("replaced by the same bytes") << "te same" << false;
    QTest::newRow("same size, other content") << "tresc" << true;
    QTest::newRow("longer") << "dluzszy" << true;
    QTest::newRow("removed") << "usuniety" << true;
    QTest::newRow("created where none was read") << "nowy" << true;
}

void TestWspolnyRekord::changeOnDiskToldApart()
{
    QFETCH(QString, zmiana);
    QFETCH(bool, zmieniony);
    const QString plik = zmiana == "nowy" ? FStart->Katalog() + "/nowy.tvk" : FRekord;
    TPlikRekordu rekord(plik);
    TDaneOsoby dane;
    TOkresyCzasowe okresy;
    rekord.Wczytaj(dane, okresy);
    QVERIFY(!rekord.ZmienionyPoza());
    const QByteArray bajty = Bajty(FRekord);
    if (zmiana == "czas") {
        QVERIFY(QFile(plik).open(QIODevice::ReadWrite)); // a no-op open
        const timespec czasy[2] = {{0, UTIME_NOW}, {12345, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(plik).constData(), czasy, 0), 0);
    } else if (zmiana == "te same") {
        ReplaceFileAtomically(plik, bajty);
    } else if (zmiana == "tresc") {
        ReplaceFileAtomically(plik, QByteArray(bajty).replace("Imie=Jan", "Imie=Ola"));
    } else if (zmiana == "dluzszy") {
        ReplaceFileAtomically(plik, bajty + "[Inne]\r\nx=1\r\n");
    } else if (zmiana == "usuniety") {
        QVERIFY(QFile::remove(plik));
    } else if (zmiana == "nowy") {
        ReplaceFileAtomically(plik, bajty);
    }
    QCOMPARE(rekord.ZmienionyPoza(), zmieniony);
}

// Another program writes the record while the window has it open; the
// window's close then meets the newer file.
void TestWspolnyRekord::changedOnDiskWhileOpen_data()
{
    QTest::addColumn<bool>("edytowany");  // the record changed in the window
    QTest::addColumn<int>("odpowiedz");   // to "replace it?"; -1: SIGTERM
    QTest::addColumn<QString>("wPliku");  // the first name the file holds after
    QTest::addColumn<bool>("odzyskany");  // the window's record in a recovery file
    QTest::addColumn<int>("komunikatow"); // questions and messages shown
    QTest::newRow("not changed here: left alone, nothing asked")
        << false << 0 << "Ola" << false << 0;
    QTest::newRow("changed, Tak: replaced") << true << IDYES << "Ewa" << false << 1;
    QTest::newRow("changed, Nie: kept, the record recovered and named")
        << true << IDNO << "Ola" << true << 2;
    QTest::newRow("changed, question closed by its caption: as Nie")
        << true << 0 << "Ola" << true << 2;
    QTest::newRow("changed, SIGTERM: kept, recovered, nobody asked")
        << true << -1 << "Ola" << true << 0;
}

void TestWspolnyRekord::changedOnDiskWhileOpen()
{
    QFETCH(bool, edytowany);
    QFETCH(int, odpowiedz);
    QFETCH(QString, wPliku);
    QFETCH(bool, odzyskany);
    QFETCH(int, komunikatow);
    auto okno = Start({FRekord});
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    if (edytowany)
        QTest::keyClicks(okno->edtImie, "\b\b\bEwa");
    // Another program writes in place, as long as before, and leaves the
    // file's time as it was: only the content tells.
    struct stat przed = {};
    QCOMPARE(::stat(QFile::encodeName(FRekord).constData(), &przed), 0);
    {
        QFile f(FRekord);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b.replace("Imie=Jan", "Imie=Ola");
        f.seek(0);
        f.write(b);
    }
    const timespec czasy[2] = {przed.st_atim, przed.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(FRekord).constData(), czasy, 0), 0);
    const QByteArray obcy = Bajty(FRekord);

    if (odpowiedz >= 0) {
        TMessageBoxScript::Answer(odpowiedz);
        TMessageBoxScript::Answer(IDOK);
        QVERIFY(okno->close());
    } else {
        okno->ZakonczNaSygnal();
    }
    okno.reset();
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Imie", ""), wPliku);
    if (wPliku == "Ola")
        QCOMPARE(Bajty(FRekord), obcy);
    QCOMPARE(TMessageBoxScript::Calls().size(), komunikatow);
    if (komunikatow > 0)
        QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains("został zmieniony"),
                 qPrintable(TMessageBoxScript::Calls()[0].Text));
    const QStringList odzyskane = Odzyskane();
    QCOMPARE(odzyskane.size(), odzyskany ? 1 : 0);
    if (odzyskany) {
        TIniFile plik(APPDATA_PATH + odzyskane.first());
        QCOMPARE(plik.ReadString("Dane", "Imie", ""), QStringLiteral("Ewa"));
        QCOMPARE(plik.ReadString("Main", "Main0", ""), QStringLiteral("36526;38717;0"));
        if (komunikatow == 2)
            QVERIFY(TMessageBoxScript::Calls()[1].Text.contains(
                QDir::toNativeSeparators(APPDATA_PATH + odzyskane.first())));
    }
    QVERIFY(!QFile::exists(TBlokadaRekordu::NazwaBlokady(FRekord)));
}

// The same record in two windows: the second is told at opening; the one
// closed last is asked before it replaces the other's work.
void TestWspolnyRekord::twoWindowsOnOneRecord()
{
    auto pierwsze = Start({FRekord});
    const QString blokada = TBlokadaRekordu::NazwaBlokady(FRekord);
    QVERIFY(QFile::exists(blokada));
    QVERIFY(TMessageBoxScript::Calls().isEmpty());

    // "Nie": the second window starts on an empty scratch record instead.
    TMessageBoxScript::Answer(IDNO);
    auto odmowione = Start({FRekord});
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY2(TMessageBoxScript::Calls()[0].Text.contains("jest już otwarty"),
             qPrintable(TMessageBoxScript::Calls()[0].Text));
    QCOMPARE(odmowione->CurrFileDataName(), APPDATA_PATH + "temp.ini");
    QCOMPARE(odmowione->edtImie->text(), QString());
    odmowione->ZamknijBezPytania();
    odmowione.reset();

    TMessageBoxScript::ClearCalls();
    TMessageBoxScript::Answer(IDYES);
    auto drugie = Start({FRekord});
    QCOMPARE(drugie->CurrFileDataName(), FRekord);
    QTest::keyClicks(pierwsze->edtNazwisko, "Pierwszy");
    QTest::keyClicks(drugie->edtNazwisko, "Drugi");
    QVERIFY(pierwsze->close());
    pierwsze.reset();
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Pierwszy"));
    QVERIFY(!QFile::exists(blokada)); // the first window's lock goes with it

    TMessageBoxScript::ClearCalls();
    TMessageBoxScript::Answer(IDNO);
    TMessageBoxScript::Answer(IDOK);
    QVERIFY(drugie->close());
    drugie.reset();
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Pierwszy"));
    QCOMPARE(Odzyskane().size(), 1);
    QCOMPARE(TIniFile(APPDATA_PATH + Odzyskane().first()).ReadString("Dane", "Nazwisko", ""),
             QStringLiteral("Drugi"));
}

// A lock left by a process that is gone (a crash, kill -9) is no reason to
// ask: the record opens and the lock becomes this window's.
void TestWspolnyRekord::lockOfAGoneProcessIgnored()
{
    const QString blokada = TBlokadaRekordu::NazwaBlokady(FRekord);
    QCOMPARE(blokada, FStart->Katalog() + "/.~lock.rekord.tvk#");
    // A child that ended leaves a process number nobody has.
    QProcess p;
    p.start("true");
    QVERIFY(p.waitForFinished());
    const qint64 martwy = p.processId() > 0 ? p.processId() : 999999;
    QFile f(blokada);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("ktos,%1,%2,2026-01-01T08:00:00\n")
                .arg(QSysInfo::machineHostName())
                .arg(martwy)
                .toUtf8());
    f.close();
    QVERIFY(!TBlokadaRekordu::Otwarty(FRekord));

    auto okno = Start({FRekord});
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    QVERIFY(Bajty(blokada).contains(QByteArray::number(QCoreApplication::applicationPid())));
    okno->ZamknijBezPytania();
    okno.reset();
    QVERIFY(!QFile::exists(blokada));
}

// Runs ended in the same second (a logout) never share a recovery name.
void TestWspolnyRekord::recoveryNamesNeverCollide()
{
    QSet<QString> nazwy;
    for (int i = 0; i < 5; ++i)
        nazwy.insert(TPlikRekordu::NowyPlikOdzyskany());
    QCOMPARE(nazwy.size(), 5);
    for (const QString& n : nazwy) {
        QVERIFY(QFile::exists(n));
        QVERIFY(QFileInfo(n).fileName().startsWith("Odzyskany_"));
        // A person's data: readable by its owner only.
        QCOMPARE(QFileInfo(n).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }
    QCOMPARE(Odzyskane().size(), 5);
}

// Two runs without a file, both ended by SIGTERM in the same second: each
// run's record is kept, neither over the other.
void TestWspolnyRekord::twoScratchRunsEndedTogether()
{
    auto pierwsze = Start();
    auto drugie = Start(); // the first run's scratch record is not its own
    QCOMPARE(TMessageBoxScript::Calls().size(), 0);
    QTest::keyClicks(pierwsze->edtImie, "Anna");
    QTest::keyClicks(drugie->edtImie, "Beata");
    pierwsze->ZakonczNaSygnal();
    drugie->ZakonczNaSygnal();
    pierwsze.reset();
    drugie.reset();
    QSet<QString> imiona;
    for (const QString& n : Odzyskane())
        imiona.insert(TIniFile(APPDATA_PATH + n).ReadString("Dane", "Imie", ""));
    QCOMPARE(imiona, (QSet<QString>{"Anna", "Beata"}));
}

// A record that cannot be written is told when it is opened, from the
// command line or through "Wczytaj z pliku"; the file stays as it was.
void TestWspolnyRekord::recordThatCannotBeWrittenToldWhenOpened_data()
{
    QTest::addColumn<bool>("folder"); // the folder takes no writes, else the file
    QTest::newRow("a file without write permission") << false;
    QTest::newRow("a folder that takes no writes") << true;
}

void TestWspolnyRekord::recordThatCannotBeWrittenToldWhenOpened()
{
    QFETCH(bool, folder);
    const QString katalog = FStart->Katalog() + "/zamkniety";
    QVERIFY(QDir().mkpath(katalog));
    const QString rekord = katalog + "/rekord.tvk";
    QVERIFY(QFile::copy(FRekord, rekord));
    const QByteArray przed = Bajty(rekord);
    const QByteArray punkt = QFile::encodeName(katalog);
    bool zamontowany = false;
    if (!folder) {
        QVERIFY(QFile::setPermissions(rekord, QFile::ReadOwner | QFile::ReadGroup));
    } else if (::geteuid() == 0) {
        // Root writes into any folder: a read-only mount of it stops root too.
        QCOMPARE(::mount(punkt.constData(), punkt.constData(), nullptr, MS_BIND, nullptr), 0);
        zamontowany = true;
        QCOMPARE(
            ::mount(nullptr, punkt.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
            0);
    } else {
        QVERIFY(QFile::setPermissions(katalog, QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto odmontuj = qScopeGuard([&] {
        if (zamontowany)
            ::umount(punkt.constData());
        QFile::setPermissions(katalog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    auto okno = Start({rekord});
    QCOMPARE(okno->edtImie->text(), QStringLiteral("Jan"));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    const TMessageBoxCall ostrzezenie = TMessageBoxScript::Calls()[0];
    QCOMPARE(ostrzezenie.Flags & 0xF0, MB_ICONWARNING);
    QVERIFY2(ostrzezenie.Text.contains(QDir::toNativeSeparators(rekord)) &&
                 ostrzezenie.Text.contains("nie będzie można zapisać") &&
                 ostrzezenie.Text.contains("Zapisz do pliku"),
             qPrintable(ostrzezenie.Text));
    okno->ZamknijBezPytania();
    okno.reset();

    TMessageBoxScript::ClearCalls();
    auto drugie = Start();
    QVERIFY(drugie->WczytajZPliku(rekord));
    QCOMPARE(TMessageBoxScript::Calls().size(), 1);
    QVERIFY(TMessageBoxScript::Calls()[0].Text.contains("nie będzie można zapisać"));
    // Nothing changed: closed without a word, nothing to recover.
    TMessageBoxScript::ClearCalls();
    QVERIFY(drugie->close());
    drugie.reset();
    QVERIFY(TMessageBoxScript::Calls().isEmpty());
    QCOMPARE(Odzyskane(), QStringList());
    QCOMPARE(Bajty(rekord), przed);
}

// "Nowy" after a named record: written back, then an empty scratch record
// whose later typing never reaches the named file.
void TestWspolnyRekord::newRecordLeavesTheNamedFile()
{
    auto okno = Start({FRekord});
    QTest::keyClicks(okno->edtNazwisko, "Nowak");
    okno->mniNowy->trigger();
    QCOMPARE(TIniFile(FRekord).ReadString("Dane", "Nazwisko", ""), QStringLiteral("Nowak"));
    QCOMPARE(okno->CurrFileDataName(), APPDATA_PATH + "temp.ini");
    QCOMPARE(okno->edtImie->text(), QString());
    QCOMPARE(okno->Okresy().Count(), 0);
    QCOMPARE(okno->lblNazwaPliku->text(), QStringLiteral("?"));
    QVERIFY(okno->PlikPierwotny && !okno->PlikEdytowany);
    QVERIFY(!QFile::exists(TBlokadaRekordu::NazwaBlokady(FRekord)));
    const QByteArray zapisany = Bajty(FRekord);

    QTest::keyClicks(okno->edtImie, "Kolejna");
    DodajOkres(*okno, "01-01-2010", "31-12-2010");
    TMessageBoxScript::Answer(IDNO);
    QVERIFY(okno->close());
    okno.reset();
    QCOMPARE(TMessageBoxScript::Calls().size(), 1); // the close question
    QCOMPARE(Bajty(FRekord), zapisany);
    QCOMPARE(TIniFile(APPDATA_PATH + "temp.ini").ReadString("Dane", "Imie", ""),
             QStringLiteral("Kolejna"));
}

// "Nowy" over typing never saved under a name asks first: "Anuluj" keeps it
// in the window, "Tak" with a cancelled save dialog too, "Nie" starts anew.
void TestWspolnyRekord::newRecordOffersToSaveTheScratchRecord()
{
    auto okno = Start();
    QTest::keyClicks(okno->edtImie, "Zofia");
    for (const int odp : {IDCANCEL, IDYES}) {
        TMessageBoxScript::Answer(odp);
        okno->mniNowy->trigger();
        QCOMPARE(okno->edtImie->text(), QStringLiteral("Zofia"));
        QVERIFY(okno->PlikEdytowany);
    }
    QCOMPARE(TMessageBoxScript::Calls().size(), 2);
    const TMessageBoxCall pytanie = TMessageBoxScript::Calls()[0];
    QCOMPARE(pytanie.Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    QVERIFY2(pytanie.Text.contains("po rozpoczęciu nowego rekordu"), qPrintable(pytanie.Text));
    TMessageBoxScript::Answer(IDNO);
    okno->mniNowy->trigger();
    QCOMPARE(okno->edtImie->text(), QString());
    QVERIFY(!okno->PlikEdytowany);
    okno->ZamknijBezPytania();
}

TENVIK_TEST_MAIN(TestWspolnyRekord)
#include "tst_wspolnyrekord.moc"
