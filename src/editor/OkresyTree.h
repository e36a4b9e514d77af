// The tree of the period list panel: a QTreeWidget that a period collection repaints.
#pragma once

#include "model/IOkresyTree.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

class TOkresyTree : public QTreeWidget, public IOkresyTree
{
    Q_OBJECT
public:
    // Data roles of column 0 holding a node's image and selected-image index.
    static constexpr int RolaObrazka = Qt::UserRole + 1;
    static constexpr int RolaObrazkaZaznaczenia = Qt::UserRole + 2;

    explicit TOkresyTree(QWidget* parent = nullptr);
    ~TOkresyTree() override;

    // The image list the indexes refer to (not owned; must outlive the tree's nodes).
    void UstawObrazki(const QList<QIcon>* obrazki) { fObrazki = obrazki; }
    // The names of kinds A, B and C, for the words a screen reader reads
    // out for a node (and its tooltip): the kind is not told by its picture alone.
    void UstawNazwyRodzajow(const QStringList& nazwy) { fNazwyRodzajow = nazwy; }
    // "okres 01-01-2000 – 31-12-2005", or for a sub-period of kind 1 to 3
    // "urlop bezpłatny 01-03-2002 – 30-06-2002, okres zawarty".
    QString OpisWezla(const QString& tekst, int obrazek) const;

    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    int AddTopLevel(const QString& text, int imageIndex, int selectedIndex) override;
    void AddChild(int topLevelIndex, const QString& text, int imageIndex,
                  int selectedIndex) override;
    void Expand(int topLevelIndex) override;
    void InsertTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                        int selectedIndex) override;
    void RemoveTopLevel(int topLevelIndex) override;
    void ResetTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                       int selectedIndex) override;

    // The selected node, or null.
    QTreeWidgetItem* Zaznaczony() const;

    // The picture of a node with these image and selected-image indexes.
    QIcon IkonaWezla(int obrazek, int obrazekZaznaczenia) const;

protected:
    // Tabbing into the tree selects a node (the current one, or the first),
    // so that the panel's buttons act on what the keyboard user sees.
    void focusInEvent(QFocusEvent* event) override;

private:
    void UstawObrazek(QTreeWidgetItem* wezel, int obrazek, int obrazekZaznaczenia) const;
    QIcon Obrazek(int indeks) const;
    // A top-level node, inserted or still waiting for the end of the update.
    QTreeWidgetItem* Wezel(int topLevelIndex) const;
    // Inserts the nodes added during an update.
    void Wstaw();
    void Rozwin(QTreeWidgetItem* wezel);

    const QList<QIcon>* fObrazki = nullptr;
    QStringList fNazwyRodzajow;
    int fAktualizacje = 0;
    // Top-level nodes added during an update, inserted together at its end,
    // and which of them to expand then.
    QList<QTreeWidgetItem*> fOczekujace;
    std::vector<int> fDoRozwiniecia;
    mutable QHash<QPair<int, int>, QIcon> fIkonyPar;
};
