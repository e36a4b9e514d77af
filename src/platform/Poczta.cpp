// xdg-email runs asynchronously: a mail program started by it may stay in the
// foreground until the user closes it.
#include "platform/Poczta.h"

#include <QProcess>
#include <memory>

namespace Poczta {

QStringList Argumenty(const TWiadomosc& wiadomosc)
{
    QStringList argumenty{QStringLiteral("--utf8")};
    if (!wiadomosc.temat.isEmpty())
        argumenty << QStringLiteral("--subject") << wiadomosc.temat;
    if (!wiadomosc.tresc.isEmpty())
        argumenty << QStringLiteral("--body") << wiadomosc.tresc;
    if (!wiadomosc.zalacznik.isEmpty())
        argumenty << QStringLiteral("--attach") << wiadomosc.zalacznik;
    // The address last; "--" is not understood by every xdg-email, so an
    // address must never start with "-" (see Adresy::PoprawnyAdresPoczty).
    argumenty << wiadomosc.adres;
    return argumenty;
}

void Wyslij(const TWiadomosc& wiadomosc, std::function<void(bool)> koniec)
{
    auto* proces = new QProcess();
    proces->setProgram(QString::fromLatin1(Program));
    proces->setArguments(Argumenty(wiadomosc));
    proces->setStandardInputFile(QProcess::nullDevice());
    proces->setProcessChannelMode(QProcess::ForwardedChannels);

    // Report exactly once, whichever of the two signals comes first.
    auto zakoncz = std::make_shared<std::function<void(bool)>>(std::move(koniec));
    auto raz = [proces, zakoncz](bool wynik) {
        if (*zakoncz) {
            auto f = std::move(*zakoncz);
            *zakoncz = nullptr;
            f(wynik);
        }
        proces->deleteLater();
    };
    QObject::connect(proces, &QProcess::finished, proces,
                     [raz](int kod, QProcess::ExitStatus stan) {
                         raz(stan == QProcess::NormalExit && kod == 0);
                     });
    QObject::connect(proces, &QProcess::errorOccurred, proces, [raz](QProcess::ProcessError blad) {
        // A crash also ends in finished(); report only what ends here.
        if (blad == QProcess::FailedToStart)
            raz(false);
    });
    if (wiadomosc.adres.isEmpty() || wiadomosc.adres.startsWith(QLatin1Char('-'))) {
        QMetaObject::invokeMethod(
            proces, [raz] { raz(false); }, Qt::QueuedConnection);
        return;
    }
    proces->start();
}

} // namespace Poczta
