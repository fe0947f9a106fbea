// The disk files of one record file: the database at its DOS name and its
// companions beside it, and the file-system steps that move them.
//
// Companions (same name with a suffix): "-journal" (SQLite's rollback
// journal while a change is being written, or left by a crash), "-keys"
// (the mark that the keys were found damaged, see record_file.cpp) and
// "-new" (a replacement being built by create or build, with its own
// journal). They are removed and renamed with the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/status.h"

namespace cinetrove::host::disk {

inline constexpr std::string_view kJournal = "-journal";
inline constexpr std::string_view kKeysMark = "-keys";
inline constexpr std::string_view kNew = "-new";

// Every companion suffix, the journal first.
std::vector<std::string> companion_suffixes();

// The path of an existing entry of `directory` whose name equals `name`
// without regard to letter case, or directory/name when there is none.
std::string find_any_case(const std::string& directory, std::string_view name);

bool exists(const std::string& path);
// Size in bytes, -1 when the file is missing.
long long file_size(const std::string& path);

// A journal that holds data: a change was interrupted and has not been
// rolled back yet.
bool hot_journal(const std::string& db_path);

// Removes path if present; an error text when it exists and cannot go.
Status remove_if_present(const std::string& path);

// Renames from to to, refusing (error text) when `to` exists.
Status rename_no_replace(const std::string& from, const std::string& to);

// Makes renames and removals in the directory durable.
void sync_directory(const std::string& directory);

// A readable text for an errno value.
std::string errno_text(int e);

}  // namespace cinetrove::host::disk
