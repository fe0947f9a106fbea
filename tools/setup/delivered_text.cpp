#include "setup/delivered_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>

namespace cinetrove::setup {
namespace {

// The pictures of code page 437, by code. Codes 0x20-0x7E are ASCII and
// are not in the table; 0x00 has no picture.
constexpr char32_t kLowGlyphs[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};
constexpr char32_t kHouseGlyph = 0x2302;  // 7F
constexpr char32_t kHighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The code of a character, or nullopt. The glyphs of LF and CR are
// refused: written as those bytes they would split a line of a text file.
std::optional<unsigned char> code_of(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<unsigned char>(c);
  if (c < 0x80) return std::nullopt;  // control characters
  if (c == kHouseGlyph) return 0x7F;
  for (int i = 0; i < 128; ++i) {
    if (kHighGlyphs[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  for (int i = 1; i < 32; ++i) {
    if (i == '\n' || i == '\r') continue;
    if (kLowGlyphs[i] == c) return static_cast<unsigned char>(i);
  }
  return std::nullopt;
}

// Decodes UTF-8; nullopt on a malformed, overlong or surrogate sequence.
std::optional<std::u32string> decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t c;
    if (b < 0x80) {
      extra = 0, c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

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
  std::size_t length = 0;
  std::string fault;  // empty when the text is fine
};

TextCheck check_text(std::string_view s) {
  auto decoded = decode_utf8(s);
  if (!decoded) return {0, "is not valid UTF-8"};
  for (char32_t c : *decoded) {
    if (c == U'\t') return {0, "holds a tab; use blanks"};
    if (!code_of(c)) {
      return {0, (c < 0x20 || c == 0x7F ? "holds a control character "
                                        : "holds a character that code page 437 lacks, ") +
                     hex(c)};
    }
  }
  return {decoded->size(), ""};
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

bool is_blank(std::string_view s) { return trim(s).empty(); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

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
  for (char c : name) {
    if (c <= ' ' || c > '~')
      return std::string(what) + " \"" + std::string(name) +
             "\" may hold only printable ASCII characters";
  }
  if (name.size() > width) {
    return std::string(what) + " \"" + std::string(name) + "\" is " + std::to_string(name.size()) +
           " characters, at most " + std::to_string(width);
  }
  return "";
}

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
  std::vector<std::pair<int, std::string>> text;  // line number, text
};

void finish_page(PageDraft& d, Faults& faults, std::vector<HelpPageText>& out) {
  while (!d.text.empty() && d.text.back().second.empty()) d.text.pop_back();
  if (d.text.size() > d.page.lines.size()) {
    faults.add(d.text[d.page.lines.size()].first,
               "page " + d.page.proc + " " + d.page.label + " has more than three text lines");
    d.ok = false;
  }
  for (std::size_t i = 0; i < d.text.size() && i < d.page.lines.size(); ++i) {
    const auto& [line_no, text] = d.text[i];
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
      const auto w = words(line);
      const std::string directive(w.front());
      if (directive == "@page") {
        if (draft) finish_page(*draft, faults, out);
        draft.emplace();
        draft->page.line_no = n;
        if (w.size() != 3) {
          faults.add(n, "@page wants a procedure name and a label");
          draft->ok = false;
          continue;
        }
        draft->page.proc = std::string(w[1]);
        draft->page.label = std::string(w[2]);
        for (auto fault : {name_fault(w[1], kHelpProcWidth, "procedure name"),
                           name_fault(w[2], kHelpLabelWidth, "label")}) {
          if (!fault.empty()) {
            faults.add(n, fault);
            draft->ok = false;
          }
        }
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
        const std::string key = upper(w[1]) + '\0' + upper(w[2]);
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
        if (!draft->text.empty()) {
          faults.add(n, directive + " must come before the page's text lines");
          draft->ok = false;
          continue;
        }
        if (directive == "@colours") {
          std::optional<int> fg, bg;
          if (w.size() == 3) fg = number(w[1]), bg = number(w[2]);
          if (!fg || !bg) {
            faults.add(n, "@colours wants two numbers, foreground and background");
            draft->ok = false;
          } else if (*fg < 0 || *fg > 15 || *bg < 0 || *bg > 7) {
            faults.add(n, "colours " + std::to_string(*fg) + " on " + std::to_string(*bg) +
                              ": the foreground is 0 to 15, the background 0 to 7");
            draft->ok = false;
          } else if (*fg == *bg) {
            faults.add(n, "colours " + std::to_string(*fg) + " on " + std::to_string(*bg) +
                              " would make the text invisible");
            draft->ok = false;
          } else {
            draft->page.fg = *fg;
            draft->page.bg = *bg;
          }
        } else if (w.size() == 1) {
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
    draft->text.emplace_back(n, std::string(kept));
  }
  if (draft) finish_page(*draft, faults, out);
  return out;
}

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
    draft->topic.lines.emplace_back(kept);
  }
  finish();
  return out;
}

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
    const int before = faults.count();
    struct Part {
      const std::string& value;
      std::size_t width;
      const char* what;
      std::map<std::string, int>& seen;
    };
    for (const Part& part :
         {Part{sort.order, kSortOrderWidth, "order", orders},
          Part{sort.description, kSortDescriptionWidth, "description", descriptions}}) {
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
    if (faults.count() == before) out.push_back(sort);
  }
  return out;
}

}  // namespace cinetrove::setup
