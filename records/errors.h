// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors that abandon an event handler and reach the error box: the one the player files raise,
// and a text that is not a whole number. No operation catches them: what was done before the error
// stays done.

#include <stdexcept>
#include <string>

namespace calquino {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}

    // The whole message; what() stops at a NUL byte, which a player file's level line can hold.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The message of any error, whole.
inline std::string errorMessage(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
    return e.what();
}

// A text that is not a whole number: "<text>" is an invalid integer. A level line that does not
// convert raises it as well as an answer that does not.
class ConversionError : public Error {
public:
    explicit ConversionError(const std::string& text) : Error("\"" + text + "\" is an invalid integer") {}
};

// A player file that cannot be created, read or written; the message names the cause
// ("File not found", "Access denied", "Disk Full", ...).
class IoError : public Error {
public:
    using Error::Error;
};

}  // namespace calquino
