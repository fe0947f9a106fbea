// The report writer on its own: the line ends of a block, the lines and
// fields of a layout, pages (heading, body lines, padding, footer), the
// counters, and the destinations a name opens.
#include "reports/report_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/memory.h"
#include "helpers/runtime_fixture.h"
#include "host/clock.h"
#include "host/printer.h"
#include "reports/report_destination.h"

namespace cinetrove::reports {
namespace {

// The cases pin one rule. Each line gives an LF, a CR stands before the next text and at the end
// of the block, and the last text line has an extra CR before its LF. So {"A", "", "B"} is A, LF,
// LF, CR, B, CR, LF, CR, and a block of no lines is a lone CR.
TEST(ReportBlockTest, LineEndsFollowTheBlockRules) {
  struct Case {
    const char* what;
    Block block;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"no lines", {}, "\r"},
      {"one line", {"A"}, "A\r\n\r"},
      {"text lines then a blank", {"A", "B", "C", ""}, "A\n\rB\n\rC\r\n\n\r"},
      {"an inner blank line", {"A", "", "B"}, "A\n\n\rB\r\n\r"},
      {"two inner blanks", {"A", "", "", "B"}, "A\n\n\n\rB\r\n\r"},
      {"inner and last blanks", {"A", "", "B", ""}, "A\n\n\rB\r\n\n\r"},
      {"a line of blanks is a text line", {"A", "   "}, "A\n\r   \r\n\r"},
      {"blanks before the first text line", {"", "", "A"}, "\n\n\rA\r\n\r"},
      {"blank lines only", {"", ""}, "\n\n\r"},
  };
  // The same lines built in place give the same bytes, also when the
  // block is used again after a longer one.
  BlockText built;
  // A block longer than several of the cases is built and ended first, so text, line counts or an
  // ended state that clear() left behind would show in the bytes below.
  built.line(70).at(1, std::string(70, 'x')).blank().line(3);
  (void)built.bytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(block_bytes(c.block), c.bytes);
    built.clear();
    for (const std::string& l : c.block) {
      if (l.empty()) {
        built.blank();
      } else {
        // The width equals the text, so no padding is added. A line of three blanks is not empty
        // and comes through here, which keeps it a text line.
        built.line(static_cast<int>(l.size())).at(1, l);
      }
    }
    EXPECT_EQ(built.lines(), static_cast<int>(c.block.size()));
    EXPECT_EQ(built.bytes(), c.bytes);
    // Asking for the bytes ends the block with its closing CR; a second call must not add another.
    EXPECT_EQ(built.bytes(), c.bytes);  // ended once
  }
}

TEST(ReportBlockTest, ABlockBuiltInPlaceFillsItsLinesAsLinesDo) {
  BlockText b;
  b.line(10).at(3, "ab");
  b.line(6).field(2, 3, "abcdef");
  b.line(6).field(2, 3, "a").at(5, "Z");
  b.line(5).at(4, "xyz");
  // The field covers columns 5 to 8 but the line has 6, so only "ab" is placed.
  b.line(6).field(5, 4, "abcd");  // a field cut at the line's end
  // The first run fills columns 2 to 4. The second starts at 6 and is cut at 7, which leaves
  // column 5 blank.
  b.line(7).repeat(2, 3, 0xC4).repeat(6, 5, 0xCD);
  // Columns count from 1, so column 0 and those past the width of 4 are ignored. The line stays
  // four blanks and still counts as text, unlike the blank line after it.
  b.line(4).at(0, "no").field(9, 2, "no").repeat(5, 1, '!');  // outside: nothing
  b.blank().at(1, "never");                                   // a blank line takes no text
  const Block same = {Line(10).at(3, "ab"),
                      Line(6).field(2, 3, "abcdef"),
                      Line(6).field(2, 3, "a").at(5, "Z"),
                      Line(5).at(4, "xyz"),
                      Line(6).field(5, 4, "abcd"),
                      Line(7).repeat(2, 3, 0xC4).repeat(6, 5, 0xCD),
                      Line(4),
                      ""};
  EXPECT_EQ(b.bytes(), block_bytes(same));
}

TEST(ReportBlockTest, LinesPlaceTextsAndFieldsAtTheirColumns) {
  EXPECT_EQ(Line(10).at(3, "ab").str(), "  ab      ");
  EXPECT_EQ(Line(6).field(2, 3, "abcdef").str(), " abc  ");        // cut to the field
  EXPECT_EQ(Line(6).field(2, 3, "a").at(5, "Z").str(), " a  Z ");  // padded
  EXPECT_EQ(Line(5).at(4, "xyz").str(), "   xy");                  // cut at the width
  // The arguments are line width, left column and number of bars between the corners: a corner at
  // 2 and three bars put the right corner at 6. frame_sides takes the right column itself instead.
  EXPECT_EQ(frame_top(6, 2, 3).str(), " \xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(frame_bottom(5, 1, 3).str(), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(frame_sides(5, 2, 5).str(), " \xBA  \xBA");
  // The page number ends at the last column and is padded to three places; a fourth digit grows to
  // the left, so 1234 in 41 columns leaves 37 blanks.
  EXPECT_EQ(footer_line(42, 7).str(), std::string(39, ' ') + "  7");
  EXPECT_EQ(footer_line(41, 1234).str(), std::string(37, ' ') + "1234");
}

// An odd blank goes to the right: "abc" in 8 has five to share, two before and three after. Text
// that is too long keeps its beginning.
TEST(ReportBlockTest, CentredBalancesTheBlanks) {
  EXPECT_EQ(centred("abcd", 8), "  abcd  ");
  EXPECT_EQ(centred("abc", 8), "  abc   ");
  EXPECT_EQ(centred("   abc   ", 7), "  abc  ");  // surrounding blanks do not count
  EXPECT_EQ(centred("", 4), "    ");
  EXPECT_EQ(centred("abcdef", 4), "abcd");
}

// Month and hour are padded with a blank, day and minute with a zero. The hours cover both ends of
// the 12-hour clock: 0 is 12AM, 12 is 12PM and 13 is 1PM.
TEST(ReportBlockTest, DateAndTimeOfTheTitleLines) {
  struct Case {
    host::DateTime now;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {{1995, 1, 5, 0, 7}, " 1/05/95", "12:07AM"},
      {{1999, 10, 31, 11, 59}, "10/31/99", "11:59AM"},
      {{2000, 2, 29, 12, 0}, " 2/29/00", "12:00PM"},
      {{2024, 12, 1, 13, 5}, "12/01/24", " 1:05PM"},
      {{2007, 7, 9, 23, 30}, " 7/09/07", "11:30PM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_text(c.now), c.date);
    EXPECT_EQ(time_of_day_text(c.now), c.time);
  }
}

// A destination that keeps what it was given, and by what name.
class MemoryDestinations final : public Destinations {
 public:
  // Each call makes a new sink, but all of them add to the same bytes and the same close count, so
  // the output can be read after the report has dropped its sink.
  std::unique_ptr<Destination> open(std::string_view device) override {
    opened.emplace_back(device);
    return std::make_unique<Sink>(*this);
  }
  std::vector<std::string> opened;
  std::string bytes;
  int closes = 0;

 private:
  struct Sink final : Destination {
    explicit Sink(MemoryDestinations& d) : d(d) {}
    void write(std::string_view b) override { d.bytes += b; }
    void close() override { ++d.closes; }
    // A reference, so the MemoryDestinations must outlive the sinks it hands out; the fixture
    // keeps it as a member while the reports are locals of the tests.
    MemoryDestinations& d;
  };
};

class ReportPagesTest : public ::testing::Test {
 protected:
  // Heading of 2 lines, L = 5, footer "F<page>".
  Report main_report(int length = 5) {
    // The report works on the device and the counters in MEM itself, which is how the tests read
    // its page and line, and why a second report carries on from the values left there unless they
    // are reset.
    return Report(
        out, MEM.DEVICE, MEM.PAGE, MEM.LINE,
        PageFrame{{"H1", "H2"}, length, [](int p) { return Block{"F" + std::to_string(p)}; }});
  }
  static std::string heading() { return "H1\n\rH2\r\n\r"; }
  static std::string footer(int p) { return "F" + std::to_string(p) + "\r\n\r"; }
  data::Mem MEM;
  MemoryDestinations out;
};

TEST_F(ReportPagesTest, ABlockThatNoLongerFitsStartsANewPage) {
  MEM.DEVICE = "report.txt";
  Report r = main_report();
  const Block two = {"a", "b"};
  r.print(two);  // opens the report: page 1, its heading
  r.print(two);  // 4 of 5 body lines
  EXPECT_EQ(MEM.PAGE, 1);
  // LINE is the next line to print: 3 after the two heading lines, then one more for each body
  // line.
  EXPECT_EQ(MEM.LINE, 3 + 4);
  r.print(two);  // 6 > 5: page 1 ends with CR, one LF and its footer
  EXPECT_EQ(MEM.PAGE, 2);
  EXPECT_EQ(MEM.LINE, 3 + 2);
  r.print({"c", "d", "e"});  // exactly 5: still page 2
  EXPECT_EQ(MEM.PAGE, 2);
  // It takes no body line, yet its closing CR is still written: the first of the two lone CRs
  // expected below.
  r.print({});  // a block of no lines always fits
  r.close();    // the last page: no body lines left, CR and the footer
  // The footer's line is counted too: 3 + 5 + 1 = 9.
  EXPECT_EQ(MEM.LINE, 3 + 5 + 1);
  const std::string b = block_bytes(two);
  EXPECT_EQ(out.bytes, heading() + b + b + "\r\n" + footer(1) + heading() + b +
                           block_bytes({"c", "d", "e"}) + "\r" + "\r" + footer(2));
  EXPECT_EQ(out.opened, std::vector<std::string>{std::string(MEM.DEVICE.view())});
  EXPECT_EQ(out.closes, 1);
}

// Prints the same blocks twice, first as Block values and then through one reused BlockText, and
// compares bytes, pages and lines.
TEST_F(ReportPagesTest, ABlockBuiltInPlacePagesAsABlockDoes) {
  const std::vector<Block> blocks = {{"a", "b"}, {"c", ""}, {"d", "e"}, {"f", "g", "h"}, {}, {"i"}};
  std::string bytes[2];
  std::int16_t pages[2], lines[2];
  for (int way = 0; way < 2; ++way) {
    out.bytes.clear();
    // Both passes share these counters; without the reset the second would start from the first
    // one's page and line.
    MEM.PAGE = MEM.LINE = 0;
    Report r = main_report();
    BlockText b;
    for (const Block& block : blocks) {
      if (way == 0) {
        r.print(block);
        continue;
      }
      b.clear();
      for (const std::string& l : block) {
        if (l.empty()) {
          b.blank();
        } else {
          // A width of 1 is enough because every text in these blocks is a single character.
          b.line(1).at(1, l);
        }
      }
      r.print(b);
    }
    r.close();
    bytes[way] = out.bytes;
    pages[way] = MEM.PAGE;
    lines[way] = MEM.LINE;
  }
  EXPECT_EQ(bytes[1], bytes[0]);
  EXPECT_EQ(pages[1], pages[0]);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(pages[0], 3);
}

TEST_F(ReportPagesTest, AOneLineBlockOnAFullPageOpensAPageOfItsOwn) {
  Report r = main_report(3);
  r.print({"a", "b", "c"});  // the page is full
  r.print({"closing"});
  r.close();
  // A page ends with a CR and one LF for each unused body line before its footer: none on the full
  // first page, two on the second, where "closing" took one of three.
  EXPECT_EQ(out.bytes, heading() + block_bytes({"a", "b", "c"}) + "\r" + footer(1) + heading() +
                           "closing\r\n\r" + "\r\n\n" + footer(2));
  EXPECT_EQ(MEM.PAGE, 2);
}

TEST_F(ReportPagesTest, OpeningStartsTheFirstPageAndClosingAnUnopenedReportDoesNothing) {
  {
    Report r = main_report();
    r.close();
    EXPECT_TRUE(out.opened.empty());
    r.open();
    r.open();  // already open
    r.close();
  }
  EXPECT_EQ(out.opened.size(), 1u);
  // An opened report with no blocks still prints a whole page: heading, five LFs for the unused
  // body and the footer.
  EXPECT_EQ(out.bytes, heading() + "\r\n\n\n\n\n" + footer(1));
}

// Without a page frame there is no heading, padding or footer. PAGE stays as it was, and LINE
// counts on from the 4 already there to 5.
TEST_F(ReportPagesTest, ATitleReportHasNoPagesAndTheNameIsReadWhenItOpens) {
  MEM.DEVICE = "first.txt";
  MEM.LINE = 4;
  Report title(out, MEM.DEVICE, MEM.PAGE, MEM.LINE);
  // Changed after construction but before the first print, so the name opened shows when the
  // report reads it.
  MEM.DEVICE = "second.txt";
  title.print({"Title"});
  title.close();
  EXPECT_EQ(out.opened, std::vector<std::string>{std::string(MEM.DEVICE.view())});
  EXPECT_EQ(out.bytes, "Title\r\n\r");
  EXPECT_EQ(MEM.PAGE, 0);
  EXPECT_EQ(MEM.LINE, 5);
}

// ---- destinations ---------------------------------------------------------------
class ReportDestinationsTest : public ::testing::Test {
 protected:
  ReportDestinationsTest()
      : dir(testing::fresh_temp_dir("dest")),
        out(dir.string(), [this]() -> host::Printer& { return printer; }) {}
  ~ReportDestinationsTest() override { std::filesystem::remove_all(dir); }

  // One complete open, write and close, as one report would do. Closing does not end a print job;
  // the tests call end_print_jobs() for that.
  void write(std::string_view device, std::string_view bytes) {
    auto d = out.open(device);
    d->write(bytes);
    d->close();
  }
  // Binary mode keeps the CR and LF bytes as written. A file that does not exist reads as an empty
  // string.
  std::string file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The order of these members matters: out is built from dir, so dir must be declared before it.
  std::filesystem::path dir;
  host::CapturingPrinter printer;
  ReportDestinations out;
};

// Letter case and trailing blanks do not matter and the port comes back in capitals. The name must
// match as a whole: LPT5, LPT without a number and LPT1.TXT give an empty string, which means no
// port.
TEST_F(ReportDestinationsTest, NamesOfPortsAndFiles) {
  struct Case {
    const char* name;
    const char* port;
  };
  const Case cases[] = {{"LPT1", "LPT1"}, {"lpt4   ", "LPT4"}, {"Lpt2", "LPT2"}, {"PRN", "PRN"},
                        {"prn", "PRN"},   {"LPT5", ""},        {"LPT", ""},      {"LPT1.TXT", ""},
                        {"report", ""},   {"CON", ""}};
  for (const Case& c : cases) EXPECT_EQ(port_of(c.name), c.port) << c.name;
}

TEST_F(ReportDestinationsTest, CreatingReplacesAndAPlusAppends) {
  std::ofstream(dir / "list.txt") << "an older report";
  write("list.txt", "title");
  EXPECT_EQ(file("list.txt"), "title");
  write("+list.txt", " and body");
  write("+   list.txt", ", more");  // blanks after the + do not count
  EXPECT_EQ(file("list.txt"), "title and body, more");
  write("+new.txt", "made");  // nothing to append to: created
  EXPECT_EQ(file("new.txt"), "made");
  // A plain name finds the file whatever the letter case on disk.
  write("LIST.TXT", "again");
  EXPECT_EQ(file("list.txt"), "again");
  // The write must reuse list.txt and not add a second file; the check relies on a disk that tells
  // letter case apart.
  EXPECT_FALSE(std::filesystem::exists(dir / "LIST.TXT"));
  EXPECT_TRUE(out.problems().empty());
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(ReportDestinationsTest, ANameThatCannotBeCreatedGoesToTheStandardPrinter) {
  for (const char* name : {"", "   ", "no-such-folder/x.txt", "+no-such-folder/x.txt"}) {
    SCOPED_TRACE(name);
    // An empty name writes "(blank)" so that it leaves a trace; the name of three blanks writes
    // itself, hence the three blanks in the expected bytes.
    write(name, name[0] ? name : "(blank)");
    EXPECT_EQ(out.last_port(), "PRN");
  }
  out.end_print_jobs();
  ASSERT_EQ(printer.jobs().size(), 1u);  // one job for the whole run
  EXPECT_EQ(printer.jobs()[0].bytes, "(blank)   no-such-folder/x.txt+no-such-folder/x.txt");
  EXPECT_TRUE(printer.jobs()[0].finished);
}

// The port stays one job across separate opens, with or without the +, until end_print_jobs()
// finishes it. The next write to the same port then starts a new job.
TEST_F(ReportDestinationsTest, APortIsOneJobUntilTheJobsEnd) {
  write("LPT2", "title ");
  write("+LPT2", "body");
  EXPECT_FALSE(printer.jobs()[0].finished);
  out.end_print_jobs();
  write("LPT2", "second copy");
  out.end_print_jobs();
  ASSERT_EQ(printer.jobs().size(), 2u);
  EXPECT_EQ(printer.jobs()[0].port, "LPT2");
  EXPECT_EQ(printer.jobs()[0].bytes, "title body");
  EXPECT_EQ(printer.jobs()[1].bytes, "second copy");
  EXPECT_TRUE(out.problems().empty());
}

TEST_F(ReportDestinationsTest, ProblemsAreToldOnce) {
  printer.refuse("LPT1", "The printer or class does not exist.");
  write("LPT1", "x");
  out.end_print_jobs();
  // Fails for the same reason as the first run; the message must still be listed once.
  write("LPT1", "y");
  out.end_print_jobs();
  // Linux has this device, where each write fails for lack of space; elsewhere the step and its
  // expected message are both left out.
  if (std::filesystem::exists("/dev/full")) {
    write("/dev/full", std::string(100000, 'x'));  // a disk with no room left
    write("/dev/full", "more");
  }
  std::vector<std::string> want = {
      "The report was not printed: The printer or class does not exist."};
  if (std::filesystem::exists("/dev/full"))
    want.push_back("The report could not be written completely.");
  EXPECT_EQ(out.problems(), want);
}

}  // namespace
}  // namespace cinetrove::reports
