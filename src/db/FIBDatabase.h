// TFIBDatabase: one database file and the engine that opens it. Every
// transaction works on a connection of its own made from these settings.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TFIBDatabase : public QObject
{
    Q_OBJECT

public:
    // The engines the layer speaks: SQLite, and Firebird 3 in embedded mode
    // (a database file opened in this process, no server).
    static inline const QString SQLite = QStringLiteral("QSQLITE");
    static inline const QString Firebird = QStringLiteral("QIBASE");

    explicit TFIBDatabase(QObject* owner = nullptr);
    ~TFIBDatabase() override;

    QString DriverName() const { return fDriverName; }
    void SetDriverName(const QString& value);
    QString DBName() const { return fDBName; }
    void SetDBName(const QString& value);
    // The user name of a Firebird attachment (the embedded engine checks no password).
    QString UserName() const { return fUserName; }
    void SetUserName(const QString& value);

    bool IsFirebird() const { return fDriverName == Firebird; }

    // Whether QtSql has the driver and, for Firebird, the layer can create files.
    static bool DriverAvailable(const QString& driver, QString* why = nullptr);

    // Creates a new, empty database file. An existing file is refused.
    static void CreateDatabase(const QString& driver, const QString& path,
                               const QString& user = QStringLiteral("SYSDBA"));

    // Attaches to the file (which must exist). Throws EFIBError.
    void Open();
    void Close();
    bool Connected() const { return fConnected; }

    // Runs one statement of the program's own schema outside any transaction
    // (committed at once). Never for text typed by a user.
    void ExecuteImmediate(const QString& sql);
    // Creates a key generator: a Firebird sequence, or a row of the layer's
    // own sequence table on SQLite. `name` must be a plain identifier.
    void CreateGenerator(const QString& name, qint64 start = 0);

    // A new connection with these settings, opened; throws EFIBError.
    QSqlDatabase NewConnection() const;
    static void DropConnection(const QString& connectionName);

    // A plain SQL identifier: a letter, then letters, digits, "_" or "$".
    static bool IsIdentifier(const QString& name);

    // The sequence table of SQLite databases.
    static inline const QString GeneratorTable = QStringLiteral("TENVIK_GENERATORS");

private:
    void CheckClosed() const;

    QString fDriverName = SQLite;
    QString fDBName;
    QString fUserName = QStringLiteral("SYSDBA");
    QString fConnectionName;
    bool fConnected = false;
};

// Polish text of a database error: what failed, then the engine's own words.
QString OpisBleduBazy(const QString& what, const QString& engineText);
