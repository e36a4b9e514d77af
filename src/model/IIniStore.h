// The INI operations a period collection needs to save and load itself.
#pragma once

#include <QString>
#include <QStringList>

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
    // Brackets a compound change so that it can reach the disk as one write.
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
