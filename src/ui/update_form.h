// The update form: the one engine behind every form that adds, changes or
// deletes a record (the code and name forms, the default values, the two
// pages of a film). An instance describes its window, its fields in screen
// order and what happens when a field is completed; the engine runs the
// field loop, the save run, the write and the delete confirmation.
//
// Fields are numbered as the forms number them: 1 is the hidden opening
// field, the data fields follow from 2 in the order given, then the hidden
// end field that writes and the invisible confirmation field of delete mode
// (and of the wait for one more key before writing).
//
// Mode comes from MEM.REQUEST on entry: 1 add, 2 change, 3 delete. On
// return MEM.REQUEST is 0 when the record was written (or deleted), and
// unchanged when the user left without writing. Leaving without writing
// does not put the buffer back: it keeps what the fields took in so far.
//
// Keys in a field: Enter (Tab, Down) completes it and runs its action;
// Up and Esc take its screen text and move to the previous field (Esc on a
// field typed into since the cursor came discards the typing first, and
// the cursor stays); reaching the opening field that way leaves the form.
// F7 (the cancel code) leaves at once; F1 (the help code) opens the help
// window and edits the same field again; Alt+letter goes to the field with
// that hot letter (its screen text taken in first; letters without a field
// are ignored); F2 (Ctrl-Enter) starts a save run; a field's look-up key
// (F5) runs its look-up.
//
// Save run: every field's screen text is taken in, then every field from
// the first data field to the end field is completed in order as if Enter
// were pressed, each action included; an action that sends the cursor
// anywhere but on stops the run there.
//
// Writing: add for request 1, rewrite (put) for request 2. A write that
// fails stops the save run and puts the cursor on the first data field with
// everything typed kept: error 40 (a duplicate key) at once, any other
// error after showing its text in the stop box (Esc there ends the
// program). A failed write never goes on as after success. Success sets
// MEM.REQUEST to 0 and runs the after-write hook (which closes the form
// unless the instance says otherwise). A delete that fails is told in the
// stop box and leaves MEM.REQUEST as it was.
//
// The film pages map onto the configuration so: prompts, the dividing line
// and the shading come from `draw`; each prompt's highlighted letter is
// the `hot` of its field (a heading's on its first field); the category
// and source are LookUp fields (cancelled = Step::back(), their help label
// the field before's); the name fields are Entry fields whose look-up key
// is F5 (cancelled = Step::same()) and whose action proper-cases the staff
// names; the hint around the name section comes from four Separator
// fields; the ratings, speeds, audio and noise reduction are Choice
// fields; the first page sets wait_before_write and hands over to the
// second page in after_write (Close after a write there or after F7,
// Step::back() after Esc, with MEM.REQUEST 2 so later writes rewrite); the
// second page's description is a Memo of 7 lines of 65 and its F1 topic is
// help_window_topic "MemoFld". The code display of the LookUp fields is
// refreshed at every pass except during a save run.
//
// REQUIRES: the bound variables, the files and the Runtime outlive the form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/records/record_file.h"
#include "host/screen.h"

namespace cinetrove {

class Runtime;

namespace ui {

class UpdateForm;

// Where the cursor goes once a field is done.
struct Step {
  enum class Go {
    Next,   // on to the following field
    Same,   // edit the same field again (stops a save run)
    Back,   // to the previous field, as Up does (stops a save run)
    To,     // to field `field` (stops a save run)
    Close,  // leave the form now; MEM.REQUEST stays as it stands
  };
  Go go = Go::Next;
  int field = 0;

  static Step next() { return {}; }
  static Step same() { return {Go::Same, 0}; }
  static Step back() { return {Go::Back, 0}; }
  static Step to(int field) { return {Go::To, field}; }
  static Step close() { return {Go::Close, 0}; }
  bool stops_run() const { return go != Go::Next; }
};

using Action = std::function<Step(UpdateForm&)>;

// A field whose value comes from another file's table, called in lookup
// mode (request 4). The form saves its own request code around the call
// and restores it either way.
struct LookUp {
  std::function<void(Runtime&)> prepare;  // the field's value into the other file's key, read there
  std::function<void(Runtime&)> table;    // the table, called with MEM.REQUEST 4
  std::function<void(Runtime&)> take;     // a pick (request 0 back): copy it into the field
  int key = 0;                            // a key that runs it from the field (F5); 0 none
  Step cancelled = Step::same();          // where the cursor goes when nothing was picked
};

enum class FormFieldKind {
  Entry,      // typed text, through the picture when it has one
  Choice,     // one line of fixed texts (def.items); the highlighted one is stored
  Memo,       // a block of `rows` lines of def.width, edited line by line; Up moves
              // between its lines, Enter on its last line completes it
  LookUp,     // shown, never typed into: reached moving forward (or by a save run)
              // it runs its look-up; moving backward passes it
  Separator,  // hidden, no width: its action runs whenever the cursor passes it,
              // in either direction; the help area shows "Blank%"
};

struct FormField {
  FormFieldKind kind = FormFieldKind::Entry;
  // Place (window-relative), bound variable, picture, colours, choice items.
  // The engine sets def.kind from `kind`.
  host::FieldDef def;
  std::string help;  // help label while edited: the field's name ("COD:sCode")
  char hot = 0;      // Alt with this letter goes to the field; 0 none
  int rows = 1;      // Memo: lines (def.var holds rows * def.width bytes)
  Action complete;   // completion action (Enter, a save run, a pick); empty: on
  LookUp lookup;     // LookUp fields, and Entry fields with a look-up key
};

// A file the form asks the file-set manager for, on entry and after every
// procedure it calls.
struct FormFile {
  host::RecordFile* file = nullptr;
  std::string name;  // as registered: "CODES", "PEOPLE", "CONFIG", "CINETRV"
};

struct FormDef {
  std::string name;  // procedure name, also MEM.PROCNAME ("CodeUpd")
  std::string kind = "SarnoForm";
  host::WindowDef window;  // the form window
  // Draws prompts, frames, shading and the like once the window is open
  // (before the fields are added). Screen coordinates: form.screen().top_row()...
  std::function<void(UpdateForm&)> draw;
  std::vector<FormField> fields;     // data fields (and separators), screen order
  host::RecordFile* file = nullptr;  // the file written
  std::vector<FormFile> files;       // every file the form uses, the written one too
  std::span<char> memo;              // cleared (blanks) on entry in add mode
  // Window-relative places of the hidden opening, end and confirmation fields.
  int open_row = 1, open_col = 1;
  int end_row = 1, end_col = 1;
  // Before writing after Enter on the last field, wait for one more key at
  // the confirmation field: F7 leaves, F1 helps, Alt+letter goes to a field,
  // F2 starts a save run, any other key writes. A save run writes at once.
  bool wait_before_write = false;
  // Called at the top of every pass of the loop, except during a save run.
  std::function<void(UpdateForm&)> each_pass;
  // After a successful write (or after continuing from the stop box), with
  // MEM.REQUEST 0. Close (the default) ends the form; any other step goes
  // on there, in the mode MEM.REQUEST then holds.
  Action after_write;
  // The help window's topic when it is not the procedure name.
  std::string help_window_topic;
};

class UpdateForm {
 public:
  UpdateForm(Runtime& rt, FormDef def);
  UpdateForm(const UpdateForm&) = delete;
  UpdateForm& operator=(const UpdateForm&) = delete;

  // Runs the form from its call until it writes or the user leaves.
  void run();

  // For actions and hooks.
  Runtime& rt() { return rt_; }
  host::Screen& screen();
  std::int16_t mode() const { return mode_; }
  bool saving() const { return saving_; }
  int field() const { return pos_; }  // the form field now being done
  static constexpr int first_data_field() { return 2; }
  int end_field() const { return static_cast<int>(def_.fields.size()) + 2; }
  int confirm_field() const { return end_field() + 1; }
  // Write text at a window-relative place (for draw hooks).
  void put(int row, int col, std::string_view text, std::uint8_t attr);
  // Draw a form field from its variable again.
  void show(int field);
  // Take a form field's screen text into its variable.
  void take(int field);
  // Run a look-up; true when a value was picked (and taken into the field).
  bool run_lookup(const LookUp& lookup);
  // Ask the file-set manager again for every file of the form.
  void check_files();

 private:
  enum class Dir { Forward, Backward };
  const FormField& data(int field) const { return def_.fields[field - 2]; }
  bool is_data(int field) const { return field >= 2 && field < end_field(); }
  int host_field(int field) const;  // first screen field of a form field
  int host_line(int field) const { return host_field(field) + line_; }

  void open_screens();
  void draw_key_line();
  void add_fields();
  // The keys that end a wait: at a data field (with its look-up key),
  // before writing, at the delete confirmation.
  enum class Wait { Field, BeforeWrite, ConfirmDelete };
  void set_alerts(Wait wait, int lookup_key = 0);
  void go_to(int field);  // on to that field, moving forward
  void open_help();       // the help window, on the form's topic
  int hot_field(int key) const;

  // One pass on the field at pos_; returns false when the form is done.
  bool pass();
  bool at_opening();
  bool at_end();
  bool at_confirm_delete();
  bool edit_field();
  bool apply(Step step);
  void move_back();
  void start_save_run();
  void stop_save_run() { saving_ = false; }
  bool write();
  bool after_success();

  Runtime& rt_;
  FormDef def_;
  std::string id_;
  std::int16_t mode_ = 0;
  int pos_ = 1;
  int line_ = 0;  // memo line being edited
  Dir dir_ = Dir::Forward;
  bool saving_ = false;
  std::vector<int> host_first_;  // per form field (index = number), its first screen field
  int confirm_host_ = 0;
};

// The forms' key-help line on row 22: "F1" "=Help", the up-and-down arrow
// "=select", "F2" "=save", "F7" "=cancel", key names highlighted, columns
// 38 to 80 yellow on green. Drawn into the current top window.
void draw_form_key_line(host::Screen& screen);

}  // namespace ui
}  // namespace cinetrove
