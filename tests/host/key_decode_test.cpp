// Key decoding: what the terminal library and raw escape sequences deliver,
// turned into the system's key codes, from tables of byte strings whose
// rows name the rule they check.
#include "host/key_decode.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "host/cp437.h"
#include "host/keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace cinetrove::host {
namespace {

// Inputs as the terminal library would hand them over, given as UTF-8
// bytes (each character one input), library key codes, and gaps: a gap is
// a pause longer than any wait for the rest of a sequence.
struct Gap {};
using Item = std::variant<std::string, int, Gap>;

// Replays a script without any real waiting. An empty optional in the queue is a pause, and a
// queue that has run out answers the same way, so `empty()` is what tells the two apart.
class ScriptSource final : public InputSource {
 public:
  explicit ScriptSource(const std::vector<Item>& items) {
    for (const Item& item : items) {
      if (const auto* text = std::get_if<std::string>(&item)) {
        // Each pass must take one character off the front of the view, or the loop would not end.
        // Bytes that do not decode go in as U+FFFD, the replacement character.
        std::string_view in = *text;
        while (!in.empty())
          queue_.push_back(RawInput::chr(cp437::decode_utf8(in).value_or(0xFFFD)));
      } else if (const auto* code = std::get_if<int>(&item)) {
        queue_.push_back(RawInput::key(*code));
      } else {
        // The pause keeps its place in the queue, so it falls between the inputs on either side of
        // it.
        queue_.push_back(std::nullopt);
      }
    }
  }
  // The wait asked for is ignored. A queued pause is used up by one call, and the call after it
  // delivers the next input, just as a key pressed after the wait ran out would arrive.
  std::optional<RawInput> next(int) override {
    if (queue_.empty()) return std::nullopt;
    std::optional<RawInput> in = queue_.front();
    queue_.pop_front();
    return in;
  }
  bool empty() const { return queue_.empty(); }

 private:
  std::deque<std::optional<RawInput>> queue_;
};

// A typed character refused (the terminal beeps for it).
constexpr int kBeep = -1;

// Every key the inputs make, in order, kBeep for a refused character;
// ignored inputs leave nothing.
std::vector<int> decode_all(const std::vector<Item>& items, const KeyBindings& bindings = {}) {
  ScriptSource source(items);
  KeyDecoder decoder(bindings);
  std::vector<int> keys;
  // The limit turns a decoder that never reports a time-out into a failed comparison instead of a
  // test that hangs.
  for (int guard = 0; guard < 1000; ++guard) {
    Decoded d = decoder.next(source, 0);
    if (d.kind == Decoded::Kind::Key) keys.push_back(d.key);
    if (d.kind == Decoded::Kind::Refused) keys.push_back(kBeep);
    // A time-out with inputs still queued is only a scripted pause, so decoding goes on. Both
    // conditions are needed: stopping at the first time-out would lose the "a" in "Esc, pause,
    // letter".
    if (d.kind == Decoded::Kind::TimedOut && source.empty()) break;
  }
  return keys;
}

// Joined at run time because a hex escape in a literal takes every hex digit after it: "\x1ba"
// would be read as one oversized character, not as Esc and the letter a.
std::string esc(std::string_view rest) { return "\x1b" + std::string(rest); }

struct Case {
  const char* what;
  std::vector<Item> inputs;
  std::vector<int> keys;
};

// Each row gets a new decoder and source, so a half-read sequence or a waiting second key cannot
// leak into the next row. A failed row does not stop the ones after it.
void run(const std::vector<Case>& cases, const KeyBindings& bindings = {}) {
  for (const Case& c : cases) EXPECT_EQ(decode_all(c.inputs, bindings), c.keys) << c.what;
}

// Library codes are ints in the item list, which keeps them apart from characters with the same
// number. A row that expects an empty list also checks that the key is dropped silently, since a
// refusal would show up as kBeep.
TEST(KeyDecode, LibraryKeyCodes) {
  run({
      {"F1 to F10",
       {KEY_F(1), KEY_F(2), KEY_F(7), KEY_F(9), KEY_F(10)},
       {key::F1, key::F2, key::F7, key::F9, key::F10}},
      {"F11, F12 and shifted F-keys are no keys", {KEY_F(11), KEY_F(12), KEY_F(13), KEY_F(25)}, {}},
      {"navigation",
       {KEY_HOME, KEY_END, KEY_PPAGE, KEY_NPAGE, KEY_IC, KEY_DC},
       {key::Home, key::End, key::PgUp, key::PgDn, key::Ins, key::Del}},
      {"arrows",
       {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT},
       {key::Up, key::Down, key::Left, key::Right}},
      {"shifted navigation is plain",
       {KEY_SHOME, KEY_SEND, KEY_SPREVIOUS, KEY_SNEXT, KEY_SLEFT, KEY_SRIGHT, KEY_SR, KEY_SF,
        KEY_SDC, KEY_SIC},
       {key::Home, key::End, key::PgUp, key::PgDn, key::Left, key::Right, key::Up, key::Down,
        key::Del, key::Ins}},
      {"keypad corners",
       {KEY_A1, KEY_A3, KEY_C1, KEY_C3},
       {key::Home, key::PgUp, key::End, key::PgDn}},
      {"backspace and keypad enter", {KEY_BACKSPACE, KEY_ENTER}, {key::Backspace, key::Enter}},
      {"back tab and mouse are no keys", {KEY_BTAB, KEY_MOUSE}, {}},
  });
}

// The library hands out such codes while the program runs, so the decoder cannot have them built
// in. The numbers here are arbitrary: 540 gives Ctrl-Home only through the binding, and the
// unbound 541 vanishes without a beep.
TEST(KeyDecode, CodesAssignedAtRunTimeGoThroughTheBindings) {
  KeyBindings b;
  b.bind(540, key::CtrlHome);
  b.bind(535, key::CtrlEnd);
  b.bind(0x6001, key::CtrlEnter);
  run({{"bound codes", {540, 535, 0x6001}, {key::CtrlHome, key::CtrlEnd, key::CtrlEnter}},
       {"an unbound extended code", {541}, {}}},
      b);
  EXPECT_EQ(decode_all({540}), std::vector<int>{}) << "without the binding the code means nothing";
}

// A Ctrl-letter with no key name here is 576 plus its control code: Ctrl-A is 1 and gives 577,
// Ctrl-C gives 579 and Ctrl-Z, 26, gives 602. The codes that are also Enter, Tab or Backspace give
// those keys instead. NUL is built with a count because a plain literal would end at it and be
// empty.
TEST(KeyDecode, ControlCharacters) {
  run({
      {"CR is Enter", {"\r"}, {key::Enter}},
      {"LF (Ctrl-J) is Ctrl-Enter", {"\n"}, {key::CtrlEnter}},
      {"TAB", {"\t"}, {key::Tab}},
      {"BS and DEL are Backspace", {"\x08\x7f"}, {key::Backspace, key::Backspace}},
      {"NUL is Ctrl-Space", {std::string(1, '\0')}, {key::CtrlSpace}},
      {"Ctrl-letters", {"\x01\x11\x1a\x03"}, {577, key::CtrlQ, 602, 579}},
      {"the other controls are no keys", {"\x1c\x1d\x1e\x1f"}, {}},
  });
}

// The expected numbers are code page 437 positions, so é arrives as 130 and not as its Unicode
// value 233. The smiling face has a place in that page too, but at code 1, which as a key would be
// mistaken for a control character; it is refused instead.
TEST(KeyDecode, PrintableCharactersAreTheirCodePageCodes) {
  run({
      {"ASCII", {" aZ5~"}, {' ', 'a', 'Z', '5', '~'}},
      {"accented letters", {"éñÇü"}, {130, 164, 128, 129}},
      {"signs and box drawing", {"£½█═"}, {156, 171, 219, 205}},
      {"no-break space is 255", {"\u00A0"}, {255}},
      {"a character with nothing near it beeps", {"日"}, {kBeep}},
      {"glyphs of control codes are not typed characters", {"☺⌂►"}, {kBeep, kBeep, kBeep}},
      {"C1 controls", {"\u0085"}, {kBeep}},
  });
}

// One input can make no key, one or two. For the ligature the decoder has to hold back the "e" and
// give it on the next call before it reads anything more, which the rows with "u" and F1 after it
// check. The combining accent is dropped without a beep, unlike a character that has no spelling.
TEST(KeyDecode, CharactersTheCodePageLacksComeAsTheirNearestSpelling) {
  run({
      {"capital A grave", {"À bout"}, {'A', ' ', 'b', 'o', 'u', 't'}},
      {"a tilde", {"São"}, {'S', 'a', 'o'}},
      {"curly quotes and dashes", {"’“”—–"}, {'\'', '"', '"', '-', '-'}},
      {"the euro sign", {"€"}, {'E'}},
      {"a ligature is two keys, then what follows", {"œu"}, {'o', 'e', 'u'}},
      {"a combining accent adds nothing", {"e\u0301"}, {'e'}},
      {"the spelling is not broken by a key after it", {"œ", KEY_F(1)}, {'o', 'e', key::F1}},
  });
}

// Esc is ambiguous until the next input or a pause. With "a" straight after it the pair is Alt-A;
// with a gap between them it is Esc and then a plain "a". When the next input cannot join the Esc,
// as with Enter or é, both must come out, in order. ESC O also begins the keypad sequences, so it
// counts as Alt-O only when nothing follows.
TEST(KeyDecode, EscapeAloneAndAltLetters) {
  run({
      {"lone Esc", {"\x1b"}, {key::Esc}},
      {"Esc, pause, letter", {"\x1b", Gap{}, "a"}, {key::Esc, 'a'}},
      {"Alt-letters", {esc("a"), esc("z"), esc("c")}, {key::AltA, key::AltZ, key::alt('c')}},
      {"Alt with Shift is the same Alt-letter", {esc("Q")}, {key::alt('q')}},
      {"ESC O alone is Alt-O", {esc("O")}, {key::alt('o')}},
      {"Alt with a digit or sign is no key", {esc("1"), esc("-")}, {}},
      {"two Esc in a row", {"\x1b\x1b"}, {key::Esc, key::Esc}},
      {"Esc then a key at once", {"\x1b", KEY_DOWN}, {key::Esc, key::Down}},
      {"Esc then Enter at once", {"\x1b\r"}, {key::Esc, key::Enter}},
      {"Esc then a sequence", {esc("\x1b[A")}, {key::Esc, key::Up}},
      {"Esc then an accented letter", {"\x1bé"}, {key::Esc, 130}},
      {"xterm's 8-bit meta arrives as the accented letter itself", {"á"}, {160}},
  });
}

// The number after the semicolon is one more than the sum of Shift 1, Alt 2 and Ctrl 4. So "[1;5H"
// carries 5 - 1 = 4, Ctrl, and "[1;6H" carries 5, Ctrl with Shift. Shift is ignored on the moving
// keys but not on F1, where "[1;2P" gives nothing. A sequence that makes no key must still be read
// to its end, or the tail of "[?1;2c" would be typed into a field.
TEST(KeyDecode, SequencesTheLibraryDidNotRecognise) {
  run({
      {"arrows",
       {esc("[A"), esc("[B"), esc("[C"), esc("[D"), esc("OA")},
       {key::Up, key::Down, key::Right, key::Left, key::Up}},
      {"home and end",
       {esc("[H"), esc("[F"), esc("OH"), esc("OF"), esc("[1~"), esc("[4~"), esc("[7~"), esc("[8~")},
       {key::Home, key::End, key::Home, key::End, key::Home, key::End, key::Home, key::End}},
      {"ins del pgup pgdn",
       {esc("[2~"), esc("[3~"), esc("[5~"), esc("[6~")},
       {key::Ins, key::Del, key::PgUp, key::PgDn}},
      {"F1-F4 in SS3 and CSI form",
       {esc("OP"), esc("OQ"), esc("[R"), esc("OS")},
       {key::F1, key::F2, key::F3, key::F4}},
      {"F1-F10 in tilde form",
       {esc("[11~"), esc("[15~"), esc("[17~"), esc("[21~")},
       {key::F1, key::F5, key::F6, key::F10}},
      {"F11, F12 are no keys", {esc("[23~"), esc("[24~")}, {}},
      {"Ctrl-Home/End/PgUp/PgDn",
       {esc("[1;5H"), esc("[1;5F"), esc("[5;5~"), esc("[6;5~")},
       {key::CtrlHome, key::CtrlEnd, key::CtrlPgUp, key::CtrlPgDn}},
      {"Ctrl-Shift counts as Ctrl", {esc("[1;6H"), esc("[6;6~")}, {key::CtrlHome, key::CtrlPgDn}},
      {"Shift changes nothing",
       {esc("[1;2A"), esc("[1;2H"), esc("[3;2~"), esc("[5;2~")},
       {key::Up, key::Home, key::Del, key::PgUp}},
      {"Ctrl and Alt with keys the system has no code for",
       {esc("[1;5A"), esc("[1;3H"), esc("[3;5~"), esc("[1;2P"), esc("[15;5~")},
       {}},
      {"keypad in application mode",
       {esc("OM"), esc("Op"), esc("Oy"), esc("Ok")},
       {key::Enter, '0', '9', '+'}},
      {"Shift-Tab, mouse and other reports are no keys",
       {esc("[Z"), esc("[<0;10;5M"), esc("[?1;2c")},
       {}},
  });
}

// The two forms carry the same facts in a different order: "[27;5;13~" has the modifier before the
// character code, "[13;5u" has it after. A leading 27 is therefore not enough to tell them apart,
// since "[27;5u" is Esc itself with Ctrl. A letter with Ctrl becomes its control code first, so
// 106, "j", gives 10 and comes out as Ctrl-Enter, as a raw LF does. In "[97:65;3u" the part after
// the colon is ignored and 97 with Alt is Alt-A.
TEST(KeyDecode, DistinctEnterAndEscFromModifyOtherKeysAndCsiU) {
  run({
      {"Ctrl-Enter",
       {esc("[27;5;13~"), esc("[13;5u"), esc("[13;6u")},
       {key::CtrlEnter, key::CtrlEnter, key::CtrlEnter}},
      {"Shift-Enter", {esc("[27;2;13~"), esc("[13;2u")}, {key::ShiftEnter, key::ShiftEnter}},
      {"Ctrl-Esc", {esc("[27;5u"), esc("[27;5;27~")}, {key::Cancel, key::Cancel}},
      {"unmodified", {esc("[13u"), esc("[27u"), esc("[9u")}, {key::Enter, key::Esc, key::Tab}},
      {"Ctrl-Space", {esc("[32;5u"), esc("[27;5;32~")}, {key::CtrlSpace, key::CtrlSpace}},
      {"letters with modifiers",
       {esc("[97;3u"), esc("[27;3;122~"), esc("[113;5u"), esc("[97;2u"), esc("[97:65;3u")},
       {key::AltA, key::AltZ, key::CtrlQ, 'A', key::AltA}},
      {"Ctrl-letters that are control characters",
       {esc("[106;5u"), esc("[109;5u"), esc("[27;5;105~"), esc("[104;5u")},
       {key::CtrlEnter, key::Enter, key::Tab, key::Backspace}},
      {"Alt-Enter and Ctrl-Tab are no keys", {esc("[13;3u"), esc("[9;5u"), esc("[27;5;9~")}, {}},
      {"a character with a modifier", {esc("[33;2u"), esc("[233u"), esc("[49;5u")}, {'!', 130}},
  });
}

// What was read of a broken sequence is dropped, never typed, while the input that broke it is
// kept when it is a key in its own right: "[5" followed by CR still gives Enter. A letter is
// different, because it is a valid last byte: in "[1;x~" the x closes the sequence and disappears
// with it, and only the "~" is typed. The overlong row must be swallowed up to its "~", or its
// digits would appear as text.
TEST(KeyDecode, BrokenSequencesDoNotSwallowTheNextKey) {
  run({
      {"ESC [ alone", {esc("[")}, {}},
      {"cut short by a pause", {esc("[1;5"), Gap{}, "x"}, {'x'}},
      {"interrupted by a key", {esc("[1;"), KEY_F(1)}, {key::F1}},
      {"interrupted by Enter", {esc("[5\r")}, {key::Enter}},
      {"far too long", {esc("[" + std::string(200, '1') + "~"), "y"}, {'y'}},
      {"parameters that are no numbers", {esc("[1;=5~"), esc("[>1;2~")}, {}},
      {"a letter ends a sequence early", {esc("[1;x~")}, {'~'}},
  });
}

// A resize is reported as a kind of its own, and the "a" queued behind it must survive to the next
// call. The last call finds the script used up, which the source reports as a time-out.
TEST(KeyDecode, ResizeAndTimeOut) {
  ScriptSource source({KEY_RESIZE, "a"});
  KeyDecoder decoder({});
  EXPECT_EQ(decoder.next(source, -1).kind, Decoded::Kind::Resized);
  EXPECT_EQ(decoder.next(source, -1), Decoded::of('a'));
  EXPECT_EQ(decoder.next(source, 10).kind, Decoded::Kind::TimedOut);
}

// The sequences taught to the library must mean, byte by byte, the key the
// table says: whether the library or the decoder recognises one, the
// system sees the same key.
TEST(KeyDecode, KnownSequencesDecodeToTheirKeys) {
  // No bindings are passed, so the decoder has to work each sequence out from its bytes. The whole
  // result is compared, so a sequence that made its key and then left a stray character would fail
  // too.
  for (const KnownSequence& s : known_sequences()) {
    // Asserted, not just expected, because front() on an empty sequence is undefined.
    ASSERT_FALSE(s.bytes.empty());
    ASSERT_EQ(s.bytes.front(), '\x1b');
    // The message leaves off the leading Esc, so that printing a failure does not send the
    // sequence to the terminal.
    EXPECT_EQ(decode_all({std::string(s.bytes)}), std::vector<int>{s.key}) << s.bytes.substr(1);
  }
}

}  // namespace
}  // namespace cinetrove::host
