// EFIBError: a failure of the database layer, with a message fit to show.
#pragma once

#include <QString>
#include <stdexcept>

class EFIBError : public std::runtime_error
{
public:
    explicit EFIBError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};
