// The global memory variables (MEM): the values procedures share for the
// whole run. They start blank (zero for numbers) except HELPFILE, which
// names the help pages file and starts as "HELP"; none is ever stored.
//
// The text variables are fixed-width views over the object's own bytes, so
// they bind to screen fields like record fields do; copying a Mem copies the
// values and leaves each object's views on its own bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/field.h"

namespace cinetrove::data {

namespace mem {
inline constexpr FieldPos PROCNAME{0, 12};
inline constexpr FieldPos PROCKIND = PROCNAME.then(12);
inline constexpr FieldPos DEVICE = PROCKIND.then(30);
inline constexpr FieldPos HEADING = DEVICE.then(65);
inline constexpr FieldPos SORTNAME = HEADING.then(20);
inline constexpr FieldPos VALUE = SORTNAME.then(20);
inline constexpr FieldPos HELPFILE = VALUE.then(30);
inline constexpr FieldPos CODETITLE = HELPFILE.then(10);
inline constexpr FieldPos SAVETITLEK = CODETITLE.then(10);
inline constexpr FieldPos SAVEEPISODEK = SAVETITLEK.then(10);
inline constexpr FieldPos SAVETAPE = SAVEEPISODEK.then(4);
inline constexpr FieldPos SAVECOUNTER = SAVETAPE.then(5);
inline constexpr FieldPos FIND = SAVECOUNTER.then(40);  // the film lists' word search (F4)
inline constexpr std::size_t kTextSize = FIND.end();

inline constexpr std::string_view kHelpFile = "HELP";
}  // namespace mem

// The request code MEM.REQUEST: what a table or form is asked to do, and
// how it ended (0 when the record was written, deleted or picked).
namespace request {
inline constexpr std::int16_t kBrowse = 0;
inline constexpr std::int16_t kAdd = 1;
inline constexpr std::int16_t kChange = 2;
inline constexpr std::int16_t kDelete = 3;
inline constexpr std::int16_t kLookup = 4;
}  // namespace request

struct Mem {
  Mem() {
    text.fill(' ');
    HELPFILE = mem::kHelpFile;
  }
  Mem(const Mem& other)
      : text(other.text), REQUEST(other.REQUEST), PAGE(other.PAGE), LINE(other.LINE) {}
  Mem& operator=(const Mem& other) {
    text = other.text;
    REQUEST = other.REQUEST;
    PAGE = other.PAGE;
    LINE = other.LINE;
    return *this;
  }

  std::array<char, mem::kTextSize> text{};  // the bytes of the text variables

  std::int16_t REQUEST = 0;
  Str PROCNAME{text, mem::PROCNAME};
  Str PROCKIND{text, mem::PROCKIND};
  Str DEVICE{text, mem::DEVICE};
  Str HEADING{text, mem::HEADING};
  Str SORTNAME{text, mem::SORTNAME};
  Str VALUE{text, mem::VALUE};
  Str HELPFILE{text, mem::HELPFILE};
  Str CODETITLE{text, mem::CODETITLE};
  Str SAVETITLEK{text, mem::SAVETITLEK};
  Str SAVEEPISODEK{text, mem::SAVEEPISODEK};
  Str SAVETAPE{text, mem::SAVETAPE};
  Str SAVECOUNTER{text, mem::SAVECOUNTER};
  Str FIND{text, mem::FIND};
  std::int16_t PAGE = 0;
  std::int16_t LINE = 0;
};

}  // namespace cinetrove::data
