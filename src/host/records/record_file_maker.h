// Making a record file's database from nothing: an empty file for create,
// or a full copy of an open file's records for a rebuild of all its keys.
//
// The new database is written beside the file (its "-new" companion) and
// only then moved over it, so that a failure or a crash at any moment
// leaves either the old file or the complete new one.
#pragma once

#include <string>

#include "host/records/record_schema.h"
#include "host/records/sqlite_db.h"
#include "host/status.h"

namespace cinetrove::host {

// Fills the empty file at `path` (which must exist, zero length) with the
// tables, the meta rows, every record of `source` (nullptr: none) with all
// its keys computed afresh, and the key indexes; one transaction.
// Errors: 40 when two records hold one value of a unique key; a text for
// anything else (the new file is then left for the caller to delete).
Status make_record_file(const std::string& path, const FileLayout& layout,
                        const RecordSchema& schema, std::string_view raw_key, Db* source);

// The meta rows a file carries.
inline constexpr const char* kMetaFormat = "format";
inline constexpr const char* kMetaRecordSize = "record_size";
inline constexpr const char* kMetaMemoSize = "memo_size";
inline constexpr const char* kMetaKeys = "keys";

}  // namespace cinetrove::host
