/*
 * Turns three readable UTF-8 sources into lists of help pages, help topics and sort orders, and
 * converts text to code page 437 bytes. Each parser draws numbered lines from Lines, checks them
 * with check_text or name_fault, and reports through Faults. Pages and topics are gathered in a
 * draft that is closed when the next heading or the end of the text arrives, whereas a sort order
 * is complete on its own line. The parsed text stays in UTF-8; check_text and to_code_page_437
 * share code_of, so text that passes the check can also be converted.
 */
#include "setup/delivered_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "host/cp437.h"
#include "host/text.h"

namespace cinetrove::setup {
namespace {

// The code of a character, or nullopt. Only a code's own picture is
// taken (not the control character itself, nor a look-alike the screen
// would read), so every code is reached by one character. The pictures of
// NUL, LF and CR are refused: written as those bytes they would split a
// line of a text file.
std::optional<unsigned char> code_of(char32_t c) {
  const auto code = host::cp437::from_unicode(c);
  if (!code || *code == 0 || *code == '\n' || *code == '\r') return std::nullopt;
  if (host::cp437::to_unicode(*code) != c) return std::nullopt;
  return *code;
}

// Decodes UTF-8; nullopt on a malformed, overlong or surrogate sequence.
std::optional<std::u32string> decode_utf8(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    // The loop ends because this call takes the bytes it decoded off the front of s.
    const auto c = host::cp437::decode_utf8(s);
    if (!c) return std::nullopt;
    out.push_back(*c);
  }
  return out;
}

// Writes the code with at least four digits, lowest digit first and each next one put in front:
// 0x20AC yields C, AC, 0AC, 20AC and so "U+20AC", while 7 is filled up to "U+0007".
std::string hex(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string h;
  do {
    h.insert(h.begin(), kDigits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  while (h.size() < 4) h.insert(h.begin(), '0');
  return "U+" + h;
}

// Checks that a text can be stored; gives its length in characters, or
// says what is wrong with it.
struct TextCheck {
  // Stays 0 when there is a fault, so a caller that looks only at the length never reports bad
  // text a second time as too long.
  std::size_t length = 0;
  std::string fault;  // empty when the text is fine
};

// Stops at the first bad character, so a text gives at most one fault.
TextCheck check_text(std::string_view s) {
  auto decoded = decode_utf8(s);
  if (!decoded) return {0, "is not valid UTF-8"};
  for (char32_t c : *decoded) {
    // Tested before the general check so that a tab gets its own advice instead of the control
    // character message.
    if (c == U'\t') return {0, "holds a tab; use blanks"};
    if (!code_of(c)) {
      return {0, (c < 0x20 || c == 0x7F ? "holds a control character "
                                        : "holds a character that code page 437 lacks, ") +
                     hex(c)};
    }
  }
  // Each character passed code_of and so takes one byte in code page 437; an accented letter of
  // two UTF-8 bytes counts as 1 here.
  return {decoded->size(), ""};
}

using host::text::is_blank;
using host::text::trim;
using host::text::trim_right;
using host::text::upper;

// Splits at blanks only, so a tab stays inside its word, where name_fault or number refuses it.
// The results are views into s and live no longer than its text; a blank line gives an empty list.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Splits the text into numbered lines: LF ends a line, a CR before it is
// dropped, a byte order mark at the start is skipped.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {
    if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
  }
  // Hands out a view into the text given to the constructor, which must outlive it. A last line
  // without LF is still delivered, and a final LF adds no empty line: "a\nb" gives two lines,
  // "a\n" gives one.
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    const auto nl = rest_.find('\n');
    line = rest_.substr(0, nl);
    rest_ = nl == std::string_view::npos ? std::string_view{} : rest_.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Collects faults as "line N: ...".
class Faults {
 public:
  explicit Faults(std::vector<std::string>* sink) : sink_(sink) {}
  void add(int line, const std::string& what) {
    // Counted even without a sink, because parse_sort_orders compares counts to decide whether an
    // entry is kept.
    ++count_;
    if (sink_) sink_->push_back("line " + std::to_string(line) + ": " + what);
  }
  int count() const { return count_; }

 private:
  std::vector<std::string>* sink_;
  int count_ = 0;
};

// A procedure name, label or topic name: printable ASCII without blanks.
std::string name_fault(std::string_view name, std::size_t width, const char* what) {
  // Bytes of 0x80 and above are refused whether char is signed or not: they are negative and fall
  // below the blank, or lie beyond '~'.
  for (char c : name) {
    if (c <= ' ' || c > '~')
      return std::string(what) + " \"" + std::string(name) +
             "\" may hold only printable ASCII characters";
  }
  // Only ASCII is left at this point, so the byte count is the character count.
  if (name.size() > width) {
    return std::string(what) + " \"" + std::string(name) + "\" is " + std::to_string(name.size()) +
           " characters, at most " + std::to_string(width);
  }
  return "";
}

// The whole word must be a number: "12x" stops early and "+5" does not start, so both give
// nullopt, as does a value too large for int. "-1" is read as a number and left to the caller's
// range check.
std::optional<int> number(std::string_view word) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return v;
}

// One page while its lines are read.
struct PageDraft {
  HelpPageText page;
  bool ok = true;
  // Holds all lines read, even beyond three, so that finish_page can drop blank ones at the end
  // before it counts.
  std::vector<std::pair<int, std::string>> text;  // line number, text
};

// Closes a draft: drops the blank lines at its end, checks number and widths, and appends the page
// to out only if no fault was found since its @page line. The page is moved out, so the draft must
// be replaced or abandoned afterwards.
void finish_page(PageDraft& d, Faults& faults, std::vector<HelpPageText>& out) {
  while (!d.text.empty() && d.text.back().second.empty()) d.text.pop_back();
  // With four lines left, the fault names text[3], the first line too many, not the @page line.
  if (d.text.size() > d.page.lines.size()) {
    faults.add(d.text[d.page.lines.size()].first,
               "page " + d.page.proc + " " + d.page.label + " has more than three text lines");
    d.ok = false;
  }
  for (std::size_t i = 0; i < d.text.size() && i < d.page.lines.size(); ++i) {
    const auto& [line_no, text] = d.text[i];
    // Text with a bad character was reported when it was read; its length is 0 here, so it gets no
    // second fault.
    const std::size_t length = check_text(text).length;
    if (length > kHelpLineWidths[i]) {
      faults.add(line_no, "text line " + std::to_string(i + 1) + " of page " + d.page.proc + " " +
                              d.page.label + " is " + std::to_string(length) +
                              " characters, at most " + std::to_string(kHelpLineWidths[i]));
      d.ok = false;
    }
    d.page.lines[i] = text;
  }
  if (d.ok) out.push_back(std::move(d.page));
}

}  // namespace

// Converts all or nothing: one character without a code makes the whole result nullopt, and empty
// text gives an empty string.
std::optional<std::string> to_code_page_437(std::string_view utf8) {
  auto decoded = decode_utf8(utf8);
  if (!decoded) return std::nullopt;
  std::string out;
  out.reserve(decoded->size());
  for (char32_t c : *decoded) {
    auto code = code_of(c);
    if (!code) return std::nullopt;
    out.push_back(static_cast<char>(*code));
  }
  return out;
}

// A page stays open as draft until the next @page or the end of the text. After a fault the draft
// is kept with ok false, so the lines that follow still belong to it and are checked, but
// finish_page does not deliver it.
std::vector<HelpPageText> parse_help_pages(std::string_view text,
                                           std::vector<std::string>* errors) {
  Faults faults(errors);
  std::vector<HelpPageText> out;
  std::optional<PageDraft> draft;
  std::map<std::string, int> seen;  // upper-cased page name -> line of its @page
  Lines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const int n = lines.number();
    if (line.starts_with('#')) continue;
    if (line.starts_with('@')) {
      // The line begins with '@', so there is at least one word and front() is valid.
      const auto w = words(line);
      const std::string directive(w.front());
      if (directive == "@page") {
        // The page before is finished first, since emplace below discards the old draft.
        if (draft) finish_page(*draft, faults, out);
        draft.emplace();
        draft->page.line_no = n;
        // The draft already exists here, so the text under a malformed heading is not also
        // reported as standing before the first @page.
        if (w.size() != 3) {
          faults.add(n, "@page wants a procedure name and a label");
          draft->ok = false;
          continue;
        }
        draft->page.proc = std::string(w[1]);
        draft->page.label = std::string(w[2]);
        // Both names are checked before either result is looked at, so one run reports a bad
        // procedure name and a bad label together.
        for (auto fault : {name_fault(w[1], kHelpProcWidth, "procedure name"),
                           name_fault(w[2], kHelpLabelWidth, "label")}) {
          if (!fault.empty()) {
            faults.add(n, fault);
            draft->ok = false;
          }
        }
        // The two tests below make '%' in the label and %GLOBAL go together: "%global Blank%"
        // passes, "MainMenu Blank%" and "%GLOBAL Lookup" are faults.
        const bool global = upper(w[1]) == "%GLOBAL";
        const bool shared_label = w[2].find('%') != std::string_view::npos;
        if (shared_label && !global) {
          faults.add(n,
                     "a label containing '%' is looked up under %GLOBAL, not " + std::string(w[1]));
          draft->ok = false;
        } else if (global && !shared_label) {
          faults.add(n, "%GLOBAL holds only labels containing '%'; " + std::string(w[2]) +
                            " would never be shown");
          draft->ok = false;
        }
        // The NUL keeps the two names apart, so "AB" with "C" and "A" with "BC" are different
        // keys; name_fault refuses a NUL inside a name.
        const std::string key = upper(w[1]) + '\0' + upper(w[2]);
        // Emplace leaves an existing entry alone, so a third copy is also reported against the
        // line of the first. Pages with faults are entered too.
        if (auto [it, fresh] = seen.emplace(key, n); !fresh) {
          faults.add(n, "page " + std::string(w[1]) + " " + std::string(w[2]) +
                            " is already written on line " + std::to_string(it->second));
          draft->ok = false;
        }
        continue;
      }
      if (directive == "@colours" || directive == "@select") {
        if (!draft) {
          faults.add(n, directive + " before the first @page");
          continue;
        }
        // A blank line after @page is already stored as text, so a directive below it is refused
        // as well.
        if (!draft->text.empty()) {
          faults.add(n, directive + " must come before the page's text lines");
          draft->ok = false;
          continue;
        }
        if (directive == "@colours") {
          std::optional<int> fg, bg;
          // With a wrong number of words both stay empty, and the next test reports it.
          if (w.size() == 3) fg = number(w[1]), bg = number(w[2]);
          if (!fg || !bg) {
            faults.add(n, "@colours wants two numbers, foreground and background");
            draft->ok = false;
          } else if (*fg < 0 || *fg > 15 || *bg < 0 || *bg > 7) {
            faults.add(n, "colours " + std::to_string(*fg) + " on " + std::to_string(*bg) +
                              ": the foreground is 0 to 15, the background 0 to 7");
            draft->ok = false;
          } else if (*fg == *bg) {
            // Reached only with both numbers in range, so 4 on 4 is reported here but 8 on 8
            // already as a background above 7.
            faults.add(n, "colours " + std::to_string(*fg) + " on " + std::to_string(*bg) +
                              " would make the text invisible");
            draft->ok = false;
          } else {
            draft->page.fg = *fg;
            draft->page.bg = *bg;
          }
        } else if (w.size() == 1) {
          // A bare @select means a blank, which words() could not deliver as a word of its own.
          draft->page.select = ' ';
        } else if (w.size() == 2 && w[1].size() == 1 && w[1][0] > ' ' && w[1][0] <= '~') {
          draft->page.select = w[1][0];
        } else {
          faults.add(n, "@select wants one printable ASCII character");
          draft->ok = false;
        }
        continue;
      }
      faults.add(n, "unknown directive " + directive);
      if (draft) draft->ok = false;
      continue;
    }
    if (!draft) {
      if (!is_blank(line)) faults.add(n, "text before the first @page");
      continue;
    }
    const std::string_view kept = trim_right(line);
    if (auto check = check_text(kept); !check.fault.empty()) {
      faults.add(n, "the text " + check.fault);
      draft->ok = false;
    }
    // Stored even when faulty, so that the lines after it keep their place and are measured
    // against the right width.
    draft->text.emplace_back(n, std::string(kept));
  }
  if (draft) finish_page(*draft, faults, out);
  return out;
}

// Works with a draft like parse_help_pages, but once a topic is open a line beginning with '#' is
// text, and there is no limit on the number of lines.
std::vector<HelpTopicText> parse_help_topics(std::string_view text,
                                             std::vector<std::string>* errors) {
  Faults faults(errors);
  std::vector<HelpTopicText> out;
  std::map<std::string, int> seen;
  struct Draft {
    HelpTopicText topic;
    int line_no = 0;
    bool ok = true;
  };
  std::optional<Draft> draft;
  // Does nothing without an open topic, so it can be called before the first @topic and at the end
  // of an empty source.
  auto finish = [&] {
    if (!draft) return;
    auto& lines = draft->topic.lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) {
      faults.add(draft->line_no, "topic " + draft->topic.topic + " has no text");
      draft->ok = false;
    }
    if (draft->ok) out.push_back(std::move(draft->topic));
    draft.reset();
  };

  Lines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const int n = lines.number();
    if (line.starts_with('@')) {
      const auto w = words(line);
      if (w.front() != "@topic") {
        faults.add(n, "unknown directive " + std::string(w.front()));
        if (draft) draft->ok = false;
        continue;
      }
      // Must run before the new draft is made, or the topic before would be lost.
      finish();
      draft.emplace();
      draft->line_no = n;
      if (w.size() != 2) {
        faults.add(n, "@topic wants one procedure name");
        draft->ok = false;
        continue;
      }
      draft->topic.topic = std::string(w[1]);
      if (auto fault = name_fault(w[1], kHelpProcWidth, "topic name"); !fault.empty()) {
        faults.add(n, fault);
        draft->ok = false;
      }
      if (auto [it, fresh] = seen.emplace(upper(w[1]), n); !fresh) {
        faults.add(n, "topic " + std::string(w[1]) + " is already written on line " +
                          std::to_string(it->second));
        draft->ok = false;
      }
      continue;
    }
    if (!draft) {
      if (!line.starts_with('#') && !is_blank(line)) {
        faults.add(n, "text before the first @topic");
      }
      continue;
    }
    const std::string_view kept = trim_right(line);
    const auto check = check_text(kept);
    if (!check.fault.empty()) {
      faults.add(n, "the text " + check.fault);
      draft->ok = false;
    } else if (check.length > kHelpTopicLineWidth) {
      faults.add(n, "a line of topic " + draft->topic.topic + " is " +
                        std::to_string(check.length) + " characters, at most " +
                        std::to_string(kHelpTopicLineWidth));
      draft->ok = false;
    }
    // Added even after a fault, so a topic whose only line is bad is not reported as empty too.
    draft->topic.lines.emplace_back(kept);
  }
  finish();
  return out;
}

// Each line stands alone, so no draft is needed. Both columns are checked even if the first has a
// fault, and each has its own map, so an order may equal a description.
std::vector<SortOrderText> parse_sort_orders(std::string_view text,
                                             std::vector<std::string>* errors) {
  Faults faults(errors);
  std::vector<SortOrderText> out;
  std::map<std::string, int> orders, descriptions;
  Lines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const int n = lines.number();
    if (line.starts_with('#') || is_blank(line)) continue;
    const auto bar = line.find('|');
    if (bar == std::string_view::npos || line.find('|', bar + 1) != std::string_view::npos) {
      faults.add(n, "a sort order is written ORDER|DESCRIPTION, with one '|'");
      continue;
    }
    const SortOrderText sort{std::string(trim(line.substr(0, bar))),
                             std::string(trim(line.substr(bar + 1)))};
    // Compared again after both parts are checked; an unchanged count means this line added no
    // fault.
    const int before = faults.count();
    // Refers to the strings in sort and to the maps outside the loop, so values marked as seen
    // last from line to line.
    struct Part {
      const std::string& value;
      std::size_t width;
      const char* what;
      std::map<std::string, int>& seen;
    };
    for (const Part& part :
         {Part{sort.order, kSortOrderWidth, "order", orders},
          Part{sort.description, kSortDescriptionWidth, "description", descriptions}}) {
      // The tests below run as a chain, so each part gets at most one fault, and only a value that
      // passed the others is entered as seen.
      const auto check = check_text(part.value);
      if (part.value.empty()) {
        faults.add(n, std::string("the ") + part.what + " is empty");
      } else if (!check.fault.empty()) {
        faults.add(n, std::string("the ") + part.what + " " + check.fault);
      } else if (check.length > part.width) {
        faults.add(n, std::string("the ") + part.what + " \"" + part.value + "\" is " +
                          std::to_string(check.length) + " characters, at most " +
                          std::to_string(part.width));
      } else if (auto [it, fresh] = part.seen.emplace(upper(part.value), n); !fresh) {
        faults.add(n, std::string("the ") + part.what + " \"" + part.value +
                          "\" is already used on line " + std::to_string(it->second));
      }
    }
    // An order that passed stays in its map even if its description fails, so a later line using
    // that order is still reported.
    if (faults.count() == before) out.push_back(sort);
  }
  return out;
}

}  // namespace cinetrove::setup
