#include "maintenance/sorter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "host/free_memory.h"
#include "host/records/record_file.h"
#include "host/records/record_key.h"
#include "host/screen.h"
#include "maintenance/progress.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::maintenance {
namespace {

constexpr std::string_view kName = "Sorter";

constexpr std::string_view kNoMemory = "You do not have enough free RAM memory to sort this File";

// What tells the three sorts apart.
struct SortCase {
  int item;                    // the Utilities menu's item number
  std::string_view check_name;  // the file's name for CFM_CHECK
  host::RecordFile& (data::Files::*file)();
  host::RecordFile& (data::Files::*old_copy)();
  std::uint64_t bytes_per_record;  // memory the sort needs per record
  std::string_view old_name;       // the base name the file is renamed to
  std::string_view close_failed, rename_failed, open_failed, create_failed;
};

constexpr int kFilmItem = 5, kPeopleItem = 6, kCodesItem = 7;

const SortCase* sort_case(int item) {
  static const SortCase kCases[] = {
      {kFilmItem, "Cinetrv", &data::Files::films, &data::Files::old_films, 165,
       data::label::kOldFilms, "An error has occurred while closing the Cinetrv Film file",
       "An error has occurred while creating a backup of the Cinetrv Film file",
       "The backup copy of the Cinetrv Film file cannot be found",
       "An error occurred while creating the new Cinetrv Film file"},
      {kPeopleItem, "People", &data::Files::people, &data::Files::old_people, 85,
       data::label::kOldPeople, "An error has occurred while closing the People file",
       "An error has occurred while creating a backup of the People file",
       "The backup copy of the People file cannot be found",
       "An error occurred while creating the new People file"},
      {kCodesItem, "Codes", &data::Files::codes, &data::Files::old_codes, 76,
       data::label::kOldCodes, "An error has occurred while closing the Codes file",
       "An error has occurred while creating a backup of the Codes file",
       "The backup copy of the Codes file cannot be found",
       "An error occurred while creating the new Codes file"},
  };
  for (const SortCase& c : kCases) {
    if (c.item == item) return &c;
  }
  return nullptr;
}

// A failed step: a beep, its message, and the sort ends there.
void fail(Runtime& rt, std::string_view message) {
  rt.screen.beep();
  system::MESSAGE(rt, message);
}

// ---- the film table --------------------------------------------------------

// One entry per film: both titles, folded to upper case as the keys fold
// them (so that the order agrees with the title key), and the record's
// position in the old copy.
struct TitleEntry {
  std::array<char, 50> main;
  std::array<char, 50> episode;
  std::int64_t pointer;
};

void fold_into(std::array<char, 50>& to, std::string_view from) {
  for (std::size_t i = 0; i < to.size(); ++i) {
    const char c = i < from.size() ? from[i] : ' ';
    to[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

bool before(const std::array<char, 50>& a, const std::array<char, 50>& b) {
  return std::memcmp(a.data(), b.data(), a.size()) < 0;  // unsigned bytes: code order
}

// The table, always in episode-title order while it is filled: each entry
// goes to the place a binary search on the episode title gives, after the
// entries with the same episode title (so those keep their physical order).
class FilmTable {
 public:
  explicit FilmTable(std::size_t expected) : order_(EpisodeOrder{&entries_}) {
    entries_.reserve(expected);
  }

  void insert(const data::FlmRecord& film, std::int64_t pointer) {
    TitleEntry e;
    fold_into(e.main, film.MAIN_TITLE.view());
    fold_into(e.episode, film.EPISODE_TITL.view());
    e.pointer = pointer;
    entries_.push_back(e);
    order_.insert(static_cast<std::uint32_t>(entries_.size() - 1));
  }

  // Sorts the whole table by main title; equal main titles keep their
  // episode order. Returns the record positions in table order.
  std::vector<std::int64_t> sorted_by_main_title() {
    std::vector<std::uint32_t> order(order_.begin(), order_.end());
    order_.clear();
    std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
      return before(entries_[a].main, entries_[b].main);
    });
    std::vector<std::int64_t> pointers;
    pointers.reserve(order.size());
    for (std::uint32_t i : order) pointers.push_back(entries_[i].pointer);
    return pointers;
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct EpisodeOrder {
    const std::vector<TitleEntry>* entries;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
      return before((*entries)[a].episode, (*entries)[b].episode);
    }
  };
  std::vector<TitleEntry> entries_;
  std::multiset<std::uint32_t, EpisodeOrder> order_;
};

// What a copy did: how many records it added without an error, and
// whether reading the old copy failed on the way.
struct CopyResult {
  std::int64_t added = 0;
  bool read_failed = false;
};

// Steps 7 to 9 for the film file: read the old copy in physical order into
// the table, sort it, write the films in table order.
CopyResult copy_films(Runtime& rt, reports::SorterProgressWindow& window) {
  auto& files = rt.files;
  host::RecordFile& old = files.old_films();
  host::RecordFile& films = files.films();
  CopyResult result;

  std::int64_t done = 0;
  std::int64_t total = old.records();
  FilmTable table(static_cast<std::size_t>(std::max<std::int64_t>(total, 0)));
  old.set(host::RecordFile::kRecordOrder);
  while (!old.eof()) {
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!old.next()) {
      result.read_failed = true;
      break;
    }
    table.insert(files.ZOF, old.pointer());
  }

  window.phase(" Sub-sorting Cinetrv File");
  const std::vector<std::int64_t> pointers = table.sorted_by_main_title();

  window.phase(" Writing the Cinetrv File");
  done = 0;
  total = static_cast<std::int64_t>(pointers.size());
  for (std::int64_t pointer : pointers) {
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!old.get_no(pointer)) {
      result.read_failed = true;
      continue;
    }
    files.FLM = files.ZOF;  // the whole record and its description
    if (films.add()) ++result.added;
  }
  return result;
}

// The names and codes files: one pass along the old copy's key. A key that
// leaves out blank records (COD:KCODES) would leave them behind, so they
// follow in physical order.
template <typename Record>
CopyResult copy_in_key_order(Runtime& rt, host::RecordFile& old, Record& old_rec,
                             host::RecordFile& file, Record& rec, int key) {
  CopyResult result;
  std::int64_t done = 0;
  const std::int64_t total = old.records();
  auto copy_one = [&] {
    rec = old_rec;
    if (file.add()) ++result.added;
  };

  old_rec.clear();
  old.set(key);
  while (!old.eof()) {
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!old.next()) {
      result.read_failed = true;
      return result;
    }
    copy_one();
  }

  const host::KeyDef& def = old.layout().keys[static_cast<std::size_t>(key)];
  if (!def.exclude_blank || done >= total) return result;
  old.set(host::RecordFile::kRecordOrder);
  while (!old.eof()) {
    if (!old.next()) {
      result.read_failed = true;
      return result;
    }
    if (!host::key_is_blank(def, old_rec.record())) continue;
    ++done;
    reports::PROGRESS(rt, done, total);
    copy_one();
  }
  return result;
}

}  // namespace

void Sorter(Runtime& rt) {
  auto& MEM = rt.MEM;
  auto& s = rt.screen;
  // The item just chosen in the calling menu, read before any window of
  // our own is opened over it.
  const int item = s.choice();

  MEM.PROCNAME = kName;
  MEM.PROCKIND = "Other";
  const std::string id = system::CFM_INIT(rt, kName);
  const SortCase* c = sort_case(item);
  if (c == nullptr) {
    system::CFM_EXIT(rt, kName, id);
    return;
  }
  host::RecordFile& file = (rt.files.*(c->file))();
  host::RecordFile& old = (rt.files.*(c->old_copy))();
  system::CFM_CHECK(rt, file, c->check_name, id, MEM.PROCNAME.view());

  // Memory check, before anything is touched.
  host::FreeMemory& memory = rt.free_memory;
  const std::uint64_t needed =
      static_cast<std::uint64_t>(std::max<std::int64_t>(file.records(), 0)) * c->bytes_per_record;
  if (memory.bytes() < needed) {
    s.beep();
    system::MESSAGE(rt, kNoMemory);
    system::MESSAGE(rt, "You need " + std::to_string(needed) + " bytes of free RAM, but only have " +
                           std::to_string(memory.bytes()) + " bytes free.");
    return;
  }

  if (!file.close()) return fail(rt, c->close_failed);
  // From here on the records live in the old copy until the copy is done.
  if (!file.rename(c->old_name)) return fail(rt, c->rename_failed);
  host::Status opened = old.open();
  if (opened.code == host::err::kRebuildKeys) opened = old.build();
  if (!opened) return fail(rt, c->open_failed);
  if (!file.create()) {
    old.close();
    return fail(rt, c->create_failed);
  }

  CopyResult copied;
  std::int64_t old_records = 0;
  {
    auto& files = rt.files;
    std::string_view phase = c->item == kFilmItem   ? " Sorting the Cinetrv File"
                             : c->item == kPeopleItem ? "   Sorting People File   "
                                                      : "  Sorting the Code File  ";
    reports::SorterProgressWindow window(s, phase);
    old_records = old.records();
    switch (c->item) {
      case kFilmItem:
        copied = copy_films(rt, window);
        break;
      case kPeopleItem:
        copied = copy_in_key_order(rt, old, files.ZOP, file, files.PEO, data::ZOP_KNAMES);
        break;
      default:
        copied = copy_in_key_order(rt, old, files.ZOC, file, files.COD, data::ZOC_KCODES);
        break;
    }
    window.close();
  }

  // The old copy goes only when every one of its records is in the new file
  // and both files closed cleanly; otherwise both stay as they are.
  const bool complete = !copied.read_failed && copied.added == old_records &&
                        file.records() == old_records;
  if (complete && file.close() && old.close() && old.remove()) {
    system::CFM_EXIT(rt, kName, id);
    return;
  }
  if (old.is_open()) old.close();
  s.beep();
  system::CFM_EXIT(rt, kName, id);
}

}  // namespace cinetrove::maintenance
