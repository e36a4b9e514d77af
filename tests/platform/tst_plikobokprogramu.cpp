// Data files are found next to the program file, then in ../share/tenvik/.
#include "platform/PlikObokProgramu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each row lists the files to create under a fresh temporary prefix. lookup() then asks
// PlikObokProgramu for a name, passing the prefix's bin as the program folder, and compares the
// returned path.
class TestPlikObokProgramu : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
};

void TestPlikObokProgramu::lookup_data()
{
    QTest::addColumn<QStringList>("pliki"); // files present, relative to the prefix
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("wynik"); // relative to the prefix

    QTest::newRow("build tree: next to the program")
        << QStringList{"bin/rap.fr3", "share/tenvik/rap.fr3"} << "rap.fr3"
        << "bin/rap.fr3";
    QTest::newRow("installed: in share/tenvik") << QStringList{"share/tenvik/rap.fr3"} << "rap.fr3"
                                                << "share/tenvik/rap.fr3";
    QTest::newRow("a subfolder") << QStringList{"share/tenvik/Why/ABC.why"} << "Why/ABC.why"
                                 << "share/tenvik/Why/ABC.why";
    // With no file in either place the result is still a path, the one under bin, not an empty
    // string.
    QTest::newRow("nowhere: the place next to the program") << QStringList{} << "rap.fr3"
                                                            << "bin/rap.fr3";
    // Creating bin/rap.fr3/x turns bin/rap.fr3 into a directory, so a bare existence check would
    // wrongly stop there.
    QTest::newRow("a folder of that name is not the file")
        << QStringList{"bin/rap.fr3/x", "share/tenvik/rap.fr3"} << "rap.fr3"
        << "share/tenvik/rap.fr3";
}

void TestPlikObokProgramu::lookup()
{
    QFETCH(QStringList, pliki);
    QFETCH(QString, nazwa);
    QFETCH(QString, wynik);
    QTemporaryDir prefiks;
    QVERIFY(QDir(prefiks.path()).mkpath(QStringLiteral("bin")));
    for (const QString& p : pliki) {
        const QString sciezka = prefiks.filePath(p);
        // mkpath also succeeds when the folder already exists, as bin does here.
        QVERIFY(QDir().mkpath(QFileInfo(sciezka).absolutePath()));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Strings are compared exactly, so a result left as bin/../share/tenvik/rap.fr3 would fail.
    QCOMPARE(PlikObokProgramu(nazwa, prefiks.filePath(QStringLiteral("bin"))),
             QDir::cleanPath(prefiks.filePath(wynik)));
}

QTEST_GUILESS_MAIN(TestPlikObokProgramu)
#include "tst_plikobokprogramu.moc"
