/*
 * Asks for a person's name in a small line box bound to MEM.VALUE. Srch_For blanks the value, runs
 * the box and turns a completed entry into a browse request. F5 goes through look_up, which
 * borrows MEM.REQUEST to call the people list and then tells the box whether to finish or stay
 * open.
 */
#include "films/search.h"

#include <string>

#include "data/layouts.h"
#include "data/memory.h"
#include "host/keys.h"
#include "host/screen.h"
#include "reference/people_table.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "ui/line_box.h"

namespace cinetrove::films {
namespace {

constexpr const char* kName = "Srch_For";
constexpr int kTop = 10, kLeft = 16;  // the box's top-left corner
constexpr std::string_view kLabel = "Enter Name to Search For:";
// The label's 25 characters take columns 3 to 27; one blank follows, so the name starts at column
// 29.
constexpr int kNameRow = 2, kNameCol = 3 + static_cast<int>(kLabel.size()) + 1;  // in the box

// F5: the list of people in lookup mode, positioned at the typed name.
ui::LineBoxWay look_up(Runtime& rt, const std::string& id) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  auto& PEO = rt.files.PEO;
  // Takes the typing into MEM.VALUE first; the lookup below would otherwise start from the old
  // value.
  s.update(ui::kLineBoxEntry);
  PEO.clear();
  PEO.NAMES = MEM.VALUE;
  rt.files.people().get(data::PEO_KNAMES);
  // MEM.REQUEST carries the lookup mode into PeoLU and its answer back: browse means a name was
  // picked. Without a pick the caller's request is restored, so leaving the box later still finds
  // it unchanged.
  const std::int16_t saved = MEM.REQUEST;
  MEM.REQUEST = data::request::kLookup;
  // The list opens at the cursor: below the name field.
  s.put(kTop + kNameRow - 1, kLeft + kNameCol - 1, "");
  reference::PeoLU(rt);
  system::CFM_CHECK(rt, rt.files.people(), data::label::kPeople, id, kName);
  if (MEM.REQUEST == data::request::kBrowse) {
    MEM.VALUE = PEO.NAMES;
    s.display(ui::kLineBoxEntry);
    return ui::LineBoxWay::Done;
  }
  MEM.REQUEST = saved;
  s.display(ui::kLineBoxEntry);
  return ui::LineBoxWay::Stay;
}

}  // namespace

void Srch_For(Runtime& rt) {
  auto& MEM = rt.MEM;
  MEM.PROCNAME = kName;
  MEM.PROCKIND = "MemForm";
  const std::string id = system::CFM_INIT(rt, kName);
  MEM.VALUE.clear();
  // Shared by the entry check and the return from help; it holds id by reference, which lives
  // until the procedure ends.
  auto check_people = [&rt, &id] {
    system::CFM_CHECK(rt, rt.files.people(), data::label::kPeople, id, kName);
  };
  check_people();

  const ui::LineBoxWay way =
      ui::run_line_box(rt, {.name = kName,
                            .help_topic = "MEM:VALUE",
                            .key_line = {{2, "F1", "=Help"},
                                         {10, "\x12", "=select"},
                                         {19, "F2", "=done"},
                                         {27, "F7", "=cancel"}},
                            .top = kTop,
                            .left = kLeft,
                            .rows = 4,
                            .cols = 51,
                            .title = "Press <F5> for List of Names",
                            .title_col = 11,
                            .label = kLabel,
                            .entry = MEM.VALUE.span(),
                            .esc_takes_typing = true,
                            .extra_keys = {key::F5},
                            .on_key = [&rt, &id](int) { return look_up(rt, id); },
                            .after_help = check_people});
  if (way == ui::LineBoxWay::Done) MEM.REQUEST = data::request::kBrowse;
  system::CFM_EXIT(rt, kName, id);
}

}  // namespace cinetrove::films
