// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bilan/text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace calquino::bilan {

namespace {

// U+FFFD in UTF-8. It takes three bytes for the one it replaces, so a repaired text can be longer
// than its source.
const char* const kReplacement = "\xEF\xBF\xBD";

// The first code point of a UTF-8 text, or 0.
char32_t firstCodePoint(std::string_view text) {
    // Four bytes hold the longest UTF-8 sequence. The cut may split a later character, but its
    // replacement comes after the first one, which is all that is read here. A bad first byte
    // reads as U+FFFD.
    const std::string valid = validUtf8(text.substr(0, 4));
    if (valid.empty()) return 0;
    const auto b = static_cast<unsigned char>(valid[0]);
    if (b < 0x80) return b;
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. "É" is C3 89, so 3, then (3 << 6) | 9 = 0xC9.
    char32_t code = b & (0x7F >> length);
    for (std::size_t k = 1; k < length && k < valid.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(valid[k]) & 0x3F);
    return code;
}

}  // namespace

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Stays 0 for a byte that cannot begin a sequence: a continuation byte, C0, C1, or F5 and
        // above.
        std::size_t length = 0;
        unsigned min = 0, code = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, code = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07, min = 0x10000;
        }
        // The length is checked first, so the loop never reads past the end of a sequence cut
        // short.
        bool ok = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            ok = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        // min refuses overlong forms, such as E0 80 80, which decodes to 0 where three bytes must
        // give at least 0x800. Surrogates and codes above 10FFFF are refused too.
        ok = ok && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so what follows gets its own chance: C3 41 gives U+FFFD
            // and then "A".
            ++i;
        }
    }
    return out;
}

std::string escapeHtml(std::string_view text) {
    // Made valid first, so the loop can go byte by byte: the bytes of a longer sequence are all
    // 0x80 or more and pass unchanged.
    const std::string valid = validUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Without the cast, a signed char would make every byte from 0x80 up negative, and
            // accented letters would be taken for control characters.
            if ((static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n') || c == 127)
                out += kReplacement;
            else
                out += c;
        }
    }
    return out;
}

std::string csvText(std::string_view text) {
    std::string value = validUtf8(text);
    // The guard goes in before the quoting, so that in a quoted field it stands inside the quotes,
    // where the spreadsheet's text begins.
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        value.insert(0, kFormulaGuard);
    if (value.find_first_of(";\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        // a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ofName(std::string_view name) {
    // Vowels with or without accents, the ligatures, and h (most first names with an h take the
    // elision: d'Hugo, d'Hélène).
    static constexpr std::u32string_view kElided = U"aeiouhAEIOUHàâäéèêëîïôöùûüÀÂÄÉÈÊËÎÏÔÖÙÛÜœŒæÆ";
    // Compared as a code point, since an accented vowel is several bytes in UTF-8. An empty name
    // gives 0 and takes "de ".
    const char32_t first = firstCodePoint(name);
    const bool elided = first != 0 && kElided.find(first) != std::u32string_view::npos;
    // The name is added as it came, neither made valid nor escaped.
    return (elided ? "d'" : "de ") + std::string(name);
}

std::string plural(long long count, std::string_view one, std::string_view many) {
    // French keeps the singular for 0 as well as 1.
    return std::to_string(count) + " " + std::string(count == 1 || count == 0 ? one : many);
}

std::string frenchDate(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string decimal(double value) {
    // Rounded to tenths before the split, so a carry reaches the whole part: 2.96 gives 30 tenths,
    // then "3".
    const long long tenths = std::llround(value * 10);
    const long long whole = tenths / 10, rest = tenths % 10;
    // -0.4 gives -4 tenths and a whole part of 0, which has no sign of its own, so the "-" is
    // added. -1.5 already has it from -1.
    std::string s = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (rest != 0) {
        s += '.';
        // The remainder takes the sign of tenths, so it is made positive before it becomes a
        // digit.
        s += static_cast<char>('0' + (rest < 0 ? -rest : rest));
    }
    return s;
}

std::string frenchIoError(int err) {
    switch (err) {
    case ENOENT: return "fichier introuvable";
    case ENOTDIR: return "dossier introuvable sur le chemin";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return "accès refusé";
    case EISDIR: return "c'est un dossier";
    case EBADF: return "descripteur de fichier invalide";
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines EDQUOT; where it exists, a used-up quota reads as a full disk.
    case EDQUOT:
#endif
        return "disque plein";
    case EIO: return "erreur de lecture ou d'écriture sur le disque";
    case ENAMETOOLONG: return "nom trop long";
    case ENOMEM: return "mémoire insuffisante";
    default: return "erreur du système n° " + std::to_string(err);
    }
}

}  // namespace calquino::bilan
