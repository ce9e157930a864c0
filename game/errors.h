#pragma once
// The errors that abandon an event handler and reach the error box. No operation catches them:
// what was done before the error stays done.

#include <stdexcept>
#include <string>

namespace calquino {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a whole number: "<text>" is an invalid integer
class ConversionError : public Error {
public:
    explicit ConversionError(const std::string& text)
        : Error("\"" + text + "\" is an invalid integer") {}
};

// A player file that cannot be created, read or written; the message names the cause
// ("File not found", "Access denied", "Disk Full", ...).
class IoError : public Error {
public:
    using Error::Error;
};

}  // namespace calquino
