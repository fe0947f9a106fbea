// Fields of the top window: drawing them, taking their screen text,
// selection, and accept with the editing of each kind of field.
#include <algorithm>
#include <stdexcept>

#include "host/keys.h"
#include "host/line_edit.h"
#include "host/picture.h"
#include "host/screen_impl.h"

namespace cinetrove::host {
namespace {

using screen_detail::fit;
using screen_detail::trim_right;

std::string value_of(const FieldDef& f) { return std::string(f.var.begin(), f.var.end()); }

// Copies text into a fixed-width variable, blank-padding or cutting it.
void store(std::span<char> var, std::string_view text) {
  for (std::size_t i = 0; i < var.size(); ++i) var[i] = i < text.size() ? text[i] : ' ';
}

// Only A to Z are folded. The parameter is an int so that key codes go through unchanged unless
// they are capital letters.
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Entry, display and pause fields: the columns they take (an entry field
// of a picture offers room for its longest typed form).
int text_width(const FieldDef& f) {
  // An explicit width wins, then the picture's, then the size of the variable. The result can
  // still be 0 for an empty variable, which edit() handles before an entry field is edited.
  if (f.width > 0) return f.width;
  const int p =
      f.kind == FieldKind::Entry ? picture_entry_width(f.picture) : picture_width(f.picture);
  if (p > 0) return p;
  return static_cast<int>(f.var.size());
}

// A Null field counts as a stop although it completes without reading a key. takes_input leaves it
// out, so going back skips over it instead of being sent forward again at once.
bool is_stop(FieldKind k) { return k != FieldKind::Display; }  // accept halts there
bool takes_input(FieldKind k) { return k != FieldKind::Display && k != FieldKind::Null; }

}  // namespace

// ---- fields: drawing -----------------------------------------------------
int Screen::Impl::screen_row(const Window& w, int r) { return w.row + r - 1; }
// Both numbers count from 1, hence the minus one: column 1 of a window placed at column 10 is
// screen column 10.
int Screen::Impl::screen_col(const Window& w, int c) { return w.col + c - 1; }

void Screen::Impl::draw_text_field(const Window& w, Field& fd, std::uint8_t a) {
  const FieldDef& f = fd.def;
  // The text is rebuilt from the variable, so anything typed but not yet stored is lost here.
  fd.text = fit(picture_show(f.picture, value_of(f)), text_width(f));
  write(screen_row(w, f.row), screen_col(w, f.col), fd.text, shown(a));
}

int Screen::Impl::item_row(const Window& w, const Field& fd, const ItemDef& it) const {
  // All items of a choice field share the field's row and their own row is ignored; menu items
  // each stand on their own.
  return screen_row(w, fd.def.kind == FieldKind::Choice ? fd.def.row : it.row);
}

void Screen::Impl::draw_item(const Window& w, const Field& fd, int i) {
  const FieldDef& f = fd.def;
  const ItemDef& it = f.items[i];
  std::uint8_t a = f.attr;
  if (i == fd.mark) {
    a = f.select_attr;
  } else if (f.kind == FieldKind::Choice && f.item_attr) {
    a = *f.item_attr;
  }
  write(item_row(w, fd, it), screen_col(w, it.col), it.text, shown(a));
}

void Screen::Impl::draw_items(const Window& w, const Field& fd) {
  // The variable's value goes down first, so items that overlap it stay visible. It shows the
  // stored value, not the marked item, until the choice is made.
  if (fd.def.kind == FieldKind::Choice && fd.def.width > 0) {
    write(screen_row(w, fd.def.row), screen_col(w, fd.def.col), fit(value_of(fd.def), fd.def.width),
          shown(fd.def.attr));
  }
  for (int i = 0; i < static_cast<int>(fd.def.items.size()); ++i) draw_item(w, fd, i);
}

int Screen::Impl::matching_item(const FieldDef& f) {
  const std::string v = value_of(f);
  const std::string_view want = trim_right(v);
  for (std::size_t i = 0; i < f.items.size(); ++i) {
    // Trailing blanks are ignored on both sides because the variable is padded to a fixed width.
    // Case matters, and the first of several equal items wins.
    if (trim_right(f.items[i].text) == want) return static_cast<int>(i);
  }
  return -1;
}

void Screen::Impl::display_field(Window& w, int n) {
  Field& fd = w.fields[n - 1];
  switch (fd.def.kind) {
    case FieldKind::Entry:
    case FieldKind::Display:
      draw_text_field(w, fd, fd.def.attr);
      break;
    case FieldKind::Choice:
      fd.mark = matching_item(fd.def);
      draw_items(w, fd);
      break;
    case FieldKind::Menu:
      // Unlike a choice field, a menu falls back to its first item when nothing matches. With no
      // items the mark must stay -1, as index 0 would not exist.
      fd.mark = fd.def.items.empty() ? -1 : std::max(matching_item(fd.def), 0);
      draw_items(w, fd);
      break;
    case FieldKind::Pause:
    case FieldKind::Null:
      break;
  }
  // The field now shows its variable again, so it no longer counts as typed into. The flag is left
  // alone when it belongs to another field.
  if (w.typed_field == n) w.typed = false;
}

std::string Screen::Impl::screen_text(const Window& w, int n) const {
  const Field& fd = w.fields[n - 1];
  const FieldDef& f = fd.def;
  switch (f.kind) {
    case FieldKind::Entry:
    case FieldKind::Display:
    case FieldKind::Pause:
      return fit(fd.text, text_width(f));
    case FieldKind::Choice:
    case FieldKind::Menu:
      if (fd.mark >= 0) return fit(f.items[fd.mark].text, f.var.size());
      return value_of(f);
    case FieldKind::Null:
      break;
  }
  return {};
}

void Screen::Impl::update_field(Window& w, int n) {
  Field& fd = w.fields[n - 1];
  switch (fd.def.kind) {
    case FieldKind::Entry:
      // Text the picture rejects leaves the variable as it was, and the field keeps showing what
      // was typed.
      if (auto v = picture_parse(fd.def.picture, screen_text(w, n))) store(fd.def.var, *v);
      break;
    case FieldKind::Choice:
    case FieldKind::Menu:
      if (fd.mark >= 0) store(fd.def.var, fd.def.items[fd.mark].text);
      break;
    default:
      break;
  }
}

void Screen::Impl::for_range(int from, int to, const std::function<void(Window&, int)>& f) {
  Window& w = top();
  // 0, 0 means the whole window and 3, 0 means field 3 alone, while 0, 3 runs from 1 to 3 through
  // the clamp below. A reversed range does nothing.
  if (from == 0 && to == 0) {
    from = 1, to = w.count();
  } else if (to == 0) {
    to = from;
  }
  for (int n = std::max(from, 1); n <= std::min(to, w.count()); ++n) f(w, n);
}

// ---- fields: selection ---------------------------------------------------
// First field at or after n where accept halts, wrapping; 0 when none.
int Screen::Impl::stop_from(const Window& w, int n) {
  for (int i = 0; i < w.count(); ++i) {
    // With 5 fields and n = 4 the order is 4, 5, 1, 2, 3. In a window without fields the loop body
    // is not entered, so the remainder is not taken by zero.
    const int k = (n - 1 + i) % w.count() + 1;
    if (is_stop(w.fields[k - 1].def.kind)) return k;
  }
  return 0;
}
int Screen::Impl::stop_after(const Window& w, int n) {
  // The remainder turns the last field into the first: 5 of 5 gives 1. A field that is the only
  // stop is its own successor.
  return w.count() == 0 ? 0 : stop_from(w, n % w.count() + 1);
}
int Screen::Impl::input_before(const Window& w, int n) {
  // This search does not wrap, so the first input field has nothing before it and the caller gets
  // 0.
  for (int k = n - 1; k >= 1; --k) {
    if (takes_input(w.fields[k - 1].def.kind)) return k;
  }
  return 0;
}

void Screen::Impl::select(Window& w, int n) {
  w.current = w.count() == 0 ? 0 : std::clamp(n, 1, w.count());
  w.anchor = w.current;
  // Any selection cancels a run through the following fields, so select_all_following() has to
  // come after the select call, not before it.
  w.all_following = false;
}
int Screen::Impl::base(const Window& w) { return w.anchor ? w.anchor : w.current; }

// ---- accept ------------------------------------------------------------------
int Screen::Impl::accept() {
  // Windows are held by pointer, so this reference stays good when an idle procedure opens another
  // window during the wait for a key.
  Window& w = top();
  int n = w.current ? w.current : 1;
  for (;;) {
    n = stop_from(w, n);
    if (n == 0) {  // nothing here takes input: any key ends the accept
      const int k = self.read_key();
      w.last = w.anchor = 0;
      w.choice = 0;
      return k;
    }
    w.current = n;
    // The typed flag describes one field at a time. Coming back to the same field, as after an
    // alert key ended the last accept, keeps it.
    if (w.typed_field != n) {
      w.typed_field = n;
      w.typed = false;
    }
    const Result r = edit(w, n);
    switch (r.outcome) {
      case Outcome::Completed:
        // The anchor stays on the completed field while current moves on. After completing 2 of 3
        // entry fields current is 3, yet select_next() counts from 2 and also gives 3 instead of
        // skipping it.
        w.last = w.anchor = n;
        w.current = stop_after(w, n);
        w.typed_field = 0;  // the cursor leaves the field
        // A field may complete without reading a key, with Enter as its result, so the key code is
        // set here as well as on delivery.
        self.keycode_ = r.key;
        return r.key;
      case Outcome::Ended:
        // Current stays on this field, so the next accept resumes here.
        w.last = w.anchor = n;
        w.choice = 0;
        self.keycode_ = r.key;
        return r.key;
      case Outcome::Back:  // only given when there is a field to go back to
        // The field found takes input and is therefore also a stop, so stop_from returns it
        // unchanged at the top of the loop.
        n = input_before(w, n);
        w.typed_field = 0;
        break;
    }
  }
}

Screen::Impl::Result Screen::Impl::edit(Window& w, int n) {
  FieldDef& f = w.fields[n - 1].def;
  w.choice = 0;
  switch (f.kind) {
    case FieldKind::Null:
      return {Outcome::Completed, key::Enter};
    case FieldKind::Pause:
      return pause(w, n);
    case FieldKind::Entry:
      // With no columns there is nothing to type into, and the cursor limit of width - 1 would be
      // negative.
      if (text_width(f) == 0) return {Outcome::Completed, key::Enter};
      return edit_entry(w, n);
    case FieldKind::Choice:
    case FieldKind::Menu:
      // edit_items indexes the marked item and takes remainders by the item count, so it needs at
      // least one item.
      if (f.items.empty()) return {Outcome::Completed, key::Enter};
      return edit_items(w, n);
    case FieldKind::Display:
      break;
  }
  return {Outcome::Completed, key::Enter};
}

Screen::Impl::Result Screen::Impl::pause(Window& w, int n) {
  if (w.all_following) return {Outcome::Completed, key::Enter};
  // Display skips pause fields, so their text is drawn only when accept arrives. Without a
  // variable the screen is left as it is.
  if (!w.fields[n - 1].def.var.empty()) {
    draw_text_field(w, w.fields[n - 1], w.fields[n - 1].def.attr);
  }
  const int k = self.read_key();
  if (alerted(k) || k == key::Esc || k == key::Up) return {Outcome::Ended, k};
  return {Outcome::Completed, k};
}

Screen::Impl::Field* Screen::Impl::wrap_target(Window& w, int n) {
  if (n >= w.count()) return nullptr;
  // Fields are numbered from 1, so index n is field n + 1. Equal widths are required because one
  // width is used to wrap both lines.
  Field& next = w.fields[n];
  const FieldDef& f = w.fields[n - 1].def;
  if (next.def.kind != FieldKind::Entry || !next.def.wrap || !f.wrap) return nullptr;
  if (text_width(next.def) != text_width(f)) return nullptr;
  return &next;
}

Screen::Impl::Result Screen::Impl::edit_entry(Window& w, int n) {
  // Re-found after every key: an idle procedure may open windows.
  auto fd = [&]() -> Field& { return w.fields[n - 1]; };
  const int width = text_width(fd().def);
  const int row = screen_row(w, fd().def.row), col = screen_col(w, fd().def.col);

  // Stores and redraws when the picture accepts the text. Otherwise it changes nothing, and the
  // caller decides whether to beep and go on editing.
  auto complete = [&](int k) -> std::optional<Result> {
    auto v = picture_parse(fd().def.picture, fd().text);
    if (!v) return std::nullopt;
    store(fd().def.var, *v);
    draw_text_field(w, fd(), fd().def.attr);
    return Result{Outcome::Completed, k};
  };

  // Editing starts from the screen text, not the variable, so text typed before an alert key is
  // still there on return. A field not yet drawn starts blank.
  fd().text = fit(fd().text, width);
  if (w.all_following) {
    if (auto r = complete(key::Enter)) return *r;
    self.beep();  // the run stops at a field it cannot complete
    w.all_following = false;
  }

  LineEdit e{fd().text, std::clamp(fd().start_pos, 0, width), insert_mode};
  // The start position serves one edit; later visits begin at the first column.
  fd().start_pos = 0;
  for (;;) {
    // Copied before each wait so that an idle procedure asking for the screen text sees the
    // current line.
    fd().text = e.text;
    write(row, col, e.text, shown(fd().def.select_attr));
    // The position may equal the width after the last column is filled: with width 10, position 10
    // shows the cursor on the tenth column.
    set_cursor(row, col + std::min(e.pos, width - 1), true);
    const int k = self.read_key();
    // Tested before the key reaches the line editor, so an alerted letter is not typed. The
    // variable keeps its old value although the typed text remains on the screen.
    if (alerted(k) || k == key::Esc) {
      write(row, col, e.text, shown(fd().def.attr));
      return {Outcome::Ended, k};
    }
    const LineStep step = edit_line(e, k, fd().def.picture);
    insert_mode = e.insert;
    switch (step) {
      case LineStep::Moved:
        break;
      case LineStep::Changed:
        fd().text = e.text;
        w.typed = true;
        w.typed_field = n;
        break;
      case LineStep::Refused:
        self.beep();
        break;
      case LineStep::Complete:
        if (auto r = complete(k)) return *r;
        self.beep();
        break;
      case LineStep::Back:
        if (!input_before(w, n)) {
          self.beep();
          break;
        }
        // Going back redraws from the variable, which discards what was typed here.
        draw_text_field(w, fd(), fd().def.attr);
        return {Outcome::Back, k};
      case LineStep::Overflow: {
        Field* next = wrap_target(w, n);
        const std::optional<Wrapped> wrapped =
            next ? wrap_line(e.text, fit(next->text, width), static_cast<char>(k)) : std::nullopt;
        if (!wrapped) {
          self.beep();
          break;
        }
        // The next field is filled before this one completes, so that accept, moving on to it,
        // finds the carried text and the cursor position waiting.
        store(next->def.var, wrapped->next);
        draw_text_field(w, *next, next->def.attr);
        next->start_pos = wrapped->next_pos;
        // complete() parses the field's text, not the edit buffer, so the shortened line has to be
        // put there first.
        fd().text = wrapped->line;
        if (auto r = complete(k)) return *r;
        self.beep();  // not for a line without a picture
        break;
      }
    }
  }
}

Screen::Impl::Result Screen::Impl::edit_items(Window& w, int n) {
  auto fd = [&]() -> Field& { return w.fields[n - 1]; };
  const bool menu = fd().def.kind == FieldKind::Menu;
  const int count = static_cast<int>(fd().def.items.size());
  // A menu is a bar when two or more items stand on one row; a menu of one
  // item is a column (a pull-down), where Down and Up never choose.
  const bool bar = !menu || (count > 1 && std::all_of(fd().def.items.begin(), fd().def.items.end(),
                                                      [&](const ItemDef& it) {
                                                        return it.row == fd().def.items[0].row;
                                                      }));
  // The mark is taken afresh from the variable, so a move made in an accept that ended without
  // choosing is not resumed. From here on it is a valid index.
  fd().mark = std::max(matching_item(fd().def), 0);

  auto choose = [&](int k) {
    // Stored before drawing, because a choice field with a width also shows its variable.
    store(fd().def.var, fd().def.items[fd().mark].text);
    w.choice = fd().mark + 1;
    draw_items(w, fd());
    return Result{Outcome::Completed, k};
  };
  if (w.all_following) return choose(key::Enter);

  draw_items(w, fd());
  for (;;) {
    // Kept up to date before each wait, so an idle procedure can ask which item is marked,
    // counting from 1.
    w.choice = fd().mark + 1;
    const ItemDef& at = fd().def.items[fd().mark];
    set_cursor(item_row(w, fd(), at), screen_col(w, at.col), !menu);
    const int k = self.read_key();
    if (alerted(k) || k == key::Esc) return {Outcome::Ended, k};

    int to = fd().mark;
    // Adding the count keeps the left operand from going negative: with 3 items, item 0 has 2
    // before it and 1 after it.
    const int prev = (to + count - 1) % count, next = (to + 1) % count;
    bool moved = true;
    // Tab completes a choice field; it never chooses a menu item.
    if (k == key::Enter || (!menu && k == key::Tab) || (menu && bar && k == key::Down)) {
      return choose(k);
    } else if (menu && bar && k == key::Up) {
      if (input_before(w, n)) return {Outcome::Back, k};
      moved = false;
      self.beep();
    } else if (k == key::Home) {
      to = 0;
    } else if (k == key::End) {
      to = count - 1;
    } else if ((bar && k == key::Left) || (!bar && k == key::Up) || (!menu && k == key::Up)) {
      to = prev;
    } else if ((bar && k == key::Right) || (!bar && k == key::Down) || (!menu && k == key::Down)) {
      to = next;
    } else if (menu && key::is_printable(k)) {
      moved = false;
      for (int i = 1; i <= count; ++i) {
        // The search starts after the mark and ends on it: with 4 items and mark 1 it tries 2, 3,
        // 0, 1. Repeating a letter thus cycles through its items, and a sole match is accepted
        // without a beep.
        const int j = (fd().mark + i) % count;
        const std::string& t = fd().def.items[j].text;
        if (!t.empty() && t[0] != ' ' && lower(static_cast<unsigned char>(t[0])) == lower(k)) {
          to = j;
          moved = true;
          break;
        }
      }
      if (!moved) self.beep();
    } else {
      moved = false;
      self.beep();
    }
    if (moved && to != fd().mark) {
      const int old = fd().mark;
      // Set before the two draws, since draw_item picks the attribute by comparing with the mark.
      fd().mark = to;
      draw_item(w, fd(), old);
      draw_item(w, fd(), to);
      if (!menu) {
        w.typed = true;
        w.typed_field = n;
      }
    }
  }
}

// ---- the service ---------------------------------------------------------------
int Screen::add_field(FieldDef def) {
  Impl::Field field;
  field.def = std::move(def);
  // Adding may move the window's fields in memory, so a reference from field_spec() must not be
  // kept across this call.
  impl_->top().fields.push_back(std::move(field));
  return impl_->top().count();
}

int Screen::field_count() const { return impl_->top().count(); }

FieldDef& Screen::field_spec(int n) {
  Impl::Window& w = impl_->top();
  if (n < 1 || n > w.count()) throw std::out_of_range("no such field on this screen");
  return w.fields[n - 1].def;
}

std::string Screen::screen_text(int n) const {
  const Impl::Window& w = impl_->top();
  if (n < 1 || n > w.count()) return {};
  return impl_->screen_text(w, n);
}

bool Screen::typed() const {
  const Impl::Window& w = impl_->top();
  return w.typed && w.typed_field == w.current;
}

void Screen::select(int n) { impl_->select(impl_->top(), n); }

void Screen::select_same() {
  Impl::Window& w = impl_->top();
  impl_->select(w, Impl::base(w));
}

void Screen::select_previous() {
  Impl::Window& w = impl_->top();
  const int from = Impl::base(w);
  const int p = Impl::input_before(w, from);
  // With no earlier input field the starting field is selected again.
  impl_->select(w, p ? p : from);
}

void Screen::select_next() {
  Impl::Window& w = impl_->top();
  impl_->select(w, Impl::stop_after(w, Impl::base(w)));
}

void Screen::select_all_following() { impl_->top().all_following = true; }

int Screen::accept() {
  const Cursor before = cursor_;
  struct Restore {
    Cursor& cursor;
    Cursor saved;
    // Runs on every way out, including an exception from an idle procedure, so the caller's cursor
    // comes back.
    ~Restore() { cursor = saved; }
  } restore{cursor_, before};
  return impl_->accept();
}

int Screen::field() const { return impl_->top().last; }
int Screen::current() const { return impl_->top().current; }
int Screen::choice() const { return impl_->top().choice; }

void Screen::display(int from, int to) {
  impl_->for_range(from, to, [&](Impl::Window& w, int n) { impl_->display_field(w, n); });
}

void Screen::update(int from, int to) {
  impl_->for_range(from, to, [&](Impl::Window& w, int n) { impl_->update_field(w, n); });
}

}  // namespace cinetrove::host
