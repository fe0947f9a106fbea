// Reading a record file's side indexes, and the key entries of a set of
// records: what a filtered list needs to walk only the records that may
// pass, in key order.
#include <algorithm>

#include "host/records/record_file.h"
#include "host/records/record_file_impl.h"
#include "host/records/record_key.h"

namespace cinetrove::host {

using namespace record_file_detail;

// Runs the side index query for `term`, handing `take` each record
// number of at most `limit` entries; `more` when more entries hold it.
Status RecordFile::side_scan(int index, std::string_view term, bool prefix, std::size_t limit,
                             const std::function<void(std::int64_t)>& take, bool& more) {
  Impl& m = *impl_;
  more = false;
  if (!m.open) return not_open();
  if (index < 0 || static_cast<std::size_t>(index) >= layout_.side_indexes.size())
    return no_such_key();
  if (m.needs_rebuild) return rebuild_needed();
  // A batch's terms not yet written are written first, so that its reads
  // see what it wrote.
  if (int rc = m.flush_side(); rc != SQLITE_OK) {
    if (is_damage(rc)) return m.key_result(rebuild_needed());
    return status_from_sqlite(rc, m.db.errmsg(), DbContext::kWrite);
  }
  const std::optional<std::string> end = prefix ? side_index::prefix_end(term) : std::nullopt;
  // Two statements per index: exact (slot 2i) and prefix (slot 2i + 1).
  m.side_find.resize(layout_.side_indexes.size() * 2);
  const std::string t = side_index::table(index);
  Stmt& st =
      prefix ? m.prepared(m.side_find[static_cast<std::size_t>(index) * 2 + 1],
                          "SELECT no FROM " + t + " WHERE t >= ?1 AND t < ?2 ORDER BY t LIMIT ?3")
             : m.prepared(m.side_find[static_cast<std::size_t>(index) * 2],
                          "SELECT no FROM " + t + " WHERE t = ?1 ORDER BY t LIMIT ?3");
  if (!st.ok())
    return m.key_result(status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kKeyRead));
  m.begin_read();
  // A prefix of nothing but 0xFF bytes runs to the end of the terms.
  const std::string upto = end.value_or(std::string(term) + std::string(256, '\xff'));
  st.bind(1, std::span<const char>(term.data(), term.size()));
  if (prefix) st.bind(2, std::span<const char>(upto.data(), upto.size()));
  st.bind(3, static_cast<std::int64_t>(limit) + 1);
  int rc;
  std::size_t n = 0;
  while ((rc = st.step()) == SQLITE_ROW) {
    if (n == limit) {
      more = true;
      break;
    }
    ++n;
    take(st.int64(0));
  }
  const std::string msg = m.db.errmsg();
  st.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    return m.key_result(status_from_sqlite(rc, msg, DbContext::kKeyRead));
  return Status::ok();
}

Status RecordFile::side_find(int index, std::string_view term, bool prefix, std::size_t limit,
                             std::vector<std::int64_t>& nos, bool& more) {
  nos.clear();
  const Status s = side_scan(
      index, term, prefix, limit, [&nos](std::int64_t no) { nos.push_back(no); }, more);
  if (!s.good()) {
    nos.clear();
    return done(s);
  }
  std::sort(nos.begin(), nos.end());
  nos.erase(std::unique(nos.begin(), nos.end()), nos.end());
  return done(Status::ok());
}

Status RecordFile::side_mark(int index, std::string_view term, bool prefix, std::size_t limit,
                             RecordSet& set, bool& more) {
  return done(side_scan(
      index, term, prefix, limit, [&set](std::int64_t no) { set.add(no); }, more));
}

Status RecordFile::step_among(int dir, const RecordSet& set, std::int64_t most, bool& reached) {
  Impl& m = *impl_;
  reached = false;
  if (Status s = usable(m.cursor.key(), Use::kRead); !s.good()) return done(s);
  m.begin_read();
  for (;;) {
    KeyCursor::Entry e;
    bool found = false;
    if (Status s = m.cursor.step_among(dir, set, most, e, found); !s.good())
      return done(m.key_result(s));
    if (!found) return done(Status::ok());
    Status s = get_no(e.no);
    // A record another program deleted since its key was read: go past it.
    if (s.code == err::kNoRecord) continue;
    reached = s.good();
    return s;
  }
}

Status RecordFile::key_entries(int key, std::span<const std::int64_t> nos,
                               std::vector<KeyEntry>& out) {
  Impl& m = *impl_;
  out.clear();
  if (!m.open) return done(not_open());
  if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) return done(no_such_key());
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  Stmt& st = m.prepared(m.side_old, "SELECT rec, memo FROM records WHERE no = ?1");
  if (!st.ok()) return done(status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kRead));
  m.begin_read();
  out.reserve(nos.size());
  for (std::int64_t no : nos) {
    st.bind(1, no);
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
      const auto rec = st.blob(0);
      if (!(def.exclude_blank && key_is_blank(def, rec)))
        out.push_back({key_value_of(def, rec), no});
    }
    const std::string msg = rc == SQLITE_ROW || rc == SQLITE_DONE ? std::string() : m.db.errmsg();
    st.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      out.clear();
      return done(m.key_result(status_from_sqlite(rc, msg, DbContext::kRead)));
    }
  }
  std::sort(out.begin(), out.end(), [](const KeyEntry& a, const KeyEntry& b) {
    return a.value != b.value ? a.value < b.value : a.no < b.no;
  });
  return done(Status::ok());
}

std::int64_t RecordFile::last_number() {
  Impl& m = *impl_;
  if (!m.open) return 0;
  Stmt& st = m.prepared(m.max_no, "SELECT coalesce(max(no), 0) + 1 FROM records");
  if (!st.ok()) return 0;
  m.begin_read();
  const int rc = st.step();
  const std::int64_t next = rc == SQLITE_ROW ? st.int64(0) : 1;
  st.reset();
  return next - 1;
}

}  // namespace cinetrove::host
