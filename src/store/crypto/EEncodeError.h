#pragma once

#include <QString>

#include <stdexcept>

// A value could not be enciphered or deciphered ("Invalid data" for a text that is not
// an envelope made with the given key material). The operation that asked ends with it.
class EncodeError : public std::runtime_error
{
public:
    explicit EncodeError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message)
    {
    }

    const QString& Message() const { return fMessage; }

private:
    QString fMessage;
};
