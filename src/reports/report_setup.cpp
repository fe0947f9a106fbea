#include "reports/report_setup.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/layouts.h"
#include "host/keys.h"
#include "host/screen.h"
#include "host/text.h"
#include "reports/report_progress.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"
#include "ui/browse_table.h"

namespace cinetrove::reports {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x31;   // blue on cyan
constexpr std::uint8_t kTitle = 0x3F;    // bright white on cyan
constexpr std::uint8_t kHeading = 0x71;  // blue on light grey
constexpr std::uint8_t kHidden = 0x33;   // cyan on cyan
constexpr std::uint8_t kShadow = 0x08;   // dark grey on black
constexpr std::uint8_t kSortsBar = attr(15, 1);

// The key-help line, in the forms' colours.
constexpr std::uint8_t kLineText = attr(0, 3);
constexpr std::uint8_t kLineKeys = attr(15, 3);
constexpr std::uint8_t kLineRight = attr(14, 2);

constexpr int kRow = 9, kCol = 7, kRows = 12, kCols = 70;

// Fields of the form, in screen order, and the display of the sort order.
constexpr int kOpening = 1, kHeadingField = 2, kSortOrder = 3, kCompletion = 4, kSortShown = 5;

constexpr char kH = static_cast<char>(0xC4), kV = static_cast<char>(0xB3);
constexpr char kTopLeft = static_cast<char>(0xDA), kTopRight = static_cast<char>(0xBF);
constexpr char kBottomLeft = static_cast<char>(0xC0), kBottomRight = static_cast<char>(0xD9);

using host::text::trim_right;

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

void draw_key_line(host::Screen& s) {
  s.open({.row = 22, .col = 1, .rows = 1, .cols = 80, .fill = kLineText});
  s.fill(22, 38, 1, 43, ' ', kLineRight);
  s.put(22, 2, "F1", kLineKeys);
  s.put(22, 4, "=Help", kLineText);
  s.put(22, 10, "\x12", kLineKeys);
  s.put(22, 11, "=select", kLineText);
  s.put(22, 19, "F2", kLineKeys);
  s.put(22, 21, "=done", kLineText);
  s.put(22, 27, "F7", kLineKeys);
  s.put(22, 29, "=cancel", kLineText);
}

// The T-shaped window: an upper box over rows 1-4, a lower box over rows
// 4-11, columns 21-49, open to each other; a shadow below and to the
// right; everything else transparent.
void draw_window(host::Screen& s) {
  s.open({.row = kRow, .col = kCol, .rows = kRows, .cols = kCols});
  auto at = [&](int row, int col, std::string_view text, std::uint8_t a = kWindow) {
    s.put(kRow + row - 1, kCol + col - 1, text, a);
  };
  s.fill(kRow, kCol, 4, 69, ' ', kWindow);
  s.fill(kRow + 4, kCol + 20, 7, 29, ' ', kWindow);
  at(1, 1,
     kTopLeft + repeat(kH, 26) + kBottomRight + repeat(' ', 14) + kBottomLeft + repeat(kH, 25) +
         kTopRight);
  for (int r = 2; r <= 3; ++r) {
    at(r, 1, std::string(1, kV));
    at(r, 69, std::string(1, kV));
  }
  at(4, 1,
     kBottomLeft + repeat(kH, 19) + kTopRight + repeat(' ', 27) + kTopLeft + repeat(kH, 19) +
         kBottomRight);
  for (int r = 5; r <= 10; ++r) {
    at(r, 21, std::string(1, kV));
    at(r, 49, std::string(1, kV));
  }
  at(11, 21, kBottomLeft + repeat(kH, 27) + kBottomRight);
  at(1, 29, "Report Heading", kTitle);
  at(4, 26, "Choose Sort Order:", kTitle);
  // The shadow keeps the characters beneath it and darkens them.
  auto shadow = [&](int row, int col, int rows, int cols) {
    s.paint(kRow + row - 1, kCol + col - 1, rows, cols, kShadow);
  };
  shadow(5, 2, 1, 19);
  shadow(5, 50, 1, 20);
  shadow(2, 70, 4, 1);
  shadow(6, 50, 7, 1);
  shadow(12, 22, 1, 28);
}

// The pick list's window: over the inside of the lower box of RptStp.
void open_sorts_window(host::Screen& s) {
  s.open({.row = 13, .col = 28, .rows = 6, .cols = 27, .fill = kWindow});
}

class SetUpForm {
 public:
  explicit SetUpForm(Runtime& rt) : rt_(rt), s_(rt.screen) { shown_.fill(' '); }
  void run();

 private:
  enum class After { Repeat, Leave };
  void add_fields();
  int next_key(int field, int key);
  After step(int field, int key);
  void check_sorts() { system::CFM_CHECK(rt_, rt_.files.sorts(), "SORTS", id_, "RptStp"); }

  Runtime& rt_;
  host::Screen& s_;
  std::string id_;
  std::array<char, 20> shown_{};  // the display field's copy of MEM.SORTNAME
  int selected_ = kOpening;
  bool completing_ = false;  // Ctrl-Enter: every following field as if Enter were pressed
};

void SetUpForm::run() {
  auto& MEM = rt_.MEM;
  MEM.PROCNAME = "RptStp";
  MEM.PROCKIND = "MemForm";
  id_ = system::CFM_INIT(rt_, "RptStp");
  check_sorts();

  const int depth = s_.depth();
  const host::Cursor cursor = s_.cursor();
  draw_key_line(s_);
  draw_window(s_);
  s_.hide_cursor();

  add_fields();

  // The key that took the cursor to a field with no width of its own: the
  // opening field leaves the form when Esc brought the cursor there.
  int key = key::Enter;
  for (;;) {
    MEM.PROCNAME = "RptStp";
    MEM.PROCKIND = "MemForm";
    for (std::size_t i = 0; i < shown_.size(); ++i) shown_[i] = MEM.SORTNAME.view()[i];

    const int field = selected_;
    if (field == kHeadingField || field == kSortOrder) system::SARNOHELP(rt_, "MEM:HEADING");

    key = next_key(field, key);

    if (key == key::Help) {
      system::help_window(rt_);
      continue;
    }
    if (key == key::Cancel) break;
    if (key == key::CtrlEnter) {
      s_.update();
      completing_ = true;
      continue;  // from the same field on, as if completed with Enter
    }
    if ((key == key::Up || key == key::Esc) && MEM.REQUEST != data::request::kDelete &&
        field != kOpening) {
      s_.update(field);
      selected_ = field - 1;
    } else if (field != kHeadingField || (key != key::Up && key != key::Esc)) {
      selected_ = field + 1;
    }
    if (step(field, key) == After::Leave) break;
  }

  while (s_.depth() > depth) s_.close();
  s_.set_cursor(cursor.row, cursor.col);
  if (!cursor.visible) s_.hide_cursor();
  s_.refresh();
  system::CFM_EXIT(rt_, "RptStp", id_);
}

// The heading's field between the form's hidden fields, and the display
// of the sort order's name; the default heading when there is none yet.
void SetUpForm::add_fields() {
  if (rt_.MEM.HEADING.blank()) rt_.MEM.HEADING = rt_.files.CFG.SDEFHEADER.view();
  s_.add_field({.kind = host::FieldKind::Null, .row = 4, .col = 44});
  s_.add_field({.kind = host::FieldKind::Entry,
                .row = 2,
                .col = 3,
                .width = 65,
                .var = rt_.MEM.HEADING.span(),
                .attr = kHeading,
                .select_attr = kHeading});
  s_.add_field({.kind = host::FieldKind::Null, .row = 5, .col = 25});
  s_.add_field({.kind = host::FieldKind::Null, .row = 5, .col = 45});
  s_.add_field({.kind = host::FieldKind::Display,
                .row = 5,
                .col = 25,
                .width = 20,
                .var = shown_,
                .attr = kHidden});
  s_.display();
}

// The key the field at `field` ends with: the heading's field waits for
// one; a field with no width passes at once with the key that led there
// (`key`); a completion run goes on with Enter.
int SetUpForm::next_key(int field, int key) {
  s_.clear_alerts();
  if (field >= kOpening && field <= kSortOrder) s_.alert(key::Up);
  s_.alert(key::Esc);
  s_.alert(key::CtrlEnter);
  s_.alert(key::Cancel);
  s_.alert(key::Help);

  if (completing_) {
    key = key::Enter;
  } else if (field == kHeadingField) {
    s_.select(field);
    key = s_.accept();
  }  // the other fields have no width: they pass at once with the key that led there
  return key;
}

SetUpForm::After SetUpForm::step(int field, int key) {
  auto& MEM = rt_.MEM;
  auto& SOR = rt_.files.SOR;
  switch (field) {
    case kOpening:
      if (key == key::Esc) return After::Leave;
      selected_ = kHeadingField;
      return After::Repeat;
    case kHeadingField:
      return After::Repeat;
    case kSortOrder: {
      if (key == key::Up || key == key::Esc) {
        s_.display(kSortShown);
        selected_ = kHeadingField;
        return After::Repeat;
      }
      // The list reads through the buffer as it fills its page; without a
      // choice the buffer keeps the order chosen earlier, which the report
      // then uses.
      const data::SorRecord earlier = SOR;
      SOR.SORT_ORDER = MEM.SORTNAME.view();
      rt_.files.sorts().get(data::SOR_SORTS);  // only positions the list; a failure is ignored
      const std::int16_t saved = MEM.REQUEST;
      MEM.REQUEST = data::request::kLookup;
      Sorts(rt_);
      check_sorts();
      completing_ = false;
      if (MEM.REQUEST != 0) {
        SOR = earlier;
        selected_ = kHeadingField;
        MEM.REQUEST = saved;
        return After::Repeat;
      }
      for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i] = i < SOR.SORT_ORDER.view().size() ? SOR.SORT_ORDER.view()[i] : ' ';
      }
      MEM.SORTNAME = SOR.SORT_ORDER.view();
      s_.display(kSortShown);
      MEM.REQUEST = saved;
      selected_ = kCompletion;
      return After::Repeat;
    }
    case kCompletion:
      check_sorts();
      MEM.REQUEST = 0;
      return After::Leave;
    default:
      return After::Repeat;
  }
}

}  // namespace

int sort_order_key(std::string_view sort_order) {
  sort_order = trim_right(sort_order);
  if (sort_order == "1") return data::FLM_KTAPE;
  if (sort_order == "2") return data::FLM_KTITLE;
  if (sort_order == "3") return data::FLM_CAT_MAIN;
  if (sort_order == "4") return data::FLM_RAT_MAIN;
  if (sort_order == "5") return data::FLM_RAT_CAT;
  if (sort_order == "6") return data::FLM_CAT_RAT;
  return host::RecordFile::kRecordOrder;
}

bool sort_order_needs_build(std::string_view sort_order) {
  const int k = sort_order_key(sort_order);
  return k == data::FLM_CAT_MAIN || k == data::FLM_RAT_MAIN || k == data::FLM_RAT_CAT ||
         k == data::FLM_CAT_RAT;
}

void RptStp(Runtime& rt) {
  SetUpForm form(rt);
  form.run();
}

void Sorts(Runtime& rt) {
  auto& SOR = rt.files.SOR;
  ui::BrowseConfig c;
  c.name = "Sorts";
  c.file = &rt.files.sorts();
  c.file_name = data::label::kSorts;
  c.key = data::SOR_SORTS;
  c.record = SOR.record();
  c.open_window = [&rt] { open_sorts_window(rt.screen); };
  c.area = {.row = 1, .col = 2, .rows = 6, .cols = 25};
  c.text_col = 2;
  c.text_width = 25;
  c.list_attr = kWindow;
  c.bar_attr = kSortsBar;
  c.row_text = [&SOR] { return std::string(SOR.DESCRIPTION.view()); };
  // No form: Ins, Del and Ctrl-Enter find none and only refresh the list;
  // an empty file closes the list at once.
  c.enter_picks = true;
  ui::BrowseTable table(rt, std::move(c));
  table.run();
}

int prepare_record_order(Runtime& rt, ReportProgressWindow& progress) {
  rt.files.FLM.clear();
  const std::string_view order = rt.files.SOR.SORT_ORDER.view();
  const int key = sort_order_key(order);
  if (key == data::FLM_KTAPE || key == data::FLM_KTITLE) {
    progress.message("");
  } else if (sort_order_needs_build(order)) {
    progress.message("Building Index");
    rt.files.films().build(key);  // reads the whole film file; the message stays up meanwhile
  }
  progress.message("");
  progress.empty_bar();
  // A buffer holding none of the six orders (no order was ever chosen):
  // the report reads in title order.
  return key == host::RecordFile::kRecordOrder ? data::FLM_KTITLE : key;
}

void start_record_order(Runtime& rt, int key) { rt.files.films().set(key); }

}  // namespace cinetrove::reports
