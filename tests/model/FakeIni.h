// An in-memory INI store keeping sections and keys in insertion order.
#pragma once

#include "model/IIniStore.h"

#include <QList>
#include <QPair>

// Holds an INI file as a list of sections, each with its own list of key and value pairs, and
// answers reads and writes by scanning those lists. Names match without case; a write that finds
// no match appends, so dump() shows sections and keys in the order and spelling in which they were
// first written. Update brackets just move a counter, and writes take effect at once.
class FakeIni : public IIniStore
{
public:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> keys;
    };

    QString ReadString(const QString& s, const QString& k, const QString& def) const override
    {
        // Blanks are trimmed on the way out; the stored value, and so dump(), keeps them.
        for (const Section& sec : sections)
            if (sec.name.compare(s, Qt::CaseInsensitive) == 0)
                for (const auto& kv : sec.keys)
                    if (kv.first.compare(k, Qt::CaseInsensitive) == 0)
                        return kv.second.trimmed();
        return def;
    }
    void WriteString(const QString& s, const QString& k, const QString& v) override
    {
        for (Section& sec : sections)
            if (sec.name.compare(s, Qt::CaseInsensitive) == 0) {
                for (auto& kv : sec.keys)
                    if (kv.first.compare(k, Qt::CaseInsensitive) == 0) {
                        kv.second = v;
                        return;
                    }
                sec.keys.append({k, v});
                return;
            }
        sections.append({s, {{k, v}}});
    }
    bool SectionExists(const QString& s) const override
    {
        for (const Section& sec : sections)
            if (sec.name.compare(s, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QStringList ReadSections() const override
    {
        QStringList out;
        for (const Section& sec : sections)
            out << sec.name;
        return out;
    }
    void EraseSection(const QString& s) override
    {
        // Drops each section whose name matches and does nothing when there is none.
        sections.removeIf(
            [&](const Section& sec) { return sec.name.compare(s, Qt::CaseInsensitive) == 0; });
    }
    void BeginUpdate() override { ++groups; }
    void EndUpdate() override { --groups; }
    void CancelUpdate() override { --groups; }

    // The file as text, one line per entry, for comparisons.
    QString dump() const
    {
        QString out;
        for (const Section& sec : sections) {
            out += "[" + sec.name + "]\n";
            for (const auto& kv : sec.keys)
                out += kv.first + "=" + kv.second + "\n";
        }
        return out;
    }

    QList<Section> sections;
    // Update brackets still open; 0 again once each BeginUpdate has been closed by EndUpdate or
    // CancelUpdate.
    int groups = 0;
};
