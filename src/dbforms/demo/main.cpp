// tenvik-rejestr-demo: the people register over SQLite (default) or a
// Firebird database file (--firebird), opened in this process.
//
//   tenvik-rejestr-demo [--firebird] [--plik PATH] [--skrypt]
//
// Without --plik the database is "tenvik-rejestr-demo.sqlite" (or ".fdb") in
// the temporary folder; a missing file is created with the schema (complete
// or not at all). A file that is not the register's database is refused.
// --skrypt adds one person and edits her through the dialogs, prints the
// people read back through a second connection, and ends; every message then
// goes to stderr, and one means exit status 1.
#include "db/FIBError.h"
#include "dbforms/demo/RejestrOsob.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// Types into a data-aware edit as a user would, then leaves it.
void Wpisz(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

bool Skrypt(TfrmRejestrOsob& rejestr, TFIBDatabase& db)
{
    rejestr.OnDialog = [](TfrmOsoba* dlg) {
        QTimer::singleShot(0, dlg, [dlg] {
            if (dlg->dsOsoba->State() == dsInsert) {
                Wpisz(dlg->edtImie, QStringLiteral("Zofia"));
                Wpisz(dlg->edtNazwisko, QStringLiteral("Żółkiewska"));
                dlg->medtPesel->setFocus();
                dlg->medtPesel->setCursorPosition(0);
                QTest::keyClicks(dlg->medtPesel, QStringLiteral("80022912345"));
                dlg->icbbDzial->setCurrentIndex(1);
                emit dlg->icbbDzial->activated(1);
            } else {
                Wpisz(dlg->edtNazwisko, QStringLiteral("Żółkiewska-Nowak"));
            }
            dlg->btnOK->click();
        });
    };
    if (!rejestr.btnDodajClick() || !rejestr.btnZmienClick())
        return false;
    // Read back what was committed, through a connection of its own.
    QSqlDatabase c = db.NewConnection();
    {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT O.ID, O.IMIE, O.NAZWISKO, O.PESEL, D.NAZWA FROM OSOBY O "
                              "LEFT JOIN DZIALY D ON D.ID = O.DZIAL_ID ORDER BY O.ID"));
        while (q.next())
            std::printf("%d;%s;%s;%s;%s\n", q.value(0).toInt(), qPrintable(q.value(1).toString()),
                        qPrintable(q.value(2).toString()), qPrintable(q.value(3).toString()),
                        qPrintable(q.value(4).toString()));
    }
    const QString name = c.connectionName();
    c = QSqlDatabase();
    TFIBDatabase::DropConnection(name);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TMyApplication app(argc, argv);
    // Keep the demo's position store and screenshots out of the real folders.
    QTemporaryDir scratch;
    qputenv("PROGRAMDATA", QFile::encodeName(scratch.path()));
    qputenv("TEMP", QFile::encodeName(scratch.path()));
    InitAppConsts();

    const QStringList args = app.arguments();
    const bool firebird = args.contains(QStringLiteral("--firebird"));
    const QString driver = firebird ? TFIBDatabase::Firebird : TFIBDatabase::SQLite;
    QString path = QDir::temp().filePath(firebird ? QStringLiteral("tenvik-rejestr-demo.fdb")
                                                  : QStringLiteral("tenvik-rejestr-demo.sqlite"));
    const int plik = args.indexOf(QStringLiteral("--plik"));
    if (plik >= 0 && plik + 1 < args.size())
        path = QFileInfo(args.at(plik + 1)).absoluteFilePath();

    const bool skrypt = args.contains(QStringLiteral("--skrypt"));
    // Nobody answers a message window in a scripted run: every message goes
    // to stderr and the run fails.
    if (skrypt)
        TMyApplication::BezOkien();
    // Every failure of the database ends the demo with its message, never
    // with an abort.
    const auto blad = [skrypt](const EFIBError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        if (!skrypt)
            TMyApplication::MessageBox(error.Message(), QStringLiteral("Błąd"),
                                       MB_OK | MB_ICONERROR);
        return 1;
    };
    TFIBDatabase db;
    try {
        OtworzRejestr(db, driver, path);
    } catch (const EFIBError& error) {
        return blad(error);
    }
    std::printf("%s: %s\n", qPrintable(driver), qPrintable(path));
    std::fflush(stdout);

    TFIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    int rc = 0;
    try {
        TfrmRejestrOsob rejestr(nullptr, &tr);
        if (skrypt) {
            rc = Skrypt(rejestr, db) && TMyApplication::KomunikatyBezOkien() == 0 ? 0 : 1;
        } else {
            rejestr.show();
            rc = app.exec();
        }
    } catch (const EFIBError& error) {
        rc = blad(error);
    }
    try {
        if (tr.InTransaction())
            tr.Rollback(); // the register only reads; the dialogs commit
    } catch (const EFIBError&) {
    }
    return rc;
}
