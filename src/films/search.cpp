#include "films/search.h"

#include <string>

#include "data/layouts.h"
#include "data/memory.h"
#include "host/keys.h"
#include "host/screen.h"
#include "reference/people_table.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::films {
namespace {

using host::attr;

constexpr const char* kName = "Srch_For";
constexpr int kTop = 10, kLeft = 16;             // the box's top-left corner
constexpr int kRows = 4, kCols = 51;             // the box; the shadow lies outside it
constexpr std::uint8_t kBox = attr(1, 7);        // blue on grey
constexpr std::uint8_t kTitle = attr(15, 7);     // bright white on grey
constexpr std::uint8_t kEntry = attr(15, 1);     // bright white on blue
constexpr std::uint8_t kShadow = attr(8, 0);     // dark grey
constexpr std::uint8_t kLineText = attr(0, 3);   // key-help line: black on cyan
constexpr std::uint8_t kLineKeys = attr(15, 3);  // key names: bright white on cyan
constexpr int kNameRow = 2, kNameCol = 29;       // the name field, in the box

// Field numbers.
constexpr int kOpening = 1, kNameField = 2;

void open_key_line(host::Screen& s) {
  s.open({.row = 22, .col = 1, .rows = 1, .cols = host::kCols, .fill = kLineText});
  s.put(22, 2, "F1", kLineKeys);
  s.put(22, 4, "=Help", kLineText);
  s.put(22, 10, "\x12", kLineKeys);
  s.put(22, 11, "=select", kLineText);
  s.put(22, 19, "F2", kLineKeys);
  s.put(22, 21, "=done", kLineText);
  s.put(22, 27, "F7", kLineKeys);
  s.put(22, 29, "=cancel", kLineText);
}

void open_box(host::Screen& s, data::Str value) {
  s.open({.row = kTop, .col = kLeft, .rows = kRows + 1, .cols = kCols + 1, .fill = kBox});
  // The shadow keeps the characters beneath in its own colours; the two
  // corners beside it show the screen beneath.
  s.see_through(1, kCols + 1);
  s.see_through(kRows + 1, 1);
  s.see_through(2, kCols + 1, kRows, 1);
  s.see_through(kRows + 1, 2, 1, kCols);
  s.paint(kTop + 1, kLeft + kCols, kRows, 1, kShadow);
  s.paint(kTop + kRows, kLeft + 1, 1, kCols, kShadow);
  s.box(kTop, kLeft, kRows, kCols, kBox);
  s.put(kTop, kLeft + 11, "Press <F5> for List of Names", kTitle);
  s.put(kTop + 1, kLeft + 2, "Enter Name to Search For:", kBox);
  s.add_field({.kind = host::FieldKind::Null, .row = kNameRow, .col = 2});
  s.add_field({.kind = host::FieldKind::Entry,
               .row = kNameRow,
               .col = kNameCol,
               .width = 20,
               .var = value.span(),
               .attr = kEntry,
               .select_attr = kEntry});
  s.add_field({.kind = host::FieldKind::Null, .row = kNameRow, .col = kNameCol + 20});
  s.display();
}

enum class Way { Stay, Done, Left };

// F5: the list of people in lookup mode, positioned at the typed name.
Way look_up(Runtime& rt, const std::string& id) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  auto& PEO = rt.files.PEO;
  s.update(kNameField);
  PEO.clear();
  PEO.NAMES = MEM.VALUE;
  rt.files.people().get(data::PEO_KNAMES);
  const std::int16_t saved = MEM.REQUEST;
  MEM.REQUEST = data::request::kLookup;
  // The list opens at the cursor: below the name field.
  s.put(kTop + kNameRow - 1, kLeft + kNameCol - 1, "");
  reference::PeoLU(rt);
  system::CFM_CHECK(rt, rt.files.people(), data::label::kPeople, id, kName);
  if (MEM.REQUEST == data::request::kBrowse) {
    MEM.VALUE = PEO.NAMES;
    s.display(kNameField);
    return Way::Done;
  }
  MEM.REQUEST = saved;
  s.display(kNameField);
  return Way::Stay;
}

}  // namespace

void Srch_For(Runtime& rt) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  MEM.PROCNAME = kName;
  MEM.PROCKIND = "MemForm";
  const std::string id = system::CFM_INIT(rt, kName);
  MEM.VALUE.clear();
  system::CFM_CHECK(rt, rt.files.people(), data::label::kPeople, id, kName);

  const host::Cursor cursor = s.cursor();
  open_key_line(s);
  open_box(s, MEM.VALUE);

  Way way = Way::Stay;
  while (way == Way::Stay) {
    MEM.PROCNAME = kName;
    MEM.PROCKIND = "MemForm";
    system::SARNOHELP(rt, "MEM:VALUE");
    s.clear_alerts();
    s.alert(key::Up);
    s.alert(key::Cancel);
    s.alert(key::CtrlEnter);
    s.alert(key::Help);
    s.alert(key::F5);
    s.select(kNameField);
    const int k = s.accept();
    switch (k) {
      case key::Help:
        system::help_window(rt);
        system::CFM_CHECK(rt, rt.files.people(), data::label::kPeople, id, kName);
        break;
      case key::F5:
        way = look_up(rt, id);
        break;
      case key::Cancel:
        // Back through the opening field, the typing not taken.
        s.select(kOpening);
        way = Way::Left;
        break;
      case key::Esc:
      case key::Up:
        s.update(kNameField);
        s.select(kOpening);
        way = Way::Left;
        break;
      case key::CtrlEnter:
        s.update(kNameField);
        way = Way::Done;
        break;
      default:  // the name completed (Enter, Tab, Down)
        way = Way::Done;
        break;
    }
  }
  if (way == Way::Done) MEM.REQUEST = data::request::kBrowse;

  s.close();
  s.close();
  if (cursor.visible) {
    s.set_cursor(cursor.row, cursor.col);
  } else {
    s.put(cursor.row, cursor.col, "");
    s.hide_cursor();
  }
  system::CFM_EXIT(rt, kName, id);
}

}  // namespace cinetrove::films
