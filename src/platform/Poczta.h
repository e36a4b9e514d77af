// Hands an e-mail to the desktop's mail program through xdg-email.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct TWiadomosc
{
    QString adres;     // recipient's address
    QString nazwa;     // recipient's name; xdg-email takes bare addresses, so it is not passed
    QString temat;     // subject
    QString tresc;     // body text
    QString zalacznik; // full path of the one attachment
};

namespace Poczta {

// The program that is run ("xdg-email", looked up in PATH).
inline constexpr const char* Program = "xdg-email";

// The arguments given to xdg-email for the message.
QStringList Argumenty(const TWiadomosc& wiadomosc);

// Starts xdg-email and returns at once. `koniec` runs later on the calling
// thread with true when the mail program took the message (xdg-email ended
// with 0) and false when there is no mail program or it failed. The arguments
// go to the program directly, with no shell in between.
void Wyslij(const TWiadomosc& wiadomosc, std::function<void(bool)> koniec);

} // namespace Poczta
