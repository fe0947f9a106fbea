// Damaged files: every read that meets damage says so, never as the end of
// the file; damage found at open gives a text that fits the stop box, and
// nothing in the file is changed by looking at it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;

std::int64_t root_page(const std::string& path, const std::string& name) {
  OwnerKey key(testing::kOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, (key.key_pragma() + "; PRAGMA cipher_page_size = 4096").c_str(), nullptr,
               nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'").c_str(),
                     -1, &st, nullptr);
  std::int64_t page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return page;
}

void flip(std::string& bytes, std::int64_t page, std::size_t at) {
  bytes[static_cast<std::size_t>(page - 1) * 4096 + at] ^= 0x5a;
}

void set_meta(const std::string& path, const std::string& name, const std::string& value) {
  OwnerKey key(testing::kOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const std::string sql = key.key_pragma() +
                          "; PRAGMA cipher_page_size = 4096; UPDATE meta SET value = '" + value +
                          "' WHERE name = '" + name + "'";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

constexpr int kFilms = 200;

// What a user's reads meet: the open, then every record in record order
// (as the sorter reads), then every record through the title key (as the
// Films list reads). The first error, and how many records were read.
struct Outcome {
  Status error;
  std::string where;  // "open", "record order", "title key"
  int read_in_order = 0, read_by_title = 0;
};

Outcome read_everything(FilmSet& f) {
  Outcome o;
  auto read_all = [&](int key, int& n) {
    if (Status s = f.file.set(key); !s.good()) return s;
    while (!f.file.eof()) {
      if (Status s = f.file.next(); !s.good()) return s;
      ++n;
    }
    return f.file.last().good() ? Status::ok() : f.file.last();
  };
  if (Status s = f.file.open(); !s.good()) {
    o.error = s;
    o.where = "open";
    return o;
  }
  if (Status s = read_all(RecordFile::kRecordOrder, o.read_in_order); !s.good()) {
    o.error = s;
    o.where = "record order";
  } else if (Status t = read_all(film::KTITLE, o.read_by_title); !t.good()) {
    o.error = t;
    o.where = "title key";
  }
  f.file.close();
  return o;
}

// The bad-file table: each damage, where it shows and what it says. No
// damage may read as a shorter file, every text fits the stop box after the
// disk name, and looking at a damaged file changes none of its bytes.
TEST(DamagedFiles, EveryDamageIsToldAsAnErrorWithAShortTextAndTheFileUnchanged) {
  TempDir src;
  std::string good;
  std::int64_t records_root = 0, title_root = 0;
  {
    FilmSet g(src.path());
    ASSERT_TRUE(g.file.create().good());
    for (int i = 0; i < kFilms; ++i) {
      ASSERT_TRUE(g.add({.title = "Film " + std::to_string(1000 + i),
                         .tape = std::to_string(i),
                         .memo = std::string(300, static_cast<char>('a' + i % 26))})
                      .good());
    }
    g.file.close();
    const std::string path = src.file("CINETRV.DAT");
    good = testing::read_file_bytes(path);
    records_root = root_page(path, "records");
    title_root = root_page(path, "records_k0");
  }
  ASSERT_GT(records_root, 1);
  ASSERT_GT(title_root, 1);
  const std::int64_t pages = static_cast<std::int64_t>(good.size() / 4096);

  const struct {
    const char* damage;
    std::function<std::string()> make;  // the file's bytes
    const char* where;                  // where the error shows
    const char* text;                   // part of its text
    int code;
  } cases[] = {
      {"a byte flipped in the root page of the records",
       [&] {
         std::string b = good;
         flip(b, records_root, 100);
         return b;
       },
       "record order", "damaged", err::kOther},
      {"a byte flipped in a page amid the records",
       [&] {
         std::string b = good;
         flip(b, pages / 2, 2000);
         return b;
       },
       "record order", "damaged", err::kOther},
      {"a byte flipped in the last page",
       [&] {
         std::string b = good;
         flip(b, pages, 3000);
         return b;
       },
       "record order", "damaged", err::kOther},
      {"a byte flipped in the root page of the title key",
       [&] {
         std::string b = good;
         flip(b, title_root, 100);
         return b;
       },
       "title key", "rebuil", err::kRebuildKeys},
      {"a byte flipped in the first page",
       [&] {
         std::string b = good;
         flip(b, 1, 200);
         return b;
       },
       "open", "not a data file", err::kOther},
      {"cut inside the first page", [&] { return good.substr(0, 1000); }, "open", "truncated",
       err::kOther},
      {"cut inside a later page", [&] { return good.substr(0, 5 * 4096 + 100); }, "open",
       "damaged or truncated", err::kOther},
      {"cut to half at a page boundary",
       [&] { return good.substr(0, static_cast<std::size_t>(pages / 2) * 4096); }, "open",
       "damaged", err::kOther},
      {"the last page zeroed",
       [&] {
         std::string b = good;
         std::fill(b.end() - 4096, b.end(), '\0');
         return b;
       },
       "record order", "damaged", err::kOther},
      {"a foreign format in its description",
       [&] {
         TempDir t;
         testing::write_file_bytes(t.file("X.DAT"), good);
         set_meta(t.file("X.DAT"), "format", "Another program 7");
         return testing::read_file_bytes(t.file("X.DAT"));
       },
       "open", "not a Cinetrove data file", err::kOther},
  };
  int told = 0;
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file("CINETRV.DAT");
    const std::string bytes = c.make();
    testing::write_file_bytes(path, bytes);
    FilmSet f(dir.path());
    const Outcome o = read_everything(f);
    SCOPED_TRACE(c.damage);
    EXPECT_FALSE(o.error.good()) << "read " << o.read_in_order << " in order, " << o.read_by_title
                                 << " by title";
    EXPECT_EQ(o.where, c.where) << o.error.text;
    EXPECT_EQ(o.error.code, c.code) << o.error.text;
    EXPECT_NE(o.error.text.find(c.text), std::string::npos) << o.error.text;
    EXPECT_LE(o.error.text.size(), kTextMax) << o.error.text;
    EXPECT_LT(o.read_in_order + o.read_by_title, 2 * kFilms);
    EXPECT_EQ(testing::read_file_bytes(path), bytes);
    // Damage found in a key is remembered beside the file, nothing else.
    std::vector<std::string> expected = {"CINETRV.DAT"};
    if (c.code == err::kRebuildKeys) expected.push_back("CINETRV.DAT-keys");
    EXPECT_EQ(testing::listing(dir.path()), expected);
    // Damaged records cannot be rebuilt from: the rebuild says so and
    // leaves the file as it is.
    if (o.where == "record order") {
      Status b = f.file.build();
      EXPECT_FALSE(b.good());
      EXPECT_NE(b.text.find("cannot rebuild"), std::string::npos) << b.text;
      EXPECT_LE(b.text.size(), kTextMax) << b.text;
      f.file.close();
      EXPECT_EQ(testing::read_file_bytes(path), bytes);
      EXPECT_EQ(testing::listing(dir.path()), expected);
    }
    if (!o.error.good()) ++told;
  }
  EXPECT_EQ(told, static_cast<int>(std::size(cases)));
}

}  // namespace
}  // namespace cinetrove::host
