// The position of a record file's sequence and the reading of record
// numbers in key order around it.
//
// A position is either the start of a sequence (next reads the first
// record, previous the last), a point set at a key value (next reads the
// first record at or after it, previous the last at or before it), or a
// record just read (next reads the one after it, previous the one before).
//
// Records are found through the key's index alone, in windows: one range
// seek (WHERE k > ? ORDER BY k LIMIT n) yields the next n key entries,
// which the following reads then step through; a window grows while
// reading goes on in one direction. No statement stays open between calls,
// so a reader never keeps another program from writing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/records/record_schema.h"
#include "host/records/record_set.h"
#include "host/records/sqlite_db.h"
#include "host/status.h"

namespace cinetrove::host {

class KeyCursor {
 public:
  struct Entry {
    std::string key;  // the stored key (empty in record order)
    std::int64_t no = 0;
  };

  // One side of a point: a stored key value (or, in record order, a record
  // number) and whether a record exactly there is included.
  struct Bound {
    std::string key;
    std::int64_t no = 0;
    bool inclusive = true;
  };

  KeyCursor(const RecordSchema& schema, const FileLayout& layout)
      : schema_(schema), layout_(layout) {}

  void attach(Db* db);  // nullptr: the file was closed (statements go)

  int key() const { return key_; }

  // The start of a key (or record order).
  void start(int key);
  // A point: `forward` bounds next, `backward` bounds previous. For a unique
  // key positioned at a value and a record number, `exact` holds the value:
  // a record with exactly that value counts as at or after the point only
  // when its number is at least `no` (at or before only when at most `no`).
  void start_at(int key, Bound forward, Bound backward, const std::string* exact = nullptr,
                std::int64_t no = 0);

  // The entry after (dir +1) or before (dir -1) the position, which becomes
  // the new position. 33 when there is none; other errors as read.
  Status step(int dir, Entry& out);
  // True when step(dir) would find nothing (errors count as nothing).
  bool at_end(int dir, Status& error);
  // step() passing over the entries of records outside `set`, at most
  // `most` of them: `found` tells whether an entry was taken into `out`;
  // otherwise the position is the last entry passed over.
  Status step_among(int dir, const RecordSet& set, std::int64_t most, Entry& out, bool& found);

  // Forget the window (the file changed); the position stays.
  void invalidate() { window_.clear(); }

 private:
  enum Kind { kFromStart = 0, kFromEnd, kGreater, kGreaterEq, kLess, kLessEq };

  struct Window {
    std::vector<Entry> entries;
    std::size_t pos = 0;
    int dir = 0;            // 0: none
    bool complete = false;  // the query found fewer than it asked for
    std::int64_t limit = kFirstWindow;
    void clear() {
      entries.clear();
      pos = 0;
      dir = 0;
      complete = false;
      limit = kFirstWindow;
    }
  };

  // A page of a table is 17 records, and one more read tells whether the
  // page is the last: the first window covers both.
  static constexpr std::int64_t kFirstWindow = 24;
  static constexpr std::int64_t kLargestWindow = 512;

  Status fetch(int dir);
  void move_to(const Entry& e);
  Stmt* statement(int key, Kind kind);

  const RecordSchema& schema_;
  const FileLayout& layout_;
  Db* db_ = nullptr;
  std::map<std::pair<int, int>, Stmt> stmts_;

  int key_ = -1;
  bool at_start_ = true;
  Bound forward_, backward_;
  bool filter_ = false;  // the unique-key point rule applies to the next fetch
  std::string filter_key_;
  std::int64_t filter_no_ = 0;
  Window window_;
};

}  // namespace cinetrove::host
