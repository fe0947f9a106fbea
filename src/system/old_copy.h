// The sorter's old copies, and getting a file back from one.
//
// While a sort runs, the whole file lives in its old copy ("OLDFILMS.DAT",
// "OLDPEOPL.DAT", "OLDCODES.DAT") and the file under its own name is being
// written afresh. A sort that cannot finish, and one that was interrupted
// (the program killed, the machine stopped), leave both behind: the old
// copy is then put back under the file's name, so that the catalogue in use
// is always a whole one.
//
// The file found under the name is removed only when every one of its
// records (and memos) is also in the old copy, byte for byte; otherwise it
// is kept beside under the first free name of the form "CINETRV.001".
#pragma once

#include <string>
#include <string_view>

namespace cinetrove::host {
class RecordFile;
}

namespace cinetrove {

class Runtime;

namespace system {

struct PutBack {
  bool done = false;  // the old copy is under the file's name again
  std::string
      kept_as;        // the disk name the file found there was kept under; "" when removed or none
  std::string error;  // why it could not be put back (done is false)
};

// The old copy of a file the file-set manager knows by name ("CINETRV",
// "PEOPLE", "CODES", any letter case); nullptr for a file that has none.
host::RecordFile* old_copy_of(Runtime& rt, std::string_view file_name);

// Puts the old copy back under the file's name, as described above.
// REQUIRES: both files are closed in this program.
PutBack put_back_old_copy(Runtime& rt, host::RecordFile& file, host::RecordFile& old);

// A sort interrupted earlier: when the old copy of `file` lies beside it
// and no running program (this one included) holds a claim on the old copy
// or on the file, puts the old copy back and tells the user with MESSAGE.
// A sort in progress here or elsewhere holds both claims and is left alone.
// Called by CFM_CHECK before it opens a file.
void recover_interrupted_sort(Runtime& rt, host::RecordFile& file, std::string_view file_name);

// Tells the user with MESSAGE what became of the file found under the name
// (kept beside, and where) or, when the old copy could not be put back,
// where the records are and why.
void tell_put_back(Runtime& rt, const host::RecordFile& old, const PutBack& result);

}  // namespace system
}  // namespace cinetrove
