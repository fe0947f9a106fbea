// The disk files of one record file: the database at its DOS name and its
// companions beside it, and the file-system steps that move them.
//
// Companions (same name with a suffix): "-journal" (SQLite's rollback
// journal while a change is being written, or left by a crash), "-keys"
// (the mark that the keys were found damaged, see record_file.cpp) and
// "-new" (a replacement being built by create or build, with its own
// journal). They are removed and renamed with the file.
//
// Two more names belong to the opening of a file that has a hot journal
// (see record_file.cpp): "-before" holds the file as it was, and
// "-before-journal" its journal, while the rollback is checked (both go
// when it is sound), and "-stray" is where a journal that proved not to be
// the file's own is put aside, for the user to look at or delete. They are
// not companions: nothing moves or removes them with the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/status.h"

namespace cinetrove::host {
class Disk;
}

namespace cinetrove::host::disk {

inline constexpr std::string_view kJournal = "-journal";
inline constexpr std::string_view kKeysMark = "-keys";
inline constexpr std::string_view kNew = "-new";
inline constexpr std::string_view kBefore = "-before";
inline constexpr std::string_view kStray = "-stray";

// Every companion suffix, the journal first.
std::vector<std::string> companion_suffixes();

// The path of an existing entry of `directory` whose name equals `name`
// without regard to letter case, or directory/name when there is none.
std::string find_any_case(Disk& disk, const std::string& directory, std::string_view name);

bool exists(const std::string& path);
// True when path is a symbolic link that leads to nothing; `target` then
// holds what it names.
bool dangling_link(const std::string& path, std::string& target);
// Size in bytes, -1 when the file is missing.
long long file_size(const std::string& path);

// A journal that holds data: a change was interrupted and has not been
// rolled back yet.
bool hot_journal(const std::string& db_path);

// Removes path if present; an error text when it exists and cannot go.
Status remove_if_present(Disk& disk, const std::string& path);

// Renames from to to, refusing (error text) when `to` exists.
Status rename_no_replace(Disk& disk, const std::string& from, const std::string& to);

// Copies the bytes of `from` to a new file `to` (replacing it), flushed to
// disk before it returns.
Status copy_file(const std::string& from, const std::string& to);

// Makes renames and removals in the directory durable.
void sync_directory(const std::string& directory);

// A readable text for an errno value, for the error texts of the record
// services (which follow a head such as "cannot create: " within
// kTextMax): the causes a user can put right (a read-only disk, no
// permission, a full disk, a missing folder) in a few words, any other in
// the system's own words.
std::string errno_text(int e);

}  // namespace cinetrove::host::disk
