// Help topics: the menu built from a window's topic file, the topic window, its
// self-closing timer, and Tenvik's own topic files shipped with the program.
#include "framework/Ancestor.h"
#include "framework/JakDlaczego.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"
#include "platform/IniFile.h"
#include "platform/Win1250.h"

#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

class TfrmTematy : public TfrmAncestor
{
    Q_OBJECT

public:
    explicit TfrmTematy(const QString& className = QStringLiteral("TfrmTematy"),
                        const QString& name = QStringLiteral("frmTematy"))
        : TfrmAncestor(nullptr, className, name)
    {
        FireCreate();
    }
};

QList<TfrmJakDlaczego*> TopicWindows(const TfrmAncestor& f)
{
    return f.findChildren<TfrmJakDlaczego*>();
}

QStringList Lines(const QTextEdit* edit)
{
    QStringList lines;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QByteArray Cp1250(const QString& text)
{
    QByteArray out;
    Win1250::Encode(text, out);
    return out;
}

const QString MainClass = QStringLiteral("TfrmMainTenvik2k");
const QString MainName = QStringLiteral("frmMainTenvik2k");

} // namespace

class TestJakDlaczego : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noFileHidesButton();
    void threeSectionsInFileOrder();
    void noSections();
    void fileGoneOrShortenedAfterMenu();
    void twoClicksTwoWindows();
    void topicWindowDesign();
    void staysOpenAfterFocusLost();
    void closedByHandIsFreed();

    void siteFileBeforeShipped();
    void shippedNextToProgram();
    void shippedTopicsOfTenvik_data();
    void shippedTopicsOfTenvik();

private:
    QString Key() const { return TfrmAncestor::KluczOkna("TfrmTematy", "frmTematy"); }
    QString WriteTopicFile(const QString& key, const QByteArray& bytes);

    QTemporaryDir fTmp;
    int fRun = 0;
};

void TestJakDlaczego::initTestCase()
{
    QVERIFY(fTmp.isValid());
    TEMP_PATH = fTmp.filePath("temp") + QLatin1Char('/');
}

void TestJakDlaczego::init()
{
    // A fresh product folder for every test; its "Why" folder does not exist yet.
    PROGRAMDATA_PATH = fTmp.filePath(QStringLiteral("pd%1").arg(++fRun)) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(PROGRAMDATA_PATH));
}

void TestJakDlaczego::cleanup()
{
    TMessageBoxScript::End();
}

QString TestJakDlaczego::WriteTopicFile(const QString& key, const QByteArray& bytes)
{
    const QString folder = PROGRAMDATA_PATH + QStringLiteral("Why/");
    QDir().mkpath(folder);
    const QString path = folder + key + QStringLiteral(".why");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(bytes);
    return path;
}

void TestJakDlaczego::noFileHidesButton()
{
    TfrmTematy f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.btnJakDlaczego->isHidden());
    QVERIFY(f.PlikTematow().isEmpty());
    // The placeholder stays in the (never shown) menu; the topic folder is made.
    QCOMPARE(f.ppmJakDlaczego->actions().size(), 1);
    QCOMPARE(f.ppmJakDlaczego->actions().at(0), f.miBrak);
    QVERIFY(QFileInfo(PROGRAMDATA_PATH + QStringLiteral("Why")).isDir());
}

void TestJakDlaczego::threeSectionsInFileOrder()
{
    // Windows-1250, CR LF, keys in no particular order of their names.
    WriteTopicFile(Key(), Cp1250(QStringLiteral("; komentarz\r\n"
                                                "[Żółty temat]\r\n"
                                                "z=pierwszy\r\n"
                                                "[Drugi temat]\r\n"
                                                "b=Akapit pierwszy, z przecinkiem = i znakiem.\r\n"
                                                "a=Akapit drugi: łąka\r\n"
                                                "; nie akapit\r\n"
                                                "1=Akapit trzeci\r\n"
                                                "[Trzeci]\r\n"
                                                "x=y\r\n")));
    TfrmTematy f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.btnJakDlaczego->isHidden());
    QVERIFY(f.miBrak == nullptr);
    const QList<QAction*> items = f.ppmJakDlaczego->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Żółty temat"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("Drugi temat"));
    QCOMPARE(items.at(2)->text(), QStringLiteral("Trzeci"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(items.at(i)->data().toInt(), i);

    items.at(1)->trigger();
    const QList<TfrmJakDlaczego*> windows = TopicWindows(f);
    QCOMPARE(windows.size(), 1);
    TfrmJakDlaczego* w = windows.at(0);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(Lines(w->RichEdit),
             (QStringList{"Drugi temat", "", "Akapit pierwszy, z przecinkiem = i znakiem.",
                          "Akapit drugi: łąka", "Akapit trzeci"}));
    // The title: bold navy 16 pt; the paragraphs in the window's own font.
    const QTextBlock title = w->RichEdit->document()->begin();
    const QTextCharFormat tf = title.begin().fragment().charFormat();
    QCOMPARE(tf.fontPointSize(), 16.0);
    QCOMPARE(tf.fontWeight(), int(QFont::Bold));
    QCOMPARE(tf.foreground().color(), QColor(0x00, 0x00, 0x80));
    const QTextBlock para = title.next().next();
    const QTextCharFormat pf = para.begin().fragment().charFormat();
    QVERIFY(pf.fontWeight() != int(QFont::Bold));
    QVERIFY(pf.fontPointSize() != 16.0);
}

void TestJakDlaczego::noSections()
{
    WriteTopicFile(Key(), QByteArray("; tylko komentarz\r\n"));
    TfrmTematy f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.btnJakDlaczego->isHidden());
    QVERIFY(f.ppmJakDlaczego->actions().isEmpty());
}

void TestJakDlaczego::fileGoneOrShortenedAfterMenu()
{
    const QString path = WriteTopicFile(Key(), QByteArray("[Jeden]\r\n1=a\r\n[Dwa]\r\n1=b\r\n"));
    TfrmTematy f;
    QCOMPARE(f.ppmJakDlaczego->actions().size(), 2);

    // Shortened: the second item no longer has its section.
    WriteTopicFile(Key(), QByteArray("[Jeden]\r\n1=a\r\n"));
    f.ppmJakDlaczego->actions().at(1)->trigger();
    // Changed: the first item shows what the file holds now.
    WriteTopicFile(Key(), QByteArray("[Nowy]\r\n1=c\r\n"));
    f.ppmJakDlaczego->actions().at(0)->trigger();
    // Gone.
    QVERIFY(QFile::remove(path));
    f.ppmJakDlaczego->actions().at(0)->trigger();

    const QList<TfrmJakDlaczego*> windows = TopicWindows(f);
    QCOMPARE(windows.size(), 3);
    QCOMPARE(windows.at(0)->RichEdit->toPlainText(), QString());
    QCOMPARE(Lines(windows.at(1)->RichEdit), (QStringList{"Nowy", "", "c"}));
    QCOMPARE(windows.at(2)->RichEdit->toPlainText(), QString());
    for (auto* w : windows)
        QVERIFY(w->isVisible());
    // The menu keeps the captions it was built with.
    QCOMPARE(f.ppmJakDlaczego->actions().at(1)->text(), QStringLiteral("Dwa"));
}

void TestJakDlaczego::twoClicksTwoWindows()
{
    WriteTopicFile(Key(), QByteArray("[A]\r\n1=x\r\n[B]\r\n1=y\r\n"));
    TfrmTematy f;
    f.ppmJakDlaczego->actions().at(0)->trigger();
    f.ppmJakDlaczego->actions().at(0)->trigger();
    f.ppmJakDlaczego->actions().at(1)->trigger();
    QCOMPARE(TopicWindows(f).size(), 3);
}

void TestJakDlaczego::topicWindowDesign()
{
    QPointer<TfrmJakDlaczego> w;
    {
        TfrmTematy f;
        w = new TfrmJakDlaczego(&f);
        QCOMPARE(w->windowTitle(), QStringLiteral("Jak? Dlaczego?"));
        QVERIFY(w->isWindow());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(w->size(), QSize(524, 407));
        QVERIFY(w->RichEdit->isReadOnly());
        QCOMPARE(w->RichEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w->StatusBar1->height(), 19);
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    }
    // Freed with its owner at the latest.
    QVERIFY(w.isNull());
}

// A topic left in the background stays until the user closes it: losing the
// focus, to another window or to another program, starts no count.
void TestJakDlaczego::staysOpenAfterFocusLost()
{
    WriteTopicFile(Key(), QByteArray("[A]\r\n1=x\r\n"));
    TfrmTematy f;
    f.ppmJakDlaczego->actions().at(0)->trigger();
    QPointer<TfrmJakDlaczego> w = TopicWindows(f).value(0);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(w, &deactivate);
    for (QTimer* t : w->findChildren<QTimer*>())
        QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
    QTest::qWait(200);
    QVERIFY(w);
    QVERIFY(w->isVisible());
}

void TestJakDlaczego::closedByHandIsFreed()
{
    WriteTopicFile(Key(), QByteArray("[A]\r\n1=x\r\n"));
    TfrmTematy f;
    f.ppmJakDlaczego->actions().at(0)->trigger();
    QPointer<TfrmJakDlaczego> w = TopicWindows(f).value(0);
    QVERIFY(w);
    w->close();
    QTRY_VERIFY(w.isNull());
}

void TestJakDlaczego::siteFileBeforeShipped()
{
    // A program folder with shipped topics, once next to the program and once
    // in the installed layout ../share/tenvik/Why.
    const QString key = Key();
    const QString bin = fTmp.filePath(QStringLiteral("inst%1/bin").arg(fRun));
    const QString shareWhy = fTmp.filePath(QStringLiteral("inst%1/share/tenvik/Why").arg(fRun));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(shareWhy));
    QFile shipped(shareWhy + QLatin1Char('/') + key + QStringLiteral(".why"));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.write("[Wbudowany]\r\n1=a\r\n");
    shipped.close();

    QCOMPARE(JakDlaczego::PlikTematow(key, bin), QFileInfo(shipped).absoluteFilePath());
    QVERIFY(JakDlaczego::PlikTematow(QStringLiteral("000000000000"), bin).isEmpty());
    const QString site = WriteTopicFile(key, QByteArray("[Lokalny]\r\n1=b\r\n"));
    QCOMPARE(JakDlaczego::PlikTematow(key, bin), site);
}

void TestJakDlaczego::shippedNextToProgram()
{
    // The build puts Tenvik's topics next to this test program, as next to
    // tenvik itself: the main window's key finds them without a site file.
    TfrmTematy f(MainClass, MainName);
    QVERIFY(f.PlikTematow().endsWith(QStringLiteral("/Why/EDE9ECCD7617.why")));
    QVERIFY(!f.btnJakDlaczego->isHidden());
    QVERIFY(f.ppmJakDlaczego->actions().size() >= 5);
    QCOMPARE(f.ppmJakDlaczego->actions().at(0)->text(),
             QStringLiteral("Jak liczony jest staż pracy?"));
    f.ppmJakDlaczego->actions().at(0)->trigger();
    const QStringList lines = Lines(TopicWindows(f).at(0)->RichEdit);
    QVERIFY(lines.size() >= 3);
    QVERIFY(lines.join(' ').contains(QStringLiteral("30 dni to 1 miesiąc")));

    // A site's own file replaces the shipped one.
    WriteTopicFile(TfrmAncestor::KluczOkna(MainClass, MainName),
                   Cp1250(QStringLiteral("[Własny temat]\r\n1=Tekst\r\n")));
    TfrmTematy g(MainClass, MainName);
    QCOMPARE(g.ppmJakDlaczego->actions().size(), 1);
    QCOMPARE(g.ppmJakDlaczego->actions().at(0)->text(), QStringLiteral("Własny temat"));
}

void TestJakDlaczego::shippedTopicsOfTenvik_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mustMention");
    QTest::newRow("main window") << MainClass << MainName << "temp.ini";
    QTest::newRow("main window, extra lines tab") << MainClass << MainName << "„Okresy doliczane”";
    QTest::newRow("main window, school credit")
        << MainClass << MainName << "(art. 155 § 1 Kodeksu pracy)";
    QTest::newRow("main window, school during work")
        << MainClass << MainName << "(art. 155 § 2 KP)";
    QTest::newRow("main window, a school for graduates of a basic one")
        << MainClass << MainName
        << "za średnią szkołę zawodową dla absolwentów zasadniczych (branżowych) szkół zawodowych "
           "5 lat";
    QTest::newRow("main window, supplementary leave")
        << MainClass << MainName << "urlop uzupełniający (art. 158 KP)";
    QTest::newRow("main window, a sub-period past its period")
        << MainClass << MainName << "przy wczytaniu jest przycinany";
    QTest::newRow("edit dialog") << "TfrmEdytujDaty"
                                 << "frmEdytujDaty"
                                 << "Od";
    QTest::newRow("contained periods") << "TfrmDatyZawarte"
                                       << "frmDatyZawarte"
                                       << "Niezaliczany";
    QTest::newRow("settings") << "TfrmUstawienia"
                              << "frmUstawienia"
                              << "data.ini";
}

void TestJakDlaczego::shippedTopicsOfTenvik()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, mustMention);
    const QString key = TfrmAncestor::KluczOkna(className, name);
    const QString path = QStringLiteral(TENVIK_WHY_DIR "/") + key + QStringLiteral(".why");
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

    // Every section has paragraphs, none of them cut by the INI layer's limit.
    const TIniFile ini(path);
    const QStringList sections = ini.ReadSections();
    QVERIFY(!sections.isEmpty());
    QString all;
    for (const QString& section : sections) {
        const QStringList keys = ini.ReadSection(section);
        QVERIFY2(!keys.isEmpty(), qPrintable(section));
        for (const QString& k : keys) {
            const QString value = ini.ReadString(section, k, QString());
            QVERIFY(!value.isEmpty());
            QVERIFY(value.size() < 2000);
            all += value;
        }
    }
    QVERIFY(all.contains(mustMention));
    // Art. 155¹ is pro-rata leave, never the school's credit.
    QVERIFY(!all.contains(QStringLiteral("155¹")));
}

TENVIK_TEST_MAIN(TestJakDlaczego)
#include "tst_jakdlaczego.moc"
