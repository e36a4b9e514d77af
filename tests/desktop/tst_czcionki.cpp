// Fonts named by family: installed families are used, missing ones never
// asked for.
#include "desktop/Czcionki.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestCzcionki : public QObject
{
    Q_OBJECT

private slots:
    void installedFamiliesOnly();
};

void TestCzcionki::installedFamiliesOnly()
{
    const QStringList zainstalowane = QFontDatabase::families();
    QVERIFY(!zainstalowane.isEmpty());
    const QString jest = zainstalowane.first();
    const QString brak = QStringLiteral("Brak Takiej Rodziny Czcionek");

    // Missing families drop out of the list, in any letter case.
    QFont f = Czcionki::Czcionka({brak, jest.toUpper()}, 13);
    QCOMPARE(f.families(), QStringList{jest.toUpper()});
    QCOMPARE(f.pixelSize(), 13);
    QCOMPARE(QFontInfo(f).family(), jest);

    // None installed: the default family, or a fixed-width font for
    // fixed-width text.
    f = Czcionki::Czcionka({brak}, 11);
    QVERIFY(!f.families().contains(brak));
    QCOMPARE(QFontInfo(f).family(), QFontInfo(QFont()).family());
    QCOMPARE(f.pixelSize(), 11);
    f = Czcionki::Czcionka({brak}, 11, true);
    QVERIFY(!f.families().contains(brak));
    QCOMPARE(f.pixelSize(), 11);
    QCOMPARE(f.styleHint(), QFont::TypeWriter);
    QVERIFY(f.fixedPitch());
}

QTEST_MAIN(TestCzcionki)
#include "tst_czcionki.moc"
