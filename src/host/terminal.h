// A terminal shows the grid (host/grid.h) and delivers keys already decoded
// into the system's key codes (host/keys.h).
//
// Backends: NcursesTerminal (host/ncurses_terminal.h) for people,
// ScriptedTerminal (host/scripted_terminal.h) for tests (a queue of keys in,
// the grid out).
#pragma once

#include <optional>

#include "host/grid.h"

namespace cinetrove::host {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Show the grid (only what changed need be sent).
  virtual void present(const Grid& grid, const Cursor& cursor) = 0;
  // Wait up to timeout_ms for a key (-1: for ever, 0: do not wait). Keys
  // come as the system's codes. nullopt when none came in time.
  virtual std::optional<int> read_key(int timeout_ms) = 0;
  virtual void beep() = 0;
  // True when the terminal cannot show colours: the system then uses its
  // monochrome translation.
  virtual bool monochrome() const = 0;
  // Hand the terminal to another program and take it back afterwards;
  // resume() redraws the last grid exactly.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // True when no key can ever come again (a test script that has run dry):
  // a read that would wait for ever then must not wait.
  virtual bool out_of_keys() const { return false; }
};

}  // namespace cinetrove::host
