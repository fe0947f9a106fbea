// How a record file's layout is laid out as SQL tables.
//
//   meta(name, value)          format, record size, memo size and the keys'
//                              definitions, so that open can tell a file
//                              made for another layout
//   records(no INTEGER PRIMARY KEY, rec, memo, k<i>...)
//                              one row per record: the record number is the
//                              row id; one column per kept key i, with its
//                              index records_k<i> (UNIQUE for a unique key,
//                              partial WHERE k<i> IS NOT NULL for a
//                              blank-excluding key)
//   ix<i>(no INTEGER PRIMARY KEY, k) with index ix<i>_k
//                              one table per key built on demand, filled by
//                              build (a build rewrites only this small
//                              table, not the records); blank records are
//                              left out
//   side<i>(t, no) WITHOUT ROWID
//                              one table per side index (side_index.h)
#pragma once

#include <string>
#include <vector>

#include "host/records/record_layout.h"

namespace cinetrove::host {

// Where the values of one key are kept: a table and its key column.
struct KeySource {
  std::string table;
  std::string column;
};

class RecordSchema {
 public:
  explicit RecordSchema(const FileLayout& layout);

  static constexpr const char* kFormat = "Cinetrove record file 1";
  // The letter folding of key values (record_key.h): 1 folded ASCII
  // letters only, 2 every letter without case or accent.
  static constexpr const char* kKeyFolding = "folding 2";

  // Key source of key i; kRecordOrder gives the records by number.
  KeySource source(int key) const;

  // Statements that make the tables (empty) and the meta rows.
  std::vector<std::string> create_tables() const;
  // Statements that make every key index (after the tables are filled).
  std::vector<std::string> create_indexes() const;
  // The statements that make on-demand key i's table and index.
  std::string create_index_table(int key) const;
  std::string create_index_table_index(int key) const;
  // The name of key i's index.
  std::string index_name(int key) const;

  // The keys' definitions as one text, kept in meta: a file whose keys were
  // made to other definitions must have them rebuilt.
  const std::string& keys_signature() const { return signature_; }

  // One schema object as sqlite_master lists it.
  struct Object {
    std::string type, name, sql;
    bool operator==(const Object&) const = default;
  };
  // Every object the file must hold, in name order.
  std::vector<Object> expected_objects() const;

  // INSERT INTO records(no, rec, memo, k...) VALUES (?1, ?2, ?3, ...): kept
  // key columns bound from 4 in layout order of the kept keys.
  std::string insert_record() const;
  // UPDATE records SET rec = ?2, memo = ?3, k... = ?4... WHERE no = ?1.
  std::string update_record() const;
  // The layout positions of the kept keys, in column order.
  const std::vector<int>& kept_keys() const { return kept_; }
  const std::vector<int>& on_demand_keys() const { return on_demand_; }

 private:
  std::string records_table_sql() const;
  std::string key_index_sql(int key) const;

  const FileLayout& layout_;
  std::vector<int> kept_;
  std::vector<int> on_demand_;
  std::string signature_;
};

}  // namespace cinetrove::host
