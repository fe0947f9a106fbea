// Side indexes of a record file: terms drawn from each record (for films
// the names they hold, the words of their texts), kept beside the records
// in a table of (term, record number), so that "which records hold this
// term" is one range seek instead of a read of every record.
//
// A side index is kept like a key: every add, put and delete writes the
// record's terms in the same transaction as the record, build() computes
// them afresh, and a file whose side tables are missing, made to another
// rule (a changed name or version), or found damaged while read must have
// its keys rebuilt (46).
//
// What a side index answers is a set of candidates: every record that
// holds the term, and perhaps a record whose terms went stale when its
// index was damaged. A caller that must be exact tests the records it
// reads.
//
// REQUIRES: terms() depends on the record and memo bytes alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {

class Db;
class Stmt;

struct SideIndexDef {
  std::string name;     // for example "NAMES"
  std::string version;  // the rule of its terms: a new one rebuilds the index
  // Appends the record's terms (in any order, repeats allowed).
  std::function<void(std::span<const char> record, std::span<const char> memo,
                     std::vector<std::string>& terms)>
      terms;
};

namespace side_index {

// The table of side index i and the statement that makes it.
std::string table(int index);
std::string create_table(int index);
// The definitions as one text (kept in the file's description).
std::string signature(const std::vector<SideIndexDef>& defs);
// The record's terms of one index: sorted, each once, none empty.
std::vector<std::string> terms_of(const SideIndexDef& def, std::span<const char> record,
                                  std::span<const char> memo);
// The first byte string after every string that begins with `prefix`
// (nullopt when there is none: the prefix is all 0xFF bytes).
std::optional<std::string> prefix_end(std::string_view prefix);

}  // namespace side_index

// The writing statements of a connection's side indexes.
//
// Terms are written either at once (add) or gathered (gather) into a run
// that is written in term order when it is full and at flush(). Written
// one record at a time, a record's thirty-odd terms land at as many random
// places of the tables' b-trees, and a long batch rewrites the same pages
// over and over; a sorted run walks each b-tree once from its start to
// its end. A run holds its terms in one arena of bytes with a small entry
// per term, at most kRunTerms terms or kRunBytes bytes of them.
class SideWriter {
 public:
  SideWriter(const Db& db, const std::vector<SideIndexDef>& defs);
  ~SideWriter();
  SideWriter(const SideWriter&) = delete;
  SideWriter& operator=(const SideWriter&) = delete;

  // Each returns an SQLite code (SQLITE_OK when done).
  int add(std::int64_t no, std::span<const char> record, std::span<const char> memo);
  int remove(std::int64_t no, std::span<const char> record, std::span<const char> memo);

  // Adds the record's terms to the run; a full run is written first.
  int gather(std::int64_t no, std::span<const char> record, std::span<const char> memo);
  // Writes the run in term order and empties it (also when a write fails).
  int flush();
  // Forgets the run unwritten (keeping its room for the next one).
  void drop();
  // Forgets the run and gives its room back: the batch is over.
  void release();
  std::size_t pending() const { return run_.size(); }
  // Whether the run may hold terms of record `no`.
  bool holds(std::int64_t no) const { return !run_.empty() && no >= run_low_ && no <= run_high_; }

  // A run of 2^20 terms takes at most 40 MiB (about 32 for films); at a million films it writes
  // the side tables 29 times rather than 110 (262,144 terms): 97 s against
  // 158 s for an import of a million films from CSV.
  static constexpr std::size_t kRunTerms = std::size_t{1} << 20;
  static constexpr std::size_t kRunBytes = std::size_t{16} << 20;
  // The bound in use (tests lower it to cross runs with a few records).
  static inline std::size_t run_terms = kRunTerms;

 private:
  // Rows written by one statement when a run is written.
  static constexpr std::size_t kRowsAtOnce = 32;
  struct Pending {
    std::uint64_t head;   // the term's first 8 bytes, big-endian, zero-padded
    std::uint32_t at;     // the term's first byte in arena_
    std::uint16_t size;   // its length
    std::uint16_t index;  // the side index
    std::int64_t no;
  };
  bool full() const { return run_.size() >= run_terms || arena_.size() >= kRunBytes; }

  const std::vector<SideIndexDef>& defs_;
  std::vector<Stmt> insert_, insert_many_, erase_;
  std::vector<std::string> scratch_;  // one record's terms of one index
  std::string arena_;
  std::vector<Pending> run_;
  std::int64_t run_low_ = 0, run_high_ = 0;
};

}  // namespace cinetrove::host
