// The setup step's reader of the delivered texts: help pages, help window
// topics and sort orders with their faults named by line, code page 437 as
// the setup step takes it, and the delivered files themselves.
#include "setup/delivered_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace cinetrove::setup {
namespace {

// Puts each fault on its own line, so that a failed check shows the parser's whole complaint and
// not merely a count.
std::string joined(const std::vector<std::string>& errors) {
  std::string out;
  for (const auto& e : errors) out += e + "\n";
  return out;
}

// Folds names before they are compared, since the delivered names are matched without regard to
// letter case. The cast to unsigned char is needed because toupper is undefined for a negative
// char, which a byte of 0x80 or more is where char is signed.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The count is of pieces, not bytes: "═" takes three bytes in UTF-8, so 63 of them make a string
// of 189 bytes that is still 63 characters wide. A count of zero gives an empty string.
std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// A fault must be reported once, on the right line, and say what is wrong.
void expect_one_fault(const std::vector<std::string>& errors, int line, std::string_view says,
                      std::string_view context) {
  // The assertion must come first: it leaves this helper when the count is not one, so errors[0]
  // below is not read from an empty list. It ends the helper alone, and the calling test goes on
  // to its next check.
  ASSERT_EQ(errors.size(), 1u) << context << "\n" << joined(errors);
  const std::string prefix = "line " + std::to_string(line) + ": ";
  EXPECT_TRUE(errors[0].starts_with(prefix)) << context << "\n" << errors[0];
  EXPECT_NE(errors[0].find(says), std::string::npos) << context << "\n" << errors[0];
}

// ------------------------------------------------------------ help pages

TEST(HelpPagesTest, ReadsDirectivesDefaultsAndLines) {
  const std::string text =
      "\xEF\xBB\xBF# comment\r\n"
      "@page FilmUpd FLM:TAPE_NUMBER\r\n"
      "@colours 14 4\r\n"
      "@select *\r\n"
      "  indented first line   \r\n"
      "# a comment between text lines\r\n"
      "\r\n"
      "third line\r\n"
      "\r\n"
      "\r\n"
      "@page %GLOBAL Blank%\n"
      "only one line\n"
      "@page MainMenu Choice1\n";
  std::vector<std::string> errors;
  const auto pages = parse_help_pages(text, &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  ASSERT_EQ(pages.size(), 3u);

  EXPECT_EQ(pages[0].proc, "FilmUpd");
  EXPECT_EQ(pages[0].label, "FLM:TAPE_NUMBER");
  EXPECT_EQ(pages[0].fg, 14);
  EXPECT_EQ(pages[0].bg, 4);
  EXPECT_EQ(pages[0].select, '*');
  // Leading blanks are layout and stay; the three trailing ones go.
  EXPECT_EQ(pages[0].lines[0], "  indented first line");
  // The comment between the text lines takes no place on the page, but the blank line after it
  // does, as the second of the three lines. The two blank lines after "third line" must not be
  // taken for a fourth and fifth line.
  EXPECT_EQ(pages[0].lines[1], "");
  EXPECT_EQ(pages[0].lines[2], "third line");
  EXPECT_EQ(pages[0].line_no, 2);

  EXPECT_EQ(pages[1].proc, "%GLOBAL");
  // This page has no @colours or @select line, so it must show the defaults and not the 14, 4 and
  // '*' set for the page before it.
  EXPECT_EQ(pages[1].fg, kDefaultHelpForeground);
  EXPECT_EQ(pages[1].bg, kDefaultHelpBackground);
  EXPECT_EQ(pages[1].select, ' ');
  EXPECT_EQ(pages[1].lines[0], "only one line");
  EXPECT_EQ(pages[1].lines[1], "");
  EXPECT_EQ(pages[1].lines[2], "");
  EXPECT_EQ(pages[1].line_no, 11);

  EXPECT_EQ(pages[2].label, "Choice1");
  // A page with no text at all is accepted by the parser, with three empty lines. That the
  // delivered pages do say something is checked separately, further down.
  EXPECT_EQ(pages[2].lines, (std::array<std::string, 3>{"", "", ""}));
}

TEST(HelpPagesTest, LineWidthsCountCharactersNotBytes) {
  struct Case {
    // The limits differ by line: 79, 79 and 77 characters. The table tries each at its limit and
    // one beyond. A width of 0 writes an empty line that still holds its place, so in {0, 0, 78}
    // the long line is the third.
    std::array<int, 3> widths;
    std::string_view piece;  // one character, repeated to the width
    int faulty_line;         // 0: fits
  } cases[] = {
      {{79, 79, 77}, "x", 0}, {{80, 0, 0}, "x", 1}, {{79, 80, 0}, "x", 2}, {{79, 79, 78}, "x", 3},
      {{79, 79, 77}, "─", 0}, {{80, 0, 0}, "═", 1}, {{0, 0, 78}, "░", 3},
  };
  for (const auto& c : cases) {
    std::string text = "@page CodeUpd Delete\n";
    // With box characters a line at the limit of 79 is 237 bytes long, so a parser that measured
    // bytes would refuse it.
    for (int w : c.widths) text += repeat(c.piece, w) + "\n";
    std::vector<std::string> errors;
    const auto pages = parse_help_pages(text, &errors);
    const std::string context = std::to_string(c.widths[0]) + "/" + std::to_string(c.widths[1]) +
                                "/" + std::to_string(c.widths[2]) + " of " + std::string(c.piece);
    if (c.faulty_line == 0) {
      EXPECT_TRUE(errors.empty()) << context << "\n" << joined(errors);
      ASSERT_EQ(pages.size(), 1u) << context;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[0].lines[i], repeat(c.piece, c.widths[i]));
    } else {
      expect_one_fault(errors, 1 + c.faulty_line, "at most", context);
      EXPECT_TRUE(pages.empty()) << context;
    }
  }
}

TEST(HelpPagesTest, FaultsAreReportedByLineAndDropOnlyTheirPage) {
  // Each snippet is followed by a good page, which must survive.
  struct Case {
    // The faulty page's first text line starts with "bad", which is how the loop below recognises
    // a page that should have been dropped. In the duplicate case the first page starts with
    // "good" because it is sound and may stay.
    std::string snippet;
    int line;
    std::string says;
  } cases[] = {
      {"@page FilmUpd Delete\nbad\n2\n3\n4\n", 5, "more than three"},
      {"@page FilmUpd Delete\n@colours 16 1\nbad\n", 2, "0 to 15"},
      {"@page FilmUpd Delete\n@colours 15 8\nbad\n", 2, "background 0 to 7"},
      {"@page FilmUpd Delete\n@colours -1 1\nbad\n", 2, "0 to 15"},
      {"@page FilmUpd Delete\n@colours x 1\nbad\n", 2, "two numbers"},
      {"@page FilmUpd Delete\n@colours 15\nbad\n", 2, "two numbers"},
      {"@page FilmUpd Delete\n@colours 7 7\nbad\n", 2, "invisible"},
      {"@page FilmUpd Delete\n@select ab\nbad\n", 2, "one printable ASCII"},
      {"@page FilmUpd Delete\n@select \xC3\xA9\nbad\n", 2, "one printable ASCII"},
      {"@page FilmUpd Delete\nbad\n@colours 15 1\n", 3, "before the page's text"},
      {"@colours 15 1\n", 1, "before the first @page"},
      {"stray text\n", 1, "text before the first @page"},
      {"@page FilmUpd Delete\n@colour 15 1\nbad\n", 2, "unknown directive @colour"},
      {"@page FilmUpd\nbad\n", 1, "a procedure name and a label"},
      {"@page FilmUpd Delete Extra\nbad\n", 1, "a procedure name and a label"},
      {"@page ProcedureName Delete\nbad\n", 1, "13 characters, at most 12"},
      {"@page FilmUpd FLM:RECORD_SOURCE_X\nbad\n", 1, "19 characters, at most 18"},
      {"@page FilmUpd Blank%\nbad\n", 1, "looked up under %GLOBAL"},
      {"@page %global Choice1\nbad\n", 1, "only labels containing '%'"},
      {"@page FilmUpd Delete\ngood\n@page filmupd DELETE\nbad\n", 3, "already written on line 1"},
      {"@page FilmUpd Delete\nbad\tand a tab\n", 2, "tab"},
      {"@page FilmUpd Delete\nbad \xE2\x82\xAC 5\n", 2, "code page 437 lacks, U+20AC"},
      {"@page FilmUpd Delete\nbad \x01\n", 2, "control character U+0001"},
      {"@page FilmUpd Delete\nbad \xC3(\n", 2, "not valid UTF-8"},
      {"@page FilmUpd Delete\nbad \xE2\x94\n", 2, "not valid UTF-8"},
      {"@page FilmUpd Delete\nbad \xC0\x80\n", 2, "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    // The good page comes last, so it also shows that the parser picks up again at the next @page.
    // As exactly one fault is allowed, the text under a refused @page line must not be reported a
    // second time as stray text.
    const std::string text = c.snippet + "@page MainMenu Choice2\ngood\n";
    std::vector<std::string> errors;
    const auto pages = parse_help_pages(text, &errors);
    expect_one_fault(errors, c.line, c.says, c.snippet);
    for (const auto& p : pages) {
      // Looks at the text and not at the number of pages, because that number varies: the
      // duplicate case rightly keeps two pages, most others one.
      EXPECT_FALSE(p.lines[0].starts_with("bad")) << "a faulty page was kept: " << c.snippet;
    }
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                            [](const HelpPageText& p) { return p.label == "Choice2"; }))
        << "the good page after the fault was lost: " << c.snippet;
  }
}

TEST(HelpPagesTest, NullErrorSinkStillDropsFaultyPages) {
  // Eighty characters are one more than the first line may hold. With no list to report to, the
  // parser must neither write through the null pointer nor keep the page.
  const auto pages = parse_help_pages("@page A B\n" + std::string(80, 'x') + "\n", nullptr);
  EXPECT_TRUE(pages.empty());
}

// ------------------------------------------------------------ help window topics

TEST(HelpTopicsTest, TextRunsToTheNextTopic) {
  // A line starting with '#' is a comment before the first @topic but text after it, unlike in the
  // help pages. The line of two blanks and 63 box characters is exactly 65 characters wide, the
  // most a topic line may have, though it is 191 bytes long.
  const std::string text =
      "# header comment\n"
      "\n"
      "@topic FilmTbl\n"
      "FIRST LINE   \n"
      "\n"
      "# kept: part of the text\n"
      "  " +
      repeat("═", 63) +
      "\n"
      "\n"
      "\n"
      "@topic sorts\r\n"
      "one\r\n";
  std::vector<std::string> errors;
  const auto topics = parse_help_topics(text, &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].topic, "FilmTbl");
  // Trailing blanks are gone from the first line, the blank line inside the text is kept, and the
  // two blank lines before the next @topic are dropped.
  EXPECT_EQ(topics[0].lines, (std::vector<std::string>{"FIRST LINE", "", "# kept: part of the text",
                                                       "  " + repeat("═", 63)}));
  EXPECT_EQ(topics[1].topic, "sorts");
  EXPECT_EQ(topics[1].lines, (std::vector<std::string>{"one"}));
}

TEST(HelpTopicsTest, FaultsAreReportedByLine) {
  struct Case {
    // The marks are the same as for pages: text starting with "bad" must not survive. The first
    // case has 4 + 62 = 66 characters, one too many. A topic holding nothing but blank lines is
    // reported on its @topic line, since there is no text line to point to.
    std::string snippet;
    int line;
    std::string says;
  } cases[] = {
      {"@topic MainMenu\nbad " + std::string(62, 'x') + "\n", 2, "66 characters, at most 65"},
      {"@topic MainMenu\ngood\n@topic MAINMENU\nbad\n", 3, "already written on line 1"},
      {"text first\n@topic MainMenu\ngood\n", 1, "text before the first @topic"},
      {"@topic MainMenu\nbad\n@section x\n", 3, "unknown directive @section"},
      {"@topic\nbad\n", 1, "one procedure name"},
      {"@topic Main Menu\nbad\n", 1, "one procedure name"},
      {"@topic AVeryLongTopic\nbad\n", 1, "at most 12"},
      {"@topic MainMenu\n\n\n", 1, "has no text"},
      {"@topic MainMenu\nbad\ttab\n", 2, "tab"},
      {"@topic MainMenu\nbad \xF0\x9F\x8E\xAC\n", 2, "U+1F3AC"},
  };
  for (const auto& c : cases) {
    // This topic must survive each fault before it, so an error costs its own topic and not the
    // rest of the file.
    const std::string text = c.snippet + "@topic Good\ngood\n";
    std::vector<std::string> errors;
    const auto topics = parse_help_topics(text, &errors);
    expect_one_fault(errors, c.line, c.says, c.snippet);
    for (const auto& t : topics) {
      // The empty check comes first because lines[0] must not be read from a topic without lines.
      EXPECT_TRUE(t.lines.empty() || !t.lines[0].starts_with("bad")) << c.snippet;
    }
    EXPECT_TRUE(std::any_of(topics.begin(), topics.end(), [](const HelpTopicText& t) {
      return t.topic == "Good";
    })) << c.snippet;
  }
}

// ------------------------------------------------------------ sort orders

TEST(SortOrdersTest, ReadsOrderAndDescription) {
  std::vector<std::string> errors;
  // Blanks around either field are dropped, as "  2 |  Title, Episode  " shows, and the comment
  // and blank line yield no entry. The last two entries sit exactly at the limits of 25 characters
  // for a description and 15 for an order.
  const auto sorts = parse_sort_orders(
      "# comment\n\n1|Tape Number, Counter\r\n  2 |  Title, Episode  \n"
      "3|" +
          std::string(25, 'd') + "\n" + std::string(15, '7') + "|x\n",
      &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  ASSERT_EQ(sorts.size(), 4u);
  EXPECT_EQ(sorts[0].order, "1");
  EXPECT_EQ(sorts[0].description, "Tape Number, Counter");
  EXPECT_EQ(sorts[1].order, "2");
  EXPECT_EQ(sorts[1].description, "Title, Episode");
  EXPECT_EQ(sorts[2].description, std::string(25, 'd'));
  EXPECT_EQ(sorts[3].order, std::string(15, '7'));
}

TEST(SortOrdersTest, FaultsAreReportedByLine) {
  struct Case {
    // Both fields must be unique. Descriptions are compared without letter case, so "TITLE,
    // episode" clashes with "Title, Episode", and the fault is reported on the later line with the
    // earlier one named.
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"1 Tape\n", 1, "one '|'"},
      {"1|Tape|Counter\n", 1, "one '|'"},
      {" |Tape\n", 1, "order is empty"},
      {"1|  \n", 1, "description is empty"},
      {"1|" + std::string(26, 'd') + "\n", 1, "26 characters, at most 25"},
      {std::string(16, '1') + "|Tape\n", 1, "16 characters, at most 15"},
      {"1|Tape\n1|Title\n", 2, "already used on line 1"},
      {"1|Title, Episode\n2|TITLE, episode\n", 2, "already used on line 1"},
      {"1|Tape \xE2\x82\xAC\n", 1, "code page 437"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const auto sorts = parse_sort_orders(c.text, &errors);
    expect_one_fault(errors, c.line, c.says, c.text);
    // A faulty entry is dropped. The two duplicate cases keep their first entry, hence at most
    // one, where the single-line cases keep none.
    EXPECT_LE(sorts.size(), 1u) << c.text;
  }
}

// ------------------------------------------------------------ code page 437

TEST(CodePage437Test, KnownCharactersMapToTheirCodes) {
  // The samples come from ASCII, the upper half and the low codes that have pictures such as ☺ for
  // 0x01. The last one mixes one-, two- and three-byte characters: 11 bytes of UTF-8 become 7
  // codes.
  struct Case {
    std::string_view utf8;
    std::string_view cp437;
  } cases[] = {
      {"Plain ASCII ~!", "Plain ASCII ~!"},
      {"\xC3\x87", "\x80"},      // Ç
      {"\xC3\xA9", "\x82"},      // é
      {"\xE2\x82\xA7", "\x9E"},  // ₧
      {"\xC3\xA1", "\xA0"},      // á
      {"\xE2\x96\x91", "\xB0"},  // ░
      {"\xE2\x94\x82", "\xB3"},  // │
      {"\xE2\x94\x80", "\xC4"},  // ─
      {"\xE2\x95\x94", "\xC9"},  // ╔
      {"\xE2\x95\x90", "\xCD"},  // ═
      {"\xE2\x96\x88", "\xDB"},  // █
      {"\xCE\xB1", "\xE0"},      // α
      {"\xC3\x9F", "\xE1"},      // ß
      {"\xE2\x89\xA1", "\xF0"},  // ≡
      {"\xE2\x96\xA0", "\xFE"},  // ■
      {"\xC2\xA0", "\xFF"},      // no-break space
      {"\xE2\x98\xBA", "\x01"},  // ☺
      {"\xE2\x96\xBA", "\x10"},  // ►
      {"\xE2\x86\x91", "\x18"},  // ↑
      {"\xE2\x96\xBC", "\x1F"},  // ▼
      {"\xE2\x8C\x82", "\x7F"},  // ⌂
      {"T\xC3\xA9l\xC3\xA9 \xE2\x94\x80", "T\x82l\x82 \xC4"},
  };
  for (const auto& c : cases) {
    auto got = to_code_page_437(c.utf8);
    // Stops the test here on a refusal, since the next line reads the value and there would be
    // none.
    ASSERT_TRUE(got.has_value()) << c.utf8;
    EXPECT_EQ(*got, c.cp437) << c.utf8;
  }
}

TEST(CodePage437Test, RefusesWhatCannotBeStored) {
  // One bad character refuses the whole string: "a\tb" gives no value, not "ab". The raw byte 0x7F
  // is refused as a control character although the code 0x7F can be reached through ⌂.
  const std::string_view cases[] = {
      "\xE2\x82\xAC",  // € is not in the code page
      "a\tb",          // a control character
      "a\nb",         "\x7F",
      "\xE2\x97\x99",  // ◙, the picture of LF
      "\xE2\x99\xAA",  // ♪, the picture of CR
      "\xFF",          // not UTF-8
      "\xC0\x80",      // overlong
      "\xED\xA0\x80",  // a surrogate
      "\xE2\x94",      // cut short
  };
  for (auto s : cases) EXPECT_FALSE(to_code_page_437(s).has_value()) << s;
}

// Encodes one character in one to three bytes, which covers everything below 0x10000. There is no
// four-byte form here, and the caller has to leave out surrogates, which have no valid UTF-8.
std::string utf8_of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    // For é, U+00E9: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // For ─, U+2500: the top four bits give 0xE2, the middle six 0x94 and the low six 0x80, the
    // same bytes as in the table of known characters.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(CodePage437Test, EveryCodeHasExactlyOnePicture) {
  // Across the whole basic plane each code is reached by one character
  // only, so no picture is missing or doubled; NUL, LF and CR by none.
  std::map<int, std::vector<char32_t>> reached;
  for (char32_t c = 0; c < 0x10000; ++c) {
    // Surrogates are skipped because encoding them would give ill-formed UTF-8, which is tested
    // for refusal above.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (auto code = to_code_page_437(utf8_of(c))) {
      ASSERT_EQ(code->size(), 1u);
      // Without the unsigned cast, codes from 0x80 up could become negative keys, and the count
      // below would find nothing under 128 to 255.
      reached[static_cast<unsigned char>((*code)[0])].push_back(c);
    }
  }
  for (int code = 0; code < 256; ++code) {
    const bool refused = code == 0 || code == '\n' || code == '\r';
    // Looking up a code that no character reached creates an empty list, so a missing picture
    // shows as a count of 0 and a doubled one as 2. In all, 253 of the 256 codes must be reached.
    EXPECT_EQ(reached[code].size(), refused ? 0u : 1u) << "code " << code;
  }
}

// ------------------------------------------------------------ the delivered files

std::string delivered(const std::string& name) {
  // Binary mode hands the bytes over as they are on disk, line ends included, so that the parser
  // sees what the file really holds.
  std::ifstream in(std::string(CINETROVE_SOURCE_DIR) + "/delivered/" + name, std::ios::binary);
  // A function that returns a value cannot use the ASSERT macros, so an unreadable file is
  // recorded as a failure here and the caller goes on with an empty text.
  EXPECT_TRUE(in) << "cannot read delivered/" << name;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using PageName = std::pair<std::string, std::string>;

// Every page the procedures ask for.
std::vector<PageName> required_pages() {
  // The spellings here must match the delivered file apart from letter case. A new screen field or
  // menu item that asks for a page needs its name added here, or its delivered page is reported as
  // one nobody asks for.
  std::vector<PageName> pages = {{"%GLOBAL", "Blank%"}};
  const std::pair<const char*, int> menus[] = {
      {"MainMenu", 5}, {"PrntMenu", 4}, {"UtilMenu", 7}, {"OutMenu", 1}, {"RptMenu", 4}};
  for (auto [menu, items] : menus) {
    // Items are numbered from 1 up to and including the count: PrntMenu with 4 asks for Choice1 to
    // Choice4.
    for (int i = 1; i <= items; ++i) pages.push_back({menu, "Choice" + std::to_string(i)});
  }
  const PageName tables[] = {
      {"FilmTbl", "Update"}, {"FilmTbl", "Empty"},  {"TapeTbl", "Update"},
      {"TapeTbl", "Empty"},  {"CODETBL", "Lookup"}, {"CodeLU", "Update"},
      {"PeoLU", "Lookup"},   {"PeoLU", "Update"},   {"Sorts", "Lookup"},
  };
  pages.insert(pages.end(), std::begin(tables), std::end(tables));
  for (const char* field : {"FLM:TAPE_NUMBER",  "FLM:COUNTER_NUM",  "FLM:MAIN_TITLE",
                            "FLM:EPISODE_TITL", "FLM:PLAYTIME",     "FLM:RECORD_DATE",
                            "FLM:COPYRIGHT_YR", "FLM:MPB_RATING",   "FLM:SRECORDSPEED",
                            "FLM:SAUDIOTYPE",   "FLM:SNOISEREDUCT", "FLM:LEAD_ACTOR_1",
                            "FLM:LEAD_ACTOR_2", "FLM:SUPP_ACTOR_1", "FLM:SUPP_ACTOR_2",
                            "FLM:SUPP_ACTOR_3", "FLM:LEAD_ACTRS_1", "FLM:LEAD_ACTRS_2",
                            "FLM:SUPP_ACTRS_1", "FLM:SUPP_ACTRS_2", "FLM:SUPP_ACTRS_3",
                            "FLM:WRITER_1",     "FLM:WRITER_2",     "FLM:DIRECTOR",
                            "FLM:PRODUCER",     "FLM:PROD_COMPANY", "Delete"}) {
    pages.push_back({"FilmUpd", field});
  }
  for (const char* field : {"FLM:CRITIQUES", "FLM:AWARDS", "FLM:STARS", "FLM:DESCRIPTION"}) {
    pages.push_back({"FilmUpd2", field});
  }
  const PageName forms[] = {
      {"CodeUpd", "COD:sCode"},  {"CodeUpd", "Delete"},        {"PeoUpd", "PEO:NAMES"},
      {"PeoUpd", "Delete"},      {"PREFER", "CFG:sDefHeader"}, {"PREFER", "CFG:sEstFilePath"},
      {"Srch_For", "MEM:VALUE"}, {"FindWord", "MEM:FIND"},     {"RptStp", "MEM:HEADING"},
      {"GetDevc", "Device"},     {"GetDevc", "LineTwo"},       {"GetDevc", "FileName"},
      {"GetDevc", "PressKey"},
  };
  pages.insert(pages.end(), std::begin(forms), std::end(forms));
  return pages;
}

// Pages that are delivered although no procedure is known to ask for them
// today: the look-up fields under their own names, and the other mode of
// the code lists. Anything else delivered is a misspelt name.
std::vector<PageName> extra_pages() {
  // These names are allowed but not demanded: they join the known names in the second check below,
  // so taking one out of the delivered file fails nothing.
  return {{"FilmUpd", "FLM:CATAGORY"},
          {"FilmUpd", "FLM:RECORD_SOURC"},
          {"CODETBL", "Update"},
          {"CodeLU", "Lookup"}};
}

// Folds both halves of each name, so {"CodeLU", "Update"} is held as {"CODELU", "UPDATE"}. Lookups
// in the result must fold their names in the same way, or they miss.
std::set<PageName> folded(const std::vector<PageName>& names) {
  std::set<PageName> out;
  for (const auto& [p, l] : names) out.insert({upper(p), upper(l)});
  return out;
}

TEST(DeliveredHelpPagesTest, ParseCleanlyAndCoverEveryLabelAskedFor) {
  std::vector<std::string> errors;
  const auto pages = parse_help_pages(delivered("help_pages.txt"), &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);

  std::set<PageName> present;
  for (const auto& p : pages) present.insert({upper(p.proc), upper(p.label)});
  // The check runs both ways. This loop finds pages that are asked for but not delivered; the one
  // after it finds pages delivered under a name nobody uses. A misspelt label therefore fails
  // twice, once in each loop.
  for (const auto& [proc, label] : required_pages()) {
    EXPECT_TRUE(present.count({upper(proc), upper(label)}))
        << "no help page " << proc << " " << label;
  }
  auto known = folded(required_pages());
  auto extra = folded(extra_pages());
  known.insert(extra.begin(), extra.end());
  for (const auto& p : pages) {
    EXPECT_TRUE(known.count({upper(p.proc), upper(p.label)}))
        << "line " << p.line_no << ": no procedure asks for " << p.proc << " " << p.label;
  }
}

TEST(DeliveredHelpPagesTest, EveryPageSaysSomethingAndFitsTheHelpRows) {
  std::vector<std::string> errors;
  for (const auto& p : parse_help_pages(delivered("help_pages.txt"), &errors)) {
    // One line with text is enough; the other two may be empty.
    EXPECT_TRUE(std::any_of(p.lines.begin(), p.lines.end(),
                            [](const std::string& l) { return !l.empty(); }))
        << "line " << p.line_no << ": page " << p.proc << " " << p.label << " is empty";
    EXPECT_NE(p.fg, p.bg);
    for (std::size_t i = 0; i < 3; ++i) {
      // The width is measured after conversion, where one character is one byte. The UTF-8 length
      // would be too large for a line with accents or box characters.
      auto bytes = to_code_page_437(p.lines[i]);
      ASSERT_TRUE(bytes.has_value()) << p.proc << " " << p.label;
      EXPECT_LE(bytes->size(), kHelpLineWidths[i]) << p.proc << " " << p.label;
    }
  }
}

// Serves as both the least and the most that may be delivered: a topic missing from the file and a
// topic missing from this list each fail the test below.
std::vector<std::string> required_topics() {
  return {"MainMenu", "PrntMenu", "UtilMenu", "OutMenu",  "RptMenu",  "FilmTbl", "TapeTbl",
          "FilmUpd",  "FilmUpd2", "MemoFld",  "Srch_For", "FindWord", "CODETBL", "CodeLU",
          "CodeUpd",  "PeoLU",    "PeoUpd",   "PREFER",   "RptStp",   "Sorts",   "GetDevc",
          "TTL_LST",  "TAPE_LST", "CAT_LST",  "DESC_LST"};
}

TEST(DeliveredHelpTopicsTest, ParseCleanlyAndCoverEveryProcedure) {
  std::vector<std::string> errors;
  const auto topics = parse_help_topics(delivered("help_window.txt"), &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);

  std::set<std::string> required;
  // Folded on both sides, since names such as CODETBL and CodeLU differ in their use of capitals
  // and the file may write them otherwise.
  for (const auto& t : required_topics()) required.insert(upper(t));
  std::set<std::string> present;
  for (const auto& t : topics) {
    present.insert(upper(t.topic));
    EXPECT_TRUE(required.count(upper(t.topic))) << "no procedure is called " << t.topic;
    for (const auto& line : t.lines) {
      auto bytes = to_code_page_437(line);
      ASSERT_TRUE(bytes.has_value()) << t.topic << ": " << line;
      EXPECT_LE(bytes->size(), kHelpTopicLineWidth) << t.topic << ": " << line;
    }
  }
  for (const auto& t : required_topics()) {
    EXPECT_TRUE(present.count(upper(t))) << "no help window topic " << t;
  }
}

TEST(DeliveredSortOrdersTest, AreTheSixOrdersTheReportsKnow) {
  std::vector<std::string> errors;
  const auto sorts = parse_sort_orders(delivered("sorts.txt"), &errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  std::vector<std::string> orders;
  for (const auto& s : sorts) orders.push_back(s.order);
  // Sorted because the sequence of entries in the file does not matter here. Comparing the whole
  // list then catches a missing order and an additional one alike.
  std::sort(orders.begin(), orders.end());
  EXPECT_EQ(orders, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(DeliveredSortOrdersTest, TheSortOrdersHelpNamesEachDescription) {
  // The help of the pick list lists the orders by name; a renamed order
  // must be renamed there too.
  const auto sorts = parse_sort_orders(delivered("sorts.txt"), nullptr);
  std::string help;
  for (const auto& t : parse_help_topics(delivered("help_window.txt"), nullptr)) {
    if (upper(t.topic) == "SORTS") {
      // Each line keeps its end, so a description is found only if it stands unbroken on one help
      // line, with the same letter case and spacing as in the sort orders.
      for (const auto& line : t.lines) help += line + "\n";
    }
  }
  // A missing or empty topic stops the test here with one clear failure, instead of one for each
  // description.
  ASSERT_FALSE(help.empty());
  for (const auto& s : sorts) {
    EXPECT_NE(help.find(s.description), std::string::npos) << s.description;
  }
}

}  // namespace
}  // namespace cinetrove::setup
