// The keys of the data dictionary through real record files: which records
// each key holds and in which order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "data/codes_record.h"
#include "data/film_record.h"
#include "data/help_record.h"
#include "data/layouts.h"
#include "data/people_record.h"
#include "host/records/record_file.h"

namespace cinetrove::data {
namespace {

// A record store on a fresh temporary directory.
class KeyOrderTest : public ::testing::Test {
 protected:
  KeyOrderTest() : dir_(fresh_dir()), store_(dir_.string(), "KEYTEST") {}
  ~KeyOrderTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static std::filesystem::path fresh_dir() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("cinetrove-keys-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  host::RecordStore &store() { return store_; }

 private:
  std::filesystem::path dir_;
  host::RecordStore store_;
};

// Record numbers in the order a key (or record order) gives them.
std::vector<std::int64_t> walk(host::RecordFile &file, int key) {
  std::vector<std::int64_t> seen;
  EXPECT_TRUE(file.set(key).good()) << file.last().text;
  while (!file.eof()) {
    const host::Status st = file.next();
    if (!st.good()) {
      ADD_FAILURE() << "next: " << st.code << " " << st.text;
      break;
    }
    seen.push_back(file.pointer());
  }
  return seen;
}

struct Film {
  std::string_view title, episode, tape, category, rating;
};

std::int64_t add_film(host::RecordFile &file, FlmRecord &FLM, const Film &f) {
  FLM.clear();
  FLM.MAIN_TITLE = f.title;
  FLM.EPISODE_TITL = f.episode;
  FLM.TAPE_NUMBER = f.tape;
  FLM.CATAGORY = f.category;
  FLM.MPB_RATING = f.rating;
  const host::Status st = file.add();
  EXPECT_TRUE(st.good()) << f.title << ": " << st.text;
  return file.pointer();
}

TEST_F(KeyOrderTest, TitleLongerThanTenIsFoundByItsFirstTen) {
  FlmRecord FLM;
  host::RecordFile films(store(), films_layout(), FLM.record(), FLM.memo_bytes());
  ASSERT_TRUE(films.create().good()) << films.last().text;
  add_film(films, FLM, {"Jaws", "", "0001", "", ""});
  const auto godfather = add_film(films, FLM, {"The Godfather Part II", "", "0002", "", ""});

  for (std::string_view asked :
       {"The Godfat", "THE GODFAT", "the godfather", "The Godfather III"}) {
    FLM.clear();
    FLM.MAIN_TITLE = asked;
    ASSERT_TRUE(films.get(FLM_KTITLE).good()) << asked << ": " << films.last().text;
    EXPECT_EQ(films.pointer(), godfather) << asked;
    EXPECT_EQ(FLM.MAIN_TITLE.trimmed(), "The Godfather Part II") << asked;
  }
  FLM.clear();
  FLM.MAIN_TITLE = "The Godfa";
  EXPECT_FALSE(films.get(FLM_KTITLE).good()) << "nine characters are not the key";
}

TEST_F(KeyOrderTest, TitlesAgreeingInTenCharactersSortByEpisodeHeadThenRecordNumber) {
  FlmRecord FLM;
  host::RecordFile films(store(), films_layout(), FLM.record(), FLM.memo_bytes());
  ASSERT_TRUE(films.create().good()) << films.last().text;
  // All titles start with "Adventures"; the tails after character 10 play no
  // part.
  const auto robin = add_film(films, FLM, {"Adventures of Robin Hood", "Part 2", "", "", ""});
  const auto huck =
      add_film(films, FLM, {"Adventures of Huck Finn", "Part 1    The Raft", "", "", ""});
  const auto time = add_film(films, FLM, {"Adventures in Time", "part 1    The Clock", "", "", ""});
  const auto baby = add_film(films, FLM, {"Adventures in Babysitting", "", "", "", ""});
  const auto zorro = add_film(films, FLM, {"Zorro", "", "", "", ""});
  const auto abyss = add_film(films, FLM, {"Abyss", "", "", "", ""});

  // Blank episode first; "Part 1    " and "part 1    " are one head, so those
  // two stay in record order although their tails ("The Raft", "The Clock")
  // would not.
  const std::vector<std::int64_t> expected = {abyss, baby, huck, time, robin, zorro};
  EXPECT_EQ(walk(films, FLM_KTITLE), expected);
}

// A blank-excluding key leaves out a record only when every one of its
// components is blank: a film without a category stays in CAT_MAIN through
// its title, and leaves CAT_RAT only when its rating is blank as well.
TEST_F(KeyOrderTest, BlankExcludingKeysLeaveOutRecordsWhoseLeadingComponentIsBlank) {
  FlmRecord FLM;
  host::RecordFile films(store(), films_layout(), FLM.record(), FLM.memo_bytes());
  ASSERT_TRUE(films.create().good()) << films.last().text;
  const auto full = add_film(films, FLM, {"Alien", "", "0003", "Sci-Fi", "R"});
  const auto rated_only = add_film(films, FLM, {"Brazil", "", "0001", "", "PG"});
  const auto untyped = add_film(films, FLM, {"Casablanca", "", "0002", "", ""});
  const auto all_blank = add_film(films, FLM, {"", "", "", "", ""});
  ASSERT_TRUE(films.build().good()) << films.last().text;

  struct Case {
    const char *key;
    int number;
    std::vector<std::int64_t> holds;
  } cases[] = {
      // The kept keys hold every film, even one with no title and no tape.
      {"KTITLE", FLM_KTITLE, {all_blank, full, rated_only, untyped}},
      {"KTAPE", FLM_KTAPE, {all_blank, rated_only, untyped, full}},
      // A film without a category is in no index that begins with the
      // category; one without a rating in none that begins with the rating,
      // whatever the other component holds.
      {"CAT_MAIN", FLM_CAT_MAIN, {full}},
      {"CAT_RAT", FLM_CAT_RAT, {full}},
      {"RAT_CAT", FLM_RAT_CAT, {rated_only, full}},
      {"RAT_MAIN", FLM_RAT_MAIN, {rated_only, full}},
  };
  for (const auto &c : cases) EXPECT_EQ(walk(films, c.number), c.holds) << c.key;
}

TEST_F(KeyOrderTest, NamesDifferingOnlyInCaseAreDuplicates) {
  PeoRecord PEO;
  host::RecordFile people(store(), people_layout(), PEO.record());
  ASSERT_TRUE(people.create().good()) << people.last().text;
  PEO.NAMES = "John Wayne";
  ASSERT_TRUE(people.add().good()) << people.last().text;
  for (std::string_view again : {"JOHN WAYNE", "john wayne", "John Wayne"}) {
    PEO.NAMES = again;
    EXPECT_EQ(people.add().code, host::err::kDuplicate) << again;
  }
  PEO.NAMES = "John Waynes";
  EXPECT_TRUE(people.add().good()) << people.last().text;
  EXPECT_EQ(people.records(), 2);
}

TEST_F(KeyOrderTest, CodesAreUniquePerTypeAndBlankCodesAreNotInTheKey) {
  CodRecord COD;
  host::RecordFile codes(store(), codes_layout(), COD.record());
  ASSERT_TRUE(codes.create().good()) << codes.last().text;
  struct Case {
    std::string_view type, code;
    int result;
  } cases[] = {
      {"C", "Drama", host::err::kNone},
      {"S", "Drama", host::err::kNone},  // the same text under the other list
      {"S", "DRAMA", host::err::kDuplicate},
      {"C", "drama", host::err::kDuplicate},
      {"C", "Comedy", host::err::kNone},
      {"", "", host::err::kNone},  // blank records are left out of the key,
      {"", "", host::err::kNone},  // so two of them do not collide
  };
  std::vector<std::int64_t> added;
  for (const auto &c : cases) {
    COD.clear();
    COD.SCODETYPE = c.type;
    COD.SCODE = c.code;
    EXPECT_EQ(codes.add().code, c.result) << '"' << c.type << "\" \"" << c.code << '"';
    if (c.result == host::err::kNone) added.push_back(codes.pointer());
  }
  ASSERT_EQ(added.size(), 5u);
  EXPECT_EQ(codes.records(), 5);
  // C Comedy, C Drama, S Drama; neither blank record.
  const std::vector<std::int64_t> keyed = {added[2], added[0], added[1]};
  EXPECT_EQ(walk(codes, COD_KCODES), keyed);
}

TEST_F(KeyOrderTest, HelpPageIsFoundByProcedureAndLabel) {
  SrhRecord SRH;
  host::RecordFile help(store(), help_layout(), SRH.record());
  ASSERT_TRUE(help.create().good()) << help.last().text;
  SRH.clear();
  SRH.PROCNAME = "FilmTbl";
  SRH.LABELNAME = "Update";
  SRH.LINE1 = "Browse the films";
  SRH.COLORFG = 15;
  SRH.UPDATED = 730120;
  ASSERT_TRUE(help.add().good()) << help.last().text;

  SRH.clear();
  SRH.HELPNAME = std::string("FILMTBL     ") + "update";
  ASSERT_TRUE(help.get(SRH_K_HELP).good()) << help.last().text;
  EXPECT_EQ(SRH.LINE1.trimmed(), "Browse the films");
  EXPECT_EQ(int{SRH.COLORFG.get()}, 15);
  EXPECT_EQ(SRH.UPDATED.get(), 730120);

  SRH.clear();
  SRH.PROCNAME = "FilmTbl";
  SRH.LABELNAME = "Lookup";
  EXPECT_FALSE(help.get(SRH_K_HELP).good());
}

}  // namespace
}  // namespace cinetrove::data
