#include "shell/cinetrv.h"

#include "data/layouts.h"
#include "host/keys.h"
#include "host/screen.h"
#include "shell/menus.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::shell {

std::array<std::uint8_t, 32> monochrome_table() {
  std::array<std::uint8_t, 32> t{};
  for (int i = 0; i < 32; ++i) t[i] = static_cast<std::uint8_t>(i);
  t[1] = 2;
  t[2] = 10;
  return t;
}

void CINETRV(Runtime& rt) {
  auto& s = rt.screen;
  rt.MEM.PROCNAME = "";
  rt.MEM.PROCKIND = "Global";

  // A display without colours gets the monochrome translation.
  if (s.terminal().monochrome()) s.set_translation(monochrome_table());

  s.set_colour(7, 0);
  s.blank(1, 1, 25, 80);

  // The key map, for the rest of the run.
  s.key_map(key::ShiftEnter, key::Enter);
  s.key_map(key::CtrlSpace, 255);
  s.key_map(key::F9, key::CtrlHome);
  s.key_map(key::F10, key::CtrlEnd);
  s.key_map(key::F7, key::Cancel);
  s.key_map(key::F2, key::CtrlEnter);
  s.key_map(key::F1, key::Help);

  rt.help_file = "CINETRV.HLP";
  rt.store.set_lock_timeout(60);

  system::C_FILMGR(rt, 0, 0);

  s.reset_colour();
  s.hide_cursor();
  // The bottom window: empty and transparent, beneath every other screen.
  s.open({.row = 22, .col = 1, .rows = 4, .cols = 80});

  system::CFM_CHECK(rt, rt.files.help(), data::label::kHelp, "1", "CINETRV");
  system::DISPLAY_ON(rt);
  for (const std::string& note : rt.start_notes) system::MESSAGE(rt, note);
  rt.start_notes.clear();
  MainMenu(rt);

  s.close();
  system::CFM_EXIT(rt, "C_FilMgr", "1");
}

}  // namespace cinetrove::shell
