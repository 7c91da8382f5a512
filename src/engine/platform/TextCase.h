#pragma once

#include <string>
#include <string_view>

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

}  // namespace engine
