// INI file rules: byte-exact writes, reads, encodings, refusals, failing
// writes and grouped changes.
#include "platform/IniFile.h"
#include "platform/PowodBledu.h"
#include "platform/Win1250.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

const QString kData = QStringLiteral(TENVIK_TEST_DATA "/ini/");

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One operation of a script: "W|section|key|value", "I|section|key|int",
// "B|section|key|0/1", "E|section".
void Apply(TIniFile& ini, const QString& op)
{
    const QStringList p = op.split(u'|');
    if (p[0] == u"W")
        ini.WriteString(p[1], p[2], p[3]);
    else if (p[0] == u"I")
        ini.WriteInteger(p[1], p[2], p[3].toInt());
    else if (p[0] == u"B")
        ini.WriteBool(p[1], p[2], p[3] == u"1");
    else if (p[0] == u"E")
        ini.EraseSection(p[1]);
    else
        QFAIL(qPrintable("unknown operation " + op));
}

// Fails every write after the first `limit` bytes, as a full disk does.
class TFailingDevice : public QIODevice
{
public:
    TFailingDevice(QIODevice& target, qint64 limit) : fTarget(target), fLeft(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (fLeft <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = fTarget.write(data, qMin(len, fLeft));
        fLeft -= n;
        return n;
    }

private:
    QIODevice& fTarget;
    qint64 fLeft;
};

// Counts the file replaces while it lives.
class TReplaceCounter
{
public:
    TReplaceCounter()
    {
        TIniFile::SetDeviceWrapper([this](QIODevice&) -> std::unique_ptr<QIODevice> {
            ++count;
            return nullptr;
        });
    }
    ~TReplaceCounter() { TIniFile::SetDeviceWrapper({}); }
    int count = 0;
};

QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Rows of the random script tests: a seed and the file they start from.
void RandomScripts(quint32 firstSeed)
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("start");
    QTest::newRow("from nothing") << firstSeed << QString();
    QTest::newRow("from a hand-edited UTF-8 file")
        << firstSeed + 1 << QStringLiteral("reczny-utf8.tvk");
    QTest::newRow("from the worked example") << firstSeed + 2 << QStringLiteral("przyklad.tvk");
}

// Copies the fixture `start` (none: no file) to each path.
void CopyStart(const QString& start, const QStringList& paths)
{
    if (start.isEmpty())
        return;
    for (const QString& path : paths)
        QVERIFY(QFile::copy(kData + start, path));
}

// The plain operations of a store, passed on; the numbered keys and the
// erase by name test go key by key and section by section, as any store
// does them. A file object made afresh for each operation, so that every
// one of them starts from a parse of the file.
class TKluczPoKluczu : public IIniStore
{
public:
    explicit TKluczPoKluczu(const QString& path) : fPath(path) {}

    QString ReadString(const QString& s, const QString& k, const QString& def) const override
    {
        return Ini().ReadString(s, k, def);
    }
    void WriteString(const QString& s, const QString& k, const QString& v) override
    {
        Ini().WriteString(s, k, v);
    }
    bool SectionExists(const QString& s) const override { return Ini().SectionExists(s); }
    QStringList ReadSections() const override { return Ini().ReadSections(); }
    void EraseSection(const QString& s) override { Ini().EraseSection(s); }
    // A group here only puts the file back as it was when it is cancelled.
    void BeginUpdate() override
    {
        if (fDepth++ == 0)
            fBefore = ReadBytes(fPath);
    }
    void EndUpdate() override
    {
        if (fDepth > 0)
            --fDepth;
    }
    void CancelUpdate() override
    {
        if (fDepth > 0 && --fDepth == 0) {
            QFile::remove(fPath);
            if (!fBefore.isNull())
                WriteBytes(fPath, fBefore);
        }
    }

private:
    TIniFile& Ini() const
    {
        fIni = std::make_unique<TIniFile>(fPath);
        return *fIni;
    }
    QString fPath;
    mutable std::unique_ptr<TIniFile> fIni;
    int fDepth = 0;
    QByteArray fBefore;
};

using TNumerowane = QList<QPair<int, QString>>;

TNumerowane CzytajNumerowane(const IIniStore& ini, const QString& s, const QString& prefix)
{
    TNumerowane w;
    ini.ReadNumbered(s, prefix, [&](int k, QStringView v) {
        w.append({k, v.toString()});
        return true;
    });
    return w;
}

// Writes the values as numbered keys; false when the store refused them.
bool PiszNumerowane(IIniStore& ini, const QString& s, const QString& prefix,
                    const QStringList& values)
{
    qsizetype i = 0;
    try {
        ini.WriteNumbered(s, prefix, [&](QString& v) {
            if (i == values.size())
                return false;
            v = values[i++];
            return true;
        });
    } catch (const EIniError&) {
        return false;
    }
    return true;
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void codec();
    void utf8Check_data();
    void utf8Check();
    void writes_data();
    void writes();
    void workedExample();
    void handEditedUtf8();
    void reads_data();
    void reads();
    void integers_data();
    void integers();
    void lists();
    void refusals_data();
    void refusals();
    void unencodableLineInUtf8File();
    void failingDisk_data();
    void failingDisk();
    void realFullDisk_data();
    void realFullDisk();
    void readOnlyAndMissingFolders();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void staleTemporaryFilesGo();
    void polishReasons_data();
    void polishReasons();
    void immutableFolder();
    void unreadableFile();
    void keepsPermissionsAndLinks();
    void seesChangesOnDisk();
    void groups();
    void groupEquivalenceRandom();
    void groupEquivalenceRandom_data();
    void numberedKeys();
    void keptThroughManySaves();
    void passesEquivalenceRandom_data();
    void passesEquivalenceRandom();
};

void TestIniFile::codec()
{
    // Every byte decodes and encodes back to itself.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = Win1250::Decode(all);
    QCOMPARE(decoded.size(), 256);
    QByteArray back;
    QCOMPARE(Win1250::Encode(decoded, back), qsizetype(-1));
    QCOMPARE(back, all);

    const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ€„”–");
    const QByteArray bytes(
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"
        "\x80\x84\x94\x96");
    QByteArray encoded;
    QCOMPARE(Win1250::Encode(polish, encoded), qsizetype(-1));
    QCOMPARE(encoded, bytes);
    QCOMPARE(Win1250::Decode(bytes), polish);

    const QString mixed = QStringLiteral("ok✓ą");
    QByteArray partial;
    QCOMPARE(Win1250::Encode(mixed, partial), qsizetype(2));
    QCOMPARE(partial, QByteArray("ok"));
    QCOMPARE(Win1250::FindUnencodable(QStringLiteral("zażółć")), qsizetype(-1));
    QCOMPARE(Win1250::FindUnencodable(QStringLiteral("ä日")), qsizetype(1));
    QCOMPARE(Win1250::DescribeCharacter(mixed, 2), QStringLiteral("U+2713 („✓”)"));
    const QString emoji = QStringLiteral("a\U0001F600");
    QCOMPARE(Win1250::DescribeCharacter(emoji, 1), QStringLiteral("U+1F600 („\U0001F600”)"));
}

void TestIniFile::utf8Check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("abc") << true;
    QTest::newRow("polish") << QByteArray("\xC5\x82\xC3\xB3") << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut at end") << QByteArray("ab\xE2\x9C") << false;
    QTest::newRow("1250 Polish") << QByteArray("Przyk\xB3"
                                               "adowy")
                                 << false;
}

void TestIniFile::utf8Check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(Utf8::IsValid(bytes), valid);
}

void TestIniFile::writes_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new file") << false << QByteArray() << QStringList{"W|Dane|Imie|Adam"} << true
                              << QByteArray("[Dane]\r\nImie=Adam\r\n");
    QTest::newRow("Polish letters in Windows-1250")
        << false << QByteArray() << QStringList{"W|Dane|Nazwisko|Żółć"} << true
        << QByteArray("[Dane]\r\nNazwisko=\xAF\xF3\xB3\xE6\r\n");
    QTest::newRow("key replaced in place")
        << true << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << QStringList{"W|A|x|5"} << true
        << QByteArray("[A]\r\nx=5\r\ny=2\r\n");
    QTest::newRow("names without case keep the file's spelling")
        << true << QByteArray("[Dane]\r\nIMIE=a\r\n") << QStringList{"W| dane |imie|b"} << true
        << QByteArray("[Dane]\r\nIMIE=b\r\n");
    QTest::newRow("Polish names without case in a Windows-1250 file")
        << true << QByteArray("[\xAF\xF3\xB3w]\r\n\xA3\xC1K=1\r\n") << QStringList{"W|żÓŁW|łák|2"}
        << true << QByteArray("[\xAF\xF3\xB3w]\r\n\xA3\xC1K=2\r\n");
    QTest::newRow("rewritten line loses its padding")
        << true << QByteArray("[A]\r\n  Klucz  =  stara  \r\n") << QStringList{"W|a|klucz|nowa"}
        << true << QByteArray("[A]\r\nKlucz=nowa\r\n");
    QTest::newRow("new key after the last key of its section")
        << true << QByteArray("[A]\r\nx=1\r\n\r\n; o B\r\n[B]\r\nz=3\r\n") << QStringList{"W|A|y|2"}
        << true << QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\n; o B\r\n[B]\r\nz=3\r\n");
    QTest::newRow("first key of an empty section right after its header")
        << true << QByteArray("[A]\r\n; opis\r\n") << QStringList{"W|A|k|v"} << true
        << QByteArray("[A]\r\nk=v\r\n; opis\r\n");
    QTest::newRow("new section at the end of the file")
        << true << QByteArray("[A]\r\nx=1\r\n\r\n") << QStringList{"W|B|k|v", "W|A|y|2"} << true
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nk=v\r\n");
    QTest::newRow("lines not understood survive")
        << true
        << QByteArray("; nag\xB3\xF3wek\r\n\r\nwolny tekst\r\nk0=przed sekcj\xB9\r\n [ A ] ; x\r\n"
                      "# komentarz\r\nbez znaku\r\n=bez nazwy\r\nx = 1 \r\n")
        << QStringList{"W|A|y|2", "W|A|x|3"} << true
        << QByteArray("; nag\xB3\xF3wek\r\n\r\nwolny tekst\r\nk0=przed sekcj\xB9\r\n [ A ] ; x\r\n"
                      "# komentarz\r\nbez znaku\r\n=bez nazwy\r\nx=3\r\ny=2\r\n");
    QTest::newRow("LF lines and a missing last line end become CR LF")
        << true << QByteArray("[A]\nx=1\n[B]\ny=2") << QStringList{"W|B|z|3"} << true
        << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
    QTest::newRow("lone CR stays inside its line")
        << true << QByteArray("[A]\r\n;a\rb\r\n") << QStringList{"W|A|k|v"} << true
        << QByteArray("[A]\r\nk=v\r\n;a\rb\r\n");
    QTest::newRow("unassigned Windows-1250 bytes kept")
        << true << QByteArray("[A]\r\n;\x81\x83\x88\x90\x98\r\n") << QStringList{"W|A|k|v"} << true
        << QByteArray("[A]\r\nk=v\r\n;\x81\x83\x88\x90\x98\r\n");
    QTest::newRow("UTF-8 file rewritten in Windows-1250 without its mark")
        << true
        << QByteArray("\xEF\xBB\xBF[Dane]\r\nNazwisko=Przyk\xC5\x82"
                      "adowy\r\n")
        << QStringList{"W|Dane|Imie|Łukasz"} << true
        << QByteArray("[Dane]\r\nNazwisko=Przyk\xB3"
                      "adowy\r\nImie=\xA3ukasz\r\n");
    QTest::newRow("erase keeps the other sections")
        << true << QByteArray("; c\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n; o C\r\n[C]\r\n")
        << QStringList{"E|b"} << true << QByteArray("; c\r\n[A]\r\na=1\r\n[C]\r\n");
    QTest::newRow("erase removes every copy of a section")
        << true << QByteArray("[A]\r\na=1\r\n[B]\r\n[a]\r\nb=2\r\n") << QStringList{"E|A"} << true
        << QByteArray("[B]\r\n");
    QTest::newRow("erase then write puts the section at the end")
        << true << QByteArray("[Main]\r\nCount=2\r\n[Dane]\r\nImie=A\r\n")
        << QStringList{"E|Main", "W|Main|Count|0"} << true
        << QByteArray("[Dane]\r\nImie=A\r\n[Main]\r\nCount=0\r\n");
    QTest::newRow("erase of a missing section writes nothing")
        << false << QByteArray() << QStringList{"E|X"} << false << QByteArray();
    QTest::newRow("erase of the last section leaves an empty file")
        << true << QByteArray("[A]\r\na=1\r\n") << QStringList{"E|A"} << true << QByteArray();
    QTest::newRow("integers and flags")
        << false << QByteArray() << QStringList{"I|S|n|-12", "B|S|f|1", "B|S|g|0", "I|S|n|7"}
        << true << QByteArray("[S]\r\nn=7\r\nf=1\r\ng=0\r\n");
    QTest::newRow("values are written as given")
        << false << QByteArray() << QStringList{"W|S|a| x y ", "W|S|b|", "W|S|c|p=q;[r]"} << true
        << QByteArray("[S]\r\na= x y \r\nb=\r\nc=p=q;[r]\r\n");
    QTest::newRow("duplicate key: the first is replaced")
        << true << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << QStringList{"W|A|k|3"} << true
        << QByteArray("[A]\r\nk=3\r\nK=2\r\n");
}

void TestIniFile::writes()
{
    QFETCH(bool, existed);
    QFETCH(QByteArray, initial);
    QFETCH(QStringList, ops);
    QFETCH(bool, exists);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString single = dir.filePath("single.ini");
    const QString grouped = dir.filePath("grouped.ini");
    if (existed) {
        WriteBytes(single, initial);
        WriteBytes(grouped, initial);
    }

    // One write at a time, each through a fresh object and through one object.
    for (const QString& op : ops) {
        TIniFile ini(single);
        Apply(ini, op);
    }
    QCOMPARE(QFile::exists(single), exists);
    QCOMPARE(ReadBytes(single), expected);

    // The same writes as one group give the same bytes.
    TIniFile ini(grouped);
    TIniUpdate update(ini);
    for (const QString& op : ops)
        Apply(ini, op);
    update.Commit();
    QCOMPARE(QFile::exists(grouped), exists);
    QCOMPARE(ReadBytes(grouped), expected);
    QCOMPARE(FilesIn(dir.path()).size(), exists ? 2 : 0); // no temporary left behind
}

void TestIniFile::workedExample()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rekord.tvk");
    TIniFile ini(path);
    ini.WriteString("Dane", "Imie", "Adam");
    ini.WriteString("Dane", "Nazwisko", "Przykładowy");
    ini.WriteString("Dane", "Pesel", "00000000000");
    ini.WriteString("Dane", "Identyf", "K-17");
    ini.WriteString("Main", "Count", "1");
    ini.WriteString("Main", "Main0", "36526;38717;0");
    ini.WriteString("Main0", "Main00", "37316;37437;1");
    QCOMPARE(ReadBytes(path), ReadBytes(kData + "przyklad.tvk"));

    TIniFile fixture(kData + "przyklad.tvk");
    QCOMPARE(fixture.ReadString("dane", "NAZWISKO", ""), QStringLiteral("Przykładowy"));
    QCOMPARE(fixture.ReadSections(), (QStringList{"Dane", "Main", "Main0"}));
}

void TestIniFile::handEditedUtf8()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reczny.tvk");
    QVERIFY(QFile::copy(kData + "reczny-utf8.tvk", path));
    TIniFile ini(path);
    QCOMPARE(ini.ReadString("Dane", "Imie", ""), QStringLiteral("Łucja"));
    QCOMPARE(ini.ReadString("Dane", "Nazwisko", ""), QStringLiteral("Żółkiewska"));
    QCOMPARE(ini.ReadString("Main", "Main0", ""), QStringLiteral("36526;38717;0"));
    ini.WriteString("Dane", "Pesel", "123");
    QCOMPARE(ReadBytes(path), ReadBytes(kData + "reczny-utf8-po-zapisie.tvk"));
    QCOMPARE(ini.ReadString("Dane", "Nazwisko", ""), QStringLiteral("Żółkiewska"));
}

void TestIniFile::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray base("; k=komentarz\r\nk=przed\r\n[Dane]\r\n  Imie \t=  Adam  \r\n"
                          "Puste=\r\nRowna=a=b\r\n;Ukryty=1\r\n[Dane]\r\nDrugi=2\r\n");
    QTest::newRow("trimmed, names without case") << base << "DANE"
                                                 << "imie"
                                                 << "Adam";
    QTest::newRow("empty value is not the default") << base << "Dane"
                                                    << "Puste"
                                                    << "";
    QTest::newRow("value holding =") << base << "Dane"
                                     << "Rowna"
                                     << "a=b";
    QTest::newRow("missing key") << base << "Dane"
                                 << "Brak"
                                 << "def";
    QTest::newRow("missing section") << base << "Inna"
                                     << "Imie"
                                     << "def";
    QTest::newRow("key before the first section") << base << ""
                                                  << "k"
                                                  << "def";
    QTest::newRow("commented key") << base << "Dane"
                                   << ";Ukryty"
                                   << "def";
    QTest::newRow("second copy of a section is not read") << base << "Dane"
                                                          << "Drugi"
                                                          << "def";
    QTest::newRow("missing file") << QByteArray() << "Dane"
                                  << "Imie"
                                  << "def";
    QTest::newRow("duplicate key: first wins") << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << "A"
                                               << "K"
                                               << "1";
    QTest::newRow("Windows-1250") << QByteArray("[A]\r\nk=Przyk\xB3"
                                                "ad \x9C\r\n")
                                  << "a"
                                  << "k" << QStringLiteral("Przykład ś");
    QTest::newRow("Windows-1250 names without case")
        << QByteArray("[Za\xBF\xF3\xB3\xE6]\r\nKlucz\xA5=tak\r\n") << QStringLiteral("ZAŻÓŁĆ")
        << QStringLiteral("kluczą") << "tak";
    QTest::newRow("UTF-8 without mark") << QByteArray("[A]\nk=Przyk\xC5\x82"
                                                      "ad\n")
                                        << "A"
                                        << "k" << QStringLiteral("Przykład");
    QTest::newRow("UTF-8 with mark, non-ASCII section")
        << QByteArray("\xEF\xBB\xBF[Zażółć]\r\nk=\xE2\x9C\x93\r\n") << QStringLiteral("ZAŻÓŁĆ")
        << "k" << QStringLiteral("✓");
    QTest::newRow("mark before plain ASCII") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << "A"
                                             << "k"
                                             << "v";
    QTest::newRow("Windows-1250 capitals that form valid UTF-8")
        << QByteArray("[Dane]\r\nNazwisko=G\xD3\xA3KA\r\n") << "Dane"
        << "Nazwisko" << QStringLiteral("GÓŁKA");
    QTest::newRow("broken UTF-8 read as Windows-1250")
        << QByteArray("[A]\r\nk=\xC5\x82 \xB3\r\n") << "A"
        << "k" << QStringLiteral("Ĺ‚ ł");
    QTest::newRow("at most 2047 characters")
        << QByteArray("[A]\r\nk= " + QByteArray(2046, 'x') + "yz \r\n") << "A"
        << "k" << QString(2046, u'x') + u'y';
    // Cut at a blank: the value read must be the one a write of it reads back.
    QTest::newRow("a cut at a blank")
        << QByteArray("[A]\r\nk=" + QByteArray(2045, 'x') + "  yz\r\n") << "A"
        << "k" << QString(2045, u'x');
    QTest::newRow("no half surrogate at the limit")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=" + QByteArray(2046, 'x') + "\xF0\x9F\x98\x80\r\n")
        << "A"
        << "k" << QString(2046, u'x');
}

void TestIniFile::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.ini");
    if (!bytes.isNull())
        WriteBytes(path, bytes);
    TIniFile ini(path);
    QCOMPARE(ini.ReadString(section, key, "def"), expected);
    ini.BeginUpdate();
    QCOMPARE(ini.ReadString(section, key, "def"), expected);
    ini.EndUpdate();
    QCOMPARE(ReadBytes(path), bytes); // reads never write
    // What was read, written back, reads the same.
    if (expected != "def") {
        TIniFile copy(dir.filePath("copy.ini"));
        try {
            copy.WriteString(section, key, expected);
            QCOMPARE(copy.ReadString(section, key, "def"), expected);
        } catch (const EIniError&) {
            // a text Windows-1250 cannot hold
        }
    }
}

void TestIniFile::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer"); // ReadInteger with default 7
    QTest::addColumn<bool>("flag");   // ReadBool with default true

    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("other non-zero") << "2" << 2 << true;
    QTest::newRow("negative") << "-12" << -12 << true;
    QTest::newRow("plus") << "+5" << 5 << true;
    QTest::newRow("blanks") << "  42\t" << 42 << true;
    QTest::newRow("hex") << "0x1F" << 31 << true;
    QTest::newRow("hex upper X") << "0XfF" << 255 << true;
    QTest::newRow("hex zero") << "0x0" << 0 << false;
    QTest::newRow("hex 32 bits") << "0xFFFFFFFF" << -1 << true;
    QTest::newRow("hex too long") << "0x100000000" << 7 << true;
    QTest::newRow("hex without digits") << "0x" << 7 << true;
    QTest::newRow("hex bad digit") << "0x1G" << 7 << true;
    QTest::newRow("largest") << "2147483647" << 2147483647 << true;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1) << true;
    QTest::newRow("overflow") << "2147483648" << 7 << true;
    QTest::newRow("trailing text") << "12abc" << 7 << true;
    QTest::newRow("word") << "tak" << 7 << true;
    QTest::newRow("fraction") << "1.5" << 7 << true;
    QTest::newRow("empty") << "" << 7 << true;
    QTest::newRow("sign alone") << "-" << 7 << true;
}

void TestIniFile::integers()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, flag);
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("i.ini"));
    ini.WriteString("S", "k", text);
    QCOMPARE(ini.ReadInteger("S", "k", 7), integer);
    QCOMPARE(ini.ReadBool("S", "k", true), flag);
    QCOMPARE(ini.ReadBool("S", "brak", false), false);
    QCOMPARE(ini.ReadInteger("brak", "k", -3), -3);
}

void TestIniFile::lists()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.ini");
    WriteBytes(path, "x=1\r\n[Dane]\r\nb=1\r\n;c=2\r\nA=2\r\nB=3\r\n[Main]\r\n[dane]\r\nz=1\r\n"
                     "[Main0]\r\nMain00=1\r\n");
    TIniFile ini(path);
    QCOMPARE(ini.ReadSections(), (QStringList{"Dane", "Main", "Main0"}));
    QCOMPARE(ini.ReadSection("DANE"), (QStringList{"b", "A"}));
    QCOMPARE(ini.ReadSection("Main"), QStringList());
    QCOMPARE(ini.ReadSection("Brak"), QStringList());
    QVERIFY(ini.SectionExists("main0"));
    QVERIFY(ini.SectionExists("Main"));
    QVERIFY(!ini.SectionExists("Main1"));
    ini.EraseSection("MAIN");
    ini.WriteString("Nowa", "k", "v");
    QCOMPARE(ini.ReadSections(), (QStringList{"Dane", "Main0", "Nowa"}));
    QVERIFY(!ini.SectionExists("Main"));

    TIniFile missing(dir.filePath("brak.ini"));
    QCOMPARE(missing.ReadSections(), QStringList());
    QVERIFY(!missing.SectionExists("A"));
}

void TestIniFile::refusals_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named"); // the character the message must name

    QTest::newRow("check mark in value") << "A"
                                         << "k" << QStringLiteral("ok ✓") << "U+2713";
    QTest::newRow("emoji in value") << "A"
                                    << "k" << QStringLiteral("\U0001F600") << "U+1F600";
    QTest::newRow("CJK in section") << QStringLiteral("日") << "k"
                                    << "v"
                                    << "U+65E5";
    QTest::newRow("Latin-1 only letter in key") << "A" << QStringLiteral("ñ") << "v"
                                                << "U+00F1";
    QTest::newRow("CR in value") << "A"
                                 << "k"
                                 << "a\rb"
                                 << "U+000D";
    QTest::newRow("LF in value") << "A"
                                 << "k"
                                 << "a\nb"
                                 << "U+000A";
    QTest::newRow("NUL in value") << "A"
                                  << "k" << QString(QChar(0)) + "x"
                                  << "U+0000";
    QTest::newRow("LF in key") << "A"
                               << "k\nx"
                               << "v"
                               << "U+000A";
    QTest::newRow("CR in section") << "A\rB"
                                   << "k"
                                   << "v"
                                   << "U+000D";
    QTest::newRow("= in key") << "A"
                              << "a=b"
                              << "v"
                              << "U+003D";
    QTest::newRow("] in section") << "A]B"
                                  << "k"
                                  << "v"
                                  << "U+005D";
    QTest::newRow("key that would start a section") << "A"
                                                    << "[B]"
                                                    << "v"
                                                    << "U+005B";
    QTest::newRow("key that would be a comment") << "A"
                                                 << ";k"
                                                 << "v"
                                                 << "U+003B";
    QTest::newRow("empty key") << "A"
                               << "  "
                               << "v"
                               << "pusta";
}

void TestIniFile::refusals()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath("odmowa.ini");
    const QByteArray before("[A]\r\nk=stare\r\n");
    WriteBytes(path, before);
    TIniFile ini(path);

    auto expectRefusal = [&] {
        try {
            ini.WriteString(section, key, value);
        } catch (const EIniError& e) {
            QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(named), qPrintable(e.Message()));
            return;
        }
        QFAIL("the write was not refused");
    };
    expectRefusal();
    QCOMPARE(ReadBytes(path), before);

    // Inside a group the refusal comes at once; the group's other writes stand.
    TIniUpdate update(ini);
    ini.WriteString("A", "n", "1");
    expectRefusal();
    update.Commit();
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=stare\r\nn=1\r\n"));
    QCOMPARE(FilesIn(dir.path()), QStringList{"odmowa.ini"});
}

void TestIniFile::unencodableLineInUtf8File()
{
    // A comment Windows-1250 cannot hold stops the write rather than turn into "?".
    QTemporaryDir dir;
    const QString path = dir.filePath("u.ini");
    const QByteArray before("[A]\n; gotowe \xE2\x9C\x93\nk=\xC5\x82\n");
    WriteBytes(path, before);
    TIniFile ini(path);
    QVERIFY_THROWS_EXCEPTION(EIniError, ini.WriteString("A", "n", "1"));
    try {
        ini.WriteString("A", "n", "1");
    } catch (const EIniError& e) {
        QVERIFY(e.Message().contains("U+2713"));
        QVERIFY(e.Message().contains(path));
    }
    QCOMPARE(ReadBytes(path), before);
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("ł"));
}

void TestIniFile::failingDisk_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("nothing written") << qint64(0);
    QTest::newRow("cut after 10 bytes") << qint64(10);
    QTest::newRow("cut before the last byte") << qint64(-1);
}

void TestIniFile::failingDisk()
{
    QFETCH(qint64, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath("pelny.ini");
    const QByteArray before("[A]\r\nk=stare\r\n");
    WriteBytes(path, before);
    TIniFile ini(path);
    const QByteArray after("[A]\r\nk=nowe\r\nn=1\r\n");
    if (limit < 0)
        limit = qstrlen("[A]\r\nk=nowe\r\n") - 1;
    TIniFile::SetDeviceWrapper([limit](QIODevice& target) -> std::unique_ptr<QIODevice> {
        return std::make_unique<TFailingDevice>(target, limit);
    });
    auto restore = qScopeGuard([] { TIniFile::SetDeviceWrapper({}); });

    try {
        ini.WriteString("A", "k", "nowe");
        QFAIL("a failing disk went unnoticed");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
    QCOMPARE(ReadBytes(path), before);
    QCOMPARE(FilesIn(dir.path()), QStringList{"pelny.ini"}); // no temporary left behind
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("stare"));

    // A group that fails at the end leaves the old file, and the next write starts afresh.
    ini.BeginUpdate();
    ini.WriteString("A", "k", "nowe");
    ini.WriteString("A", "n", "1");
    QVERIFY_THROWS_EXCEPTION(EIniError, ini.EndUpdate());
    QCOMPARE(ReadBytes(path), before);
    QCOMPARE(ini.ReadString("A", "n", "brak"), QStringLiteral("brak"));

    TIniFile::SetDeviceWrapper({});
    ini.WriteString("A", "k", "nowe");
    ini.WriteString("A", "n", "1");
    QCOMPARE(ReadBytes(path), after);
}

void TestIniFile::realFullDisk_data()
{
    // The kernel itself refuses the bytes: a file size limit (EFBIG) and a
    // small tmpfs filled up (ENOSPC). Buffered writes fail only when the
    // file is flushed, which is where a short file used to be renamed over
    // the old one.
    QTest::addColumn<bool>("tmpfs");
    QTest::newRow("file size limit") << false;
    QTest::newRow("full tmpfs") << true;
}

void TestIniFile::realFullDisk()
{
    QFETCH(bool, tmpfs);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (tmpfs) {
        folder = dir.filePath("mnt");
        QVERIFY(QDir().mkpath(folder));
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a tmpfs needs root");
    }
    auto unmount = qScopeGuard([&] {
        if (tmpfs)
            ::umount(QFile::encodeName(folder).constData());
    });
    const QString path = folder + "/rekord.tvk";
    const QByteArray before("[Dane]\r\nImie=Jan\r\n[Main]\r\nCount=1\r\nMain0=36526;36891;0\r\n");
    WriteBytes(path, before);
    const QString big(20000, u'x');

    if (tmpfs) {
        // Leave a few kilobytes free: less than the new file needs.
        QFile filler(folder + "/wypelniacz");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'z');
        qint64 written = 0;
        while (filler.write(block) == block.size())
            written += block.size();
        filler.close();
        QVERIFY(written > 0);
        QVERIFY(QFile::resize(filler.fileName(), written - 8 * 1024));
    }
    rlimit old = {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!tmpfs) {
        rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    });

    TIniFile ini(path);
    try {
        ini.WriteString("Dane", "Uwagi", big);
        QFAIL("a full disk went unnoticed");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        // The system's reason in Polish.
        QVERIFY2(e.Message().contains(tmpfs ? "brak miejsca na dysku" : "dozwolony rozmiar"),
                 qPrintable(e.Message()));
    }
    restore.dismiss();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(ReadBytes(path), before);
    QStringList left = FilesIn(folder);
    left.removeAll("wypelniacz");
    QCOMPARE(left, QStringList{"rekord.tvk"});
    QCOMPARE(ini.ReadString("Dane", "Imie", ""), QStringLiteral("Jan"));
}

void TestIniFile::readOnlyAndMissingFolders()
{
    QTemporaryDir dir;
    // A read-only file (no write permission at all) is not replaced, also for root.
    const QString readOnly = dir.filePath("ro.ini");
    const QByteArray before("[A]\r\nk=1\r\n");
    WriteBytes(readOnly, before);
    QVERIFY(
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TIniFile ro(readOnly);
    try {
        ro.WriteString("A", "k", "2");
        QFAIL("a read-only file was written");
    } catch (const EIniError& e) {
        QVERIFY(e.Message().contains(readOnly));
        QVERIFY(e.Message().contains("tylko do odczytu"));
    }
    QCOMPARE(ReadBytes(readOnly), before);
    QCOMPARE(ro.ReadString("A", "k", ""), QStringLiteral("1"));

    // A missing folder is not created.
    const QString missing = dir.filePath("brak/x.ini");
    TIniFile noFolder(missing);
    QVERIFY_THROWS_EXCEPTION(EIniError, noFolder.WriteString("A", "k", "v"));
    QVERIFY(!QFileInfo::exists(dir.filePath("brak")));

    // A regular file used as a folder.
    WriteBytes(dir.filePath("plik"), "x");
    TIniFile underFile(dir.filePath("plik/x.ini"));
    try {
        underFile.WriteString("A", "k", "v");
        QFAIL("a file under a regular file was written");
    } catch (const EIniError& e) {
        QVERIFY(e.Message().contains(dir.filePath("plik/x.ini")));
    }
    QCOMPARE(underFile.ReadString("A", "k", "def"), QStringLiteral("def"));
}

void TestIniFile::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "fifo"
                          << "to nie jest zwykły plik";
    QTest::newRow("character device") << "device"
                                      << "to nie jest zwykły plik";
    QTest::newRow("link to a device") << "link to device"
                                      << "to nie jest zwykły plik";
    QTest::newRow("link loop") << "loop"
                               << "pętlę";
}

// A writer that renamed its file over a device node or a pipe would put a
// plain file in its place (as root, /dev/null itself); nothing is written.
void TestIniFile::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("cel.ini");
    const QByteArray native = QFile::encodeName(path);
    const QByteArray node = QFile::encodeName(dir.filePath("wezel"));
    mode_t type = 0;
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        type = S_IFIFO;
    } else if (kind.endsWith("device")) {
        // The null device's numbers: harmless even if it were written.
        const QByteArray at = kind == "device" ? native : node;
        if (::mknod(at.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        if (at != native)
            QCOMPARE(::symlink(at.constData(), native.constData()), 0);
        type = S_IFCHR;
    } else {
        QCOMPARE(::symlink(node.constData(), native.constData()), 0);
        QCOMPARE(::symlink(native.constData(), node.constData()), 0);
    }
    const QStringList before = FilesIn(dir.path());

    TIniFile ini(path);
    try {
        ini.WriteString("A", "k", "v");
        QFAIL("a node that is no regular file was written");
    } catch (const EIniError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
    }
    QVERIFY_THROWS_EXCEPTION(EIniError, ReplaceFileAtomically(path, "x"));
    struct stat st = {};
    if (type != 0) {
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_mode & S_IFMT, type);
    }
    QCOMPARE(::lstat(native.constData(), &st), 0);
    QCOMPARE(S_ISLNK(st.st_mode), kind.startsWith("link") || kind == "loop");
    QCOMPARE(FilesIn(dir.path()), before);
}

// A save killed between writing its temporary file and the rename leaves
// "<name>.~XXXXXX"; the next save of that file removes it. A temporary file
// some writer still holds, other files of similar names and other files'
// temporary files stay.
void TestIniFile::staleTemporaryFilesGo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rekord.tvk");
    WriteBytes(path, "[A]\r\nk=1\r\n");
    const QStringList stale{"rekord.tvk.~a1B2c3", "rekord.tvk.~ZZZZZZ"};
    const QStringList kept{"rekord.tvk.~abc12", "rekord.tvk.backup", "rekord.tvk.~abc1234",
                           "inny.tvk.~abc123",  "rekord.tvk.zapis",  "rekord.tvk.~writer"};
    for (const QString& name : stale + kept)
        WriteBytes(dir.filePath(name), "stary");
    // A writer alive in another process holds its temporary file locked.
    const int held = ::open(QFile::encodeName(dir.filePath("rekord.tvk.~writer")).constData(),
                            O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    auto release = qScopeGuard([&] { ::close(held); });

    TIniFile ini(path);
    ini.WriteString("A", "k", "2");
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=2\r\n"));
    QStringList expected = kept;
    expected << "rekord.tvk";
    expected.sort();
    QCOMPARE(FilesIn(dir.path()), expected);
}

void TestIniFile::polishReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no space") << int(ENOSPC) << "brak miejsca na dysku";
    QTest::newRow("quota") << int(EDQUOT) << "brak miejsca na dysku";
    QTest::newRow("read-only disk") << int(EROFS) << "dysk jest tylko do odczytu";
    QTest::newRow("no permission") << int(EACCES) << "brak uprawnień";
    QTest::newRow("not found") << int(ENOENT) << "plik lub folder nie istnieje";
    QTest::newRow("a folder") << int(EISDIR) << "to jest folder";
    QTest::newRow("no device") << int(ENXIO) << "to nie jest zwykły plik";
    QTest::newRow("other") << int(EXDEV)
                           << "błąd systemu: " + QString::fromLocal8Bit(strerror(EXDEV));
}

// The system's reasons inside Polish messages, from the number and from the
// system's own English text (as Qt passes it on).
void TestIniFile::polishReasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(PowodSystemowy(error), reason);
    QCOMPARE(PowodPoPolsku(QString::fromLocal8Bit(strerror(error))), reason);
}

void TestIniFile::immutableFolder()
{
#ifdef Q_OS_LINUX
    // A folder nobody may change, root included: the immutable attribute.
    QTemporaryDir dir;
    const QString folder = dir.filePath("zamkniety");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/z.ini";
    const QByteArray before("[A]\r\nk=1\r\n");
    WriteBytes(path, before);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        ::close(fd);
        QSKIP("the file system or the user cannot set the immutable attribute");
    }
    auto unlock = qScopeGuard([&] {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        ::close(fd);
    });
    TIniFile ini(path);
    try {
        ini.WriteString("A", "k", "2");
        QFAIL("a file in an unwritable folder was written");
    } catch (const EIniError& e) {
        QVERIFY(e.Message().contains(path));
    }
    QCOMPARE(ReadBytes(path), before);
#else
    QSKIP("Linux only");
#endif
}

void TestIniFile::unreadableFile()
{
    // A folder where the file should be: reads give defaults, writes refuse
    // rather than replace content they could not see.
    QTemporaryDir dir;
    const QString path = dir.filePath("folder.ini");
    QVERIFY(QDir().mkpath(path));
    TIniFile ini(path);
    QCOMPARE(ini.ReadString("A", "k", "def"), QStringLiteral("def"));
    QVERIFY(ini.ReadSections().isEmpty());
    QVERIFY_THROWS_EXCEPTION(EIniError, ini.WriteString("A", "k", "v"));
    QVERIFY_THROWS_EXCEPTION(EIniError, ini.EraseSection("A"));
    QVERIFY(QFileInfo(path).isDir());
}

void TestIniFile::keepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    WriteBytes(path, "[A]\r\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, perms));
    const QString link = dir.filePath("link.ini");
    QVERIFY(QFile::link(path, link));
    TIniFile ini(link);
    ini.WriteString("A", "k", "v");
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=v\r\n"));
    constexpr int kOwnerGroupOther = 0x7077;
    QCOMPARE(QFile::permissions(path) & kOwnerGroupOther, perms & kOwnerGroupOther);
}

void TestIniFile::seesChangesOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    TIniFile ini(path);
    ini.WriteString("A", "k", "1111");
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("1111"));

    // Another program rewrites the file in place: same size, same time stamp.
    const QDateTime stamp = QFileInfo(path).lastModified();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(7));
        f.write("2222");
        f.close();
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2222"));
    ini.WriteString("A", "n", "1");
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=2222\r\nn=1\r\n"));

    // Inside a group the file is read once.
    ini.BeginUpdate();
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2222"));
    WriteBytes(path, "[A]\r\nk=3333\r\n");
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2222"));
    ini.EndUpdate(); // nothing changed, nothing written
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=3333\r\n"));
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("3333"));

    // The file removed by someone else.
    QVERIFY(QFile::remove(path));
    QCOMPARE(ini.ReadString("A", "k", "def"), QStringLiteral("def"));
}

void TestIniFile::groups()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.ini");
    const QByteArray before("[A]\r\nk=1\r\n");
    WriteBytes(path, before);
    TIniFile ini(path);
    TReplaceCounter replaces;

    // Nested groups: one replace, at the outermost end; reads see pending writes.
    ini.BeginUpdate();
    ini.WriteString("A", "k", "2");
    ini.BeginUpdate();
    ini.WriteString("B", "x", "y");
    QCOMPARE(ini.ReadString("b", "X", ""), QStringLiteral("y"));
    ini.EndUpdate();
    QCOMPARE(replaces.count, 0);
    QCOMPARE(ReadBytes(path), before);
    ini.EndUpdate();
    QCOMPARE(replaces.count, 1);
    QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=2\r\n[B]\r\nx=y\r\n"));

    // A group without writes writes nothing.
    ini.BeginUpdate();
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2"));
    ini.EndUpdate();
    QCOMPARE(replaces.count, 1);

    // Cancelled: nothing written and the next read sees the disk.
    const QByteArray saved = ReadBytes(path);
    ini.BeginUpdate();
    ini.WriteString("A", "k", "3");
    ini.EraseSection("B");
    ini.CancelUpdate();
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2"));
    QVERIFY(ini.SectionExists("B"));

    // A scope left by an exception drops the changes.
    try {
        TIniUpdate update(ini);
        ini.WriteString("A", "k", "4");
        ini.WriteString("A", "zly", "✓");
        update.Commit();
    } catch (const EIniError&) {
    }
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(replaces.count, 1);

    // An inner cancel drops the whole group; the outer end says so.
    ini.BeginUpdate();
    ini.WriteString("A", "k", "5");
    ini.BeginUpdate();
    ini.WriteString("A", "m", "6");
    ini.CancelUpdate();
    QVERIFY_THROWS_EXCEPTION(EIniError, ini.EndUpdate());
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(ini.ReadString("A", "k", ""), QStringLiteral("2"));

    // Unbalanced ends are harmless.
    ini.EndUpdate();
    ini.CancelUpdate();
    ini.WriteString("A", "k", "7");
    QCOMPARE(replaces.count, 2);
}

void TestIniFile::groupEquivalenceRandom_data()
{
    RandomScripts(1);
}

void TestIniFile::groupEquivalenceRandom()
{
    // Random scripts of reads, writes and erases: the group gives the bytes and
    // the reads that single operations give.
    QFETCH(quint32, seed);
    QFETCH(QString, start);
    QRandomGenerator random(seed);
    const QStringList sections{"Dane", "dane", "Main", "Main0", "main1", "Żółw", "X"};
    const QStringList keys{"Imie", "IMIE", "Count", "Main0", "Main00", "ą", "k"};
    const QStringList values{"", "1", " spacje ", "Łódź", "0x1F", "a=b", "36526;38717;0"};

    QTemporaryDir dir;
    const QString single = dir.filePath("single.ini");
    const QString grouped = dir.filePath("grouped.ini");
    CopyStart(start, {single, grouped});
    TIniFile one(single);
    TIniFile many(grouped);
    many.BeginUpdate();
    for (int step = 0; step < 400; ++step) {
        const QString s = sections[random.bounded(sections.size())];
        const QString k = keys[random.bounded(keys.size())];
        const QString v = values[random.bounded(values.size())];
        switch (random.bounded(8)) {
        case 0:
            one.EraseSection(s);
            many.EraseSection(s);
            break;
        case 1:
            QCOMPARE(many.ReadSections(), one.ReadSections());
            QCOMPARE(many.ReadSection(s), one.ReadSection(s));
            break;
        case 2:
            QCOMPARE(many.ReadInteger(s, k, -5), one.ReadInteger(s, k, -5));
            QCOMPARE(many.SectionExists(s), one.SectionExists(s));
            break;
        case 3:
            QCOMPARE(many.ReadString(s, k, "def"), one.ReadString(s, k, "def"));
            break;
        default:
            one.WriteString(s, k, v);
            many.WriteString(s, k, v);
            break;
        }
    }
    many.EndUpdate();
    QCOMPARE(ReadBytes(grouped), ReadBytes(single));
}

void TestIniFile::numberedKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("n.ini");
    // The first of a key counts, names compare without case, "05" is not 5,
    // a gap or an empty value ends the run.
    WriteBytes(path, "[P]\r\nP1=b\r\np0 = a \r\nP05=x\r\nP1=dup\r\nP2=\r\nP3=d\r\n"
                     "[Q]\r\nQ0=a\r\nQ2=c\r\n");
    TIniFile ini(path);
    QCOMPARE(CzytajNumerowane(ini, "p", "P"), (TNumerowane{{0, "a"}, {1, "b"}}));
    QCOMPARE(CzytajNumerowane(ini, "Q", "Q"), (TNumerowane{{0, "a"}}));
    QCOMPARE(CzytajNumerowane(ini, "R", "R"), TNumerowane());

    // New keys go after the section's last key; keys already there are
    // replaced where they stand; nothing at all creates no section.
    QVERIFY(PiszNumerowane(ini, "Q", "X", {"1", "2"}));
    QVERIFY(PiszNumerowane(ini, "Q", "q", {"A", "B", "C"}));
    QVERIFY(PiszNumerowane(ini, "Nowa", "N", {}));
    QCOMPARE(ReadBytes(path),
             QByteArray("[P]\r\nP1=b\r\np0 = a \r\nP05=x\r\nP1=dup\r\nP2=\r\nP3=d\r\n"
                        "[Q]\r\nQ0=A\r\nQ2=C\r\nX0=1\r\nX1=2\r\nq1=B\r\n"));

    // A value that cannot be stored writes none of them.
    const QByteArray before = ReadBytes(path);
    QVERIFY(!PiszNumerowane(ini, "Nowa", "N", {"1", "✓"}));
    QVERIFY(!PiszNumerowane(ini, "Nowa", "N=", {"1"}));
    QCOMPARE(ReadBytes(path), before);
    QVERIFY(!ini.SectionExists("Nowa"));

    // Erasing by a test on the names, as listed (first spelling of a name).
    ini.EraseSections([](const QString& s) { return s.startsWith(u'Q'); });
    QCOMPARE(ini.ReadSections(), QStringList{"P"});
}

void TestIniFile::keptThroughManySaves()
{
    // A record saved again and again by one object: erased sections and
    // replaced lines pile up in what it keeps until it starts afresh. Every
    // save still gives the bytes a single fresh save gives.
    QTemporaryDir dir;
    const QString path = dir.filePath("k.ini");
    const QString fresh = dir.filePath("f.ini");
    WriteBytes(path, "; komentarz\r\n[Dane]\r\nImie=Jan\r\n");
    TIniFile ini(path);
    for (int round = 0; round < 40; ++round) {
        auto save = [&](IIniStore& store) {
            TIniUpdate zmiana(store);
            store.WriteString("Dane", "Imie", QString::number(round));
            store.EraseSections([](const QString& s) { return s.contains(u"Main"); });
            for (int i = 0; i < 30 + round % 7; ++i) {
                PiszNumerowane(store, "Main" + QString::number(i), "Main" + QString::number(i),
                               {QString::number(round), QString::number(i)});
            }
            zmiana.Commit();
        };
        QFile::remove(fresh);
        QVERIFY(QFile::copy(path, fresh));
        save(ini);
        {
            // The same save on a fresh parse of the file before it.
            TIniFile other(fresh);
            save(other);
        }
        QCOMPARE(ReadBytes(path), ReadBytes(fresh));
        QCOMPARE(CzytajNumerowane(ini, "main3", "Main3"),
                 (TNumerowane{{0, QString::number(round)}, {1, "3"}}));
        QCOMPARE(ini.ReadString("Dane", "imie", ""), QString::number(round));
    }
}

void TestIniFile::passesEquivalenceRandom_data()
{
    RandomScripts(11);
    QTest::newRow("from the worked example, again") << 14u << QStringLiteral("przyklad.tvk");
}

void TestIniFile::passesEquivalenceRandom()
{
    // One file object kept through many saves, using its one-pass
    // operations, against every operation done key by key on a fresh parse:
    // the same bytes after every step, the same reads.
    QFETCH(quint32, seed);
    QFETCH(QString, start);
    QRandomGenerator random(seed);
    const QStringList sections{"Dane", "Main", "MAIN", "Main0", "main1", "Main10", "Żółw"};
    const QStringList prefixes{"Main", "main", "Main1", "Main0", " Main", "Ż", ""};
    const QStringList keys{"Imie", "Count", "Main0", "Main00", "main1", "Main05", "ą"};
    const QStringList values{"", "1", " spacje ", "Łódź", "a=b", "36526;38717;0", "✓"};

    QTemporaryDir dir;
    const QString reference = dir.filePath("reference.ini");
    const QString subject = dir.filePath("subject.ini");
    CopyStart(start, {reference, subject});
    TKluczPoKluczu one(reference);
    TIniFile kept(subject);
    for (int step = 0; step < 600; ++step) {
        const QString s = sections[random.bounded(sections.size())];
        const QString p = prefixes[random.bounded(prefixes.size())];
        const QString k = keys[random.bounded(keys.size())];
        const int op = random.bounded(10);
        const bool grouped = random.bounded(4) == 0;
        if (grouped)
            kept.BeginUpdate();
        bool refused = false;
        switch (op) {
        case 0: {
            const QString part = sections[random.bounded(sections.size())].left(4);
            auto which = [&](const QString& name) { return name.contains(part); };
            one.EraseSections(which);
            kept.EraseSections(which);
            break;
        }
        case 1:
            one.EraseSection(s);
            kept.EraseSection(s);
            break;
        case 2:
        case 3: {
            QStringList vs;
            const int n = random.bounded(14);
            for (int i = 0; i < n; ++i) {
                // Mostly plain values, so that runs grow long.
                vs << (random.bounded(6) == 0 ? values[random.bounded(values.size())]
                                              : QString::number(i + 1));
            }
            refused = !PiszNumerowane(one, s, p, vs);
            QCOMPARE(!PiszNumerowane(kept, s, p, vs), refused);
            break;
        }
        case 4:
            QCOMPARE(CzytajNumerowane(kept, s, p), CzytajNumerowane(one, s, p));
            break;
        case 5:
            QCOMPARE(kept.ReadSections(), one.ReadSections());
            QCOMPARE(kept.ReadSection(s), TIniFile(reference).ReadSection(s));
            QCOMPARE(kept.ReadString(s, k, "def"), one.ReadString(s, k, "def"));
            break;
        default: {
            const QString v = values[random.bounded(values.size())];
            try {
                one.WriteString(s, k, v);
            } catch (const EIniError&) {
                refused = true;
            }
            try {
                kept.WriteString(s, k, v);
                QVERIFY(!refused);
            } catch (const EIniError&) {
                QVERIFY(refused);
            }
            break;
        }
        }
        if (grouped) {
            if (refused)
                kept.CancelUpdate();
            else
                kept.EndUpdate();
        }
        QCOMPARE(ReadBytes(subject), ReadBytes(reference));
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
