#include "host/ncurses_terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/cp437.h"
#include "host/key_decode.h"
#include "host/terminal_type.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace cinetrove::host {
namespace {

// ---------------------------------------------------------------------------
// Putting the terminal back after a fatal signal.
//
// A signal handler can reach nothing but static storage, so this block
// alone lives outside the terminal object. It holds bytes prepared while
// the terminal is set up (key modes back, attributes off, cursor shown,
// keypad and alternate screen left) and the terminal modes of the shell;
// the handler only writes the bytes, puts the modes back and raises the
// signal again with its default action.

constexpr int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct FatalSignalRestore {
  char bytes[512];
  std::size_t length = 0;
  struct termios shell_modes;
  bool have_shell_modes = false;
  struct sigaction previous[3];
  bool installed[3] = {false, false, false};
  volatile std::sig_atomic_t armed = 0;
};

FatalSignalRestore g_fatal_restore;  // see above: only a signal handler reads it
bool g_terminal_alive = false;       // ncurses has one terminal per process here

extern "C" void restore_terminal_and_reraise(int sig) {
  if (g_fatal_restore.armed) {
    g_fatal_restore.armed = 0;
    std::size_t done = 0;
    while (done < g_fatal_restore.length) {
      ssize_t n =
          ::write(STDOUT_FILENO, g_fatal_restore.bytes + done, g_fatal_restore.length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (g_fatal_restore.have_shell_modes)
      ::tcsetattr(STDIN_FILENO, TCSANOW, &g_fatal_restore.shell_modes);
  }
  // The handler was installed with SA_RESETHAND: the default action ends
  // the program once this handler returns and the signal is unblocked.
  ::raise(sig);
}

// ---------------------------------------------------------------------------

// Terminals that understand xterm's key-mode requests (tmux and screen
// pass them on or ignore them quietly; others might print them).
bool speaks_xterm_modes() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  std::string_view t = term;
  return t.starts_with("xterm") || t.starts_with("tmux") || t.starts_with("screen");
}

// modifyOtherKeys 1 (distinct Shift-Enter, Ctrl-Enter, Ctrl-Esc); the
// meta and alt keys sending ESC before the letter (their settings saved
// first and brought back on leaving).
constexpr std::string_view kAskKeyModes = "\033[>4;1m\033[?1036;1039s\033[?1036h\033[?1039h";
constexpr std::string_view kRestoreKeyModes = "\033[>4m\033[?1036;1039r";

// Straight to the terminal: the library keeps its own output buffer and
// empties it at the end of every refresh, so bytes written between
// refreshes arrive in order.
void send_to_terminal(std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

const char* capability(const char* name) {
  char* s = tigetstr(name);
  return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

// Words of `text` in lines of at most `width` columns (a word longer than
// a line is cut).
std::vector<std::string> wrap_words(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width < 1) return lines;
  const auto w = static_cast<std::size_t>(width);
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      lines.push_back(line);
      line.resize(0);
    }
    while (word.size() > w) {
      if (!line.empty()) {
        lines.push_back(line);
        line.resize(0);
      }
      lines.emplace_back(word.substr(0, w));
      word.remove_prefix(w);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The library's input, one item at a time.
class CursesInput final : public InputSource {
 public:
  std::optional<RawInput> next(int timeout_ms) override {
    wtimeout(stdscr, timeout_ms);
    wint_t ch = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) return std::nullopt;
    if (r == KEY_CODE_YES) return RawInput::key(static_cast<int>(ch));
    return RawInput::chr(static_cast<char32_t>(ch));
  }
};

// How long "no key is waiting" is taken to hold once the terminal said so.
constexpr std::chrono::milliseconds kQuietAfterNoKey{2};

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey)
// to the library's.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

MonoLook mono_look(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  // Backgrounds by number: black, blue, green, cyan, red, magenta, brown,
  // light grey.
  constexpr bool kReversed[8] = {false, false, false, true, true, false, true, true};
  return {
      .reverse = kReversed[bg], .bold = fg >= 9, .blank = fg == bg, .blink = (attr & kBlink) != 0};
}

struct NcursesTerminal::Impl {
  SCREEN* screen = nullptr;
  Colours colours = Colours::None;
  bool pair_64 = true;  // 8 colours: is there a pair for grey on grey?
  CursesInput input;
  KeyDecoder decoder{KeyBindings{}};
  Grid last;  // the grid the system last presented
  Cursor last_cursor;
  Grid shown;  // what the library's screen now holds
  bool shown_valid = false;
  bool suspended = false;
  int cursor_state = -1;  // as last given to curs_set
  // Until then a look for a waiting key answers "none" without asking.
  std::chrono::steady_clock::time_point quiet_until{};

  static bool too_small() { return getmaxy(stdscr) < kRows || getmaxx(stdscr) < kCols; }

  void set_up_colours();
  KeyBindings bind_keys();
  void arm_fatal_signals();
  void disarm_fatal_signals();
  void draw_cell(int row, int col, const Cell& cell);
  void draw(const Grid& grid, const Cursor& cursor);
  void show_too_small();
  void wait_until_large_enough();
  void after_resize();
};

void NcursesTerminal::Impl::set_up_colours() {
  colours = Colours::None;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colours = Colours::Sixteen;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg),
                  static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0)), kCursesColour[bg]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colours = Colours::EightWithBold;
    pair_64 = COLOR_PAIRS > 64;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (1 + bg * 8 + fg < COLOR_PAIRS)
          init_pair(static_cast<short>(1 + bg * 8 + fg), kCursesColour[fg], kCursesColour[bg]);
  }
}

// The sequences for Ctrl-Home and the like: by the terminal description's
// own name for them where it has one (the library gives it a code of its
// choosing), else taught to the library under codes of our own.
KeyBindings NcursesTerminal::Impl::bind_keys() {
  constexpr int kFirstOwnCode = 0x6000;
  int own_code = kFirstOwnCode;
  KeyBindings bindings;
  for (const KnownSequence& s : known_sequences()) {
    int code = 0;
    if (s.capability != nullptr)
      if (const char* cap = capability(s.capability)) code = std::max(0, key_defined(cap));
    if (code == 0) {
      const std::string bytes(s.bytes);
      const int existing = key_defined(bytes.c_str());
      if (existing > 0) {
        code = existing;
      } else if (existing == 0 && define_key(bytes.c_str(), own_code) == OK) {
        code = own_code++;
      } else {
        continue;  // clashes with a longer key: the decoder reads it from its characters
      }
    }
    bindings.bind(code, s.key);
  }
  return bindings;
}

void NcursesTerminal::Impl::arm_fatal_signals() {
  std::string bytes(kRestoreKeyModes);
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
    if (const char* cap = capability(name)) bytes += cap;
  g_fatal_restore.length = std::min(bytes.size(), sizeof g_fatal_restore.bytes);
  std::memcpy(g_fatal_restore.bytes, bytes.data(), g_fatal_restore.length);
  for (int i = 0; i < 3; ++i) {
    struct sigaction previous {};
    if (sigaction(kFatalSignals[i], nullptr, &previous) != 0) continue;
    if (previous.sa_handler == SIG_IGN)
      continue;  // a signal the program was told to ignore stays ignored
    struct sigaction act {};
    act.sa_handler = restore_terminal_and_reraise;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND;
    if (sigaction(kFatalSignals[i], &act, &g_fatal_restore.previous[i]) == 0)
      g_fatal_restore.installed[i] = true;
  }
  g_fatal_restore.armed = 1;
}

void NcursesTerminal::Impl::disarm_fatal_signals() {
  g_fatal_restore.armed = 0;
  for (int i = 0; i < 3; ++i) {
    if (g_fatal_restore.installed[i])
      sigaction(kFatalSignals[i], &g_fatal_restore.previous[i], nullptr);
    g_fatal_restore.installed[i] = false;
  }
}

void NcursesTerminal::Impl::draw_cell(int row, int col, const Cell& cell) {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x07;
  std::uint8_t ch = cell.ch;
  attr_t attrs = (cell.attr & kBlink) ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (colours) {
    case Colours::Sixteen:
      pair = static_cast<short>(1 + bg * 16 + fg);
      break;
    case Colours::EightWithBold: {
      int f = fg & 7;
      if (fg >= 8) attrs |= A_BOLD;
      if (f == 7 && bg == 7 && !pair_64) {
        // No pair is left for grey on grey: its text is invisible anyway,
        // and bright white on grey becomes bold black on grey.
        if (fg == 7) ch = ' ';
        f = 0;
      }
      pair = static_cast<short>(1 + bg * 8 + f);
      break;
    }
    case Colours::None: {
      const MonoLook look = mono_look(cell.attr);
      if (look.reverse) attrs |= A_REVERSE;
      if (look.bold) attrs |= A_BOLD;
      if (look.blank) ch = ' ';
      break;
    }
  }
  const wchar_t text[2] = {static_cast<wchar_t>(cp437::glyph(ch)), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The last cell of the screen: adding there would move the cursor past
  // the end; inserting draws it and leaves the screen as it is.
  if (row == kRows && col == kCols)
    mvwins_wch(stdscr, row - 1, col - 1, &cc);
  else
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void NcursesTerminal::Impl::draw(const Grid& grid, const Cursor& cursor) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (!shown_valid || grid.at(r, c) != shown.at(r, c)) draw_cell(r, c, grid.at(r, c));
  shown = grid;
  shown_valid = true;
  const int want = cursor.visible ? 1 : 0;
  if (want != cursor_state) {
    curs_set(want);
    cursor_state = want;
  }
  if (cursor.visible && Grid::inside(cursor.row, cursor.col))
    wmove(stdscr, cursor.row - 1, cursor.col - 1);
  else
    wmove(stdscr, kRows - 1, kCols - 1);
  wrefresh(stdscr);
}

void NcursesTerminal::Impl::show_too_small() {
  const int rows = getmaxy(stdscr), cols = getmaxx(stdscr);
  const std::string message =
      "Cinetrove needs a terminal of at least 80 columns by 25 rows; this one is " +
      std::to_string(cols) + " x " + std::to_string(rows) + ". Enlarge it to go on.";
  wclear(stdscr);
  wattrset(stdscr, A_NORMAL);
  int row = 0;
  for (const std::string& line : wrap_words(message, cols)) {
    if (row >= rows) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), cols);
  }
  curs_set(0);
  cursor_state = 0;
  shown_valid = false;
  wrefresh(stdscr);
}

// Takes no keys while the grid cannot be seen; only a resize counts.
void NcursesTerminal::Impl::wait_until_large_enough() {
  show_too_small();
  for (;;) {
    const Decoded d = decoder.next(input, -1);
    if (d.kind != Decoded::Kind::Resized) continue;
    if (!too_small()) break;
    show_too_small();
  }
  wclear(stdscr);
  shown_valid = false;
  draw(last, last_cursor);
}

void NcursesTerminal::Impl::after_resize() {
  if (too_small()) {
    wait_until_large_enough();
    return;
  }
  wclear(stdscr);
  shown_valid = false;
  draw(last, last_cursor);
}

std::optional<std::string> NcursesTerminal::why_not_usable() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    return "Cinetrove must be started in a terminal (standard input and output)";
  return unusable_terminal_type(std::getenv("TERM"));
}

NcursesTerminal::NcursesTerminal() {
  if (g_terminal_alive) throw std::runtime_error("only one terminal can be open at a time");
  if (auto why = why_not_usable()) throw std::runtime_error(*why);

  // Glyphs are drawn and keys read as Unicode, so the character type of
  // the locale must be UTF-8 whatever the environment says.
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  auto impl = std::make_unique<Impl>();
  if (::tcgetattr(STDIN_FILENO, &g_fatal_restore.shell_modes) == 0)
    g_fatal_restore.have_shell_modes = true;
  impl->screen = newterm(nullptr, stdout, stdin);
  if (impl->screen == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type \"") + (term ? term : "") +
                             "\"");
  }
  set_term(impl->screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  impl->set_up_colours();
  impl->decoder = KeyDecoder(impl->bind_keys());
  curs_set(0);
  impl->cursor_state = 0;
  impl->arm_fatal_signals();
  g_terminal_alive = true;
  impl_ = std::move(impl);

  // The blank screen the system starts from, or the message in a terminal
  // too small for it.
  if (Impl::too_small())
    impl_->show_too_small();
  else
    impl_->draw(impl_->last, impl_->last_cursor);
  if (speaks_xterm_modes()) send_to_terminal(kAskKeyModes);
}

NcursesTerminal::~NcursesTerminal() {
  impl_->disarm_fatal_signals();
  if (!impl_->suspended) {
    if (speaks_xterm_modes()) send_to_terminal(kRestoreKeyModes);
    curs_set(1);
    endwin();
  }
  delscreen(impl_->screen);
  g_terminal_alive = false;
}

void NcursesTerminal::present(const Grid& grid, const Cursor& cursor) {
  impl_->last = grid;
  impl_->last_cursor = cursor;
  if (impl_->suspended) return;
  if (Impl::too_small()) {
    if (impl_->shown_valid) impl_->show_too_small();
    return;
  }
  impl_->draw(grid, cursor);
}

std::optional<int> NcursesTerminal::read_key(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // A long run asks whether a key is waiting after every record and every
  // block it prints; each answer from the library costs a system call. Once
  // it found none, the answer stands for a moment no one can type within.
  if (timeout_ms == 0 && Clock::now() < impl_->quiet_until) return std::nullopt;
  const bool forever = timeout_ms < 0;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);
  for (;;) {
    if (Impl::too_small()) impl_->wait_until_large_enough();
    int wait = -1;
    if (!forever) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    const Decoded d = impl_->decoder.next(impl_->input, wait);
    switch (d.kind) {
      case Decoded::Kind::Key:
        return d.key;
      case Decoded::Kind::Resized:
        impl_->after_resize();
        break;
      case Decoded::Kind::TimedOut:
        // A read that waits for ever can still come back early (a signal).
        if (!forever) {
          if (timeout_ms == 0) impl_->quiet_until = Clock::now() + kQuietAfterNoKey;
          return std::nullopt;
        }
        break;
      case Decoded::Kind::Ignored:
        break;
      case Decoded::Kind::Refused:
        ::beep();  // typed, but the code page has nothing near it
        break;
    }
    if (!forever && Clock::now() >= deadline) return std::nullopt;
  }
}

void NcursesTerminal::beep() { ::beep(); }

bool NcursesTerminal::monochrome() const { return impl_->colours == Colours::None; }

NcursesTerminal::Colours NcursesTerminal::colours() const { return impl_->colours; }

void NcursesTerminal::suspend() {
  if (impl_->suspended) return;
  impl_->disarm_fatal_signals();
  def_prog_mode();
  if (speaks_xterm_modes()) send_to_terminal(kRestoreKeyModes);
  curs_set(1);
  endwin();
  impl_->suspended = true;
}

void NcursesTerminal::resume() {
  if (!impl_->suspended) return;
  impl_->suspended = false;
  reset_prog_mode();
  impl_->arm_fatal_signals();
  impl_->cursor_state = -1;
  clearok(curscr, TRUE);
  impl_->shown_valid = false;
  if (Impl::too_small())
    impl_->show_too_small();
  else
    impl_->draw(impl_->last, impl_->last_cursor);
  if (speaks_xterm_modes()) send_to_terminal(kAskKeyModes);
}

}  // namespace cinetrove::host
