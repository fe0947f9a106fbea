/*
 * Builds the layout of each record file from the field positions in the record headers, so a key
 * moves along with its fields. The film, people and codes files each share one builder with their
 * old copy, which keeps the keys of both the same and leaves only label and disk name to differ.
 * Each call returns a fresh layout by value.
 */
#include "data/layouts.h"

#include <utility>

#include "data/codes_record.h"
#include "data/config_record.h"
#include "data/film_record.h"
#include "data/film_terms.h"
#include "data/help_record.h"
#include "data/people_record.h"
#include "data/sorts_record.h"

namespace cinetrove::data {
namespace {

host::KeyPart part(FieldPos at) { return {at.offset, at.length}; }

struct Props {
  bool unique = false;
  bool exclude_blank = false;
  bool on_demand = false;
};

// The three flags go into the key definition by position, so a swap among them would still
// compile.
host::KeyDef key(std::string name, std::vector<host::KeyPart> parts, Props p) {
  return {std::move(name), std::move(parts), p.unique, p.exclude_blank, p.on_demand};
}

constexpr Props kKeptDup{};
// For the secondary film orders: duplicates allowed, blank keys left out, built on demand.
constexpr Props kIndex{.unique = false, .exclude_blank = true, .on_demand = true};
constexpr Props kKeptUnique{.unique = true};
constexpr Props kKeptUniqueNoBlank{.unique = true, .exclude_blank = true};

// The film file and its old copy share layout and keys.
host::FileLayout film_like(std::string_view label, std::string disk_name) {
  // The order of the keys must match the FLM_ constants in layouts.h: CAT_MAIN stands third
  // because FLM_CAT_MAIN is 2. KTITLE joins bytes 9 to 18 and 59 to 68 of the record, so titles
  // that differ only after their tenth character get equal keys, which kKeptDup allows.
  return {std::string(label),
          std::move(disk_name),
          flm::kRecordSize,
          flm::kMemoSize,
          {
              // The title keys use only the 10-character heads of the titles.
              key("KTITLE", {part(flm::SMAINTITLEK), part(flm::SEPISODEK)}, kKeptDup),
              key("KTAPE", {part(flm::TAPE_NUMBER), part(flm::COUNTER_NUM)}, kKeptDup),
              key("CAT_MAIN", {part(flm::CATAGORY), part(flm::SMAINTITLEK)}, kIndex),
              key("RAT_MAIN", {part(flm::MPB_RATING), part(flm::SMAINTITLEK)}, kIndex),
              key("RAT_CAT", {part(flm::MPB_RATING), part(flm::CATAGORY)}, kIndex),
              key("CAT_RAT", {part(flm::CATAGORY), part(flm::MPB_RATING)}, kIndex),
          },
          // In the order of FLM_SIDE_NAMES and FLM_SIDE_WORDS.
          {
              {"NAMES", "1", film_name_terms},
              {"WORDS", "1", film_word_terms},
          }};
}

host::FileLayout people_like(std::string_view label, std::string disk_name) {
  return {std::string(label),
          std::move(disk_name),
          peo::kRecordSize,
          0,
          {key("KNAMES", {part(peo::NAMES)}, kKeptUnique)}};
}

// The code type leads the key, so codes of one type sort together, and the same code may occur
// under two types.
host::FileLayout codes_like(std::string_view label, std::string disk_name) {
  return {std::string(label),
          std::move(disk_name),
          cod::kRecordSize,
          0,
          {key("KCODES", {part(cod::SCODETYPE), part(cod::SCODE)}, kKeptUniqueNoBlank)}};
}

}  // namespace

host::FileLayout films_layout() { return film_like(label::kFilms, "CINETRV.DAT"); }
host::FileLayout people_layout() { return people_like(label::kPeople, "PEOPLE.DAT"); }
host::FileLayout codes_layout() { return codes_like(label::kCodes, "CODES.DAT"); }

host::FileLayout config_layout() {
  // The configuration file has no keys, so there is no key number for it in layouts.h.
  return {std::string(label::kConfig), "CONFIG.DAT", cfg::kRecordSize, 0, {}};
}

// Uniqueness covers description and sort order together, so either may repeat alone.
host::FileLayout sorts_layout() {
  return {std::string(label::kSorts),
          "SORTS.DAT",
          sor::kRecordSize,
          0,
          {key("SORTS", {part(sor::DESCRIPTION), part(sor::SORT_ORDER)}, kKeptUnique)}};
}

// The disk name comes from the caller, while the label stays fixed, so lookups by label work
// whatever the help file is called.
host::FileLayout help_layout(std::string disk_name) {
  return {std::string(label::kHelp),
          std::move(disk_name),
          srh::kRecordSize,
          0,
          {key("K_HELP", {part(srh::HELPNAME)}, kKeptUniqueNoBlank)}};
}

host::FileLayout old_films_layout() { return film_like(label::kOldFilms, "OLDFILMS.DAT"); }
// The disk name drops the last letter of the label to keep to eight characters before the
// extension.
host::FileLayout old_people_layout() { return people_like(label::kOldPeople, "OLDPEOPL.DAT"); }
host::FileLayout old_codes_layout() { return codes_like(label::kOldCodes, "OLDCODES.DAT"); }

}  // namespace cinetrove::data
