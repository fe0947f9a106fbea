/*
 * Lets the user edit a blank-padded copy of the search words in a line box, between CFM_INIT and
 * the CFM_EXIT that takes back its id, and reports whether the copy was stored.
 */
#include "films/find_words.h"

#include <algorithm>
#include <array>
#include <string>

#include "system/file_set.h"
#include "system/runtime.h"
#include "ui/line_box.h"

namespace cinetrove::films {
namespace {

constexpr const char* kName = "FindWord";
constexpr int kWidth = 40;

}  // namespace

bool FindWord(Runtime& rt) {
  auto& MEM = rt.MEM;
  MEM.PROCNAME = kName;
  MEM.PROCKIND = "MemForm";
  const std::string id = system::CFM_INIT(rt, kName);

  // The words typed go into MEM.FIND only when the search is made.
  std::array<char, kWidth> words;
  // The array has no terminator and is stored at its full 40 characters, so the places behind a
  // shorter text must hold blanks.
  words.fill(' ');
  const std::string_view now = MEM.FIND.view();
  std::copy_n(now.begin(), std::min<std::size_t>(now.size(), words.size()), words.begin());

  const ui::LineBoxWay way = ui::run_line_box(
      rt, {.name = kName,
           .help_topic = "MEM:FIND",
           .key_line = {{2, "F1", "=Help"}, {11, "Enter", "=find"}, {23, "Esc", "=cancel"}},
           .top = 10,
           .left = 5,
           .rows = 3,
           .cols = 71,
           .label = "Find films with the words:",
           .entry = words});
  const bool found = way == ui::LineBoxWay::Done;
  if (found) MEM.FIND = std::string_view(words.data(), words.size());
  system::CFM_EXIT(rt, kName, id);
  return found;
}

}  // namespace cinetrove::films
