// Side index tables: one WITHOUT ROWID table per index whose primary key
// is (term, record number), so that the records holding a term, or a term
// beginning with a prefix, are one range of the table's own b-tree.
#include "host/records/side_index.h"

#include <algorithm>
#include <cstdint>

#include "host/records/sqlite_db.h"

namespace cinetrove::host {

namespace side_index {

std::string table(int index) {
  std::string s = "side";
  s += std::to_string(index);
  return s;
}

std::string create_table(int index) {
  return "CREATE TABLE " + table(index) +
         "(t BLOB NOT NULL, no INTEGER NOT NULL, PRIMARY KEY(t, no)) WITHOUT ROWID";
}

// Adds "; side name:version" per index, and nothing when there are none. Changing a version
// therefore changes the keys' signature.
std::string signature(const std::vector<SideIndexDef>& defs) {
  std::string s;
  for (const SideIndexDef& d : defs) {
    s += "; side ";
    s += d.name;
    s += ':';
    s += d.version;
  }
  return s;
}

// The terms as a sorted set without empty ones: "b", "", "a", "b" become "a", "b". The sort must
// come before unique(), which drops only neighbouring duplicates.
std::vector<std::string> terms_of(const SideIndexDef& def, std::span<const char> record,
                                  std::span<const char> memo) {
  std::vector<std::string> t;
  def.terms(record, memo, t);
  std::erase_if(t, [](const std::string& x) { return x.empty(); });
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  return t;
}

// The first value after all those beginning with the prefix, to be used as an exclusive upper
// bound. "ab" gives "ac"; "a" followed by 0xFF gives "b", since 0xFF cannot be raised and is
// dropped. An empty prefix or one made of 0xFF bytes has no such bound, hence nullopt.
std::optional<std::string> prefix_end(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
  if (end.empty()) return std::nullopt;
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

}  // namespace side_index

SideWriter::SideWriter(const Db& db, const std::vector<SideIndexDef>& defs) : defs_(defs) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const std::string t = side_index::table(static_cast<int>(i));
    // OR IGNORE passes over a (term, number) pair that is already in the table instead of failing
    // on the primary key.
    insert_.emplace_back(db, "INSERT OR IGNORE INTO " + t + "(t, no) VALUES (?1, ?2)");
    std::string many = "INSERT OR IGNORE INTO " + t + "(t, no) VALUES (?, ?)";
    for (std::size_t r = 1; r < kRowsAtOnce; ++r) many += ", (?, ?)";
    insert_many_.emplace_back(db, many);
    erase_.emplace_back(db, "DELETE FROM " + t + " WHERE t = ?1 AND no = ?2");
  }
}

SideWriter::~SideWriter() = default;

namespace {

// Runs the statement once per term and stops at the first failure. Rows written before that are
// not undone here.
int run_each(Stmt& st, const std::vector<std::string>& terms, std::int64_t no) {
  if (!st.ok()) return st.rc();
  for (const std::string& term : terms) {
    st.bind(1, std::span<const char>(term.data(), term.size())).bind(2, no);
    const int rc = st.step();
    // Reset before the result is looked at, so the statement can be used again after a failure
    // too.
    st.reset();
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

int SideWriter::add(std::int64_t no, std::span<const char> record, std::span<const char> memo) {
  for (std::size_t i = 0; i < defs_.size(); ++i) {
    if (int rc = run_each(insert_[i], side_index::terms_of(defs_[i], record, memo), no);
        rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

// Collects terms in run_ and arena_ for flush() to write in bulk. Fullness is tested once, before
// the record's terms are added, so a run may pass its limit by one record's terms.
int SideWriter::gather(std::int64_t no, std::span<const char> record, std::span<const char> memo) {
  if (full()) {
    if (int rc = flush(); rc != SQLITE_OK) return rc;
  }
  const bool was_empty = run_.empty();
  for (std::size_t i = 0; i < defs_.size(); ++i) {
    scratch_.clear();
    defs_[i].terms(record, memo, scratch_);
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    for (const std::string& term : scratch_) {
      if (term.empty()) continue;
      // A term too long for an entry (none is: fields are short) goes in
      // at once.
      if (term.size() > UINT16_MAX) {
        // The entry keeps its size in 16 bits, where 65536 would turn into 0.
        if (int rc = run_each(insert_[i], {term}, no); rc != SQLITE_OK) return rc;
        continue;
      }
      // The first eight bytes as one number in byte order: most
      // comparisons of the sort end there.
      std::uint64_t head = 0;
      // Shorter terms are filled up with zero bytes: "AB" gives 0x4142000000000000. Equal heads
      // therefore do not prove equal terms, and flush() goes on to compare the full text.
      for (std::size_t b = 0; b < 8; ++b) {
        head <<= 8;
        if (b < term.size()) head |= static_cast<unsigned char>(term[b]);
      }
      // The arena's size is the term's start, so the entry must be made before the term is
      // appended.
      run_.push_back({head, static_cast<std::uint32_t>(arena_.size()),
                      static_cast<std::uint16_t>(term.size()), static_cast<std::uint16_t>(i), no});
      arena_ += term;
    }
  }
  if (!run_.empty()) {
    // A new run starts its range at this number; taking the minimum with the 0 left by drop()
    // would keep 0. The range can be wider than the entries, as a record without terms also
    // extends a run that has some.
    run_low_ = was_empty ? no : std::min(run_low_, no);
    run_high_ = was_empty ? no : std::max(run_high_, no);
  }
  return SQLITE_OK;
}

int SideWriter::flush() {
  const std::string_view arena = arena_;
  // Index, term, record number: the order of each table's primary key, so rows go into its b-tree
  // in ascending order.
  std::sort(run_.begin(), run_.end(), [&](const Pending& a, const Pending& b) {
    if (a.index != b.index) return a.index < b.index;
    if (a.head != b.head) return a.head < b.head;
    if (const int c = arena.substr(a.at, a.size).compare(arena.substr(b.at, b.size)); c != 0)
      return c < 0;
    return a.no < b.no;
  });
  int rc = SQLITE_OK;
  auto bind = [&](Stmt& st, int at, const Pending& p) {
    // The bound bytes lie in arena_, which must not change until the statement has run; drop()
    // comes after the loop.
    st.bind(at, std::span<const char>(arena.data() + p.at, p.size)).bind(at + 1, p.no);
  };
  auto run = [&](Stmt& st) {
    if (!st.ok()) return st.rc();
    const int step = st.step();
    st.reset();
    return step == SQLITE_DONE ? SQLITE_OK : step;
  };
  // Whole rows of kRowsAtOnce terms through one statement, the rest one
  // by one.
  for (std::size_t i = 0; i < run_.size() && rc == SQLITE_OK;) {
    const std::uint16_t index = run_[i].index;
    // The entries are sorted by index, so if the last of the block has this index, those between
    // have it too. Were kRowsAtOnce 4, ten entries of one index would go in as two blocks and two
    // single rows.
    if (i + kRowsAtOnce <= run_.size() && run_[i + kRowsAtOnce - 1].index == index) {
      Stmt& st = insert_many_[index];
      // Two parameters per row: row 0 binds 1 and 2, row 1 binds 3 and 4.
      for (std::size_t r = 0; r < kRowsAtOnce && st.ok(); ++r)
        bind(st, static_cast<int>(2 * r + 1), run_[i + r]);
      rc = run(st);
      i += kRowsAtOnce;
    } else {
      Stmt& st = insert_[index];
      if (st.ok()) bind(st, 1, run_[i]);
      rc = run(st);
      ++i;
    }
  }
  // The run is emptied after a failure as well, so calling flush() again does not retry it.
  drop();
  return rc;
}

// Clearing keeps the buffers' capacity for the next run; release() also asks for the memory to be
// given back.
void SideWriter::drop() {
  run_.clear();
  arena_.clear();
  run_low_ = run_high_ = 0;
}

void SideWriter::release() {
  drop();
  run_.shrink_to_fit();
  arena_.shrink_to_fit();
}

// Needs the record and memo as they were when indexed: the terms are derived anew, and other bytes
// would leave old rows behind. It works on the tables alone, so entries still waiting in run_ are
// not removed.
int SideWriter::remove(std::int64_t no, std::span<const char> record, std::span<const char> memo) {
  for (std::size_t i = 0; i < defs_.size(); ++i) {
    if (int rc = run_each(erase_[i], side_index::terms_of(defs_[i], record, memo), no);
        rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

}  // namespace cinetrove::host
