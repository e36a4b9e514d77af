// What the report engine asks of the program: data sources walked through
// their cursor handlers, and the value of every variable.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace Raport {

// A data source known to the template by Nazwa. The engine calls First, then
// Next until Eof is true; Prior moves back one row. Any handler may be empty
// (an empty Eof means "at its end").
struct TZrodloDanych
{
    QString Nazwa;
    std::function<void()> First;
    std::function<void()> Next;
    std::function<void()> Prior;
    std::function<bool()> Eof;
};

// The value of one variable: a text or an integer; nothing leaves the name to
// the engine (its own variables, or an empty field).
using TWartoscZmiennej = std::function<std::optional<QVariant>(const QString& Nazwa)>;

} // namespace Raport
