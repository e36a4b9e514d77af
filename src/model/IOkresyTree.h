// What a period collection needs of the tree that shows it.
#pragma once

#include <QString>

class IOkresyTree
{
public:
    virtual ~IOkresyTree() = default;

    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    // Returns the new node's index among the top-level nodes.
    virtual int AddTopLevel(const QString& text, int imageIndex, int selectedIndex) = 0;
    virtual void AddChild(int topLevelIndex, const QString& text, int imageIndex,
                          int selectedIndex) = 0;
    virtual void Expand(int topLevelIndex) = 0;

    // Changes of single rows, so that one changed period does not rebuild the
    // whole tree. Like a rebuild, each of them leaves no node selected.
    virtual void InsertTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                                int selectedIndex) = 0;
    virtual void RemoveTopLevel(int topLevelIndex) = 0;
    // New text and pictures of a top-level node; its children are removed.
    virtual void ResetTopLevel(int topLevelIndex, const QString& text, int imageIndex,
                               int selectedIndex) = 0;
};
