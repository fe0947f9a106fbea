// FilmTbl over what the record file gives it: titles with accents in their
// letters' places and reached by the locator, and a damaged film file told
// in the stop box instead of an empty list.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "films/film_table.h"
#include "films/film_table_fixture.h"
#include "host/records/owner_key.h"

namespace cinetrove::testing {
namespace {

constexpr ListPlace kList = kFilmList;

class FilmTableReading : public FilmTableFixture {
 protected:
  bool run_table() {
    return run([&] { films::FilmTbl(*rt); });
  }
  std::string path() const { return (dir / "CINETRV.DAT").string(); }
  // The first page of the records table (where SQLite starts every read
  // in record number order).
  std::int64_t records_root() {
    host::OwnerKey key(kTestOwner);
    sqlite3* db = nullptr;
    sqlite3_open(path().c_str(), &db);
    sqlite3_exec(db, (key.key_pragma() + "; PRAGMA cipher_page_size = 4096").c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'records'", -1, &st,
                       nullptr);
    const std::int64_t page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page;
  }
  void flip_byte(std::int64_t page, std::size_t at) {
    std::string bytes;
    {
      std::ifstream in(path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.at(static_cast<std::size_t>(page - 1) * 4096 + at) ^= 0x5a;
    std::ofstream(path(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool screen_shows(std::string_view text) const {
    for (int r = 1; r <= host::kRows; ++r) {
      if (row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// Code page 437: 0x82 e-acute, 0x90 E-acute, 0x9A U-umlaut.
TEST_F(FilmTableReading, AccentedTitlesStandAmongTheirLettersAndTheLocatorReachesThem) {
  add_films({{.title = "\x82lan vital"},
             {.title = "Zorro"},
             {.title = "\x9a"
                       "ber"},
             {.title = "\x90"
                       "den"},
             {.title = "Casablanca"},
             {.title = "Ulysses"}});
  text("e");
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), (std::vector<std::string>{"Casablanca",
                                                        "\x90"
                                                        "den",
                                                        "\x82lan vital",
                                                        "\x9a"
                                                        "ber",
                                                        "Ulysses", "Zorro"}));
  EXPECT_EQ(list_row(kList, bar_row(kList)),
            "\x90"
            "den");
}

TEST_F(FilmTableReading, ADamagedRecordPageShowsTheStopBoxWithTheFileNameNotAnEmptyList) {
  std::vector<FilmDef> films;
  for (int i = 0; i < 40; ++i) films.push_back({.title = "Film " + std::to_string(100 + i)});
  add_films(films);
  const std::int64_t root = records_root();
  ASSERT_GT(root, 1);
  flip_byte(root, 100);
  ASSERT_TRUE(run_table());  // waiting in the stop box
  EXPECT_TRUE(screen_shows("Program Stop"));
  EXPECT_TRUE(screen_shows("CINETRV.DAT: the file is damaged"));
  EXPECT_FALSE(help_shows("FilmTbl/Empty")) << row_text(24);
}

}  // namespace
}  // namespace cinetrove::testing
