// The printer service: where each port leads under the settings, a port
// mapped to a device file, and spooler jobs through a stand-in for lp
// (its arguments, the bytes on its standard input, its refusals, a
// missing spooler) — without a real print system.
#include "host/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "helpers/runtime_fixture.h"
#include "host/settings.h"

namespace cinetrove::host {
namespace {

using Kind = PortRoute::Kind;

// Checks the path from settings text to port route to lp arguments as plain values, before the
// tests below start jobs that write to files and run scripts.
TEST(PrinterRouteTest, EachPortLeadsWhereTheSettingsSay) {
  // Port names and the queue and text prefixes match in either case. A value without a prefix is a
  // device path. Blanks around a queue name are dropped but those inside it stay, giving "Office
  // Jet".
  const Settings s = Settings::parse(
      "owner = ABCDEFG\n"
      "lpt1 = /dev/usb/lp0\n"
      "LPT2 = queue:PDF\n"
      "lpt3 = queue:\n"
      "lpt4 = Text:PDF\n"
      "prn = QUEUE: Office Jet \n");
  struct Case {
    const char* port;
    PortRoute route;
  };
  const Case cases[] = {
      {"LPT1", {Kind::Device, "/dev/usb/lp0"}},
      {"lpt1", {Kind::Device, "/dev/usb/lp0"}},
      {"LPT2", {Kind::Queue, "PDF"}},
      {"LPT3", {Kind::DefaultQueue, ""}},  // a queue without a name
      {"LPT4", {Kind::TextQueue, "PDF"}},
      {"PRN", {Kind::Queue, "Office Jet"}},
  };
  for (const Case& c : cases) EXPECT_EQ(route_for(&s, c.port), c.route) << c.port;
  // The whole port name must match: LPT2x does not pick up the LPT2 setting. Both an unset port
  // and a null settings pointer lead to the default queue.
  EXPECT_EQ(route_for(&s, "LPT2x"), (PortRoute{Kind::DefaultQueue, ""}));  // not set
  EXPECT_EQ(route_for(nullptr, "LPT1"), (PortRoute{Kind::DefaultQueue, ""}));

  // A name adds -d, and "-o raw" keeps the spooler from converting printer bytes. A text route
  // leaves out raw, because its job is readable text that the spooler has to lay out itself.
  EXPECT_EQ(spooler_arguments({Kind::Queue, "PDF"}),
            (std::vector<std::string>{"-d", "PDF", "-o", "raw", "-s"}));
  EXPECT_EQ(spooler_arguments({Kind::DefaultQueue, ""}),
            (std::vector<std::string>{"-o", "raw", "-s"}));
  EXPECT_EQ(spooler_arguments({Kind::TextQueue, "PDF"}),
            (std::vector<std::string>{"-d", "PDF", "-s"}));
  EXPECT_EQ(spooler_arguments({Kind::TextQueue, ""}), (std::vector<std::string>{"-s"}));
}

// The bytes are read as code page 437, so C9 CD BB become the top of a double frame and E9 a
// capital theta. Carriage returns and line feeds pass through in their order, even the unusual
// ones.
TEST(PrinterRouteTest, TextForTheSpoolerKeepsLineEndsAndSpellsTheCharacters) {
  EXPECT_EQ(text_for_spooler("Title\r\n\r\xC9\xCD\xBB\n\r\xC4 \x82t\xE9"),
            "Title\r\n\r\u2554\u2550\u2557\n\r\u2500 \u00E9t\u0398");
}

// Gives each test a fresh directory for the script, the device file and the captured output, and
// removes it afterwards.
class SystemPrinterTest : public ::testing::Test {
 protected:
  SystemPrinterTest() : dir(testing::fresh_temp_dir("printer")) {}
  ~SystemPrinterTest() override { std::filesystem::remove_all(dir); }

  std::string read(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A stand-in for lp: a shell script with the given body.
  std::string spooler(const std::string& body) {
    const auto path = dir / "lp";
    // The temporary stream closes at the end of this statement. The script must be complete and no
    // longer open for writing when it is run, or the system may refuse to execute it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }
  // Built to catch lost or altered bytes: it holds a zero byte, high bytes and mixed line ends. At
  // 200,017 bytes it is also larger than a usual pipe buffer, so a job cannot pass by leaving it
  // all in the pipe.
  static std::string report_bytes() {
    std::string b = "Title\r\n\r\xC9\xCD\xBB\n\r";
    // Added on its own because appending a string literal would stop at the zero.
    b.push_back('\0');
    b += std::string(200000, 'x') + "\r\n\r";
    return b;
  }

  std::filesystem::path dir;
};

TEST_F(SystemPrinterTest, ADevicePortGetsTheBytesAsTheyAre) {
  const std::string device = (dir / "lp0").string();
  const Settings s = Settings::parse("lpt3 = " + device + "\n");
  // This spooler fails whenever it is run, so a device job that went to it by mistake would not
  // count as printed.
  SystemPrinter printer(&s, spooler("exit 9"));
  for (int copy = 0; copy < 2; ++copy) {
    auto job = printer.start("LPT3");
    job->write(report_bytes());
    EXPECT_TRUE(job->finish().printed());
  }
  // A device is written to like a printer: the second job follows the first.
  EXPECT_EQ(read(device), report_bytes() + report_bytes());
}

// The failure comes out at finish, not at start: the caller still gets a job and can write to it,
// and the reason names the path that could not be opened.
TEST_F(SystemPrinterTest, ADeviceThatCannotBeOpenedRefusesTheJob) {
  const Settings s = Settings::parse("lpt1 = " + (dir / "missing" / "lp0").string() + "\n");
  SystemPrinter printer(&s);
  auto job = printer.start("LPT1");
  job->write("x");
  const PrintOutcome o = job->finish();
  EXPECT_EQ(o.result, PrintOutcome::Result::Refused);
  EXPECT_NE(o.reason.find("missing/lp0"), std::string::npos) << o.reason;
}

TEST_F(SystemPrinterTest, AQueueJobGoesToTheSpoolerOnItsStandardInput) {
  const Settings s = Settings::parse("lpt2 = queue:PDF\n");
  // The script writes its arguments one to a line, then copies its standard input. Both
  // redirections overwrite, so each check below sees just the latest job.
  const std::string lp = spooler("printf '%s\\n' \"$@\" > '" + (dir / "args").string() +
                                 "'\ncat > '" + (dir / "data").string() + "'");
  SystemPrinter printer(&s, lp);
  auto job = printer.start("LPT2");
  job->write(report_bytes().substr(0, 100));
  // Two writes must arrive as one unbroken stream.
  job->write(report_bytes().substr(100));
  EXPECT_TRUE(job->finish().printed());
  EXPECT_EQ(read(dir / "args"), "-d\nPDF\n-o\nraw\n-s\n");
  EXPECT_EQ(read(dir / "data"), report_bytes());

  // A text queue: the same report as UTF-8 text, without "-o raw".
  const Settings text = Settings::parse("lpt1 = text:PDF\n");
  SystemPrinter text_printer(&text, lp);
  auto as_text = text_printer.start("LPT1");
  as_text->write("\xC9\xCD\xBB\r\n\r");
  EXPECT_TRUE(as_text->finish().printed());
  EXPECT_EQ(read(dir / "args"), "-d\nPDF\n-s\n");
  // Three bytes went in and nine come out for the frame, as each of these characters takes three
  // bytes in UTF-8.
  EXPECT_EQ(read(dir / "data"), "\u2554\u2550\u2557\r\n\r");

  // Without a setting: the default queue.
  auto plain = printer.start("LPT4");
  plain->write("abc");
  EXPECT_TRUE(plain->finish().printed());
  EXPECT_EQ(read(dir / "args"), "-o\nraw\n-s\n");
  EXPECT_EQ(read(dir / "data"), "abc");
}

// A script that exits without reading leaves the writes with a broken pipe. That must neither end
// the process nor hide the cause: finish has to report what the spooler said, or its exit code if
// it said nothing.
TEST_F(SystemPrinterTest, ASpoolerThatRefusesTheJobIsHeard) {
  struct Case {
    const char* what;
    std::string body;
    std::string reason;
  };
  const std::vector<Case> cases = {
      // lp says why, before reading anything: the writes meet a closed pipe.
      {"unknown queue", "echo 'lp: The printer or class does not exist.' >&2; exit 1",
       "The printer or class does not exist."},
      {"the same, as CUPS says it",
       "echo 'lp: Error - The printer or class does not exist.' >&2; exit 1",
       "The printer or class does not exist."},
      {"silent failure", "cat > /dev/null; exit 3", " ended with code 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemPrinter printer(nullptr, spooler(c.body));
    auto job = printer.start("PRN");
    job->write(report_bytes());
    job->write(report_bytes());
    const PrintOutcome o = job->finish();
    EXPECT_EQ(o.result, PrintOutcome::Result::Refused);
    // Only the end is compared, since the silent case has text before " ended with code 3".
    EXPECT_TRUE(o.reason.ends_with(c.reason)) << o.reason;
    EXPECT_EQ(o.reason.find("Error"), std::string::npos) << o.reason;
    EXPECT_EQ(job->finish().reason, o.reason);  // finishing again changes nothing
  }
}

// Tries a bare command name and a full path, as the two are looked up differently.
TEST_F(SystemPrinterTest, AMissingSpoolerRefusesTheJob) {
  for (const std::string& lp :
       {std::string("cinetrove-no-such-spooler"), (dir / "nothing-here").string()}) {
    SystemPrinter printer(nullptr, lp);
    auto job = printer.start("LPT1");
    job->write("bytes");
    const PrintOutcome o = job->finish();
    EXPECT_EQ(o.result, PrintOutcome::Result::Refused);
    EXPECT_NE(o.reason.find("no print spooler"), std::string::npos) << o.reason;
  }
}

// Port names match in either case here too. A refused job still keeps its bytes and counts as
// finished, so a test can see what was sent to a failing port.
TEST(CapturingPrinterTest, KeepsEveryJobAndRefusesWhenTold) {
  CapturingPrinter printer;
  printer.refuse("lpt2", "offline");
  auto a = printer.start("lpt1");
  auto b = printer.start("LPT2");
  a->write("one");
  b->write("two");
  EXPECT_TRUE(a->finish().printed());
  EXPECT_EQ(b->finish().reason, "offline");
  a->write("late");  // a finished job takes nothing more
  EXPECT_EQ(printer.bytes_on("LPT1"), "one");
  EXPECT_EQ(printer.bytes_on("lpt2"), "two");
  EXPECT_TRUE(printer.jobs()[1].finished);
}

}  // namespace
}  // namespace cinetrove::host
