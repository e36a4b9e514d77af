// The INI operations a period collection needs to save and load itself.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class IIniStore
{
public:
    virtual ~IIniStore() = default;

    virtual QString ReadString(const QString& section, const QString& key,
                               const QString& def) const = 0;
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool SectionExists(const QString& section) const = 0;
    virtual QStringList ReadSections() const = 0;
    virtual void EraseSection(const QString& section) = 0;

    // Erases every section whose name, as ReadSections() lists it, which()
    // accepts.
    virtual void EraseSections(const std::function<bool(const QString& section)>& which);

    // Numbered keys: prefix + "0", prefix + "1", ... in a section. A store
    // may do these faster than key by key; the results are the same.

    // Writes next()'s values under the keys prefix + "0", prefix + "1", ...
    // until next() returns false, as a WriteString for each in turn would.
    virtual void WriteNumbered(const QString& section, const QString& prefix,
                               const std::function<bool(QString& value)>& next);

    // Calls f(k, value) for the keys prefix + "0", prefix + "1", ... up to the
    // first one that is missing or empty, or until f returns false; each
    // value as ReadString gives it.
    virtual void ReadNumbered(const QString& section, const QString& prefix,
                              const std::function<bool(int k, QStringView value)>& f) const;

    // Brackets a compound change so that it can reach the disk as one write.
    // A compound operation above is one such change.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void CancelUpdate() = 0;
};

// Scope guard for IIniStore::BeginUpdate/EndUpdate. Commit() writes; leaving
// the scope without Commit() (an exception on the way) drops the changes.
class TIniUpdate
{
public:
    explicit TIniUpdate(IIniStore& ini) : fIni(ini) { fIni.BeginUpdate(); }
    ~TIniUpdate()
    {
        if (!fDone)
            fIni.CancelUpdate();
    }
    void Commit()
    {
        fDone = true;
        fIni.EndUpdate();
    }
    TIniUpdate(const TIniUpdate&) = delete;
    TIniUpdate& operator=(const TIniUpdate&) = delete;

private:
    IIniStore& fIni;
    bool fDone = false;
};

inline void IIniStore::EraseSections(const std::function<bool(const QString& section)>& which)
{
    TIniUpdate zmiana(*this);
    for (const QString& s : ReadSections()) {
        if (which(s))
            EraseSection(s);
    }
    zmiana.Commit();
}

inline void IIniStore::WriteNumbered(const QString& section, const QString& prefix,
                                     const std::function<bool(QString& value)>& next)
{
    TIniUpdate zmiana(*this);
    QString value;
    for (int k = 0; next(value); ++k)
        WriteString(section, prefix + QString::number(k), value);
    zmiana.Commit();
}

inline void IIniStore::ReadNumbered(const QString& section, const QString& prefix,
                                    const std::function<bool(int k, QStringView value)>& f) const
{
    for (int k = 0;; ++k) {
        const QString value = ReadString(section, prefix + QString::number(k), QString());
        if (value.isEmpty() || !f(k, value))
            return;
    }
}
