/*
 * Reads key entries in windows around a position held as two bounds, one for each direction.
 * step(), step_among() and at_end() use up the current window and call fetch() when it is spent or
 * runs the other way; fetch() picks the query from the bounds. Taking an entry moves both bounds
 * to it, so the window can be dropped at any time without losing the place. attach() must come
 * before any reading, since it supplies the connection for the statements.
 */
#include "host/records/key_cursor.h"

#include <algorithm>

#include "host/records/record_file.h"

namespace cinetrove::host {

void KeyCursor::attach(Db* db) {
  // The statements were prepared on the old connection, so they go before db_ changes.
  stmts_.clear();
  db_ = db;
  start(RecordFile::kRecordOrder);
}

void KeyCursor::start(int key) {
  key_ = key;
  at_start_ = true;
  filter_ = false;
  forward_ = backward_ = {};
  window_.clear();
}

void KeyCursor::start_at(int key, Bound forward, Bound backward, const std::string* exact,
                         std::int64_t no) {
  // start() drops the window and any earlier filter, so nothing read for the old position can be
  // returned for the new one.
  start(key);
  at_start_ = false;
  forward_ = std::move(forward);
  backward_ = std::move(backward);
  if (exact) {
    filter_ = true;
    filter_key_ = *exact;
    filter_no_ = no;
  }
}

// Prepares each pairing of key and kind once and keeps it. Map elements do not move when others
// are added, so the pointer holds until attach() clears the map.
Stmt* KeyCursor::statement(int key, Kind kind) {
  auto id = std::make_pair(key, static_cast<int>(kind));
  auto it = stmts_.find(id);
  if (it != stmts_.end()) return &it->second;
  const KeySource src = schema_.source(key);
  const std::string& c = src.column;
  std::string sql = "SELECT " + c + ", no FROM " + src.table + " WHERE ";
  switch (kind) {
    case kFromStart:
      // The limit is ?2 even where there is no ?1, so fetch() binds it the same way for every
      // kind. Rows without a key are left out here by IS NOT NULL; in the other kinds the
      // comparison drops them.
      sql += c + " IS NOT NULL ORDER BY " + c + " LIMIT ?2";
      break;
    case kFromEnd:
      sql += c + " IS NOT NULL ORDER BY " + c + " DESC LIMIT ?2";
      break;
    case kGreater:
      sql += c + " > ?1 ORDER BY " + c + " LIMIT ?2";
      break;
    case kGreaterEq:
      sql += c + " >= ?1 ORDER BY " + c + " LIMIT ?2";
      break;
    case kLess:
      sql += c + " < ?1 ORDER BY " + c + " DESC LIMIT ?2";
      break;
    case kLessEq:
      sql += c + " <= ?1 ORDER BY " + c + " DESC LIMIT ?2";
      break;
  }
  auto [pos, inserted] = stmts_.emplace(id, Stmt(*db_, sql));
  (void)inserted;
  return &pos->second;
}

Status KeyCursor::fetch(int dir) {
  if (!db_) return {err::kOther, "file not open"};
  // The entries of the last window are filled again, so that their keys
  // keep their room.
  if (window_.dir != dir) {
    // Clearing also sets the limit back to kFirstWindow, so a change of direction starts small
    // again.
    window_.clear();
    window_.dir = dir;
  } else {
    window_.pos = 0;
    // Reading on in one direction asks for 24, 48, 96, 192, 384 and then 512 entries at a time.
    window_.limit = std::min(window_.limit * 2, kLargestWindow);
  }
  std::size_t n = 0;
  const bool record_order = key_ == RecordFile::kRecordOrder;
  const Bound& b = dir > 0 ? forward_ : backward_;
  Kind kind;
  if (at_start_) {
    kind = dir > 0 ? kFromStart : kFromEnd;  // the start of a key read backward is its end
  } else if (dir > 0) {
    kind = b.inclusive ? kGreaterEq : kGreater;
  } else {
    kind = b.inclusive ? kLessEq : kLess;
  }
  Stmt* st = statement(key_, kind);
  const DbContext ctx = record_order ? DbContext::kRead : DbContext::kKeyRead;
  if (!st->ok()) return status_from_sqlite(st->rc(), db_->errmsg(), ctx);
  if (!at_start_) {
    if (record_order) {
      st->bind(1, b.no);
    } else {
      st->bind(1, std::span<const char>(b.key.data(), b.key.size()));
    }
  }
  st->bind(2, window_.limit);
  int rc;
  while ((rc = st->step()) == SQLITE_ROW) {
    if (n == window_.entries.size()) window_.entries.emplace_back();
    Entry& e = window_.entries[n++];
    e.no = st->int64(1);
    if (record_order) {
      e.key.clear();
    } else {
      auto k = st->blob(0);
      e.key.assign(k.begin(), k.end());
    }
  }
  window_.entries.resize(n);
  std::string msg = rc == SQLITE_DONE ? std::string() : db_->errmsg();
  st->reset();
  if (rc != SQLITE_DONE) {
    // A partly filled window is not kept. The bounds are untouched, so a later call tries again
    // from the same position.
    window_.clear();
    return status_from_sqlite(rc, msg, ctx);
  }
  // 10 entries for a limit of 24 prove the end was reached. Exactly 24 do not, so the end then
  // shows only in a further, empty fetch.
  window_.complete = static_cast<std::int64_t>(window_.entries.size()) < window_.limit;
  if (filter_) {
    // A unique key at a value and a record number: the one record holding
    // exactly that value lies on the far side of the point when its number
    // does. It holds for every window fetched while the position is still
    // the point.
    if (!window_.entries.empty() && window_.entries.front().key == filter_key_) {
      const std::int64_t n = window_.entries.front().no;
      // With the point at number 7 and the record at number 5, reading forward skips it and
      // reading backward returns it. Equal numbers are returned both ways.
      if ((dir > 0 && n < filter_no_) || (dir < 0 && n > filter_no_)) window_.pos = 1;
    }
  }
  return Status::ok();
}

// Both bounds become exclusive, so neither direction returns this entry again, and the filter ends
// because the position is now a record. The window stays as it is: the bounds matter only at the
// next fetch.
void KeyCursor::move_to(const Entry& e) {
  at_start_ = false;
  filter_ = false;
  forward_.key = e.key;
  forward_.no = e.no;
  forward_.inclusive = false;
  backward_.key = e.key;
  backward_.no = e.no;
  backward_.inclusive = false;
}

Status KeyCursor::step_among(int dir, const RecordSet& set, std::int64_t most, Entry& out,
                             bool& found) {
  found = false;
  std::int64_t passed = 0;
  const Entry* last = nullptr;  // the last entry passed over in this window
  for (;;) {
    if (window_.dir != dir || window_.pos >= window_.entries.size()) {
      // The next window starts after the entries passed over.
      if (last) move_to(*last);
      // It points into window_.entries, which fetch() overwrites, so its place was copied into the
      // bounds first.
      last = nullptr;
      if (window_.dir == dir && window_.complete) return {err::kNoRecord, "no more records"};
      if (Status s = fetch(dir); !s.good()) return s;
      if (window_.pos >= window_.entries.size()) return {err::kNoRecord, "no more records"};
    }
    const Entry& e = window_.entries[window_.pos++];
    if (set.contains(e.no)) {
      out = e;
      move_to(e);
      found = true;
      return Status::ok();
    }
    last = &e;
    // The count runs on across windows. Reaching it returns a good Status with found false, and
    // the next call goes on after this entry.
    if (++passed >= most) {
      move_to(e);
      return Status::ok();
    }
  }
}

Status KeyCursor::step(int dir, Entry& out) {
  if (window_.dir != dir || window_.pos >= window_.entries.size()) {
    // A spent, complete window answers without a query, so entries added later show only after
    // invalidate() or a new position. The position stays on the last record, from which the other
    // direction can be read.
    if (window_.dir == dir && window_.complete) return {err::kNoRecord, "no more records"};
    if (Status s = fetch(dir); !s.good()) return s;
    if (window_.pos >= window_.entries.size()) return {err::kNoRecord, "no more records"};
  }
  out = window_.entries[window_.pos++];
  // The position is now this record: on to either side of it, exclusive.
  move_to(out);
  return Status::ok();
}

bool KeyCursor::at_end(int dir, Status& error) {
  if (window_.dir == dir && window_.pos < window_.entries.size()) return false;
  if (window_.dir == dir && window_.complete) return true;
  // Looking ahead may fetch a window but does not move the position; a following step() in the
  // same direction reads from that window.
  if (Status s = fetch(dir); !s.good()) {
    error = s;
    return true;
  }
  // The filter may have set pos to 1, so a window with one entry can still have nothing to read.
  return window_.pos >= window_.entries.size();
}

}  // namespace cinetrove::host
