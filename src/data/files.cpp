/*
 * Binds each record file to its layout and to the record buffer it fills, then finds a file by
 * label or by number. Both lookups return pointers to members, so these last as long as the Files
 * object.
 */
#include "data/files.h"

#include <string>

#include "data/layouts.h"
#include "host/text.h"

namespace cinetrove::data {
namespace {

// File labels compare in upper case without their trailing blanks.
std::string upper_trimmed(std::string_view s) {
  return host::text::upper(host::text::trim_right(s));
}

}  // namespace

// Only the two film files pass memo bytes, as theirs are the only layouts with a memo size above
// zero.
Files::Files(host::RecordStore& store, const Mem& mem)
    : films_(store, films_layout(), FLM.record(), FLM.memo_bytes()),
      people_(store, people_layout(), PEO.record()),
      codes_(store, codes_layout(), COD.record()),
      config_(store, config_layout(), CFG.record()),
      sorts_(store, sorts_layout(), SOR.record()),
      help_(store, help_layout(host::dos_name(mem.HELPFILE.trimmed())), SRH.record()),
      old_films_(store, old_films_layout(), ZOF.record(), ZOF.memo_bytes()),
      old_people_(store, old_people_layout(), ZOP.record()),
      old_codes_(store, old_codes_layout(), ZOC.record()) {}

host::RecordFile* Files::by_name(std::string_view name) {
  const std::string key = upper_trimmed(name);
  const std::array<host::RecordFile*, 9> all = {&films_,     &sorts_,      &people_,
                                                &config_,    &codes_,      &help_,
                                                &old_films_, &old_people_, &old_codes_};
  for (host::RecordFile* f : all) {
    // Labels are folded too, since some are mixed case: "src_help " and the label "SRC_Help" both
    // become "SRC_HELP".
    if (upper_trimmed(f->layout().label) == key) return f;
  }
  return nullptr;
}

// The numbers do not follow the member order, and the old copies have none.
host::RecordFile* Files::by_number(int number) {
  switch (number) {
    case 1:
      return &films_;
    case 2:
      return &sorts_;
    case 3:
      return &people_;
    case 4:
      return &config_;
    case 5:
      return &codes_;
    case 6:
      return &help_;
    default:
      return nullptr;
  }
}

}  // namespace cinetrove::data
