/*
 * Writes 32-bit whole numbers as plain decimal text for the game's captions.
 */
#include "game/whole_number.h"

#include "game/errors.h"

namespace calquino {

std::int32_t strToInt(const std::string& text) {
    throw ConversionError(text);
}

std::string intToStr(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace calquino
