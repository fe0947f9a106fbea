// Code page 437, the character set of the system's screen, files and
// reports, against Unicode.
//
// Every one of the 256 codes has a glyph, the control codes included:
// 0x01 is ☺, 0x10 is ►, 0x1B is ←, 0x7F is ⌂. to_unicode() is exact (0x00
// gives U+0000, so the 256 codes go there and back unchanged); glyph() is
// what a terminal shows for a code, the same except that 0x00 shows as a
// blank. from_unicode() takes the glyphs back, and also the C0 control
// characters U+0001 to U+001F and U+007F to their own codes, so that text
// written with "\x10" in source means the same as "►".
//
// Text typed on the keyboard or written in source is UTF-8; from_utf8()
// turns it into CP437 bytes, with '?' for a character the code page does
// not have and for every byte of malformed UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cinetrove::host::cp437 {

// The Unicode character of a code (0x00 gives U+0000).
char32_t to_unicode(std::uint8_t code);

// The character a terminal shows for a code (0x00 shows as a blank).
char32_t glyph(std::uint8_t code);

// The code of a Unicode character; nullopt when the code page has none.
std::optional<std::uint8_t> from_unicode(char32_t ch);

// CP437 bytes to UTF-8 (0x00 as U+0000).
std::string to_utf8(std::string_view cp437);

// UTF-8 to CP437 bytes; '?' for what the code page lacks or what is not
// well-formed UTF-8.
std::string from_utf8(std::string_view utf8);

// One character in UTF-8 (a code point above U+10FFFF or a surrogate
// gives U+FFFD).
std::string encode_utf8(char32_t ch);

// Reads one UTF-8 character from the front of `in` and moves past it.
// A malformed or truncated sequence gives nullopt and moves past one byte.
// REQUIRES: !in.empty().
std::optional<char32_t> decode_utf8(std::string_view& in);

}  // namespace cinetrove::host::cp437
