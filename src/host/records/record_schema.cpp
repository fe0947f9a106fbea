/*
 * Builds the SQL text for a record file's tables, indexes and record writes from its FileLayout.
 * The constructor sorts the key positions into kept and on-demand lists and composes the
 * signature; the statement builders walk those lists. Kept keys are columns of the records table,
 * while an on-demand key has a table of its own. Tables are created first and indexes separately,
 * so that rows can be filled in between.
 */
#include "host/records/record_schema.h"

#include <algorithm>

#include "host/records/record_file.h"

namespace cinetrove::host {

namespace {

// Built by appending: "k" + std::to_string() trips a false -Wrestrict
// warning in GCC 12 at -O3.
std::string named(const char* prefix, int key) {
  std::string s = prefix;
  s += std::to_string(key);
  return s;
}
std::string column_of(int key) { return named("k", key); }
std::string index_table_of(int key) { return named("ix", key); }

}  // namespace

// The layout is held by reference, so it must outlive the schema. Order matters in the signature:
// a single kept, non-unique key KTITLE at offset 0, length 30, that takes blanks gives "folding 2;
// KTITLE:0+30 dup blank kept", followed by the side indexes' own text.
RecordSchema::RecordSchema(const FileLayout& layout) : layout_(layout) {
  // The folding the values were made with belongs to the definition: a
  // file whose keys were folded another way is rebuilt, not misread.
  signature_ = kKeyFolding;
  signature_ += "; ";
  for (std::size_t i = 0; i < layout.keys.size(); ++i) {
    const KeyDef& k = layout.keys[i];
    (k.on_demand ? on_demand_ : kept_).push_back(static_cast<int>(i));
    if (i) signature_ += "; ";
    signature_ += k.name;
    signature_ += ':';
    for (std::size_t p = 0; p < k.parts.size(); ++p) {
      if (p) signature_ += ',';
      signature_ += std::to_string(k.parts[p].offset);
      signature_ += '+';
      signature_ += std::to_string(k.parts[p].length);
    }
    signature_ += k.unique ? " unique" : " dup";
    signature_ += k.exclude_blank ? " noblank" : " blank";
    signature_ += k.on_demand ? " demand" : " kept";
  }
  signature_ += side_index::signature(layout.side_indexes);
}

KeySource RecordSchema::source(int key) const {
  // Tested before the key is used as a position in layout_.keys.
  if (key == RecordFile::kRecordOrder) return {"records", "no"};
  if (layout_.keys[static_cast<std::size_t>(key)].on_demand) return {index_table_of(key), "k"};
  return {"records", column_of(key)};
}

std::string RecordSchema::records_table_sql() const {
  std::string sql =
      "CREATE TABLE records(no INTEGER PRIMARY KEY, rec BLOB NOT NULL, memo BLOB NOT NULL";
  // No NOT NULL here, unlike the other columns: a blank-excluding key stores NULL for a blank
  // record.
  for (int k : kept_) sql += ", " + column_of(k) + " BLOB";
  sql += ")";
  return sql;
}

std::string RecordSchema::key_index_sql(int key) const {
  const KeyDef& k = layout_.keys[static_cast<std::size_t>(key)];
  const std::string col = column_of(key);
  std::string sql = k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += "records_" + col + " ON records(" + col + ")";
  // Leaves the NULL rows out of the index, so a read through it meets no blank records.
  if (k.exclude_blank) sql += " WHERE " + col + " IS NOT NULL";
  return sql;
}

std::string RecordSchema::create_index_table(int key) const {
  return "CREATE TABLE " + index_table_of(key) + "(no INTEGER PRIMARY KEY, k BLOB NOT NULL)";
}

// Needs no WHERE clause, because k is NOT NULL in this table and a blank record has no row in it.
std::string RecordSchema::create_index_table_index(int key) const {
  const KeyDef& k = layout_.keys[static_cast<std::size_t>(key)];
  const std::string t = index_table_of(key);
  return std::string(k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + t + "_k ON " + t +
         "(k)";
}

// Must give the same names as key_index_sql() and create_index_table_index() write into their
// statements.
std::string RecordSchema::index_name(int key) const {
  if (layout_.keys[static_cast<std::size_t>(key)].on_demand) return index_table_of(key) + "_k";
  return "records_" + column_of(key);
}

std::vector<std::string> RecordSchema::create_tables() const {
  std::vector<std::string> s = {
      "CREATE TABLE meta(name TEXT NOT NULL, value TEXT NOT NULL)",
      records_table_sql(),
  };
  for (int k : on_demand_) s.push_back(create_index_table(k));
  for (std::size_t i = 0; i < layout_.side_indexes.size(); ++i) {
    s.push_back(side_index::create_table(static_cast<int>(i)));
  }
  return s;
}

// Side indexes have no statement here: their primary key is already the b-tree that is searched.
std::vector<std::string> RecordSchema::create_indexes() const {
  std::vector<std::string> s;
  for (int k : kept_) s.push_back(key_index_sql(k));
  for (int k : on_demand_) s.push_back(create_index_table_index(k));
  return s;
}

// The SQL comes from the same builders that create the objects, since Object compares the text
// itself. The meta statement is written out both here and in create_tables(), and the two must
// stay identical.
std::vector<RecordSchema::Object> RecordSchema::expected_objects() const {
  std::vector<Object> o = {
      {"table", "meta", "CREATE TABLE meta(name TEXT NOT NULL, value TEXT NOT NULL)"},
      {"table", "records", records_table_sql()},
  };
  for (int k : kept_) o.push_back({"index", "records_" + column_of(k), key_index_sql(k)});
  for (int k : on_demand_) {
    o.push_back({"table", index_table_of(k), create_index_table(k)});
    o.push_back({"index", index_table_of(k) + "_k", create_index_table_index(k)});
  }
  for (std::size_t i = 0; i < layout_.side_indexes.size(); ++i) {
    const int n = static_cast<int>(i);
    o.push_back({"table", side_index::table(n), side_index::create_table(n)});
  }
  // Names compare as text, not by number: "ix10" comes before "ix2".
  std::sort(o.begin(), o.end(), [](const Object& a, const Object& b) { return a.name < b.name; });
  return o;
}

std::string RecordSchema::insert_record() const {
  std::string cols = "no, rec, memo", vals = "?1, ?2, ?3";
  // Parameters 1 to 3 are taken by no, rec and memo. With keys 0 and 2 kept, the columns end in
  // k0, k2 and the values in ?4, ?5.
  int n = 4;
  for (int k : kept_) {
    cols += ", " + column_of(k);
    vals += ", ?" + std::to_string(n++);
  }
  return "INSERT INTO records(" + cols + ") VALUES (" + vals + ")";
}

// Uses the same parameter numbers as insert_record(), with the record number still ?1 although it
// comes last in the text, so both statements take their values in one order.
std::string RecordSchema::update_record() const {
  std::string sql = "UPDATE records SET rec = ?2, memo = ?3";
  int n = 4;
  for (int k : kept_) sql += ", " + column_of(k) + " = ?" + std::to_string(n++);
  return sql + " WHERE no = ?1";
}

}  // namespace cinetrove::host
