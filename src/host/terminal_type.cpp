/*
 * Looks the type up with setupterm and asks terminfo for its cursor-addressing string, without
 * which no full screen can be drawn.
 */
#include "host/terminal_type.h"

#include <unistd.h>

// term.h defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>

namespace cinetrove::host {

std::optional<std::string> unusable_terminal_type(const char* term) {
  if (term == nullptr || *term == '\0')
    return "TERM is not set: Cinetrove needs a terminal type such as xterm";
  const std::string name(term);
  TERMINAL* before = cur_term;
  int status = 0;
  // Given a status pointer, setupterm returns an error for an unknown type instead of ending the
  // program.
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK)
    return "the terminal type \"" + name +
           "\" is unknown here: set TERM to one this system knows, such as xterm";
  char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  // The answer is already in addressable, since cup points into the entry freed here.
  del_curterm(cur_term);
  set_curterm(before);
  if (!addressable)
    return "the terminal type \"" + name +
           "\" cannot place the cursor: Cinetrove needs a terminal such as xterm";
  return std::nullopt;
}

}  // namespace cinetrove::host
