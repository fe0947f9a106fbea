// The word filter: the matching rule from a table of cases, the words
// index giving every film that passes (compared with the filter on
// generated catalogues, with the name filter too), and the candidates
// falling back to a full read when a search is common.
#include "films/word_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "data/film_terms.h"
#include "data/layouts.h"
#include "films/name_filter.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::films {
namespace {

struct MatchCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const MatchCase& c) { return os << c.name; }
  const char* search;
  bool passes;
};

// The film every case searches: code page 437 bytes as the file holds them
// ("\x90" is É, "\x82" é, "\x87" ç).
data::FlmRecord sample_film() {
  data::FlmRecord f;
  f.MAIN_TITLE = "It's A Wonderful Life";
  f.EPISODE_TITL = "Part 2: The Return";
  f.LEAD_ACTOR_1 = "Pat O'Brien";
  f.SUPP_ACTRS_1 = "Anne-Marie Gar\x87on";
  f.DIRECTOR = "Frank Capra";
  f.CATAGORY = "Drama";
  f.RECORD_SOURC = "BBC2";
  f.CRITIQUES = "Warm and \x90mouvant";
  f.AWARDS = "Oscar 1947";
  f.DESCRIPTION = std::string(65, ' ') +
                  "A man sees the town of \x90"
                  "den without him.";
  return f;
}

class WordRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WordRule, EveryTypedWordBeginsAWordOfTheFilm) {
  EXPECT_EQ(passes_word_filter(sample_film(), GetParam().search), GetParam().passes)
      << GetParam().search;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordRule,
    ::testing::Values(
        MatchCase{"NothingTyped", "", true}, MatchCase{"OnlyBlanksAndMarks", "  * - ' ", true},
        MatchCase{"WholeWord", "wonderful", true}, MatchCase{"BeginningOfAWord", "wond", true},
        MatchCase{"InsideAWordIsNot", "onderful", false},
        MatchCase{"LetterCase", "WoNdErFuL", true}, MatchCase{"TrailingStar", "wonder*", true},
        MatchCase{"StarDoesNotWidenInside", "w*ful", false},
        MatchCase{"AccentInTheFilm", "eden", true},
        MatchCase{"AccentTyped",
                  "\x82"
                  "den",
                  true},
        MatchCase{"AccentInsideAWord", "garcon", true},
        MatchCase{"AccentedCritique", "emouv", true}, MatchCase{"ApostropheTyped", "o'brien", true},
        MatchCase{"ApostropheSplits", "brien", true}, MatchCase{"ApostropheInTitle", "it's", true},
        MatchCase{"ApostropheNotJoined", "obrien", false}, MatchCase{"Hyphen", "anne-marie", true},
        MatchCase{"HyphenHalf", "marie", true}, MatchCase{"Digits", "1947", true},
        MatchCase{"DigitsInAWord", "bbc2", true}, MatchCase{"DigitsAfterLetters", "2", true},
        MatchCase{"DigitsNotInside", "947", false},
        MatchCase{"SeveralWords", "capra wonderful drama", true},
        MatchCase{"OneWordMissing", "capra wonderful western", false},
        MatchCase{"WordsInTwoFields", "frank oscar", true},
        MatchCase{"DescriptionSecondLine", "town", true}, MatchCase{"EpisodeTitle", "return", true},
        MatchCase{"NoSuchWord", "pacino", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordRule, WordsAreRunsOfLettersAndDigitsFolded) {
  EXPECT_EQ(data::words_of("O'Brien, \x90"
                           "den-2001*"),
            (std::vector<std::string>{"O", "BRIEN", "EDEN", "2001"}));
  EXPECT_EQ(search_words("the The THE the*"), std::vector<std::string>{"THE"});
}

// ---- the indexes against the filters ----------------------------------------

class IndexedFilms : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file.create().good()); }

  // Films from a small vocabulary, so that words and names recur: every
  // film passes or fails each search for a reason the index must see.
  void generate(int n, unsigned seed) {
    static const char* kWords[] = {"Wonder",
                                   "wonderful",
                                   "Life",
                                   "\x90"
                                   "den",
                                   "eden",
                                   "O'Brien",
                                   "Night",
                                   "train",
                                   "2001",
                                   "Anne-Marie",
                                   "Gar\x87on",
                                   "rare"};
    static const char* kNames[] = {"Al Pacino",  "al pacino",   "Al Pacino ",
                                   " Al Pacino", "Pat O'Brien", "Capra"};
    std::mt19937 rng(seed);
    auto pick = [&](auto& arr) { return arr[rng() % std::size(arr)]; };
    ASSERT_TRUE(file.begin_batch().good());
    for (int i = 0; i < n; ++i) {
      FLM.clear();
      FLM.MAIN_TITLE = std::string(pick(kWords)) + " " + pick(kWords);
      if (rng() % 3 == 0) FLM.EPISODE_TITL = pick(kWords);
      for (const data::FieldPos& at : data::kFilmNameFields) {
        if (rng() % 6 == 0) data::Str(FLM.raw, at) = pick(kNames);
      }
      if (rng() % 4 == 0)
        FLM.DESCRIPTION = std::string(pick(kWords)) + std::string(70, ' ') + pick(kWords);
      if (rng() % 5 == 0) FLM.AWARDS = pick(kWords);
      ASSERT_TRUE(file.add().good());
    }
    ASSERT_TRUE(file.commit_batch().good());
  }

  std::vector<std::int64_t> passing(const data::Mem& MEM) {
    std::vector<std::int64_t> out;
    file.set(host::RecordFile::kRecordOrder);
    while (!file.eof() && file.next().good()) {
      if (passes_filters(FLM, MEM)) out.push_back(file.pointer());
    }
    return out;
  }

  host::testing::TempDir dir;
  host::RecordStore store{dir.path(), host::testing::kOwner};
  data::FlmRecord FLM;
  host::RecordFile file{store, data::films_layout(), FLM.raw, FLM.memo};
};

bool nothing(const host::Candidates& c) { return !c.few && !c.among; }

TEST_F(IndexedFilms, TheCandidatesHoldEveryFilmThatPassesAndAFilterOnThemGivesTheSameFilms) {
  generate(600, 7);
  const char* names[] = {"", "Al Pacino", "al pacino", " Al Pacino", "Capra", "Nobody"};
  const char* searches[] = {"",    "eden", "wonder*", "o'brien night", "2001 garcon", "anne-marie",
                            "zzz", "rare", "a",       "night"};
  int narrowed = 0, sets = 0;
  for (const char* name : names) {
    for (const char* search : searches) {
      data::Mem MEM;
      MEM.VALUE = name;
      MEM.FIND = search;
      const std::vector<std::int64_t> want = passing(MEM);
      const host::Candidates cand = filter_candidates(file, MEM);
      const std::string what = std::string("'") + name + "' / '" + search + "'";
      if (!*name && !*search) {
        EXPECT_TRUE(nothing(cand)) << "no search: every film is read";
        continue;
      }
      EXPECT_FALSE(cand.few && cand.among) << what;
      std::vector<std::int64_t> got;
      if (cand.few) {
        ++narrowed;
        for (std::int64_t no : *cand.few) {
          ASSERT_TRUE(file.get_no(no).good());
          if (passes_filters(FLM, MEM)) got.push_back(no);
        }
      } else if (cand.among) {
        // The films of the set, each tested, in the file's order.
        ++sets;
        file.set(host::RecordFile::kRecordOrder);
        while (!file.eof() && file.next().good()) {
          if (cand.among->contains(file.pointer()) && passes_filters(FLM, MEM))
            got.push_back(file.pointer());
        }
      } else {
        // A search too common for either reads every film and tests it:
        // exact by itself.
        continue;
      }
      EXPECT_EQ(got, want) << what;
    }
  }
  EXPECT_GE(narrowed, 10);  // of the 59 searches: the rare ones
  EXPECT_GE(sets, 4);       // the common ones within a quarter of the films
}

TEST_F(IndexedFilms, ACommonSearchIsLeftToTheFilterAndARareOneStillNarrows) {
  ASSERT_TRUE(file.begin_batch().good());
  for (std::size_t i = 0; i <= kRareLimit; ++i) {
    FLM.clear();
    FLM.MAIN_TITLE = "Common " + std::to_string(i);
    FLM.DIRECTOR = "Everyone";
    ASSERT_TRUE(file.add().good());
  }
  ASSERT_TRUE(file.commit_batch().good());
  data::Mem MEM;
  MEM.FIND = "common";
  EXPECT_TRUE(nothing(filter_candidates(file, MEM)));
  MEM.VALUE = "Everyone";
  EXPECT_TRUE(nothing(filter_candidates(file, MEM)));
  MEM.FIND = "common 17";  // a rare word narrows a common one
  const auto cand = filter_candidates(file, MEM);
  ASSERT_TRUE(cand.few);
  EXPECT_EQ(cand.few->size(), 111u);  // 17, 170..179, 1700..1799
}

TEST_F(IndexedFilms, ASearchInUnderAQuarterOfTheFilmsGivesTheirSet) {
  // 2,000 films: "Often" directs every fifth (400, over the rare limit of
  // 194), "tandem" is in the awards of every seventh (285); both hold 57.
  ASSERT_TRUE(file.begin_batch().good());
  for (int i = 1; i <= 2000; ++i) {
    FLM.clear();
    FLM.MAIN_TITLE = "Film " + std::to_string(i);
    if (i % 5 == 0) FLM.DIRECTOR = "Often";
    if (i % 7 == 0) FLM.AWARDS = "Tandem prize";
    ASSERT_TRUE(file.add().good());
  }
  ASSERT_TRUE(file.commit_batch().good());
  ASSERT_EQ(rare_limit(2000), 194u);
  auto set_of = [](int step) {
    std::vector<std::int64_t> nos;
    for (int i = step; i <= 2000; i += step) nos.push_back(i);
    return nos;
  };
  data::Mem MEM;
  MEM.VALUE = "Often";
  host::Candidates c = filter_candidates(file, MEM);
  ASSERT_TRUE(c.among);
  EXPECT_FALSE(c.few);
  EXPECT_EQ(c.among->numbers(), set_of(5));
  MEM.VALUE = "";
  MEM.FIND = "tand";
  c = filter_candidates(file, MEM);
  ASSERT_TRUE(c.among);
  EXPECT_EQ(c.among->numbers(), set_of(7));
  // Common each, rare together: the numbers to read.
  MEM.VALUE = "Often";
  c = filter_candidates(file, MEM);
  ASSERT_TRUE(c.few);
  EXPECT_FALSE(c.among);
  EXPECT_EQ(*c.few, set_of(35));
  // A word in more than a quarter of the films: nothing.
  MEM.VALUE = "";
  MEM.FIND = "film";
  EXPECT_TRUE(nothing(filter_candidates(file, MEM)));
}

TEST_F(IndexedFilms, ChangedAndDeletedFilmsLeaveTheIndexAsTheFilterSeesThem) {
  generate(50, 3);
  data::Mem MEM;
  MEM.FIND = "zebra";
  ASSERT_TRUE(file.get_no(10).good());
  FLM.CRITIQUES = "A zebra crossing";
  ASSERT_TRUE(file.put().good());
  EXPECT_EQ(*filter_candidates(file, MEM).few, std::vector<std::int64_t>{10});
  ASSERT_TRUE(file.get_no(10).good());
  ASSERT_TRUE(file.del().good());
  EXPECT_TRUE(filter_candidates(file, MEM).few->empty());
}

}  // namespace
}  // namespace cinetrove::films
