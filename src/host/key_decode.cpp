#include "host/key_decode.h"

#include <algorithm>
#include <charconv>

#include "host/cp437.h"
#include "host/keys.h"
#include "host/text.h"

// Only the KEY_* constants are taken from the library's header.
#define NCURSES_NOMACROS
#include <curses.h>

namespace cinetrove::host {
namespace {

constexpr char32_t kEsc = 27;
constexpr int kCtrlA = 577;  // Ctrl-A to Ctrl-Z: 577 to 602 (Ctrl-Q 593)

static_assert(kCtrlA + ('Q' - 'A') == key::CtrlQ);

bool is_ascii_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The numbers of a parameter string: "27;5;13" -> {27, 5, 13}; an empty
// field is 0; "97:65" (a sub-parameter) counts as 97. nullopt when a
// field is not a number (private markers such as '<' or '?').
std::optional<std::vector<int>> parse_params(std::string_view params) {
  std::vector<int> out;
  if (params.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = params.find(';', start);
    std::string_view field =
        params.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    field = field.substr(0, field.find(':'));
    int value = 0;
    if (!field.empty()) {
      auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (ec != std::errc() || ptr != field.data() + field.size()) return std::nullopt;
    }
    out.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The modifiers of an xterm-style modifier parameter (1 + a bit each for
// Shift, Alt, Ctrl and Meta; Meta counts as Alt; lock bits are dropped).
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
  bool any() const { return shift || alt || ctrl; }
};

Modifiers modifiers_of(int param) {
  const int bits = param > 1 ? param - 1 : 0;
  return {(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// Home, End, PgUp, PgDn, the arrows, Ins and Del with modifiers. Shift
// changes nothing (as on the PC keyboard); Ctrl makes the four keys the
// system has Ctrl codes for; every other combination is no system key.
std::optional<int> modified_navigation(int plain, Modifiers m) {
  if (!m.any() || (m.shift && !m.alt && !m.ctrl)) return plain;
  if (m.ctrl && !m.alt) {
    switch (plain) {
      case key::Home:
        return key::CtrlHome;
      case key::End:
        return key::CtrlEnd;
      case key::PgUp:
        return key::CtrlPgUp;
      case key::PgDn:
        return key::CtrlPgDn;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// A character key with modifiers, as xterm's modifyOtherKeys
// (ESC [ 27 ; m ; k ~) and the CSI u form (ESC [ k ; m u) report it.
std::optional<int> modified_character(int ch, Modifiers m) {
  switch (ch) {
    case 13:
      if (m.alt) return std::nullopt;
      if (m.ctrl) return key::CtrlEnter;
      return m.shift ? key::ShiftEnter : key::Enter;
    case 27:
      if (m.alt) return std::nullopt;
      return m.ctrl ? key::Cancel : key::Esc;
    case 9:
      return m.any() ? std::nullopt : std::optional<int>(key::Tab);
    case 8:
    case 127:
      return (m.alt || m.ctrl) ? std::nullopt : std::optional<int>(key::Backspace);
    case ' ':
      if (m.alt) return std::nullopt;
      return m.ctrl ? key::CtrlSpace : ' ';
    default:
      break;
  }
  if (is_ascii_letter(ch)) {
    if (m.alt && !m.ctrl) return key::alt(static_cast<char>(ch));
    // Ctrl with a letter is its control character, as when typed without
    // the extended report: Ctrl-M Enter, Ctrl-J Ctrl-Enter, Ctrl-Q 593.
    if (m.ctrl && !m.alt) return key_from_char(static_cast<char32_t>(ch & 0x1F));
    if (m.alt || m.ctrl) return std::nullopt;
    if (m.shift && ch >= 'a') return ch - 'a' + 'A';
    return ch;
  }
  if (m.alt || m.ctrl || ch < 32) return std::nullopt;
  return key_from_char(static_cast<char32_t>(ch));
}

// ESC [ n ~ (with an optional modifier: ESC [ n ; m ~).
std::optional<int> tilde_key(int n, Modifiers m) {
  auto fkey = [&](int f) -> std::optional<int> {
    return m.any() ? std::nullopt : std::optional<int>(key::F1 + f - 1);
  };
  switch (n) {
    case 1:
    case 7:
      return modified_navigation(key::Home, m);
    case 2:
      return modified_navigation(key::Ins, m);
    case 3:
      return modified_navigation(key::Del, m);
    case 4:
    case 8:
      return modified_navigation(key::End, m);
    case 5:
      return modified_navigation(key::PgUp, m);
    case 6:
      return modified_navigation(key::PgDn, m);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return fkey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return fkey(n - 11);
    default:
      return std::nullopt;  // F11, F12 and beyond have no system code
  }
}

// The keypad in application mode (ESC O p is 0, ESC O M is Enter, ...).
std::optional<int> keypad_key(char final) {
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'M':
      return key::Enter;
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<int> KeyBindings::find(int library_code) const {
  for (const auto& [code, key] : bindings_)
    if (code == library_code) return key;
  return std::nullopt;
}

const std::vector<KnownSequence>& known_sequences() {
  static const std::vector<KnownSequence> table = {
      {"kHOM5", "\033[1;5H", key::CtrlHome},
      {"kEND5", "\033[1;5F", key::CtrlEnd},
      {"kPRV5", "\033[5;5~", key::CtrlPgUp},
      {"kNXT5", "\033[6;5~", key::CtrlPgDn},
      {"kUP", "\033[1;2A", key::Up},
      {"kDN", "\033[1;2B", key::Down},
      // xterm with modifyOtherKeys 1
      {nullptr, "\033[27;2;13~", key::ShiftEnter},
      {nullptr, "\033[27;5;13~", key::CtrlEnter},
      {nullptr, "\033[27;6;13~", key::CtrlEnter},
      {nullptr, "\033[27;5;27~", key::Cancel},
      {nullptr, "\033[27;5;32~", key::CtrlSpace},
      // the CSI u form (tmux's extended keys, xterm's formatOtherKeys)
      {nullptr, "\033[13;2u", key::ShiftEnter},
      {nullptr, "\033[13;5u", key::CtrlEnter},
      {nullptr, "\033[13;6u", key::CtrlEnter},
      {nullptr, "\033[27;5u", key::Cancel},
      {nullptr, "\033[32;5u", key::CtrlSpace},
  };
  return table;
}

std::optional<int> key_from_library_code(int code, const KeyBindings& bindings) {
  if (std::optional<int> bound = bindings.find(code)) return bound;
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::F1 + (code - KEY_F(1));
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
    case KEY_SHOME:
      return key::Home;
    case KEY_END:
    case KEY_C1:
    case KEY_SEND:
      return key::End;
    case KEY_PPAGE:
    case KEY_A3:
    case KEY_SPREVIOUS:
      return key::PgUp;
    case KEY_NPAGE:
    case KEY_C3:
    case KEY_SNEXT:
      return key::PgDn;
    case KEY_IC:
    case KEY_SIC:
      return key::Ins;
    case KEY_DC:
    case KEY_SDC:
      return key::Del;
    case KEY_UP:
    case KEY_SR:
      return key::Up;
    case KEY_DOWN:
    case KEY_SF:
      return key::Down;
    case KEY_LEFT:
    case KEY_SLEFT:
      return key::Left;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return key::Right;
    case KEY_BACKSPACE:
      return key::Backspace;
    case KEY_ENTER:
      return key::Enter;
    default:
      return std::nullopt;
  }
}

std::optional<int> key_from_char(char32_t ch) {
  switch (ch) {
    case 0:
      return key::CtrlSpace;
    case 8:
    case 127:
      return key::Backspace;
    case 9:
      return key::Tab;
    case 10:
      return key::CtrlEnter;  // Ctrl-Enter on the PC keyboard, Ctrl-J here
    case 13:
      return key::Enter;
    case kEsc:
      return std::nullopt;
    default:
      break;
  }
  if (ch < 27) return kCtrlA - 1 + static_cast<int>(ch);
  if (ch < 32) return std::nullopt;
  if (ch < 127) return static_cast<int>(ch);
  // Beyond ASCII only the code page's own characters are keys; its
  // control-code glyphs (☺, ►, ⌂) are not typed characters.
  std::optional<std::uint8_t> code = cp437::from_unicode(ch);
  if (!code || *code < 128) return std::nullopt;
  return *code;
}

std::optional<int> key_from_sequence(char introducer, std::string_view params, char final) {
  std::optional<std::vector<int>> p = parse_params(params);
  if (!p) return std::nullopt;
  auto param = [&](std::size_t i, int fallback) {
    return i < p->size() && (*p)[i] != 0 ? (*p)[i] : fallback;
  };
  const Modifiers m = modifiers_of(param(1, 1));

  if (introducer == 'O') {
    if (std::optional<int> k = keypad_key(final)) return k;
  } else if (introducer != '[') {
    return std::nullopt;
  }
  switch (final) {
    case 'A':
      return modified_navigation(key::Up, m);
    case 'B':
      return modified_navigation(key::Down, m);
    case 'C':
      return modified_navigation(key::Right, m);
    case 'D':
      return modified_navigation(key::Left, m);
    case 'H':
      return modified_navigation(key::Home, m);
    case 'F':
      return modified_navigation(key::End, m);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      if (m.any()) return std::nullopt;
      return key::F1 + (final - 'P');
    case '~':
      if (introducer != '[' || p->empty()) return std::nullopt;
      if ((*p)[0] == 27) return p->size() == 3 ? modified_character((*p)[2], m) : std::nullopt;
      return tilde_key((*p)[0], m);
    case 'u':
      if (introducer != '[' || p->empty()) return std::nullopt;
      return modified_character((*p)[0], m);
    default:
      return std::nullopt;  // Shift-Tab (Z), the keypad 5 (E), reports the system never asks for
  }
}

std::optional<RawInput> KeyDecoder::read(InputSource& source, int timeout_ms) {
  if (!pushed_back_.empty()) {
    RawInput in = pushed_back_.front();
    pushed_back_.pop_front();
    return in;
  }
  return source.next(timeout_ms);
}

Decoded KeyDecoder::next(InputSource& source, int timeout_ms) {
  if (!spelled_.empty()) {
    const int k = spelled_.front();
    spelled_.pop_front();
    return Decoded::of(k);
  }
  std::optional<RawInput> in = read(source, timeout_ms);
  if (!in) return {};
  if (in->is_key) {
    if (in->value == KEY_RESIZE) return {Decoded::Kind::Resized, 0};
    std::optional<int> k = key_from_library_code(in->value, bindings_);
    return k ? Decoded::of(*k) : Decoded{Decoded::Kind::Ignored, 0};
  }
  if (in->value == static_cast<int>(kEsc)) return after_escape(source);
  return typed_character(static_cast<char32_t>(in->value));
}

Decoded KeyDecoder::typed_character(char32_t ch) {
  if (std::optional<int> k = key_from_char(ch)) return Decoded::of(*k);
  if (ch < 0x80) return {Decoded::Kind::Ignored, 0};  // a control character that is no key
  if (ch >= 0x0300 && ch <= 0x036F) return {Decoded::Kind::Ignored, 0};  // a combining accent
  const std::optional<std::string> spelt = text::nearest_cp437(ch);
  const auto typeable = [](char c) {
    return key::is_printable(static_cast<unsigned char>(c)) && c != 127;
  };
  if (!spelt || spelt->empty() || !std::all_of(spelt->begin(), spelt->end(), typeable)) {
    return {Decoded::Kind::Refused, 0};
  }
  for (std::size_t i = 1; i < spelt->size(); ++i)
    spelled_.push_back(static_cast<unsigned char>((*spelt)[i]));
  return Decoded::of(static_cast<unsigned char>(spelt->front()));
}

// ESC has come: it starts a sequence, makes an Alt-letter, or stands alone.
// When what follows cannot belong to it (another ESC, a key, Enter, a
// character beyond ASCII), the ESC was a key of its own, typed just before.
Decoded KeyDecoder::after_escape(InputSource& source) {
  std::optional<RawInput> in = read(source, follow_ms_);
  if (!in) return Decoded::of(key::Esc);
  if (!in->is_key) {
    const int c = in->value;
    if (c == '[') return control_sequence(source, '[');
    if (c == 'O') {
      std::optional<RawInput> after = read(source, follow_ms_);
      if (!after) return Decoded::of(key::alt('O'));
      pushed_back_.push_front(*after);
      return control_sequence(source, 'O');
    }
    if (is_ascii_letter(c)) return Decoded::of(key::alt(static_cast<char>(c)));
    if (c >= 32 && c < 127) return {Decoded::Kind::Ignored, 0};  // Alt with a digit or a sign
  }
  pushed_back_.push_front(*in);
  return Decoded::of(key::Esc);
}

// The rest of ESC [ ... or ESC O ...: parameter and intermediate
// characters up to a final character.
Decoded KeyDecoder::control_sequence(InputSource& source, char introducer) {
  constexpr std::size_t kLongest = 32;
  std::string params;
  bool too_long = false;
  for (;;) {
    std::optional<RawInput> in = read(source, follow_ms_);
    if (!in) return {Decoded::Kind::Ignored, 0};  // cut short, or Alt-[
    if (in->is_key || in->value < 0x20 || in->value > 0x7E) {
      pushed_back_.push_front(*in);
      return {Decoded::Kind::Ignored, 0};
    }
    const char c = static_cast<char>(in->value);
    if (c >= 0x40) {
      if (too_long) return {Decoded::Kind::Ignored, 0};
      std::optional<int> k = key_from_sequence(introducer, params, c);
      return k ? Decoded::of(*k) : Decoded{Decoded::Kind::Ignored, 0};
    }
    if (params.size() < kLongest)
      params += c;
    else
      too_long = true;
  }
}

}  // namespace cinetrove::host
