// The name filter: whole-field, case-counting equality with any of the
// fifteen name fields; a blank name filters nothing.
#include "films/name_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "data/memory.h"

namespace cinetrove::films {
namespace {

// The name is written straight into the raw bytes of the record at the given position, so one
// helper serves every field in the table. The title is set as well, but titles are not searched,
// so a match can only come from the field under test.
data::FlmRecord film_with(data::FieldPos at, std::string_view name) {
  data::FlmRecord f;
  f.MAIN_TITLE = "Casablanca";
  data::Str(f.raw, at) = name;
  return f;
}

// The name goes through MEM.VALUE first, so the filter is handed a field of the program's memory
// and not the bare string of the test.
bool passes(const data::FlmRecord& f, std::string_view value) {
  data::Mem mem;
  mem.VALUE = value;
  return passes_name_filter(f, mem.VALUE);
}

TEST(NameFilter, ABlankNameListsEveryFilmWhateverItsNames) {
  data::FlmRecord none;
  data::FlmRecord all;
  // Each field gets a name of its own, "Person 1", "Person 2" and so on, so the blank name is
  // tried on a record with no names and on one where all are filled.
  for (std::size_t i = 0; i < kNameFields.size(); ++i) {
    data::Str(all.raw, kNameFields[i]) = "Person " + std::to_string(i + 1);
  }
  EXPECT_TRUE(passes(none, ""));
  EXPECT_TRUE(passes(all, ""));
  EXPECT_TRUE(passes(all, "                    "));
}

TEST(NameFilter, EachOfTheFifteenFieldsFindsTheFilm) {
  // The fields are spelled out here and not read from kNameFields, so a field dropped from that
  // table fails this test.
  const std::array<data::FieldPos, 15> expected = {
      data::flm::LEAD_ACTOR_1, data::flm::LEAD_ACTOR_2, data::flm::SUPP_ACTOR_1,
      data::flm::SUPP_ACTOR_2, data::flm::SUPP_ACTOR_3, data::flm::LEAD_ACTRS_1,
      data::flm::LEAD_ACTRS_2, data::flm::SUPP_ACTRS_1, data::flm::SUPP_ACTRS_2,
      data::flm::SUPP_ACTRS_3, data::flm::WRITER_1,     data::flm::WRITER_2,
      data::flm::DIRECTOR,     data::flm::PRODUCER,     data::flm::PROD_COMPANY,
  };
  for (const data::FieldPos& at : expected) {
    SCOPED_TRACE("field at offset " + std::to_string(at.offset));
    const data::FlmRecord f = film_with(at, "Ingrid Bergman");
    EXPECT_TRUE(passes(f, "Ingrid Bergman"));
    // A filled field must not be enough by itself: another name has to fail on the same film.
    EXPECT_FALSE(passes(f, "Humphrey Bogart"));
  }
}

// The stored text goes into the record and the searched text into MEM.VALUE. The name becomes part
// of the test's name, so it must be unique and hold no blanks.
struct MatchCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const MatchCase& c) { return os << c.name; }
  std::string stored;
  std::string searched;
  bool found;
};

class NameFilterMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NameFilterMatch, WholeFieldLetterCaseCounting) {
  const MatchCase& c = GetParam();
  // One field is enough here, as the test above goes through all fifteen.
  const data::FlmRecord f = film_with(data::flm::DIRECTOR, c.stored);
  EXPECT_EQ(passes(f, c.searched), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFilterMatch,
    ::testing::Values(MatchCase{"Same", "Michael Curtiz", "Michael Curtiz", true},
                      MatchCase{"TrailingBlanksIgnored", "Michael Curtiz", "Michael Curtiz   ",
                                true},
                      MatchCase{"OtherLetterCase", "Michael Curtiz", "michael curtiz", false},
                      MatchCase{"UpperCase", "Michael Curtiz", "MICHAEL CURTIZ", false},
                      MatchCase{"PartOfTheName", "Michael Curtiz", "Michael", false},
                      MatchCase{"LongerThanTheName", "Michael", "Michael Curtiz", false},
                      MatchCase{"LeadingBlankCounts", "Michael Curtiz", " Michael Curtiz", false},
                      MatchCase{"FullWidth", "Twenty Characters Ab", "Twenty Characters Ab", true},
                      MatchCase{"BlankFieldIsNoMatchForAName", "", "Michael Curtiz", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The searched texts fill these fields exactly, letter case included, so the film can fail only
// because the fields are not name fields.
TEST(NameFilter, OtherFieldsDoNotCount) {
  data::FlmRecord f;
  f.MAIN_TITLE = "Claude Rains";
  f.CRITIQUES = "Claude Rains";
  f.CATAGORY = "Drama";
  EXPECT_FALSE(passes(f, "Claude Rains"));
  EXPECT_FALSE(passes(f, "Drama"));
}

}  // namespace
}  // namespace cinetrove::films
