#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Unicode-aware text helpers over ICU, for UTF-8 in and out; ill-formed bytes read as U+FFFD.

// Full lower-casing by the root locale's rules ("ÉMILE" -> "émile", "ŁUCJA" -> "łucja").
std::string ToLowerText(std::string_view utf8_);
// Simple upper-case mapping of one code point ('m' -> 'M', 'ë' -> 'Ë').
char32_t ToUpperChar(char32_t c_);
// True when every code point of the text, once composed (NFC), is a letter of any script
// (general category L), or a combining mark following one ("Zoë" typed as o + U+0308).
// Digits of any script, spaces, punctuation and symbols are not letters. "" counts as letters.
bool IsLettersOnly(std::string_view utf8_);

// Keys that tell which word a text reads as, however it is disguised, for finding words in
// it: compatibility forms folded (full-width, ligatures), invisible characters dropped
// (zero-width spaces, joiners), look-alikes of other scripts mapped to one shape (a Cyrillic
// "с" reads as "c"), then accents and all but letters and digits dropped and case folded.
// A capital can look like another letter than its small form (Greek "Η" like "H" but "η"
// like "n"), so the first key is made from the text case-folded and the second,
// where it differs, from the text as typed. "Ｆｕсk" -> {"fuck"}.
std::vector<std::string> LookAlikeKeys(std::string_view utf8_);

}  // namespace engine
