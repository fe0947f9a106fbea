#include "reference/code_table.h"

#include <string>

#include "data/codes_record.h"
#include "data/layouts.h"
#include "host/screen.h"
#include "host/text.h"
#include "reference/code_form.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "ui/browse_table.h"

namespace cinetrove::reference {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x31;  // blue on cyan
constexpr std::uint8_t kList = 0x3E;    // yellow on cyan
constexpr std::uint8_t kBar = attr(15, 7);
constexpr std::uint8_t kShadow = 0x08;
constexpr std::uint8_t kTitle = 0x0F;  // bright white on black

enum class Style { PickList, Maintenance };

// Screen position of a cell of the top window.
struct Win {
  host::Screen& s;
  int row(int r) const { return s.top_row() + r - 1; }
  int col(int c) const { return s.left_col() + c - 1; }
};

// Lets the screen beneath show through the shadow cells and darkens them.
void shadow(host::Screen& s, int row, int col, int rows, int cols) {
  Win w{s};
  s.see_through(row, col, rows, cols);
  s.paint(w.row(row), w.col(col), rows, cols, kShadow);
}

// CODETBL: 13 by 27 at the cursor; the frame and list on the right, the
// echo field at row 2, columns 1-10, the rest of columns 1-12 transparent.
void open_pick_list(host::Screen& s) {
  s.open({.rows = 13, .cols = 27, .at_cursor = true, .fill = kWindow});
  Win w{s};
  s.see_through(1, 1, 1, 12);
  s.see_through(2, 11, 1, 2);
  s.see_through(3, 1, 11, 12);
  s.see_through(1, 27);
  s.see_through(13, 13);
  s.box(w.row(1), w.col(13), 12, 14, kWindow);
  s.paint(w.row(2), w.col(14), 10, 12, kList);
  shadow(s, 2, 27, 12, 1);
  shadow(s, 13, 14, 1, 13);
}

// CodeLU: 13 by 15 at row 5, column 35; the top line of the frame opens
// for the title field (┌┘ title └┐).
void open_maintenance_list(host::Screen& s, std::string_view title) {
  s.open({.row = 5, .col = 35, .rows = 13, .cols = 15, .fill = kWindow});
  Win w{s};
  s.box(w.row(1), w.col(1), 12, 14, kWindow);
  s.put(w.row(1), w.col(2), "\xD9", kWindow);
  s.put(w.row(1), w.col(3), title, kTitle);
  s.put(w.row(1), w.col(13), "\xC0", kWindow);
  s.paint(w.row(2), w.col(2), 10, 12, kList);
  s.see_through(1, 15);
  s.see_through(13, 1);
  shadow(s, 2, 15, 12, 1);
  shadow(s, 13, 2, 1, 13);
}

using host::text::upper;

// The list itself: CODETBL and CodeLU differ only in their window, their
// name and what they redisplay as the highlight moves.
void run_code_list(Runtime& rt, const char* name, Style style) {
  auto& COD = rt.files.COD;
  // The range value: the type in the buffer as the list starts, kept for
  // the whole run.
  const char range = COD.SCODETYPE.view()[0];
  const std::string range_text(1, range);
  const int first_col = style == Style::PickList ? 14 : 2;  // the list area

  ui::BrowseConfig c;
  c.name = name;
  c.file = &rt.files.codes();
  c.file_name = data::label::kCodes;
  c.key = data::COD_KCODES;
  c.record = COD.record();
  c.open_window = [&rt, style] {
    if (style == Style::PickList) {
      open_pick_list(rt.screen);
    } else {
      open_maintenance_list(rt.screen, rt.MEM.CODETITLE.view());
    }
  };
  c.area = {.row = 2, .col = first_col, .rows = 10, .cols = 12};
  c.text_col = first_col + 1;
  c.text_width = 10;
  c.list_attr = kList;
  c.bar_attr = kBar;
  c.row_text = [&COD] { return COD.SCODE.str(); };
  // The codes of one type are one stretch of the key.
  c.range_start = [&COD, range_text] {
    COD.SCODETYPE = range_text;
    COD.SCODE.clear();
  };
  c.range_end = [&COD, range] {
    COD.SCODETYPE = std::string(1, static_cast<char>(upper(range) + 1));
    COD.SCODE.clear();
  };
  c.in_range = [&COD, range] { return upper(COD.SCODETYPE.view()[0]) == upper(range); };
  c.form = [&rt] { CodeUpd(rt); };
  c.form_col = first_col;
  c.make_room_on_add = true;
  c.prepare_add = [&COD, range_text] {
    COD.clear();
    COD.SCODETYPE = range_text;
  };
  c.locator = {.length = 10, .target = data::cod::SCODE, .prepare = [&COD, range_text] {
                 COD.SCODETYPE = range_text;
               }};
  c.each_pass = [&rt, style](ui::BrowseTable& t) {
    auto& s = rt.screen;
    if (style == Style::PickList) {
      // The echo field shows the highlighted code.
      const ui::PageEntry* e = t.bar_entry();
      std::string code = e ? e->text : std::string();
      code.resize(10, ' ');
      s.put(t.screen_row(2), t.screen_col(1), code, kWindow);
    } else {
      s.put(t.screen_row(1), t.screen_col(3), rt.MEM.CODETITLE.view(), kTitle);
    }
  };
  ui::BrowseTable table(rt, std::move(c));
  table.run();
}

// CatTbl and SrcTbl: the type, the cursor beside the film form's field,
// then the pick list.
void film_field_list(Runtime& rt, const char* name, std::string_view type, int cursor_row) {
  rt.MEM.PROCNAME = name;
  rt.MEM.PROCKIND = "Null";
  const std::string id = system::CFM_INIT(rt, name);
  rt.files.COD.SCODETYPE = type;
  rt.screen.put(cursor_row, 18, "");
  CODETBL(rt);
  system::CFM_EXIT(rt, name, id);
}

}  // namespace

void CODETBL(Runtime& rt) { run_code_list(rt, "CODETBL", Style::PickList); }

void CodeLU(Runtime& rt, int item) {
  // The Utilities menu's item: 1 categories, any other sources.
  const bool categories = item == 1;
  rt.MEM.CODETITLE = categories ? "Categories" : "  Source  ";
  rt.files.COD.SCODETYPE = categories ? data::cod::kCategory : data::cod::kSource;
  run_code_list(rt, "CodeLU", Style::Maintenance);
}

void CatTbl(Runtime& rt) { film_field_list(rt, "CatTbl", data::cod::kCategory, 5); }

void SrcTbl(Runtime& rt) { film_field_list(rt, "SrcTbl", data::cod::kSource, 8); }

}  // namespace cinetrove::reference
