#include "system/run_program.h"

#include <algorithm>
#include <string>

#include "host/program_runner.h"
#include "host/screen.h"
#include "host/text.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::system {
namespace {

using host::attr;

constexpr std::uint8_t kBand = attr(15, 2);                      // bright white on green
constexpr std::uint8_t kSwitching = attr(14, 2) | host::kBlink;  // blinking yellow on green
constexpr int kBandRow = 22;

using host::text::trim_right;
using host::text::upper;

// The switching screen: the whole screen, transparent but for row 22, a
// band of alternating upper and lower half blocks broken at columns 31 to
// 50 by "Switching programs".
void open_switching_screen(host::Screen& s) {
  s.open({.row = 1, .col = 1, .rows = host::kRows, .cols = host::kCols});
  std::string band(host::kCols, ' ');
  for (int c = 0; c < host::kCols; ++c) band[c] = static_cast<char>(c % 2 == 0 ? 0xDF : 0xDC);
  s.put(kBandRow, 1, band, kBand);
  s.put(kBandRow, 31, " Switching programs ", kSwitching);
}

}  // namespace

void CFM_SAVE(Runtime& rt) {
  auto& t = rt.cfm;
  for (const CfmUse& use : t.T_CFM_Use) {
    CfmSave entry;
    entry.PROCNAME = use.PROCNAME;
    entry.ID = use.ID;
    for (const CfmFile& f : t.T_CFM_File) {
      if (trim_right(f.NAME) == trim_right(upper(use.FILENAME))) {
        entry.NUMBER = f.NUMBER;
        break;
      }
    }
    // C_FILMGR stores the record number in the entry it is pointed at.
    t.T_CFM_Save.push_back(entry);
    t.save_current = t.T_CFM_Save.size() - 1;
    C_FILMGR(rt, 2, entry.NUMBER);
  }
  t.T_CFM_Use.clear();
}

void CFM_REOPEN(Runtime& rt) {
  auto& t = rt.cfm;
  for (std::size_t i = 0; i < t.T_CFM_Save.size(); ++i) {
    t.save_current = i;
    C_FILMGR(rt, 1, t.T_CFM_Save[i].NUMBER);
  }
  t.T_CFM_Save.clear();
  t.save_current = 0;
}

bool RUNDOSPROG(Runtime& rt, std::string_view command, std::string_view mode) {
  return RUNDOSPROG(rt, host::split_command(command), mode);
}

bool RUNDOSPROG(Runtime& rt, const host::Command& command, std::string_view mode) {
  rt.MEM.PROCKIND = "RunProc";
  // "SWAP", or "KEEP" when omitted: with no memory to share out there is
  // nothing to swap, and both modes run the program the same way.
  (void)mode;
  CFM_SAVE(rt);

  auto& s = rt.screen;
  const host::Cursor cursor = s.cursor();
  open_switching_screen(s);
  s.set_cursor(25, 1);
  s.refresh();

  host::ProgramRunner& runner = rt.programs;
  host::RunResult result;
  s.terminal().suspend();
  try {
    result = runner.run(command);
  } catch (...) {
    s.terminal().resume();
    throw;
  }
  s.terminal().resume();

  // A program that did not run shows no message: the files are reopened
  // and work goes on.
  CFM_REOPEN(rt);
  s.close();
  s.set_cursor(cursor.row, cursor.col);
  if (!cursor.visible) s.hide_cursor();
  s.refresh();
  return result.started;
}

}  // namespace cinetrove::system
