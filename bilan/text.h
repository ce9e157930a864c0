// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text helpers of the class summary: valid UTF-8, HTML escaping, CSV fields, and the small
// pieces of French the page and the messages are made of.

#include <string>
#include <string_view>

namespace calquino::bilan {

// Text from a file as valid UTF-8: every byte that does not belong to a well-formed sequence
// becomes U+FFFD.
std::string validUtf8(std::string_view bytes);

// Every text from the files goes through this: valid UTF-8, with &, <, >, " and ' as
// character references and control characters other than tab and line feed as U+FFFD.
std::string escapeHtml(std::string_view text);

// What a CSV field that a spreadsheet would take for a formula gets in front: a zero-width space
// (U+200B). The field no longer begins with "=", so no office suite computes it, and, unlike an
// apostrophe, which LibreOffice shows, the common office suites show nothing of it.
inline constexpr std::string_view kFormulaGuard = "\u200B";

// A text field of the CSV tables: valid UTF-8, kFormulaGuard in front of a text that a
// spreadsheet would take for a formula (one that begins with "=", "+", "-", "@", a tab or a CR),
// and between double quotes (its own doubled) when it holds ";", a double quote, CR or LF.
std::string csvText(std::string_view text);

// The no-break space that French puts before ":", ";", "!" and "?", and inside « ».
inline constexpr std::string_view kNbsp = "\u00A0";

// "de Lou", "d'Adam", "d'Élodie", "d'Hugo": the preposition elided before a vowel or an h.
std::string ofName(std::string_view name);

// "1 séance", "0 séance", "3 séances".
std::string plural(long long count, std::string_view one, std::string_view many);

// dd/mm/yyyy.
std::string frenchDate(int year, int month, int day);

// A coordinate with at most one decimal: "12", "12.5", "-3".
std::string decimal(double value);

// The French text of a file error from its errno value: "fichier introuvable", "accès refusé",
// "disque plein", ...
std::string frenchIoError(int err);

}  // namespace calquino::bilan
