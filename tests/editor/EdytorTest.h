// Shared helpers of the period editor tests: a scratch environment, day numbers
// and acting on a modal window while it runs.
#pragma once

#include "editor/MaskEdit.h"
#include "editor/OkresyTree.h"
#include "model/Daty.h"
#include "model/IIniStore.h"
#include "platform/AppConsts.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace EdytorTest {

inline TDzien Dzien(int d, int m, int r)
{
    return *Daty::Zakoduj(r, m, d);
}

inline QString Tekst(int d, int m, int r)
{
    return Daty::Formatuj(Dzien(d, m, r));
}

// Points every folder the windows use at a temporary one.
class TSrodowisko
{
public:
    TSrodowisko()
    {
        const QString p = fKatalog.path() + "/";
        qputenv("APPDATA", p.toUtf8());
        qputenv("TEMP", p.toUtf8());
        qputenv("PROGRAMDATA", p.toUtf8());
        PROGRAMDATA_PATH = p;
        TEMP_PATH = p;
    }
    QString Sciezka() const { return fKatalog.path(); }

private:
    QTemporaryDir fKatalog;
};

// An in-memory settings store for the kind names.
class TPamiecIni : public IIniStore
{
public:
    QMap<QString, QString> Wartosci; // "Sekcja/Klucz" -> value

    QString ReadString(const QString& section, const QString& key,
                       const QString& def) const override
    {
        return Wartosci.value(section + "/" + key, def);
    }
    void WriteString(const QString& section, const QString& key, const QString& value) override
    {
        Wartosci[section + "/" + key] = value;
    }
    bool SectionExists(const QString&) const override { return false; }
    QStringList ReadSections() const override { return {}; }
    void EraseSection(const QString&) override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void CancelUpdate() override {}
};

// Runs `akcja` once `okno` (a global window pointer) points at a visible
// window, i.e. from inside that window's modal loop, and closes the window
// if `akcja` left it open. Gives up after a few seconds when the window
// does not come.
template <class T> void GdyOtwarte(T* const& okno, std::function<void(T*)> akcja)
{
    auto* zegar = new QTimer;
    auto* licznik = new int(0);
    zegar->setInterval(10);
    QObject::connect(zegar, &QTimer::timeout, [zegar, licznik, &okno, akcja] {
        if (okno && okno->isVisible()) {
            zegar->stop();
            zegar->deleteLater();
            delete licznik;
            akcja(okno);
            // A failed check leaves the action early: close the window anyway,
            // so the test goes on instead of hanging in the modal loop.
            if (okno && okno->isVisible())
                okno->close();
        } else if (++*licznik > 500) {
            zegar->stop();
            zegar->deleteLater();
            delete licznik;
        }
    });
    zegar->start();
}

// Types digits into a masked date field from its first position, as a user would.
inline void Wpisz(TMaskEdit* pole, const QString& cyfry)
{
    pole->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(pole, Qt::Key_Home);
    QTest::keyClicks(pole, cyfry);
}

// Clicks a node of the tree with the mouse.
inline void KliknijWezel(QTreeWidget* tv, QTreeWidgetItem* wezel)
{
    tv->scrollToItem(wezel);
    const QRect r = tv->visualItemRect(wezel);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, r.center());
}

// Top-level nodes' texts, with children as "  text".
inline QStringList WezlyDrzewa(QTreeWidget* tv)
{
    QStringList wynik;
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* w = tv->topLevelItem(i);
        wynik << w->text(0);
        for (int j = 0; j < w->childCount(); ++j)
            wynik << "  " + w->child(j)->text(0);
    }
    return wynik;
}

inline int ObrazekWezla(QTreeWidgetItem* w)
{
    return w->data(0, TOkresyTree::RolaObrazka).toInt();
}

} // namespace EdytorTest
