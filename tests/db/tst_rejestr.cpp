// The people register demo on one engine: "Dodaj" and "Zmień" through the
// dialogs commit what they saved; a refused surname keeps the dialog open; a
// locked database ends in a Polish message with nothing half-saved.
#include "BazaTestowa.h"
#include "PelnyDysk.h"
#include "dbforms/demo/RejestrOsob.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QThread>

namespace {

void Wpisz(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

QStringList Osoby(const QString& path)
{
    TFIBDatabase db;
    db.SetDriverName(TBazaTestowa::Driver());
    db.SetDBName(path);
    db.Open();
    QStringList rows;
    QSqlDatabase c = db.NewConnection();
    {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT O.IMIE, O.NAZWISKO, O.PESEL, D.NAZWA FROM OSOBY O "
                              "LEFT JOIN DZIALY D ON D.ID = O.DZIAL_ID ORDER BY O.ID"));
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString());
    }
    const QString name = c.connectionName();
    c = QSqlDatabase();
    TFIBDatabase::DropConnection(name);
    return rows;
}

} // namespace

class TestRejestr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString why = TBazaTestowa::Unavailable();
        if (!why.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 cannot be used: %2").arg(TBazaTestowa::Driver(), why)));
        QVERIFY(fTmp.isValid());
        PROGRAMDATA_PATH = fTmp.path() + QLatin1Char('/');
        TEMP_PATH = fTmp.path() + QLatin1Char('/');
    }

    void init()
    {
        TMessageBoxScript::Begin();
        fPath = fTmp.filePath(QStringLiteral("rejestr%1.db").arg(++fCount));
        TFIBDatabase::CreateDatabase(TBazaTestowa::Driver(), fPath);
        fDb = std::make_unique<TFIBDatabase>();
        fDb->SetDriverName(TBazaTestowa::Driver());
        fDb->SetDBName(fPath);
        fDb->Open();
        UtworzSchematRejestru(fDb.get());
        fTr = std::make_unique<TFIBTransaction>();
        fTr->SetDefaultDatabase(fDb.get());
        fRejestr = std::make_unique<TfrmRejestrOsob>(nullptr, fTr.get());
    }

    void cleanup()
    {
        TMessageBoxScript::End();
        fRejestr.reset();
        fTr.reset();
        fDb.reset();
    }

    void addAndEdit()
    {
        QList<int> keys;
        fRejestr->OnDialog = [&keys](TfrmOsoba* dlg) {
            QTimer::singleShot(0, dlg, [dlg, &keys] {
                if (dlg->dsOsoba->State() == dsInsert) {
                    keys << dlg->dsOsoba->FieldByName(QStringLiteral("ID"))->AsInteger();
                    Wpisz(dlg->edtImie, QStringLiteral("Zofia"));
                    Wpisz(dlg->edtNazwisko, QStringLiteral("Żółkiewska"));
                    dlg->medtPesel->setFocus();
                    dlg->medtPesel->setCursorPosition(0);
                    QTest::keyClicks(dlg->medtPesel, QStringLiteral("80022912345"));
                    const int kadry = dlg->icbbDzial->findText(QStringLiteral("Kadry"));
                    dlg->icbbDzial->setCurrentIndex(kadry);
                    emit dlg->icbbDzial->activated(kadry);
                } else {
                    QCOMPARE(dlg->edtNazwisko->text(), QStringLiteral("Żółkiewska"));
                    QCOMPARE(dlg->icbbDzial->currentText(), QStringLiteral("Kadry"));
                    Wpisz(dlg->edtNazwisko, QStringLiteral("Nowak"));
                }
                dlg->btnOK->click();
            });
        };
        QVERIFY(fRejestr->btnDodajClick());
        QCOMPARE(keys, QList<int>{1});
        QCOMPARE(Osoby(fPath), QStringList{"Zofia Żółkiewska 80022912345 Kadry"});
        QCOMPARE(fRejestr->tvOsoby->rowCount(), 1);
        QVERIFY(fRejestr->btnZmienClick());
        QCOMPARE(Osoby(fPath), QStringList{"Zofia Nowak 80022912345 Kadry"});
        QCOMPARE(fRejestr->tvOsoby->item(0, 0)->text(), QStringLiteral("Nowak"));
        QVERIFY(TMessageBoxScript::Calls().isEmpty());
    }

    // Without a surname OK keeps the dialog open with a message; "Anuluj"
    // then leaves nothing behind.
    void surnameRequired()
    {
        bool stayed = false;
        fRejestr->OnDialog = [&stayed](TfrmOsoba* dlg) {
            QTimer::singleShot(0, dlg, [dlg, &stayed] {
                Wpisz(dlg->edtImie, QStringLiteral("Jan"));
                dlg->btnOK->click();
                QTimer::singleShot(0, dlg, [dlg, &stayed] {
                    stayed = dlg->isVisible();
                    dlg->btnClose->click();
                });
            });
        };
        QVERIFY(!fRejestr->btnDodajClick());
        QVERIFY(stayed);
        QCOMPARE(TMessageBoxScript::Calls().size(), 1);
        QCOMPARE(TMessageBoxScript::Calls().at(0).Caption, QStringLiteral("Uwaga"));
        QVERIFY(TMessageBoxScript::Calls().at(0).Text.contains(QStringLiteral("Podaj nazwisko;")));
        QCOMPARE(Osoby(fPath), QStringList());
    }

    void lockedDatabase()
    {
        if (TBazaTestowa::Driver() != TFIBDatabase::SQLite)
            QSKIP("a writer that waits on a lock held in the same thread would wait for ever");
        TFIBTransaction holder;
        holder.SetDefaultDatabase(fDb.get());
        holder.StartTransaction();
        QSqlQuery(holder.Connection())
            .exec(QStringLiteral("UPDATE DZIALY SET NAZWA = NAZWA WHERE ID = 1"));
        bool shown = false;
        fRejestr->OnDialog = [&shown](TfrmOsoba* dlg) {
            QTimer::singleShot(0, dlg, [dlg, &shown] {
                shown = true;
                dlg->btnClose->click();
            });
        };
        QVERIFY(!fRejestr->btnDodajClick());
        QVERIFY(!shown);
        QCOMPARE(TMessageBoxScript::Calls().size(), 1);
        QCOMPARE(TMessageBoxScript::Calls().at(0).Caption, QStringLiteral("Błąd"));
        QVERIFY2(TMessageBoxScript::Calls().at(0).Text.startsWith(
                     QStringLiteral("Nie udało się nadać klucza nowemu rekordowi")),
                 qPrintable(TMessageBoxScript::Calls().at(0).Text));
        QVERIFY(!fTr->InTransaction());
        holder.Rollback();
        QCOMPARE(Osoby(fPath), QStringList());
    }

    // The demo program on a file that is not the register's database: an
    // empty file, a file of another program, one whose creation stopped after
    // the first table. A Polish message and exit 1, never an abort.
    void demoRefusesForeignOrIncompleteFile_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::newRow("empty file") << "pusty";
        QTest::newRow("foreign text") << "obcy";
        QTest::newRow("first table only") << "niedokonczony";
    }
    void demoRefusesForeignOrIncompleteFile()
    {
        QFETCH(QString, rodzaj);
        const QString plik = fTmp.filePath("obca-" + rodzaj);
        if (rodzaj == "niedokonczony") {
            TFIBDatabase::CreateDatabase(TBazaTestowa::Driver(), plik);
            TFIBDatabase db;
            db.SetDriverName(TBazaTestowa::Driver());
            db.SetDBName(plik);
            db.Open();
            db.ExecuteImmediate(QStringLiteral("CREATE TABLE DZIALY (ID INTEGER NOT NULL PRIMARY "
                                               "KEY, NAZWA VARCHAR(40) NOT NULL)"));
        } else {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (rodzaj == "obcy")
                f.write("Szanowni Państwo,\nw załączeniu świadectwo pracy.\n");
        }
        const auto [kod, bledy] = Demo(plik);
        QCOMPARE(kod, 1);
        QVERIFY2(bledy.startsWith("Plik „" + plik + "” nie jest bazą danych rejestru osób") ||
                     bledy.startsWith("Nie udało się"),
                 qPrintable(bledy));
    }

    // The demo killed (SIGKILL) at random points while it creates its
    // database: the next run either creates the file anew or opens the one
    // made before the kill, and adds its person.
    void demoCreationKilledAtRandomPoints()
    {
        // The embedded Firebird engine keeps a mutex in shared memory under
        // its lock folder that is not robust: a process killed while holding
        // it would block every later Firebird process using that folder. Every
        // run here has a lock folder of its own (only one runs at a time).
        // How long a whole run takes, to spread the kills over it.
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(Demo(fTmp.filePath("pomiar.db")).first, 0);
        const qint64 calosc = std::max<qint64>(zegar.elapsed(), 50);
        const quint32 ziarno = QRandomGenerator::global()->generate();
        QRandomGenerator los(ziarno);
        for (int runda = 0; runda < 12; ++runda) {
            const QString plik = fTmp.filePath(QStringLiteral("zabity%1.db").arg(runda));
            QProcess p;
            p.setProcessEnvironment(Srodowisko());
            p.start(QStringLiteral(TENVIK_REJESTR_DEMO), Argumenty(plik));
            QVERIFY(p.waitForStarted());
            QThread::msleep(los.bounded(int(calosc)));
            p.kill();
            p.waitForFinished();
            const auto [kod, bledy] = Demo(plik);
            QVERIFY2(kod == 0, qPrintable(QStringLiteral("seed %1, round %2: exit %3: %4")
                                              .arg(ziarno)
                                              .arg(runda)
                                              .arg(kod)
                                              .arg(bledy)));
            QVERIFY(!QFileInfo::exists(plik + ".tworzenie"));
        }
    }

    // A scripted run on a disk that fills up on the way: every message goes
    // to stderr, no window waits for an answer, and a run that met one fails.
    void demoScriptOnFullDisk()
    {
        if (TBazaTestowa::Driver() == TFIBDatabase::Firebird)
            QSKIP("a Firebird database file is larger than the small full disk");
        const QString zrobiony = fTmp.filePath(QStringLiteral("do-pelnego.db"));
        QCOMPARE(Demo(zrobiony).first, 0);
        bool komunikat = false;
        // The room the open and the dialogs need differs a little from one
        // build to another: a range of free space meets the full disk at
        // every step of the script.
        for (int wolne = 24 * 1024; wolne <= 56 * 1024; wolne += 4096) {
            TPelnyDysk dysk(fTmp.filePath(QStringLiteral("pelny%1").arg(wolne)), "1m");
            if (!dysk.Zamontowany())
                QSKIP("mounting a tmpfs needs root");
            const QString plik = dysk.Folder() + QStringLiteral("/rejestr.db");
            QVERIFY(QFile::copy(zrobiony, plik));
            QVERIFY(dysk.Wypelnij(wolne));
            QProcess p;
            p.setProcessEnvironment(Srodowisko());
            p.start(QStringLiteral(TENVIK_REJESTR_DEMO), Argumenty(plik));
            const bool skonczyl = p.waitForFinished(30000);
            if (!skonczyl)
                p.kill();
            p.waitForFinished();
            const QString bledy = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(skonczyl,
                     qPrintable(QStringLiteral("%1 B free: waits for an answer").arg(wolne)));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            if (bledy.contains(QStringLiteral("Błąd: "))) {
                komunikat = true;
                QCOMPARE(p.exitCode(), 1);
            }
        }
        QVERIFY2(komunikat, "no run met a message");
    }

private:
    static QStringList Argumenty(const QString& plik)
    {
        QStringList a{QStringLiteral("--skrypt"), QStringLiteral("--plik"), plik};
        if (TBazaTestowa::Driver() == TFIBDatabase::Firebird)
            a << QStringLiteral("--firebird");
        return a;
    }

    // The demo's environment: for Firebird a lock folder of its own, so that
    // a run killed while holding the engine's lock blocks no other run.
    QProcessEnvironment Srodowisko()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (TBazaTestowa::Driver() == TFIBDatabase::Firebird) {
            const QString folder = fTmp.filePath(QStringLiteral("blokady%1").arg(++fBlokady));
            QDir().mkpath(folder);
            env.insert(QStringLiteral("FIREBIRD_LOCK"), folder);
        }
        return env;
    }

    // Runs the demo with its script on plik: the exit code (-1 for a crash)
    // and what it wrote on standard error.
    std::pair<int, QString> Demo(const QString& plik)
    {
        QProcess p;
        p.setProcessEnvironment(Srodowisko());
        p.start(QStringLiteral(TENVIK_REJESTR_DEMO), Argumenty(plik));
        if (!p.waitForFinished(120000))
            p.kill();
        // Without a runtime folder Qt says so on stderr first.
        QStringList bledy = QString::fromUtf8(p.readAllStandardError()).split(u'\n');
        bledy.removeIf([](const QString& l) { return l.startsWith(u"QStandardPaths:"); });
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, bledy.join(u'\n')};
    }

    QTemporaryDir fTmp;
    QString fPath;
    int fCount = 0;
    int fBlokady = 0;
    std::unique_ptr<TFIBDatabase> fDb;
    std::unique_ptr<TFIBTransaction> fTr;
    std::unique_ptr<TfrmRejestrOsob> fRejestr;
};

TENVIK_TEST_MAIN(TestRejestr)
#include "tst_rejestr.moc"
