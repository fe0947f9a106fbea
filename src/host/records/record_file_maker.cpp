/*
 * Writes a record file's whole database in one transaction on a connection of its own.
 * make_record_file drives it: tables first, then the meta rows, then the records if a source is
 * given, and the indexes last. The records come from the source's stored bytes alone; each key
 * value is worked out again from them, so old key columns and key tables are never consulted. The
 * first failure returns before the commit, and the caller removes the unfinished file.
 */
#include "host/records/record_file_maker.h"

#include <optional>
#include <vector>

#include "host/records/record_key.h"

namespace cinetrove::host {

namespace {

// Stops at the first statement that fails; those before it took effect only inside the caller's
// open transaction.
Status exec_all(Db& db, const std::vector<std::string>& sqls) {
  for (const std::string& sql : sqls) {
    if (int rc = db.exec(sql.c_str()); rc != SQLITE_OK)
      return status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
  }
  return Status::ok();
}

// The sizes and the key signature come from the layout and schema in use now, not from the source
// file, so a rebuild records the definitions its keys were really made with.
Status write_meta(Db& db, const FileLayout& layout, const RecordSchema& schema) {
  Stmt st(db, "INSERT INTO meta(name, value) VALUES (?1, ?2)");
  if (!st.ok()) return status_from_sqlite(st.rc(), db.errmsg(), DbContext::kWrite);
  const std::string rows[][2] = {
      {kMetaFormat, RecordSchema::kFormat},
      {kMetaRecordSize, std::to_string(layout.record_size)},
      {kMetaMemoSize, std::to_string(layout.memo_size)},
      {kMetaKeys, schema.keys_signature()},
  };
  for (const auto& r : rows) {
    st.bind_text(1, r[0]).bind_text(2, r[1]);
    int rc = st.step();
    st.reset();
    if (rc != SQLITE_DONE) return status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
  }
  return Status::ok();
}

// Copies every record of `source` with freshly computed keys.
Status copy_records(Db& source, Db& target, const FileLayout& layout, const RecordSchema& schema) {
  Stmt read(source, "SELECT no, rec, memo FROM records ORDER BY no");
  if (!read.ok()) return status_from_sqlite(read.rc(), source.errmsg(), DbContext::kRead);
  Stmt insert(target, schema.insert_record());
  if (!insert.ok()) return status_from_sqlite(insert.rc(), target.errmsg(), DbContext::kWrite);
  std::vector<Stmt> index_rows;
  for (int k : schema.on_demand_keys()) {
    // Entry i here serves entry i of on_demand_keys(); the fill loop below relies on the two
    // running in step.
    index_rows.emplace_back(target,
                            "INSERT INTO " + schema.source(k).table + "(no, k) VALUES (?1, ?2)");
    if (!index_rows.back().ok())
      return status_from_sqlite(index_rows.back().rc(), target.errmsg(), DbContext::kWrite);
  }
  // The side indexes' terms are gathered in runs and written in term
  // order (side_index.h), the last run after the last record.
  std::optional<SideWriter> side;
  if (!layout.side_indexes.empty()) side.emplace(target, layout.side_indexes);
  int rc;
  while ((rc = read.step()) == SQLITE_ROW) {
    const std::int64_t no = read.int64(0);
    const std::span<const char> rec = read.blob(1);
    if (side) {
      if (int src = side->gather(no, rec, read.blob(2)); src != SQLITE_OK) {
        return status_from_sqlite(src, target.errmsg(), DbContext::kWrite);
      }
    }
    insert.bind(1, no).bind(2, rec).bind(3, read.blob(2));
    // Parameters 1 to 3 are the number, record and memo; kept keys follow in kept_keys() order, so
    // two of them take 4 and 5. insert_record() must name its columns in that same order.
    int col = 4;
    for (int k : schema.kept_keys()) {
      if (auto v = stored_key(layout.keys[static_cast<std::size_t>(k)], rec, no)) {
        insert.bind(col, std::span<const char>(v->data(), v->size()));
      } else {
        // SQLite keeps bindings across a reset, so without this null a record lacking the key
        // could inherit the previous record's value.
        insert.bind_null(col);
      }
      ++col;
    }
    int wrc = insert.step();
    insert.reset();
    if (wrc != SQLITE_DONE) return status_from_sqlite(wrc, target.errmsg(), DbContext::kWrite);
    const auto& demand = schema.on_demand_keys();
    for (std::size_t i = 0; i < demand.size(); ++i) {
      auto v = stored_key(layout.keys[static_cast<std::size_t>(demand[i])], rec, no);
      if (!v) continue;
      index_rows[i].bind(1, no).bind(2, std::span<const char>(v->data(), v->size()));
      wrc = index_rows[i].step();
      index_rows[i].reset();
      if (wrc != SQLITE_DONE) return status_from_sqlite(wrc, target.errmsg(), DbContext::kWrite);
    }
  }
  // Any end but SQLITE_DONE means records were left unread, so the copy must fail. Damage gets its
  // own text here, since a rebuild has only these records to work from.
  if (rc != SQLITE_DONE) {
    if (is_damage(rc)) return {err::kOther, "records damaged: cannot rebuild"};
    return status_from_sqlite(rc, source.errmsg(), DbContext::kRead);
  }
  if (side) {
    if (int src = side->flush(); src != SQLITE_OK)
      return status_from_sqlite(src, target.errmsg(), DbContext::kWrite);
  }
  return Status::ok();
}

}  // namespace

Status make_record_file(const std::string& path, const FileLayout& layout,
                        const RecordSchema& schema, std::string_view raw_key, Db* source) {
  Db db;
  if (Status s = db.open(path, false, false, raw_key); !s.good()) return s;
  // A larger cache while the whole file is written (the side indexes are
  // filled in term order nowhere near record order).
  db.exec("PRAGMA cache_size = -32768");
  // Declared after db, so it is destroyed first, while the connection still exists.
  Transaction t(db);
  if (t.begin_rc() != SQLITE_OK)
    return status_from_sqlite(t.begin_rc(), db.errmsg(), DbContext::kWrite);
  if (Status s = exec_all(db, schema.create_tables()); !s.good()) return s;
  if (Status s = write_meta(db, layout, schema); !s.good()) return s;
  if (source) {
    if (Status s = copy_records(*source, db, layout, schema); !s.good()) return s;
  }
  // With the rows already in, a clash over a unique key is reported here. Only the text is
  // replaced; the code stays kDuplicate for the caller to test.
  if (Status s = exec_all(db, schema.create_indexes()); !s.good()) {
    if (s.code == err::kDuplicate) s.text = "two records share a unique key";
    return s;
  }
  if (int rc = t.commit(); rc != SQLITE_OK)
    return status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
  return Status::ok();
}

}  // namespace cinetrove::host
