#pragma once
// The errors of the rules: those of the player records, and a text that is not a whole number.
// No operation catches them: what was done before the error stays done.

#include <string>

#include "records/errors.h"

namespace calquino {

// A text that is not a whole number: "<text>" is an invalid integer
class ConversionError : public Error {
public:
    explicit ConversionError(const std::string& text)
        : Error("\"" + text + "\" is an invalid integer") {}
};

}  // namespace calquino
