/*
 * Keeps the books on which procedure activation opened which data file, and opens, creates,
 * rebuilds and closes the files accordingly. The state lives in the tables of rt.cfm. C_FILMGR
 * with action 0 has to run first, because CFM_CHECK takes the permission to create a missing file
 * from T_CFM_File and CFM_EXIT finds the number to close there. An activation then gets its number
 * from CFM_INIT, CFM_CHECK records a use for each file it opens, and CFM_EXIT turns those uses
 * back into C_FILMGR close calls.
 */
#include "system/file_set.h"

#include <algorithm>
#include <string>

#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/stop_box.h"
#include "host/text.h"
#include "system/dialogs.h"
#include "system/old_copy.h"
#include "system/runtime.h"

namespace cinetrove::system {
namespace {

using host::text::trim_right;
using host::text::upper;

// Skips whatever is not a digit, so a blank-padded "2 " equals "2"; text without digits gives 0.
int as_number(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  }
  return n;
}

// The pointer goes into the vector, so it holds only until T_CFM_File next grows or is sorted.
CfmFile* find_file(FileSetTables& t, std::string_view name) {
  for (auto& f : t.T_CFM_File) {
    if (trim_right(f.NAME) == trim_right(name)) return &f;
  }
  return nullptr;
}

// Row 25 while the keys of a file are rebuilt.
void rebuild_keys(Runtime& rt, host::RecordFile& file, const std::string& name) {
  auto& s = rt.screen;
  const std::uint8_t saved = s.colour();
  const host::Cursor cursor = s.cursor();
  s.open({.row = 25, .col = 1, .rows = 1, .cols = 80});
  s.set_colour(14, 4);
  std::string text = "Rebuilding Key Files For " + name;
  text = text.substr(0, 80);
  std::string line(80, ' ');
  // Centres the text: "Rebuilding Key Files For SORTS" has 30 characters, so it starts at offset
  // 25, column 26.
  line.replace((80 - text.size()) / 2, text.size(), text);
  s.put(25, 1, line);
  s.refresh();
  host::Status st = file.build();
  s.close();
  s.set_attr(saved);
  // The cursor goes back where it was: the caller may be about to open a
  // window at it.
  s.set_cursor(cursor.row, cursor.col);
  if (!cursor.visible) s.hide_cursor();
  if (!st.good()) {
    // There is no way back to the caller from here, so CFM_CHECK never records a use for a file
    // whose rebuild failed.
    for (;;) host::stop_box(s, file.name() + ": " + st.text);
  }
}

}  // namespace

std::string_view registered_name(int number) {
  static constexpr std::string_view kNames[] = {"CINETRV", "SORTS", "PEOPLE",
                                                "CONFIG",  "CODES", "SRC_Help"};
  if (number < 1 || number > 6) return {};
  return kNames[number - 1];
}

// Takes the lowest number free under this name: with instances 1 and 3 active the next one gets 2.
// Other procedures' numbers do not count.
std::string CFM_INIT(Runtime& rt, std::string_view proc_name) {
  auto& procs = rt.cfm.T_CFM_Proc;
  const std::string name = upper(proc_name);
  for (int i = 1; i <= 99; ++i) {
    const std::string id = std::to_string(i);
    bool used = std::any_of(procs.begin(), procs.end(), [&](const CfmProc& p) {
      return trim_right(p.NAME) == trim_right(name) && as_number(p.ID) == i;
    });
    if (used) continue;
    procs.push_back({name, id, static_cast<int>(procs.size())});
    return id;
  }
  // No entry is added in this case.
  return "0";
}

void CFM_CHECK(Runtime& rt, host::RecordFile& file, std::string_view file_name,
               std::string_view instance, std::string_view proc_name) {
  const std::string name = upper(file_name);
  // Such names are neither opened nor recorded.
  if (name.starts_with("XX")) return;
  bool create = false;
  if (CfmFile* entry = find_file(rt.cfm, name)) {
    entry->OPENED = 1;
    create = entry->CREATE == 1;
  }
  // A sort interrupted earlier left the whole file in its old copy: put it
  // back before the file is used.
  recover_interrupted_sort(rt, file, name);
  host::Status st = file.open();
  // An open that had to undo what a stray journal did says so, and goes on.
  if (!file.notice().empty()) MESSAGE(rt, file.notice());
  switch (st.code) {
    case host::err::kNone:
      break;
    case host::err::kAlreadyOpen:
      return;  // the activation that opened it keeps it
    case host::err::kRebuildKeys:
      rebuild_keys(rt, file, name);
      break;
    case host::err::kMissing:
      // A missing file without the create flag is passed over silently: no message, and no use for
      // CFM_EXIT to release.
      if (!create) return;
      if (host::Status c = file.create(); !c.good()) {
        for (;;) host::stop_box(rt.screen, file.name() + ": " + c.text);
      }
      break;
    default:
      // The procedure cannot go on past this point: Enter shows the box
      // again, Esc ends the program.
      for (;;) host::stop_box(rt.screen, file.name() + ": " + st.text);
  }
  rt.cfm.T_CFM_Use.push_back({upper(proc_name), std::string(instance), name});
}

// Releases the uses of this instance and of higher ones of the same procedure: leaving instance 2
// also drops those of 3 but keeps those of 1. Only the exact instance leaves T_CFM_Proc.
void CFM_EXIT(Runtime& rt, std::string_view proc_name, std::string_view instance) {
  auto& t = rt.cfm;
  const std::string name = upper(proc_name);
  const int id = as_number(instance);
  std::stable_sort(t.T_CFM_Use.begin(), t.T_CFM_Use.end(),
                   [](const CfmUse& a, const CfmUse& b) { return a.PROCNAME < b.PROCNAME; });
  for (auto it = t.T_CFM_Use.begin(); it != t.T_CFM_Use.end();) {
    if (trim_right(it->PROCNAME) != trim_right(name) || as_number(it->ID) < id) {
      ++it;
      continue;
    }
    if (CfmFile* f = find_file(t, it->FILENAME)) {
      // Closes the file without looking for other uses of it, which is why callers check their
      // files again after a called procedure returns.
      C_FILMGR(rt, 3, f->NUMBER);
    } else {
      host::stop_box(rt.screen, "T_CFM_Exit: File Missing in T_CFM_File");
    }
    it = t.T_CFM_Use.erase(it);
  }
  auto p = std::find_if(t.T_CFM_Proc.begin(), t.T_CFM_Proc.end(), [&](const CfmProc& e) {
    return trim_right(e.NAME) == trim_right(name) && as_number(e.ID) == id;
  });
  if (p != t.T_CFM_Proc.end()) {
    t.T_CFM_Proc.erase(p);
  } else {
    host::stop_box(rt.screen, "T_CFM_Exit: Proc Missing in T_CFM_Proc");
  }
}

void CFM_SETFILE(Runtime& rt, host::RecordFile&, std::string_view file_name, int number) {
  CfmFile f;
  f.NAME = upper(file_name);
  f.OPENED = 0;
  // The sign carries the create flag: -3 registers file 3 with CREATE 1, while 3 registers it with
  // CREATE 0.
  if (number >= 0) {
    f.NUMBER = static_cast<std::uint8_t>(number);
    f.CREATE = 0;
  } else {
    f.NUMBER = static_cast<std::uint8_t>(-number);
    f.CREATE = 1;
  }
  rt.cfm.T_CFM_File.push_back(f);
}

void C_FILMGR(Runtime& rt, int action, int number) {
  // MEM.PROCNAME keeps this value on return, and help pages are looked up by it, so a caller that
  // shows help must set its own name again.
  rt.MEM.PROCNAME = "C_FilMgr";
  rt.MEM.PROCKIND = "Internal";
  if (number == 0) CFM_INIT(rt, "C_FilMgr");
  if (action == 0) {
    for (int k = 1; k <= 6; ++k) CFM_SETFILE(rt, rt.file_by_number(k), registered_name(k), -k);
    std::sort(rt.cfm.T_CFM_File.begin(), rt.cfm.T_CFM_File.end(),
              [](const CfmFile& a, const CfmFile& b) { return a.NAME < b.NAME; });
    return;
  }
  // Keeps numbers outside the table from file_by_number, which dereferences its lookup unchecked.
  if (number < 1 || number > 6) return;
  host::RecordFile& file = rt.file_by_number(number);
  switch (action) {
    case 1: {
      if (rt.cfm.save_current >= rt.cfm.T_CFM_Save.size()) return;
      // A copy, so the entry stays valid whatever happens to the table during CFM_CHECK.
      const CfmSave e = rt.cfm.T_CFM_Save[rt.cfm.save_current];
      CFM_CHECK(rt, file, registered_name(number), e.ID, e.PROCNAME);
      // POINTER 0, the default, means no record was remembered, so nothing is read.
      if (e.POINTER > 0) file.get_no(e.POINTER);
      break;
    }
    case 2:
      // CFM_SAVE points save_current at the entry it has just added before it asks for this.
      if (rt.cfm.save_current < rt.cfm.T_CFM_Save.size()) {
        rt.cfm.T_CFM_Save[rt.cfm.save_current].POINTER = static_cast<std::int32_t>(file.pointer());
      }
      break;
    case 3:
      file.close();  // an error such as "not open" is ignored
      break;
    default:
      break;
  }
}

}  // namespace cinetrove::system
