#include "reference/people_table.h"

#include <string>

#include "data/layouts.h"
#include "data/people_record.h"
#include "host/screen.h"
#include "reference/people_form.h"
#include "system/runtime.h"
#include "ui/browse_table.h"

namespace cinetrove::reference {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x31;  // blue on cyan
constexpr std::uint8_t kList = 0x3E;    // yellow on cyan
constexpr std::uint8_t kTitle = 0x3F;   // bright white on cyan
constexpr std::uint8_t kBar = attr(15, 0);
constexpr std::uint8_t kShadow = 0x08;

// 18 by 25 at the cursor: the frame over rows 1-17, columns 1-24, its top
// line ┌─┘ "People Maintenance" └─┐, the list area inside, the shadow
// along the right and bottom edges.
void open_window(host::Screen& s) {
  s.open({.rows = 18, .cols = 25, .at_cursor = true, .fill = kWindow});
  const int r = s.top_row(), c = s.left_col();
  s.box(r, c, 17, 24, kWindow);
  s.put(r, c + 2, "\xD9" + std::string(18, ' ') + "\xC0", kWindow);
  s.put(r, c + 3, "People Maintenance", kTitle);
  s.paint(r + 1, c + 1, 15, 22, kList);
  s.see_through(1, 25);
  s.see_through(18, 1);
  s.see_through(2, 25, 17, 1);
  s.paint(r + 1, c + 24, 17, 1, kShadow);
  s.see_through(18, 2, 1, 23);
  s.paint(r + 17, c + 1, 1, 23, kShadow);
}

}  // namespace

void PeoLU(Runtime& rt) {
  auto& PEO = rt.files.PEO;
  ui::BrowseConfig c;
  c.name = "PeoLU";
  c.file = &rt.files.people();
  c.file_name = data::label::kPeople;
  c.key = data::PEO_KNAMES;
  c.record = PEO.record();
  c.open_window = [&rt] { open_window(rt.screen); };
  c.area = {.row = 2, .col = 2, .rows = 15, .cols = 22};
  c.text_col = 3;
  c.text_width = 20;
  c.list_attr = kList;
  c.bar_attr = kBar;
  c.row_text = [&PEO] { return PEO.NAMES.str(); };
  c.form = [&rt] { PeoUpd(rt); };
  c.form_col = 2;
  c.make_room_on_add = true;
  c.prepare_add = [&PEO] { PEO.clear(); };
  c.locator.length = 20;
  c.locator.target = data::peo::NAMES;
  ui::BrowseTable table(rt, std::move(c));
  table.run();
}

}  // namespace cinetrove::reference
