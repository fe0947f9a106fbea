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
#include "host/records/file_lock.h"
#include "host/records/record_file.h"
#include "host/records/record_key.h"
#include "host/screen.h"
#include "maintenance/progress.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/old_copy.h"
#include "system/runtime.h"

namespace cinetrove::maintenance {
namespace {

constexpr std::string_view kName = "Sorter";

constexpr std::string_view kNoMemory = "You do not have enough free RAM memory to sort this File";

// What tells the three sorts apart.
struct SortCase {
  int item;                     // the Utilities menu's item number
  std::string_view check_name;  // the file's name for CFM_CHECK
  host::RecordFile& (data::Files::*file)();
  host::RecordFile& (data::Files::*old_copy)();
  std::uint64_t bytes_per_record;  // memory the sort needs per record
  std::string_view old_name;       // the base name the file is renamed to
  std::string_view label;          // "the ... file" in the texts
  std::string_view close_failed, rename_failed, open_failed, create_failed;
};

constexpr int kFilmItem = 5, kPeopleItem = 6, kCodesItem = 7;

const SortCase* sort_case(int item) {
  static const SortCase kCases[] = {
      {kFilmItem, "Cinetrv", &data::Files::films, &data::Files::old_films, 165,
       data::label::kOldFilms, "Cinetrv Film",
       "An error has occurred while closing the Cinetrv Film file",
       "An error has occurred while creating a backup of the Cinetrv Film file",
       "The backup copy of the Cinetrv Film file cannot be found",
       "An error occurred while creating the new Cinetrv Film file"},
      {kPeopleItem, "People", &data::Files::people, &data::Files::old_people, 85,
       data::label::kOldPeople, "People", "An error has occurred while closing the People file",
       "An error has occurred while creating a backup of the People file",
       "The backup copy of the People file cannot be found",
       "An error occurred while creating the new People file"},
      {kCodesItem, "Codes", &data::Files::codes, &data::Files::old_codes, 76,
       data::label::kOldCodes, "Codes", "An error has occurred while closing the Codes file",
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

// What a copy did: how many records it added, and the first failure on the
// way (a read of the old copy or a write of the new file).
struct CopyResult {
  std::int64_t added = 0;
  host::Status failure;
  bool reading = false;  // the failure was a read
  CopyResult& read_failed(const host::Status& s) {
    failure = s;
    reading = true;
    return *this;
  }
  CopyResult& write_failed(const host::Status& s) {
    failure = s;
    reading = false;
    return *this;
  }
};

// Steps 7 to 9 for the film file: read the old copy in physical order into
// the table, sort it, write the films in table order. Stops at the first
// failure.
CopyResult copy_films(Runtime& rt, reports::SorterProgressWindow& window, std::int64_t total) {
  auto& files = rt.files;
  host::RecordFile& old = files.old_films();
  host::RecordFile& films = files.films();
  CopyResult result;

  std::int64_t done = 0;
  FilmTable table(static_cast<std::size_t>(std::max<std::int64_t>(total, 0)));
  old.set(host::RecordFile::kRecordOrder);
  while (!old.eof()) {
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!old.next()) return result.read_failed(old.last());
    table.insert(files.ZOF, old.pointer());
  }
  // An end of the file that came early (damage read as the end) is a
  // failure too: every record counted must have been read.
  if (!old.last().good()) return result.read_failed(old.last());
  if (static_cast<std::int64_t>(table.size()) != total) {
    return result.read_failed({host::err::kOther, "the file ended after " +
                                                      std::to_string(table.size()) + " of its " +
                                                      std::to_string(total) + " records"});
  }

  window.phase(" Sub-sorting Cinetrv File");
  const std::vector<std::int64_t> pointers = table.sorted_by_main_title();

  window.phase(" Writing the Cinetrv File");
  done = 0;
  const auto written = static_cast<std::int64_t>(pointers.size());
  for (std::int64_t pointer : pointers) {
    ++done;
    reports::PROGRESS(rt, done, written);
    if (!old.get_no(pointer)) return result.read_failed(old.last());
    files.FLM = files.ZOF;  // the whole record and its description
    if (!films.add()) return result.write_failed(films.last());
    ++result.added;
  }
  return result;
}

// The names and codes files: one pass along the old copy's key. A key that
// leaves out blank records (COD:KCODES) would leave them behind, so they
// follow in physical order.
template <typename Record>
CopyResult copy_in_key_order(Runtime& rt, host::RecordFile& old, Record& old_rec,
                             host::RecordFile& file, Record& rec, int key, std::int64_t total) {
  CopyResult result;
  std::int64_t done = 0;
  auto copy_one = [&] {
    rec = old_rec;
    if (!file.add()) {
      result.write_failed(file.last());
      return false;
    }
    ++result.added;
    return true;
  };

  old_rec.clear();
  old.set(key);
  while (!old.eof()) {
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!old.next()) return result.read_failed(old.last());
    if (!copy_one()) return result;
  }
  if (!old.last().good()) return result.read_failed(old.last());

  const host::KeyDef& def = old.layout().keys[static_cast<std::size_t>(key)];
  if (!def.exclude_blank || done >= total) return result;
  old.set(host::RecordFile::kRecordOrder);
  while (!old.eof()) {
    if (!old.next()) return result.read_failed(old.last());
    if (!host::key_is_blank(def, old_rec.record())) continue;
    ++done;
    reports::PROGRESS(rt, done, total);
    if (!copy_one()) return result;
  }
  if (!old.last().good()) return result.read_failed(old.last());
  return result;
}

// Another program holds the file (it was opened read-only here): the sort
// is refused, naming the claim, before anything is touched.
void refuse_in_use(Runtime& rt, const SortCase& c, host::RecordFile& file) {
  const host::ClaimHolder holder = host::claim_holder(rt.store.resolve(file.name()));
  std::string claim = file.name() + " is claimed by ";
  if (holder.pid > 0) {
    claim += "process " + std::to_string(holder.pid);
    if (!holder.command.empty()) claim += " (" + holder.command + ")";
  } else {
    claim += "another program";
  }
  rt.screen.beep();
  system::MESSAGE(rt,
                  "The " + std::string(c.label) + " file is in use by another program: not sorted");
  system::MESSAGE(rt, claim);
}

// After a failure from the rename on: the old copy goes back under the
// file's name, and the user is told what became of the file.
void put_back(Runtime& rt, host::RecordFile& file, host::RecordFile& old) {
  if (file.is_open()) file.close();
  if (old.is_open()) old.close();
  const system::PutBack result = system::put_back_old_copy(rt, file, old);
  if (result.done)
    system::MESSAGE(rt, "Nothing was sorted: " + file.name() + " is as it was before");
  system::tell_put_back(rt, old, result);
}

// The checks before anything is touched: a file another program holds is
// refused (with CFM_EXIT), and so is a sort without the memory it needs
// (without). Returns whether the sort may go on.
bool may_sort(Runtime& rt, const SortCase& c, host::RecordFile& file, const std::string& id) {
  if (file.read_only()) {
    refuse_in_use(rt, c, file);
    system::CFM_EXIT(rt, kName, id);
    return false;
  }
  host::FreeMemory& memory = rt.free_memory;
  const std::uint64_t needed =
      static_cast<std::uint64_t>(std::max<std::int64_t>(file.records(), 0)) * c.bytes_per_record;
  if (memory.bytes() < needed) {
    rt.screen.beep();
    system::MESSAGE(rt, kNoMemory);
    system::MESSAGE(rt, "You need " + std::to_string(needed) +
                            " bytes of free RAM, but only have " + std::to_string(memory.bytes()) +
                            " bytes free.");
    return false;
  }
  return true;
}

// The file becomes its old copy and a new empty file takes its name.
// Returns false after a failure, told to the user (and the old copy put
// back if the rename was done).
bool set_aside(Runtime& rt, const SortCase& c, host::RecordFile& file, host::RecordFile& old) {
  if (!file.close()) {
    fail(rt, c.close_failed);
    return false;
  }
  // From here on the records live in the old copy until the copy is done.
  if (!file.rename(c.old_name)) {
    fail(rt, c.rename_failed);
    return false;
  }
  host::Status opened = old.open();
  if (opened.code == host::err::kRebuildKeys) opened = old.build();
  if (!opened) {
    fail(rt, c.open_failed);
    put_back(rt, file, old);
    return false;
  }
  if (!file.create()) {
    fail(rt, c.create_failed);
    put_back(rt, file, old);
    return false;
  }
  return true;
}

// The copy from the old copy into the new file, under the progress
// window. The new file is written in one transaction: a crash or a failure
// on the way leaves it empty, and the old copy holds every record until
// the transaction is on disk.
CopyResult copy(Runtime& rt, const SortCase& c, host::RecordFile& file, host::RecordFile& old,
                std::int64_t old_records) {
  CopyResult copied;
  if (!old.last().good()) return copied.read_failed(old.last());
  if (!file.begin_batch()) return copied.write_failed(file.last());
  auto& files = rt.files;
  std::string_view phase = c.item == kFilmItem     ? " Sorting the Cinetrv File"
                           : c.item == kPeopleItem ? "   Sorting People File   "
                                                   : "  Sorting the Code File  ";
  reports::SorterProgressWindow window(rt.screen, phase);
  switch (c.item) {
    case kFilmItem:
      copied = copy_films(rt, window, old_records);
      break;
    case kPeopleItem:
      copied =
          copy_in_key_order(rt, old, files.ZOP, file, files.PEO, data::ZOP_KNAMES, old_records);
      break;
    default:
      copied =
          copy_in_key_order(rt, old, files.ZOC, file, files.COD, data::ZOC_KCODES, old_records);
      break;
  }
  window.close();
  if (copied.failure.good() && copied.added != old_records) {
    copied.read_failed({host::err::kOther, "only " + std::to_string(copied.added) + " of its " +
                                               std::to_string(old_records) + " records were read"});
  }
  if (copied.failure.good() && !file.commit_batch()) copied.write_failed(file.last());
  if (file.in_batch()) file.rollback_batch();
  return copied;
}

// After the copy: the old copy goes only when every one of its records is
// on disk in the new file. It is deleted while the new file is still open,
// so that no program ever finds the old copy beside a file nobody claims
// while both are whole. Otherwise the user is told why and the old copy
// goes back under the file's name.
void finish(Runtime& rt, const SortCase& c, host::RecordFile& file, host::RecordFile& old,
            CopyResult copied, std::int64_t old_records) {
  std::string headline;
  if (copied.failure.good()) {
    if (const std::int64_t in_new = file.records(); in_new != old_records) {
      copied.write_failed({host::err::kOther, "the new file holds " + std::to_string(in_new) +
                                                  " of its " + std::to_string(old_records) +
                                                  " records"});
    } else if (old.close() && old.remove()) {
      file.close();
      return;
    } else {
      headline = "The old copy " + old.name() + " could not be deleted";
      copied.failure = old.last();
    }
  }
  if (headline.empty() && copied.reading) {
    headline = "The records of the " + std::string(c.label) + " file cannot be read whole";
  } else if (headline.empty()) {
    headline = "The sorted " + std::string(c.label) + " file could not be written whole";
  }
  rt.screen.beep();
  system::MESSAGE(rt, headline);
  system::MESSAGE(rt, copied.failure.text);
  put_back(rt, file, old);
}

}  // namespace

void Sorter(Runtime& rt, int item) {
  auto& MEM = rt.MEM;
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
  // A refusal or a failed step before the copy returns at once, without
  // CFM_EXIT (a refusal for another program's claim has its own).
  if (!may_sort(rt, *c, file, id)) return;
  if (!set_aside(rt, *c, file, old)) return;
  const std::int64_t old_records = old.records();
  finish(rt, *c, file, old, copy(rt, *c, file, old, old_records), old_records);
  system::CFM_EXIT(rt, kName, id);
}

}  // namespace cinetrove::maintenance
