// A tree that records what the collection painted into it.
#pragma once

#include "model/IOkresyTree.h"

#include <QStringList>

// Keeps painted rows as plain nodes, two levels deep, so a test can compare texts() with what it
// expects. Painting calls change the nodes directly, while the counters tell how the work was
// done: closed update brackets and single-row changes. Row numbers are list positions and must be
// valid, since they are not checked here.
class FakeTree : public IOkresyTree
{
public:
    struct Node
    {
        QString text;
        int image;
        int selected;
        bool expanded = false;
        QList<Node> children;
    };

    void BeginUpdate() override { ++depth; }
    void EndUpdate() override
    {
        --depth;
        ++repaints;
    }
    void Clear() override { nodes.clear(); }
    int AddTopLevel(const QString& text, int image, int selected) override
    {
        nodes.append({text, image, selected, false, {}});
        return int(nodes.size()) - 1;
    }
    void AddChild(int top, const QString& text, int image, int selected) override
    {
        nodes[top].children.append({text, image, selected, false, {}});
    }
    void Expand(int top) override { nodes[top].expanded = true; }
    void InsertTopLevel(int top, const QString& text, int image, int selected) override
    {
        nodes.insert(top, {text, image, selected, false, {}});
        ++changes;
    }
    void RemoveTopLevel(int top) override
    {
        nodes.removeAt(top);
        ++changes;
    }
    void ResetTopLevel(int top, const QString& text, int image, int selected) override
    {
        // The whole node is replaced, so its children and its expanded state go too.
        nodes[top] = {text, image, selected, false, {}};
        ++changes;
    }

    // A child line gets two leading blanks: row "a" with child "b" gives "a", "  b".
    QStringList texts() const
    {
        QStringList out;
        for (const Node& n : nodes) {
            out << n.text;
            for (const Node& c : n.children)
                out << "  " + c.text;
        }
        return out;
    }

    QList<Node> nodes;
    int depth = 0;
    int repaints = 0; // update brackets closed
    int changes = 0;  // single-row changes
};
