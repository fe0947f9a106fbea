// The terminal for people: shows the grid in a real terminal through
// ncursesw and delivers the keys typed there as the system's key codes.
//
// Characters are drawn as the Unicode glyphs of their CP437 codes
// (host/cp437.h). Colours follow what the terminal offers: 16 colours
// with one colour pair per foreground and background; 8 colours with bold
// for the bright foregrounds; none at all (xterm-mono, vt100), where
// monochrome() is true and every colour pair becomes video attributes
// (mono_look below), so that a bar, a highlighted item, the field being
// edited and a box still differ from what is around them. The blink bit
// is blink.
//
// The grid needs 80 columns by 25 rows. In a smaller terminal (at start
// or after a resize) the terminal shows a message asking for a larger one
// and read_key() waits, taking no keys, until it is large enough; then the
// last grid is drawn again exactly as it was.
//
// Keys: see host/key_decode.h. Where the terminal can tell them apart it
// is asked to report Shift-Enter, Ctrl-Enter and Ctrl-Esc distinctly
// (xterm's modifyOtherKeys mode 1) and to send Alt-letters as ESC and the
// letter; the terminal is put back on every way out: destruction,
// suspend(), and SIGTERM, SIGINT or SIGHUP, which restore the terminal and
// are then raised again.
//
// REQUIRES: standard input and output are the terminal; one NcursesTerminal
// at a time (the constructor throws std::runtime_error otherwise, or when
// the terminal cannot be set up).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/terminal.h"

namespace cinetrove::host {

// How a cell's colours are shown on a terminal without colours. The
// screens the system draws on (black, blue, green and magenta backgrounds:
// the desktop, the lists, the help window and the forms) keep normal
// video; the bars, menus, boxes, fields and warnings drawn over them
// (cyan, red, brown and light grey backgrounds) are reversed. A bright
// foreground (9 to 15) is bold. Text in its own background colour is
// drawn as blanks, as on a colour screen it cannot be read either.
// So the film lists' rows (yellow on blue) are bold and their bar (bright
// white on cyan) bold and reversed; a menu's items (yellow on cyan) are
// bold and reversed and its highlight (blue on grey) reversed only; an
// entry field (blue on grey) is reversed and the one being edited (bright
// white on blue) bold.
struct MonoLook {
  bool reverse = false;
  bool bold = false;
  bool blank = false;  // the character is not shown
  bool blink = false;
  friend bool operator==(const MonoLook&, const MonoLook&) = default;
};
MonoLook mono_look(std::uint8_t attr);

class NcursesTerminal final : public Terminal {
 public:
  enum class Colours { Sixteen, EightWithBold, None };

  NcursesTerminal();
  // Why no NcursesTerminal can be opened here (standard input or output is
  // not a terminal, TERM is unknown or cannot place the cursor), in one
  // line; nullopt when it can. The constructor throws with the same text.
  static std::optional<std::string> why_not_usable();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Grid& grid, const Cursor& cursor) override;
  std::optional<int> read_key(int timeout_ms) override;
  void beep() override;
  bool monochrome() const override;
  void suspend() override;
  void resume() override;

  // How colours are shown on this terminal.
  Colours colours() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cinetrove::host
