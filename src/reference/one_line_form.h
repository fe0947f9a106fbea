// The one-line form that edits a code or a name in place, over the
// highlighted row of its list: a window at the cursor, a right-pointing
// triangle, the entry field, a left-pointing triangle. Completing the field
// refuses a value whose unique key another record already holds (beep,
// cursor back on the field) and proper-cases a value whose first character
// sorts after "Z". The code form and the performer form are its two
// instances.
#pragma once

#include <span>
#include <string>

#include "data/field.h"
#include "host/records/record_file.h"

namespace cinetrove {

class Runtime;

namespace reference {

struct OneLineForm {
  std::string name;        // procedure name ("CodeUpd")
  std::string help;        // help label of the field ("COD:sCode")
  data::Str value;         // the edited field of the record buffer
  std::span<char> record;  // the whole record buffer
  host::RecordFile* file = nullptr;
  std::string file_name;  // as registered ("CODES")
  int key = 0;            // the unique key checked on completion
};

// Runs the form on MEM.REQUEST (1 add, 2 change, 3 delete).
void run_one_line_form(Runtime& rt, const OneLineForm& form);

// True when a record other than the one being edited already holds the key
// value now in the buffer (when adding, any record counts). Afterwards the
// buffer holds what it held, and the file's current record (the one a
// rewrite goes to) is the edited record again.
bool key_held_by_another(host::RecordFile& file, int key, std::span<char> record, bool adding);

}  // namespace reference
}  // namespace cinetrove
