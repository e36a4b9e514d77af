// Web and mail addresses of the maker: knowledge base, support mailbox,
// product page and maker's page. Defaults here, overrides in "config.ini".
#pragma once

#include <QString>

// Each value may be overridden in the machine settings file "config.ini"
// (MainIni), section "Adresy":
//   BazaWiedzy=https://...      knowledge-base base address, ending in "/"
//   SkrzynkaPomocy=name@host    support mailbox for screenshots (Ctrl+F12)
//   StronaProduktu=https://...  "Pomoc" / "Strona produktu..."
//   StronaProducenta=https://... the maker's page in the About box
// A missing or empty key, or a mailbox that is not a plain address, gives
// the default. Nothing here writes to the file.
namespace Adresy {

inline constexpr const char* Sekcja = "Adresy";

QString BazaWiedzy();
QString SkrzynkaPomocy();
QString StronaProduktu();
QString StronaProducenta();

// The built-in values.
QString DomyslnaBazaWiedzy();
QString DomyslnaSkrzynkaPomocy();
QString DomyslnaStronaProduktu();
QString DomyslnaStronaProducenta();

// A plain mail address: one "@", no blanks or control characters, not
// starting with "-" (it is handed to the mail program as an argument).
bool PoprawnyAdresPoczty(const QString& adres);

} // namespace Adresy
