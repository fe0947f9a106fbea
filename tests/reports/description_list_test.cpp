// The Description list, byte for byte: the 4-line title block with date,
// time and heading, the 22-line detail with every field and its label,
// the memo lines up to the last that holds text, the separator, the
// closing product line, and the page break before a detail that no
// longer fits.
#include "reports/description_list.h"

#include "reports/report_run_fixture.h"

namespace cinetrove::testing {
namespace {

// Builds the expected printout from the same Film values that are stored and compares it with the
// report's output file. Each static helper returns one band of the page, and the tests join them
// in printing order: the title block once, the heading on each page, then detail, memo blocks and
// separator per film, with the closing line after the last film. Films must be added before
// print(), which runs the report and returns its text. The pad count given to page_end() has to
// bring the lines after the heading to 62.
class DescriptionListTest : public ReportRunFixture {
 public:
  // "Full records" centred in 65: 26 blanks before, 27 after.
  static std::string title_block() {
    return line(77, {{4, " 6/15/95"}, {29, "Cinetrove   version 2.5"}, {71, " 2:30PM"}}) + LF + LF +
           CR + line(74, {{10, rep(26, ' ') + "Full records" + rep(27, ' ')}}) + CR + LF + LF + CR;
  }
  static std::string heading() {
    const std::string v(1, V);
    return line(78, {{2, TL + rep(75, H) + TR}}) + LF + CR +
           line(78,
                {{2, v}, {4, "Tape #"}, {13, "Counter #"}, {37, "Main/Episode Title"}, {78, v}}) +
           LF + CR + line(78, {{2, BL + rep(75, H) + BR}}) + CR + LF + CR;
  }
  static std::string memo(const Film& f, int i) {
    std::string d = f.description;
    // Padding to 455, which is 7 lines of 65, keeps substr() in range for i from 1 to 7; i = 2
    // takes offsets 65 to 129.
    d.resize(455, ' ');
    return d.substr(static_cast<std::size_t>(i - 1) * 65, 65);
  }
  static std::string name(const Film& f, int i) {
    // A film with fewer than 15 names gets 20 blanks in each open place, so the columns after it
    // don't shift.
    return pad(i < int(f.names.size()) ? f.names[i] : "", 20);
  }
  // The names in the film's order: lead actors 0-1, supporting actors
  // 2-4, lead actresses 5-6, supporting actresses 7-9, writers 10-11,
  // director 12, producer 13, company 14.
  static std::string detail(const Film& f, std::string_view playtime, std::string_view year,
                            std::string_view date) {
    // Lines within the band are joined by LF and CR, while the band ends in CR, LF, CR; a doubled
    // LF leaves a blank line. The LFs add up to 22, the height the page arithmetic in the tests
    // relies on. Each line's width is the column where its last field ends, such as 58 + 20 - 1 =
    // 77 for a name.
    return line(72, {{5, pad(f.tape, 4)}, {14, pad(f.counter, 5)}, {23, pad(f.title, 50)}}) + LF +
           CR + line(72, {{23, pad(f.episode, 50)}}) + LF + CR +
           line(72, {{15, "Rating:"},
                     {23, pad(f.rating, 5)},
                     {58, "Playtime:"},
                     {68, std::string(playtime)}}) +
           LF + CR +
           line(69, {{13, "Category:"},
                     {23, pad(f.category, 10)},
                     {52, "Copyright Year:"},
                     {68, std::string(year)}}) +
           LF + CR +
           line(77, {{10, "Record Date:"},
                     {23, std::string(date)},
                     {53, "Record Source:"},
                     {68, pad(f.source, 10)}}) +
           LF + CR +
           line(77, {{14, "Writers:"}, {23, name(f, 10)}, {48, "Producer:"}, {58, name(f, 13)}}) +
           LF + CR + line(77, {{23, name(f, 11)}, {48, "Director:"}, {58, name(f, 12)}}) + LF + CR +
           line(77, {{38, "Production Company:"}, {58, name(f, 14)}}) + LF + LF + CR +
           line(62, {{23, "Lead Actors               Lead Actresses"}}) + LF + CR +
           line(65, {{18, name(f, 0)}, {46, name(f, 5)}}) + LF + CR +
           line(65, {{18, name(f, 1)}, {46, name(f, 6)}}) + LF + LF + CR +
           line(65, {{19, "Supporting Actors          Supporting Actresses"}}) + LF + CR +
           line(65, {{18, name(f, 2)}, {46, name(f, 7)}}) + LF + CR +
           line(65, {{18, name(f, 3)}, {46, name(f, 8)}}) + LF + CR +
           line(65, {{18, name(f, 4)}, {46, name(f, 9)}}) + LF + LF + CR +
           line(77, {{3, "Critique:"}, {13, pad(f.critique, 65)}}) + LF + CR +
           line(77, {{5, "Awards:"}, {13, pad(f.awards, 65)}}) + LF + LF + CR +
           line(77, {{6, "Desc.:"}, {13, memo(f, 1)}}) + CR + LF + CR;
  }
  // For films without playtime, year or record date: blanks as wide as those fields, 5, 2 and 8.
  static std::string detail(const Film& f) { return detail(f, "     ", "  ", "        "); }
  static std::string memo_block(const Film& f, int i) {
    return line(77, {{13, memo(f, i)}}) + CR + LF + CR;
  }
  static std::string separator() { return line(78, {{3, rep(76, RULE)}}) + CR + LF + LF + CR; }
  static std::string closing() {
    return line(52, {{30, "Cinetrove   version 2.5"}}) + CR + LF + CR;
  }
  static std::string page_end(int pad_lines, std::string_view page) {
    return CR + rep(pad_lines, '\n') + line(42, {{40, std::string(page)}}) + CR + LF + CR;
  }

  std::string print(std::string_view sort_order = "2") {
    MEM().HEADING = "Full records";
    // Fixes the date and time that title_block() spells out as " 6/15/95" and " 2:30PM".
    clock.set_now({1995, 6, 15, 14, 30, 0, 0});
    set_up(sort_order).to_file("desc.txt");
    run_all([&] { reports::DESC_LST(*rt); });
    return file("desc.txt");
  }
};

TEST_F(DescriptionListTest, EveryFieldAtItsColumnWithItsLabel) {
  Film f{.title = "The Long Goodbye",
         .episode = "Director's cut",
         .tape = "0042",
         .counter = "01234",
         .category = "Mystery",
         .rating = "R",
         .playtime = " 1:52",
         .record_date = "12/24/93",
         .source = "HBO",
         .copyright = "73",
         .stars = "****",
         .critique = "A shaggy, wry Chandler",
         .awards = "None",
         .description = "Marlowe again."};
  // Numbered names show up any swapped place: "Name 10" belongs beside "Writers:" and "Name 13"
  // beside "Producer:".
  for (int i = 0; i < 15; ++i) f.names.push_back("Name " + std::to_string(i));
  add_films({f});
  EXPECT_BYTES(print(), title_block() + heading() + detail(f, " 1:52", "73", "12/24/93") +
                            separator() + closing() + page_end(62 - 25, "  1"));
}

TEST_F(DescriptionListTest, TheThirdFilmStartsTheNextPageAfterFourteenPadLines) {
  const std::vector<Film> films = {{.title = "Alpha", .description = "First line only."},
                                   {.title = "Beta", .description = "Also one line."},
                                   {.title = "Gamma", .description = "And the third."}};
  add_films(films);
  // 24 lines a film: two fill 48 of the 62 body lines; the third's 22-line
  // detail does not fit in the 14 left.
  EXPECT_BYTES(print(), title_block() + heading() + detail(films[0]) + separator() +
                            detail(films[1]) + separator() + page_end(14, "  1") + heading() +
                            detail(films[2]) + separator() + closing() + page_end(62 - 25, "  2"));
}

TEST_F(DescriptionListTest, MemoLinesUpToTheLastThatHoldsText) {
  struct Case {
    const char* what;
    std::string description;
    int last;  // last memo line printed after the detail; 0: none
  };
  const std::vector<Case> cases = {
      {"blank memo", "", 0},
      {"text in line 1 only", "Just a line.", 0},
      {"text in line 5 only", std::string(4 * 65, ' ') + "Line five", 5},
      {"text in lines 2 and 7",
       std::string(65, ' ') + "Two" + std::string(5 * 65 - 3, ' ') + "Seven", 7},
      {"all seven lines", std::string(455, 'x'), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the films of earlier cases would still be in the file and be listed too.
    std::filesystem::remove(dir / "CINETRV.DAT");
    const Film f{.title = "Memo", .description = c.description};
    add_films({f});
    std::string want = title_block() + heading() + detail(f);
    for (int i = 2; i <= c.last; ++i) want += memo_block(f, i);
    // Detail, extra memo lines, separator and closing line. With last = 5 that is 22 + 4 + 2 + 1 =
    // 29, leaving 33 pad lines; the test on last keeps 0 from counting as minus one line.
    const int body = 22 + (c.last > 0 ? c.last - 1 : 0) + 2 + 1;
    want += separator() + closing() + page_end(62 - body, "  1");
    EXPECT_BYTES(print(), want);
  }
}

}  // namespace
}  // namespace cinetrove::testing
