// Catalogues of made-up films for the sorter's tests, the crash child, the
// end-to-end tool and their checks. Every film is made from its number
// alone: its tape and counter hold the number, and every other field and
// the description follow from it, so a film read back can be checked byte
// for byte ("whole, memo included") without keeping a copy.
//
// No test framework here: the helper programs use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "data/layouts.h"
#include "host/records/record_file.h"

namespace cinetrove::testing {

// A few titles that repeat, so that some films share a main title, and a
// few that agree in their first ten characters only.
inline constexpr std::string_view kTitleWords[] = {
    "Casablanca",
    "The Adventures of Robin Hood",
    "The Adventures of Alice",
    "Star Trek",
    "Doctor Who",
    "Metropolis",
    "zardoz",
    "A Night at the Opera",
    "Brazil",
    "The Third Man",
    "Vertigo",
    "the adventures of zorro",
};

inline std::uint64_t film_hash(std::uint64_t n) {
  n += 0x9E3779B97F4A7C15ull;
  n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9ull;
  n = (n ^ (n >> 27)) * 0x94D049BB133111EBull;
  return n ^ (n >> 31);
}

// Film number `id` (0 to 999,999,999) as a record buffer.
inline void make_film(data::FlmRecord& f, std::uint32_t id) {
  f.clear();
  char num[16];
  std::snprintf(num, sizeof num, "%09u", id);
  const std::string n(num);
  f.TAPE_NUMBER = n.substr(0, 4);
  f.COUNTER_NUM = n.substr(4, 5);
  const std::uint64_t h = film_hash(id);
  std::string title(kTitleWords[h % std::size(kTitleWords)]);
  if ((h >> 8) % 3 == 0) title += " " + std::to_string((h >> 12) % 40);  // sequels
  f.MAIN_TITLE = title;
  if ((h >> 20) % 2 == 0) f.EPISODE_TITL = "Part " + std::to_string((h >> 24) % 30);
  f.CATAGORY = (h >> 30) % 4 == 0 ? "" : "Drama";
  f.MPB_RATING = "PG-13";
  f.PLAYTIME = " 1:45";
  f.RECORD_DATE = " 6/15/95";
  f.RECORD_SOURC = "HBO";
  f.DIRECTOR = "Director " + n;
  f.LEAD_ACTOR_1 = "Actor " + std::to_string(h % 997);
  f.COPYRIGHT_YR = "42";
  f.STARS = std::string((h >> 40) % 6, '*');
  f.CRITIQUES = "Critique of film " + n;
  f.AWARDS = "Award " + std::to_string((h >> 44) % 100);
  f.SRECORDSPEED = "SP";
  f.SAUDIOTYPE = "Stereo";
  f.SNOISEREDUCT = "Yes";
  std::string memo;
  for (int line = 0; line < 7; ++line) {
    std::string l = "Film " + n + " description line " + std::to_string(line + 1) + " " +
                    std::to_string(film_hash(h + static_cast<std::uint64_t>(line)));
    l.resize(data::flm::kMemoLine, '.');
    memo += l;
  }
  f.DESCRIPTION = memo;
}

// The number a film record carries, when it has one.
inline std::optional<std::uint32_t> film_id(const data::FlmRecord& f) {
  const std::string n = f.TAPE_NUMBER.str() + f.COUNTER_NUM.str();
  if (n.size() != 9 ||
      !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(n));
}

// True when the record is exactly film `id`, every byte of it and of its
// description.
inline bool film_is_whole(const data::FlmRecord& f, std::uint32_t id) {
  data::FlmRecord expected;
  make_film(expected, id);
  return f.raw == expected.raw && f.memo == expected.memo;
}

// Writes films 0 .. count-1 into a new film file (replacing one that is
// there), in an order shuffled by `seed`. Returns the error text, or "".
inline std::string write_catalogue(host::RecordStore& store, std::uint32_t count,
                                   std::uint32_t seed,
                                   const host::FileLayout& layout = data::films_layout()) {
  std::vector<std::uint32_t> ids(count);
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = i;
  std::mt19937 rng(seed);
  std::shuffle(ids.begin(), ids.end(), rng);
  data::FlmRecord f;
  host::RecordFile file(store, layout, f.record(), f.memo_bytes());
  if (host::Status s = file.create(); !s) return s.text;
  for (std::uint32_t id : ids) {
    make_film(f, id);
    if (host::Status s = file.add(); !s) return s.text;
  }
  if (host::Status s = file.close(); !s) return s.text;
  return "";
}

// Every record of a film-like file in physical order; nullopt when the file
// is missing or cannot be read (the text says why).
inline std::optional<std::vector<data::FlmRecord>> read_films(host::RecordStore& store,
                                                              const host::FileLayout& layout,
                                                              std::string* why = nullptr) {
  data::FlmRecord f;
  host::RecordFile file(store, layout, f.record(), f.memo_bytes());
  host::Status s = file.open();
  if (!s && s.code != host::err::kRebuildKeys) {
    if (why) *why = s.text;
    return std::nullopt;
  }
  std::vector<data::FlmRecord> out;
  file.set(host::RecordFile::kRecordOrder);
  while (!file.eof()) {
    if (host::Status r = file.next(); !r) {
      if (why) *why = r.text;
      return std::nullopt;
    }
    out.push_back(f);
  }
  file.close();
  return out;
}

// The whole 50 characters of a title, letter case folded as the keys fold
// it: the order the film sort writes.
inline std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Checks that films lie by main title, then episode title (both whole and
// folded). Returns "" or the first pair out of order.
inline std::string title_order_fault(const std::vector<data::FlmRecord>& films) {
  for (std::size_t i = 1; i < films.size(); ++i) {
    const std::string a =
        folded(films[i - 1].MAIN_TITLE.view()) + folded(films[i - 1].EPISODE_TITL.view());
    const std::string b = folded(films[i].MAIN_TITLE.view()) + folded(films[i].EPISODE_TITL.view());
    if (b < a) {
      return "record " + std::to_string(i) + " \"" + films[i - 1].MAIN_TITLE.str() + "/" +
             films[i - 1].EPISODE_TITL.str() + "\" comes before \"" + films[i].MAIN_TITLE.str() +
             "/" + films[i].EPISODE_TITL.str() + "\"";
    }
  }
  return "";
}

}  // namespace cinetrove::testing
