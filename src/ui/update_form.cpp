/*
 * Runs a record form as a loop of passes: run opens the windows, repeats pass until it returns
 * false, then closes them. A pass looks at pos_ and hands over to the opening, a data field, the
 * end or the delete confirmation. Field actions answer with a Step, which apply turns into the
 * next pos_ and direction. Because pos_, line_, dir_ and saving_ carry the state between passes, a
 * save run is the same loop with saving_ set. MEM is shared with the procedures called on the way,
 * so mode_ holds the form's own copy of the request.
 */
#include "ui/update_form.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "data/memory.h"
#include "host/keys.h"
#include "host/stop_box.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::ui {
namespace {

using host::attr;

// The key-help line in the tables' colours: key names bright white, the
// texts after them black, on cyan.
constexpr std::uint8_t kLineText = attr(0, 3);
constexpr std::uint8_t kLineKeys = attr(15, 3);
constexpr std::uint8_t kLineRight = attr(14, 2);  // columns 38 to 80: yellow on green

// Relies on the Alt codes forming one unbroken range; hot_field also needs them in alphabetical
// order.
bool is_alt_letter(int k) { return k >= key::AltA && k <= key::AltZ; }

}  // namespace

void draw_form_key_line(host::Screen& s) {
  const int top = s.top_row(), left = s.left_col();
  auto at = [&](int col, std::string_view text, std::uint8_t a) {
    // Columns count from 1 here, so column 2 lands one cell right of the window's left edge.
    s.put(top, left + col - 1, text, a);
  };
  // The two fills cover 37 + 43 = 80 columns and must come before the texts, which they would
  // otherwise wipe out.
  s.fill(top, left, 1, 37, ' ', kLineText);
  s.fill(top, left + 37, 1, 43, ' ', kLineRight);
  at(2, "F1", kLineKeys);
  at(4, "=Help", kLineText);
  at(10, "\x12", kLineKeys);
  at(11, "=select", kLineText);
  at(19, "F2", kLineKeys);
  at(21, "=save", kLineText);
  at(27, "F7", kLineKeys);
  at(29, "=cancel", kLineText);
}

UpdateForm::UpdateForm(Runtime& rt, FormDef def) : rt_(rt), def_(std::move(def)) {}

host::Screen& UpdateForm::screen() { return rt_.screen; }

void UpdateForm::check_files() {
  for (const auto& f : def_.files) {
    // Passes id_, so run has to get it from CFM_INIT before the first call. Each entry's file
    // pointer must be set, since it is dereferenced unchecked.
    system::CFM_CHECK(rt_, *f.file, f.name, id_, def_.name);
  }
}

void UpdateForm::run() {
  auto& MEM = rt_.MEM;
  MEM.PROCNAME = def_.name;
  MEM.PROCKIND = def_.kind;
  id_ = system::CFM_INIT(rt_, def_.name);
  check_files();
  // Kept apart from MEM.REQUEST, which run_lookup and after_success overwrite while the form is
  // still open.
  mode_ = MEM.REQUEST;
  if (mode_ == data::request::kAdd) std::fill(def_.memo.begin(), def_.memo.end(), ' ');
  // The depth on entry marks which windows belong to the caller; the closing loop stops there, and
  // so also removes a window that an action left open.
  const int windows = screen().depth();
  open_screens();
  pos_ = 1;
  line_ = 0;
  dir_ = Dir::Forward;
  saving_ = false;
  while (pass()) {
  }
  while (screen().depth() > windows) screen().close();
  system::CFM_EXIT(rt_, def_.name, id_);
}

// ---- screens and fields ------------------------------------------------

void UpdateForm::open_screens() {
  auto& s = screen();
  // The key line is drawn first, beneath the form; drawing moves the
  // cursor, and a form without a fixed place opens at the cursor.
  const host::Cursor cursor = s.cursor();
  s.open({.row = 22, .col = 1, .rows = 1, .cols = 80, .fill = kLineText});
  draw_form_key_line(s);
  s.set_cursor(cursor.row, cursor.col);
  if (!cursor.visible) s.hide_cursor();
  s.open(def_.window);
  if (def_.draw) def_.draw(*this);
  // Fields are added only after the form window is open and drawn, and shown together by the
  // display call that follows.
  add_fields();
  s.display();
}

void UpdateForm::add_fields() {
  auto& s = screen();
  // Index 0 stays unused so that form field numbers index directly. With three data fields,
  // end_field() is 5 and confirm_field() is 6, which takes seven entries.
  host_first_.assign(end_field() + 2, 0);
  host_first_[1] =
      s.add_field({.kind = host::FieldKind::Null, .row = def_.open_row, .col = def_.open_col});
  for (int n = first_data_field(); n < end_field(); ++n) {
    const FormField& f = data(n);
    host::FieldDef def = f.def;
    switch (f.kind) {
      case FormFieldKind::Entry:
        def.kind = host::FieldKind::Entry;
        host_first_[n] = s.add_field(std::move(def));
        break;
      case FormFieldKind::Choice:
        def.kind = host::FieldKind::Choice;
        host_first_[n] = s.add_field(std::move(def));
        break;
      case FormFieldKind::LookUp:
        def.kind = host::FieldKind::Display;
        host_first_[n] = s.add_field(std::move(def));
        break;
      case FormFieldKind::Separator:
        def.kind = host::FieldKind::Null;
        def.var = {};
        def.width = 0;
        host_first_[n] = s.add_field(std::move(def));
        break;
      case FormFieldKind::Memo: {
        const int width = f.def.width;
        for (int line = 0; line < f.rows; ++line) {
          host::FieldDef l = f.def;
          l.kind = host::FieldKind::Entry;
          l.wrap = true;  // typing on past a line's end carries the word down
          l.row = f.def.row + line;
          l.var = f.def.var.subspan(static_cast<std::size_t>(line * width),
                                    static_cast<std::size_t>(width));
          const int number = s.add_field(std::move(l));
          // Only the first line's number is kept; host_line adds line_ to it, which works because
          // the lines are added one after another. From here on, screen numbers run ahead of form
          // numbers.
          if (line == 0) host_first_[n] = number;
        }
        break;
      }
    }
  }
  host_first_[end_field()] =
      s.add_field({.kind = host::FieldKind::Null, .row = def_.end_row, .col = def_.end_col});
  confirm_host_ =
      s.add_field({.kind = host::FieldKind::Pause, .row = def_.end_row, .col = def_.end_col});
  host_first_[confirm_field()] = confirm_host_;
}

int UpdateForm::host_field(int field) const { return host_first_[field]; }

// Numbers outside the data fields are ignored. The range is inclusive: a 7-line memo whose first
// screen field is 4 shows 4 to 10, any other field just its own number.
void UpdateForm::show(int field) {
  if (!is_data(field)) return;
  const int first = host_field(field);
  const int rows = data(field).kind == FormFieldKind::Memo ? data(field).rows : 1;
  screen().display(first, first + rows - 1);
}

void UpdateForm::take(int field) {
  if (!is_data(field)) return;
  const int first = host_field(field);
  const int rows = data(field).kind == FormFieldKind::Memo ? data(field).rows : 1;
  screen().update(first, first + rows - 1);
}

void UpdateForm::put(int row, int col, std::string_view text, std::uint8_t a) {
  auto& s = screen();
  s.put(s.top_row() + row - 1, s.left_col() + col - 1, text, a);
}

void UpdateForm::set_alerts(Wait wait, int lookup_key) {
  auto& s = screen();
  // Keys from the previous wait must go first, because edit_field asks alerted() to tell a
  // completed field from a special key.
  s.clear_alerts();
  // Every wait ends on cancel, help and the save run.
  s.alert(key::Cancel);
  s.alert(key::Help);
  s.alert(key::CtrlEnter);
  switch (wait) {
    case Wait::Field: {
      s.alert(key::Esc);
      s.alert(key::Up);
      const bool hot = std::any_of(def_.fields.begin(), def_.fields.end(),
                                   [](const FormField& g) { return g.hot != 0; });
      if (hot) s.alert(key::AltA, key::AltZ);
      if (lookup_key != 0) s.alert(lookup_key);
      break;
    }
    case Wait::BeforeWrite:
      s.alert(key::AltA, key::AltZ);
      break;
    case Wait::ConfirmDelete:
      break;
  }
}

// Resetting line_ makes a memo start at its top line, and the forward direction makes look-ups run
// again after a move back.
void UpdateForm::go_to(int field) {
  pos_ = field;
  line_ = 0;
  dir_ = Dir::Forward;
}

void UpdateForm::open_help() {
  if (!def_.help_window_topic.empty()) rt_.MEM.PROCNAME = def_.help_window_topic;
  system::help_window(rt_);
  // The wait in at_end carries on after help without a new pass, so the name has to be put back
  // here.
  rt_.MEM.PROCNAME = def_.name;
}

int UpdateForm::hot_field(int k) const {
  if (!is_alt_letter(k)) return 0;
  // Turns the code into a lower-case letter, for example AltA + 2 into 'c', which matches a hot of
  // 'c' or 'C'. If two fields share a letter, the first one wins.
  const char letter = static_cast<char>('a' + (k - key::AltA));
  for (int n = first_data_field(); n < end_field(); ++n) {
    const char hot = data(n).hot;
    if (hot != 0 && std::tolower(static_cast<unsigned char>(hot)) == letter) return n;
  }
  return 0;
}

// ---- the loop ----------------------------------------------------------

bool UpdateForm::pass() {
  auto& MEM = rt_.MEM;
  // Set on every pass, because an action may have run another form, whose own run writes its name
  // here.
  MEM.PROCNAME = def_.name;
  MEM.PROCKIND = def_.kind;
  if (!saving_) {
    if (def_.each_pass) def_.each_pass(*this);
    for (int n = first_data_field(); n < end_field(); ++n) {
      if (data(n).kind == FormFieldKind::LookUp) show(n);
    }
  }
  // These three tests leave only 2 to end_field() - 1, the range in which data() may index the
  // field list.
  if (pos_ <= 1) return at_opening();
  if (pos_ == end_field()) return at_end();
  if (pos_ >= confirm_field()) return at_confirm_delete();

  const FormField& f = data(pos_);
  switch (f.kind) {
    case FormFieldKind::Separator: {
      system::SARNOHELP(rt_, "Blank%");
      const Step step = f.complete ? f.complete(*this) : Step::next();
      // A step other than Next overrides the direction of travel. An action that keeps answering
      // Same here would repeat the pass without a key being read.
      if (step.go != Step::Go::Next) return apply(step);
      if (dir_ == Dir::Backward) {
        // Steps by hand instead of through go_to, which would turn a backward move around and send
        // the cursor straight back.
        --pos_;
      } else {
        ++pos_;
      }
      return true;
    }
    case FormFieldKind::LookUp: {
      if (dir_ == Dir::Backward && !saving_) {
        --pos_;  // passed on the way back without opening the list
        return true;
      }
      system::SARNOHELP(rt_, f.help);
      if (!run_lookup(f.lookup)) {
        // Needed even though apply can stop the run: a cancelled step of Next would otherwise let
        // it go on without a pick.
        stop_save_run();
        return apply(f.lookup.cancelled);
      }
      return apply(f.complete ? f.complete(*this) : Step::next());
    }
    default:
      return edit_field();
  }
}

bool UpdateForm::at_opening() {
  // Delete mode skips the data fields, so the record is shown but not edited before the
  // confirmation.
  if (mode_ == data::request::kDelete) {
    system::SARNOHELP(rt_, "Delete");
    pos_ = confirm_field();
    return true;
  }
  if (dir_ == Dir::Backward) return false;  // back past the first data field: leave
  go_to(first_data_field());
  return true;
}

bool UpdateForm::edit_field() {
  auto& s = screen();
  const FormField& f = data(pos_);
  system::SARNOHELP(rt_, f.help);
  const int hf = host_line(pos_);
  s.select(hf);
  if (saving_) s.select_all_following();
  set_alerts(Wait::Field, f.lookup.key);
  s.accept();
  const int k = s.keycode();
  // End the screen's run of completions before anything else runs, so
  // that a table called by an action edits its own fields as usual.
  if (saving_) s.select(hf);
  // Whatever ended accept without being Esc or an alerted key counts as completion.
  const bool completed = k != key::Esc && !s.alerted(k);

  if (completed) {
    // Completing a memo line only moves down one line; the action waits for the last. A save run
    // therefore spends one pass on each line.
    if (f.kind == FormFieldKind::Memo && line_ + 1 < f.rows) {
      ++line_;
      return true;
    }
    return apply(f.complete ? f.complete(*this) : Step::next());
  }

  stop_save_run();
  if (k == key::Esc) {
    if (s.typed()) {
      s.display(hf);  // the typing is discarded; a second Esc moves back
      return true;
    }
    take(pos_);
    move_back();
    return true;
  }
  if (k == key::Up) {
    if (f.kind == FormFieldKind::Memo) {
      s.update(hf);
      // Up on the top line stays there, while Esc above leaves the whole memo from any line.
      if (line_ > 0) --line_;
      return true;
    }
    take(pos_);
    move_back();
    return true;
  }
  if (k == key::Cancel) return false;
  if (k == key::Help) {
    open_help();
    return true;
  }
  if (k == key::CtrlEnter) {
    start_save_run();
    return true;
  }
  if (is_alt_letter(k)) {
    if (const int n = hot_field(k)) {
      take(pos_);
      go_to(n);
    }
    return true;
  }
  if (f.lookup.key != 0 && k == f.lookup.key) {
    take(pos_);
    if (!run_lookup(f.lookup)) return apply(f.lookup.cancelled);
    return apply(f.complete ? f.complete(*this) : Step::next());
  }
  return true;
}

bool UpdateForm::apply(Step step) {
  // Stopped before moving, so that the field reached next waits for the user.
  if (step.stops_run()) stop_save_run();
  switch (step.go) {
    case Step::Go::Next:
      go_to(pos_ + 1);
      return true;
    case Step::Go::Same:
      return true;
    case Step::Go::Back:
      move_back();
      return true;
    case Step::Go::To:
      // Targets are held between the opening and end fields, so an action cannot jump to the
      // delete confirmation. Target 1 passes through at_opening, which goes on to field 2 unless
      // the form is deleting.
      go_to(std::clamp(step.field, 1, end_field()));
      return true;
    case Step::Go::Close:
      return false;
  }
  return false;
}

void UpdateForm::move_back() {
  --pos_;
  line_ = 0;
  dir_ = Dir::Backward;
}

void UpdateForm::start_save_run() {
  // Takes in every field before the first action runs, so an action that looks at a later field's
  // variable finds what is on the screen.
  screen().update();
  saving_ = true;
  go_to(first_data_field());
}

bool UpdateForm::run_lookup(const LookUp& l) {
  auto& MEM = rt_.MEM;
  const int field = pos_;
  if (l.prepare) l.prepare(rt_);
  const std::int16_t saved = MEM.REQUEST;
  MEM.REQUEST = data::request::kLookup;
  if (l.table) l.table(rt_);
  // The table reports a pick by setting the request to 0. Without a table the look-up code stays
  // in place, which counts as nothing picked.
  const bool picked = MEM.REQUEST == 0;
  if (picked && l.take) l.take(rt_);
  // Restored after take and on both outcomes; otherwise the form would return to its caller with
  // the look-up's code.
  MEM.REQUEST = saved;
  check_files();
  MEM.PROCNAME = def_.name;
  MEM.PROCKIND = def_.kind;
  show(field);
  return picked;
}

// ---- the end: writing and deleting --------------------------------------

bool UpdateForm::at_end() {
  auto& s = screen();
  if (mode_ == data::request::kDelete) {
    pos_ = confirm_field();
    return true;
  }
  if (def_.wait_before_write && !saving_) {
    // Text still only on the screen goes into the variables before the wait, since the key that
    // ends it may lead straight to the write.
    s.update();
    for (;;) {
      s.select(confirm_host_);
      set_alerts(Wait::BeforeWrite);
      s.accept();
      const int k = s.keycode();
      if (k == key::Cancel) return false;
      if (k == key::Help) {
        open_help();
        continue;
      }
      if (k == key::CtrlEnter) {
        // The run comes back to this function with saving_ set, skips the wait and writes.
        start_save_run();
        return true;
      }
      if (is_alt_letter(k)) {
        if (const int n = hot_field(k)) {
          go_to(n);
          return true;
        }
        continue;
      }
      break;  // any other key writes
    }
  }
  return write();
}

bool UpdateForm::write() {
  host::RecordFile& file = *def_.file;
  // Every mode but add rewrites the record.
  const host::Status st = mode_ == data::request::kAdd ? file.add() : file.put();
  if (st.good()) return after_success();
  // Nothing was written: back to the first data field with everything
  // typed kept, whatever the reason. Only a refused duplicate says nothing
  // more; any other failure is told in the stop box first. The form never
  // goes on as if the record were saved.
  if (st.code != host::err::kDuplicate) {
    host::stop_box(screen(), st.text);
    check_files();
  }
  stop_save_run();
  go_to(first_data_field());
  return true;
}

bool UpdateForm::after_success() {
  auto& MEM = rt_.MEM;
  MEM.REQUEST = 0;
  saving_ = false;
  if (!def_.after_write) return false;
  const Step step = def_.after_write(*this);
  check_files();
  // Only Back and To keep the form open. The hook must then have set MEM.REQUEST for the next
  // write, as it was 0 when the hook was called.
  if (step.go != Step::Go::Back && step.go != Step::Go::To) return false;
  mode_ = MEM.REQUEST;
  // Back counts from the end field: with three data fields it goes from 5 to 4, the last of them.
  pos_ = end_field();
  return apply(step);
}

// Loops until a key decides, and returns false on every way out, so the form ends after one
// attempt. MEM.REQUEST tells the caller the outcome; after_write is not run for a delete.
bool UpdateForm::at_confirm_delete() {
  auto& s = screen();
  for (;;) {
    s.select(confirm_host_);
    set_alerts(Wait::ConfirmDelete);
    s.accept();
    const int k = s.keycode();
    if (k == key::Enter || k == key::CtrlEnter) break;
    if (k == key::Esc || k == key::Cancel) return false;
    if (k == key::Help) {
      system::help_window(rt_);
      continue;
    }
    s.beep();
  }
  const host::Status st = def_.file->del();
  if (!st.good()) {
    // Not deleted: the request stays, as when the user leaves.
    host::stop_box(screen(), st.text);
    check_files();
    return false;
  }
  rt_.MEM.REQUEST = 0;
  return false;
}

}  // namespace cinetrove::ui
