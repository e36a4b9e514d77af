// The tab of periods counted beside the employment periods: lines added,
// changed and deleted, overlaps allowed, reversed and mistyped dates refused.
#include "DzienTestowy.h"
#include "app/ZakladkaDoliczanych.h"
#include "editor/DatePicker.h"
#include "editor/PytanieTakNie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

QStringList Wiersze(const TZakladkaDoliczanych& z)
{
    QStringList w;
    for (int i = 0; i < z.tvDoliczane->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = z.tvDoliczane->topLevelItem(i);
        w << it->text(0) + ".." + it->text(1) + " " + it->text(2) + " / " + it->text(3);
    }
    return w;
}

// Eight digits typed into a picker from its first digit, as a person does.
void Wpisz(TDatePicker* p, const QString& cyfry)
{
    p->setFocus();
    p->ZaznaczPoczatek();
    QTest::keyClicks(p, cyfry);
}

} // namespace

class TestDoliczane : public QObject
{
    Q_OBJECT

private slots:
    void init() { PytanieTakNie::ZaprogramujOdpowiedzi({}); }
    void linesAddedChangedDeleted();
    void badDatesAreRefused();
};

void TestDoliczane::linesAddedChangedDeleted()
{
    TZakladkaDoliczanych z;
    z.show();
    QVERIFY(QTest::qWaitForWindowExposed(&z));
    QSignalSpy zmiany(&z, &TZakladkaDoliczanych::Zmieniono);

    Wpisz(z.dtpOd, "01012018");
    Wpisz(z.dtpDo, "31122021");
    z.edPlatnik->setText(QStringLiteral("Firma Żółw"));
    z.edDokument->setText(QStringLiteral("zaświadczenie ZUS (USP) nr 12/2026"));
    z.btnDodaj->click();
    // Overlapping the first one and earlier: allowed, listed in date order.
    Wpisz(z.dtpOd, "01062017");
    Wpisz(z.dtpDo, "30062018");
    z.cbRodzaj->setCurrentIndex(0);
    z.edPlatnik->setText(QStringLiteral("Szkoła"));
    z.edDokument->clear();
    z.btnDodaj->click();
    QCOMPARE(zmiany.count(), 2);
    QCOMPARE(Wiersze(z),
             (QStringList{"01-06-2017..30-06-2018 zatrudnienie równoległe / Szkoła",
                          "01-01-2018..31-12-2021 umowa zlecenie, agencyjna lub o świadczenie "
                          "usług / Firma Żółw"}));
    QCOMPARE(z.Okresy()[1].Dokument, QStringLiteral("zaświadczenie ZUS (USP) nr 12/2026"));
    QCOMPARE(z.Okresy()[1].Przedlozono, std::nullopt);

    // Choosing a line fills the fields; a change keeps the date order.
    z.tvDoliczane->setCurrentItem(z.tvDoliczane->topLevelItem(1));
    QCOMPARE(z.edPlatnik->text(), QStringLiteral("Firma Żółw"));
    Wpisz(z.dtpOd, "01012016");
    z.btnZmien->click();
    QCOMPARE(z.Okresy().front().Od, D("01-01-2016"));
    QCOMPARE(z.Okresy().front().Dokument, QStringLiteral("zaświadczenie ZUS (USP) nr 12/2026"));
    QCOMPARE(z.Okresy().size(), std::size_t(2));

    // The day the document was presented: typed when ticked, kept with the
    // line, shown again when the line is chosen; unticked, it goes.
    QVERIFY(!z.dtpPrzedlozono->isEnabled());
    z.chkPrzedlozono->setChecked(true);
    QVERIFY(z.dtpPrzedlozono->isEnabled());
    Wpisz(z.dtpPrzedlozono, "15032026");
    z.btnZmien->click();
    QCOMPARE(z.Okresy().front().Przedlozono, std::optional(D("15-03-2026")));
    z.tvDoliczane->setCurrentItem(z.tvDoliczane->topLevelItem(1));
    QVERIFY(!z.chkPrzedlozono->isChecked());
    z.tvDoliczane->setCurrentItem(z.tvDoliczane->topLevelItem(0));
    QVERIFY(z.chkPrzedlozono->isChecked());
    QCOMPARE(z.dtpPrzedlozono->date(), QDate(2026, 3, 15));
    z.chkPrzedlozono->setChecked(false);
    z.btnZmien->click();
    QCOMPARE(z.Okresy().front().Przedlozono, std::nullopt);

    // Deleting asks first; "Nie" keeps the line.
    PytanieTakNie::ZaprogramujOdpowiedzi({false, true});
    z.tvDoliczane->setCurrentItem(z.tvDoliczane->topLevelItem(0));
    z.btnUsun->click();
    QCOMPARE(z.Okresy().size(), std::size_t(2));
    z.btnUsun->click();
    QCOMPARE(z.Okresy().size(), std::size_t(1));
    QCOMPARE(z.Okresy().front().Platnik, QStringLiteral("Szkoła"));
    QCOMPARE(zmiany.count(), 6);
}

void TestDoliczane::badDatesAreRefused()
{
    TZakladkaDoliczanych z;
    z.show();
    QVERIFY(QTest::qWaitForWindowExposed(&z));
    z.Ustaw({{D("01-01-2010"), D("31-12-2010"), 3, {}, {}, {}}});

    Wpisz(z.dtpOd, "01012012");
    Wpisz(z.dtpDo, "31122011");
    z.btnDodaj->click();
    QVERIFY(z.lblBlad->isVisible());
    QCOMPARE(z.lblBlad->text(), QStringLiteral("Data początkowa jest późniejsza niż data końcowa."));
    QCOMPARE(z.Okresy().size(), std::size_t(1));

    // A day 35 is no date: refused, the date held before stays, nothing added.
    Wpisz(z.dtpDo, "35122012");
    z.btnDodaj->click();
    QCOMPARE(z.Okresy().size(), std::size_t(1));
    QVERIFY(z.lblBlad->text().startsWith(QStringLiteral("Nie przyjęto 35-12-2012")));
    QCOMPARE(z.dtpDo->date(), QDate(2011, 12, 31));

    Wpisz(z.dtpDo, "31122012");
    QVERIFY(z.btnDodaj->isEnabled());
    z.btnDodaj->click();
    QCOMPARE(z.Okresy().size(), std::size_t(2));
    QVERIFY(!z.lblBlad->isVisible());
}

QTEST_MAIN(TestDoliczane)
#include "tst_doliczane.moc"
