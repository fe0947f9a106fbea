// Key decoding: what the terminal library delivers, turned into the
// system's key codes (host/keys.h).
//
// The library (ncursesw with the keypad on) hands over two kinds of input:
// key codes for the sequences it recognises (KEY_F(1), KEY_HOME, codes of
// extended capabilities such as kHOM5, and codes given to sequences with
// define_key) and characters (Unicode code points) for everything else.
// A sequence it does not know arrives as its characters one by one: ESC,
// '[', '1', ';', '5', 'H'. The decoder reads those inputs from an
// InputSource and puts the keys together, so that the same key is
// recognised whichever way it came:
//
//   KEY_HOME, ESC [ H, ESC [ 1 ~, ESC O H           -> Home
//   kHOM5's code, ESC [ 1 ; 5 H                     -> Ctrl-Home
//   ESC a, ESC A, ESC [ 97 ; 3 u                    -> Alt-A
//   ESC [ 27 ; 5 ; 13 ~, ESC [ 13 ; 5 u, LF          -> Ctrl-Enter
//   ESC [ 27 ; 5 u, ESC [ 27 ; 5 ; 27 ~             -> Ctrl-Esc (cancel)
//   é (U+00E9)                                      -> 130, its CP437 code
//   À (U+00C0), ’ (U+2019), œ (U+0153)              -> 'A', '\'', 'o' 'e'
//   日 (U+65E5)                                     -> refused (beep)
//
// A typed character that code page 437 lacks is taken as its nearest code
// page 437 spelling (host/text.h), one key per byte; one with none is
// Refused, so that the terminal beeps; a combining accent is ignored (the
// letter before it stands for both). Nothing typed is dropped silently.
//
// Codes the terminal library assigns at run time (extended capabilities,
// define_key) are not constants: a KeyBindings table says which of them
// stands for which system key. Nothing here calls the terminal library, so
// every rule can be tested from tables of inputs.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cinetrove::host {

// One input from the terminal library: a key code (get_wch said
// KEY_CODE_YES) or a character.
struct RawInput {
  bool is_key = false;
  int value = 0;  // the key code, or the character's code point
  bool operator==(const RawInput&) const = default;
  static RawInput key(int code) { return {true, code}; }
  static RawInput chr(char32_t ch) { return {false, static_cast<int>(ch)}; }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next input, waiting up to timeout_ms (-1: for ever, 0: not at
  // all); nullopt when none came in time.
  virtual std::optional<RawInput> next(int timeout_ms) = 0;
};

// Library key codes that stand for system keys, beyond the fixed KEY_*
// constants the decoder knows itself.
class KeyBindings {
 public:
  void bind(int library_code, int system_key) { bindings_.emplace_back(library_code, system_key); }
  std::optional<int> find(int library_code) const;

 private:
  std::vector<std::pair<int, int>> bindings_;
};

// A terminal sequence worth teaching the terminal library (define_key)
// when the terminal description does not name it, and the key it is.
struct KnownSequence {
  const char* capability;  // the extended capability that names it, or nullptr
  std::string_view bytes;
  int key;
};
// Ctrl-Home, Ctrl-End, Ctrl-PgUp and Ctrl-PgDn as xterm and tmux send
// them, and the distinct Shift-Enter, Ctrl-Enter and Ctrl-Esc of xterm's
// modifyOtherKeys and of tmux's extended keys.
const std::vector<KnownSequence>& known_sequences();

// What one decoding step found.
struct Decoded {
  enum class Kind {
    Key,       // `key` holds a system key code
    Ignored,   // an input that stands for no system key (F11, Shift-Tab, a mouse report, ...)
    Resized,   // the terminal changed size (KEY_RESIZE)
    TimedOut,  // nothing came in time
    Refused,   // a typed character with nothing near it in code page 437 (beep)
  };
  Kind kind = Kind::TimedOut;
  int key = 0;
  bool operator==(const Decoded&) const = default;
  static Decoded of(int k) { return {Kind::Key, k}; }
};

// The system key of one library key code; nullopt for a code that stands
// for no system key. KEY_RESIZE is not a key: see KeyDecoder.
std::optional<int> key_from_library_code(int code, const KeyBindings& bindings);

// The system key of one character that came on its own (not after ESC):
// control characters are keys (CR Enter, LF Ctrl-Enter, TAB, BS and DEL
// Backspace, NUL Ctrl-Space, the others Ctrl-A to Ctrl-Z), printable ones
// their CP437 codes 32 to 255. nullopt for ESC (the decoder looks at what
// follows it) and for characters code page 437 lacks.
std::optional<int> key_from_char(char32_t ch);

// The system key of a control sequence: `params` is what stands between
// the introducer and the final character (for ESC [ 1 ; 5 H, introducer
// '[', params "1;5", final 'H'); the introducer is '[' (CSI) or 'O' (SS3).
// nullopt for a sequence that is no system key.
std::optional<int> key_from_sequence(char introducer, std::string_view params, char final);

class KeyDecoder {
 public:
  // follow_ms: how long to wait for the rest of a sequence once ESC has
  // come (the library has already waited its escape delay for sequences
  // it knows).
  explicit KeyDecoder(KeyBindings bindings, int follow_ms = 25)
      : bindings_(std::move(bindings)), follow_ms_(follow_ms) {}

  // Reads inputs until they make one key, or until timeout_ms passes with
  // nothing (-1: wait for ever). One input that stands for no key ends
  // the step as Ignored, so that the caller can keep its own deadline.
  Decoded next(InputSource& source, int timeout_ms);

 private:
  std::optional<RawInput> read(InputSource& source, int timeout_ms);
  Decoded after_escape(InputSource& source);
  Decoded control_sequence(InputSource& source, char introducer);

  Decoded typed_character(char32_t ch);

  KeyBindings bindings_;
  int follow_ms_;
  std::deque<RawInput> pushed_back_;
  std::deque<int> spelled_;  // the rest of a character spelled with more than one key
};

}  // namespace cinetrove::host
