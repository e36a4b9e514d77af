// Fatal signals leave a crash report; SIGTERM and SIGHUP reach the event loop.
#include "platform/RaportAwarii.h"
#include "platform/SygnalyZakonczenia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Crash handling is tested in a forked child, which inherits the handlers set up before the fork
// and raises the signal on itself. The parent then reads the exit status and the one report left
// in a temporary folder. Termination signals are raised in the test process itself, whose event
// loop has to call the given function.
class TestSygnaly : public QObject
{
    Q_OBJECT

private slots:
    void fatalSignalWritesReport_data();
    void fatalSignalWritesReport();
    void terminationSignalsReachTheEventLoop();
};

void TestSygnaly::fatalSignalWritesReport_data()
{
    QTest::addColumn<int>("sygnal");
    QTest::addColumn<QString>("nazwa");
    QTest::newRow("segmentation fault") << int(SIGSEGV) << "SIGSEGV";
    QTest::newRow("abort") << int(SIGABRT) << "SIGABRT";
}

void TestSygnaly::fatalSignalWritesReport()
{
    QFETCH(int, sygnal);
    QFETCH(QString, nazwa);
    QTemporaryDir folder;
    RaportAwarii::Zainstaluj(folder.path() + "/", "1.6.0.94");
    const pid_t dziecko = fork();
    if (dziecko == 0) {
        raise(sygnal);
        // Reached only if the signal did not kill the child. The parent then sees a normal exit
        // and fails, while _exit keeps the child from running the rest of the test or removing the
        // shared temporary folder.
        _exit(0);
    }
    // The test process itself keeps the default behaviour.
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(s, SIG_DFL);
    int status = 0;
    QCOMPARE(waitpid(dziecko, &status, 0), dziecko);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), sygnal); // it still dies of the same signal

    const QStringList raporty = QDir(folder.path()).entryList({"awaria-*.txt"});
    QCOMPARE(raporty.size(), 1);
    QFile plik(folder.filePath(raporty.first()));
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QString tresc = QString::fromUtf8(plik.readAll());
    QVERIFY(tresc.contains("Wersja: 1.6.0.94"));
    QVERIFY(tresc.contains("Sygnał: " + nazwa));
    QVERIFY(tresc.contains("Ślad stosu:\n"));
    QVERIFY(tresc.count(u'\n') > 5); // the frames themselves
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(plik.fileName()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600); // it may show personal data
}

void TestSygnaly::terminationSignalsReachTheEventLoop()
{
    int wywolania = 0;
    QVERIFY(SygnalyZakonczenia::Przechwyc([&wywolania] { ++wywolania; }));
    raise(SIGTERM);
    // Spins the event loop until the count matches or the wait times out. The second signal must
    // bring it to 2, so one signal must not use up the hook.
    QTRY_COMPARE(wywolania, 1);
    raise(SIGHUP);
    QTRY_COMPARE(wywolania, 2);
}

QTEST_GUILESS_MAIN(TestSygnaly)
#include "tst_sygnaly.moc"
