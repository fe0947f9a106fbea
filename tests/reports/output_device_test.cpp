// The output-device dialog: the destinations it gives (screen, printer
// ports, file names as typed), the refusal of names ending in ".DAT", Tab
// and F2 (Ctrl-Enter) processing the fields at once, cancelling, the
// redirect mode with its blank middle item, and the window it draws and
// takes away again.
#include "reports/output_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"

namespace cinetrove::testing {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x17, kTitle = 0x30, kChoices = 0x1E, kLabel = 0x1B, kField = 0x1F,
                       kShadow = 0x08;

// Screen places: the window stands at row 9, column 17.
constexpr int kDeviceRow = 11, kPortRow = 12, kFieldCol = 33;

class OutputDeviceTest : public ReportFixture {
 protected:
  OutputDeviceTest() {
    MEM().REQUEST = 2;  // as the reports call it
    MEM().DEVICE.clear();
  }
  // Runs GetDevc; true when it returned (the script did not run out).
  // A run that ran out of keys leaves its window up, for the test to look
  // at; the next run takes it away first.
  bool get_device(int mode = reports::kChooseDevice) {
    unwind();
    return !run([&] { reports::GetDevc(*rt, mode); });
  }
  // A fresh call as the reports make it, after a report that went nowhere
  // yet.
  void fresh() {
    MEM().REQUEST = 2;
    MEM().DEVICE.clear();
  }
  std::string device() const { return std::string(rt->MEM.DEVICE.trimmed()); }
};

TEST_F(OutputDeviceTest, DestinationsAsChosen) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* device;
  };
  const std::vector<Case> cases = {
      {"Screen, then Enter to begin", {key::Right, key::Enter, key::Enter}, "CON"},
      {"Printer, Enter on the first port", {key::Enter, key::Enter, key::Enter}, "LPT1"},
      {"Printer, the third port",
       {key::Enter, key::Right, key::Right, key::Enter, key::Enter},
       "LPT3"},
      {"Printer, Left wraps to the fourth port",
       {key::Enter, key::Left, key::Enter, key::Enter},
       "LPT4"},
      {"Tab chooses like Enter", {key::Tab, key::Right, key::Tab, key::Enter}, "LPT2"},
      {"Printer, then F2 on the port field", {key::Enter, key::Right, key::F2}, "LPT2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (int k : c.keys) press(k);
    ASSERT_TRUE(get_device()) << dump();
    EXPECT_EQ(device(), c.device);
    EXPECT_EQ(MEM().REQUEST, 0);
    EXPECT_TRUE(term.script_empty());
  }
}

TEST_F(OutputDeviceTest, ScreenShowsConInThePortField) {
  press({key::Right, key::Enter});
  ASSERT_FALSE(get_device());  // waiting on the start field
  expect_at(kPortRow, kFieldCol, "CON ", kField);
  // The port items stay blank.
  expect_at(kPortRow, 42, "    ", kChoices);
  EXPECT_EQ(device(), "CON");
  EXPECT_EQ(MEM().REQUEST, 2);  // not started yet
}

TEST_F(OutputDeviceTest, PrinterShowsThePortsAndFillsABlankPortWithLpt1) {
  press(key::Enter);
  ASSERT_FALSE(get_device());  // on the port field
  expect_at(kPortRow, 42, "LPT1", -1);
  expect_at(kPortRow, 47, "LPT2", kChoices);
  expect_at(kPortRow, 52, "LPT3", kChoices);
  expect_at(kPortRow, 57, "LPT4", kChoices);

  // F2 on the device field with Printer marked: the port field is passed
  // with nothing chosen, becomes LPT1, and the report starts at once.
  fresh();
  term.key(key::F2);
  ASSERT_TRUE(get_device()) << dump();
  EXPECT_EQ(device(), "LPT1");
  EXPECT_EQ(MEM().REQUEST, 0);
}

TEST_F(OutputDeviceTest, FileNamesEndingInDatAreRefused) {
  struct Case {
    const char* name;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"report.dat", true}, {"X.Dat", true},       {"a.DAT", true},     {"report.da", false},
      {"DAT", false},       {"report.txt", false}, {".dat.txt", false}, {"Mixed Case.Txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    MEM().DEVICE = "";
    const int beeps = term.beeps();
    // Disk, the name, Enter; then Enter on the start field.
    press({key::Right, key::Right, key::Enter});
    type(c.name);
    press({key::Enter, key::Enter});
    if (c.refused) {
      // The cursor stays in the file name: the second Enter refuses again.
      ASSERT_FALSE(get_device()) << dump();
      EXPECT_EQ(term.beeps(), beeps + 2);
      EXPECT_EQ(device(), "");
      EXPECT_EQ(MEM().REQUEST, 2);
      EXPECT_EQ(screen.current(), 4);
      EXPECT_NE(row_text(10).find("Not allowed: a file of the catalogue"), std::string::npos)
          << dump();
      // A name that is not refused goes on from the same field.
      fresh();
      press({key::Right, key::Right, key::Enter});
      type(c.name);
      press({key::Enter, key::CtrlHome});
      type("other.txt");
      press({key::Enter, key::Enter});
      ASSERT_TRUE(get_device()) << dump();
      EXPECT_EQ(device(), "other.txt");
    } else {
      ASSERT_TRUE(get_device()) << dump();
      EXPECT_EQ(term.beeps(), beeps);
      EXPECT_EQ(device(), c.name);  // exactly as typed
    }
    EXPECT_EQ(MEM().REQUEST, 0);
  }
}

TEST_F(OutputDeviceTest, TabAndF2ProcessTheFileNameAtOnce) {
  // Tab on the name goes on to the start field.
  press({key::Right, key::Right, key::Tab});
  type("list.txt");
  press({key::Tab, key::Enter});
  ASSERT_TRUE(get_device()) << dump();
  EXPECT_EQ(device(), "list.txt");

  // F2 in the name field starts the report with the name on the screen.
  fresh();
  press({key::Right, key::Right, key::Enter});
  type("now.prn");
  press(key::F2);
  ASSERT_TRUE(get_device()) << dump();
  EXPECT_EQ(device(), "now.prn");
  EXPECT_EQ(MEM().REQUEST, 0);

  // F2 on a refused name beeps and keeps the cursor there.
  fresh();
  const int beeps = term.beeps();
  press({key::Right, key::Right, key::Enter});
  type("films.dat");
  press(key::F2);
  ASSERT_FALSE(get_device());
  EXPECT_EQ(term.beeps(), beeps + 1);
  EXPECT_EQ(screen.current(), 4);
  EXPECT_EQ(MEM().REQUEST, 2);
}

TEST_F(OutputDeviceTest, StartFieldTakesOnlyEnterOrF2) {
  press({key::Right, key::Enter, 'x', key::Down});
  ASSERT_FALSE(get_device());
  EXPECT_EQ(term.beeps(), 2);
  EXPECT_EQ(MEM().REQUEST, 2);
  // The start field shows its text while it waits.
  expect_at(13, 30, "Press <Enter> to begin", kWindow);
  press(key::F2);
  ASSERT_TRUE(get_device());
  EXPECT_EQ(MEM().REQUEST, 0);
  EXPECT_EQ(device(), "CON");
}

TEST_F(OutputDeviceTest, CancellingLeavesTheRequestAsItWas) {
  struct Case {
    const char* what;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"F7 on the device field", {key::F7}},
      {"Esc on the device field", {key::Esc}},
      {"Esc walks back from the port field", {key::Enter, key::Esc, key::Esc}},
      {"Esc walks back from the start field",
       {key::Right, key::Enter, key::Esc, key::Esc, key::Esc, key::Esc}},
      {"F7 on the file name", {key::Right, key::Right, key::Enter, 'a', key::F7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (int k : c.keys) press(k);
    ASSERT_TRUE(get_device()) << dump();
    EXPECT_EQ(MEM().REQUEST, 2);
    EXPECT_TRUE(term.script_empty());
  }
}

TEST_F(OutputDeviceTest, EscStepsBackOneFieldAtATime) {
  // Printer, Esc on the port field: back on the device field, where Right
  // and Enter choose again.
  press({key::Enter, key::Esc, key::Right, key::Enter, key::Enter});
  ASSERT_TRUE(get_device()) << dump();
  EXPECT_EQ(device(), "CON");
}

TEST_F(OutputDeviceTest, WindowAndRestore) {
  const host::Grid before = screen.grid();
  ASSERT_FALSE(get_device());  // waiting on the device field
  // Double-line frame over rows 1-6, columns 1-48 of the window.
  expect_at(9, 17, "\xC9\xCD", kWindow);
  expect_at(9, 19, " Please choose a destination for the report ", kTitle);
  expect_at(9, 63, "\xCD\xBB", kWindow);
  expect_at(14, 17, "\xC8" + std::string(46, '\xCD') + "\xBC", kWindow);
  expect_at(10, 17, "\xBA", kWindow);
  expect_at(10, 64, "\xBA", kWindow);
  // The prompt centred in 44 characters.
  expect_at(10, 19, "      Select Output Device with Arrows      ", kWindow);
  expect_at(kDeviceRow, 21, "Destination:", kLabel);
  expect_at(kPortRow, 23, "Name", kLabel);
  expect_at(kPortRow, 32, ":", kLabel);
  expect_at(kDeviceRow, 50, "Screen", kChoices);
  expect_at(kDeviceRow, 57, "Disk", kChoices);
  expect_at(kDeviceRow, 61, "   ", kChoices);  // the block behind the choices
  expect_at(13, 30, "Press <Enter> to begin", kWindow);
  // Shadow in column 49 rows 2-7 and row 7 columns 2-48; row 1 column 49
  // and row 7 column 1 show through untouched.
  for (int r = 10; r <= 15; ++r) expect_beneath(r, 65, kShadow);
  for (int c = 18; c <= 64; ++c) expect_beneath(15, c, kShadow);
  expect_beneath(9, 65, kUnder);
  expect_beneath(15, 17, kUnder);

  press(key::F7);
  ASSERT_TRUE(get_device());
  // Everything the window covered is back; the help area below it keeps
  // the last page shown.
  for (int r = 1; r <= 22; ++r) {
    for (int c = 1; c <= host::kCols; ++c) {
      ASSERT_EQ(screen.at(r, c), before.at(r, c)) << "row " << r << " column " << c;
    }
  }
}

TEST_F(OutputDeviceTest, RedirectModeOffersPrinterAndDiskOnly) {
  ASSERT_FALSE(get_device(reports::kRedirect));
  expect_at(10, 19, "    Redirect Report to Printer or File?     ", kWindow);
  expect_at(kDeviceRow, 50, "      ", -1);
  expect_at(kDeviceRow, 42, "Printer", -1);

  // The blank middle item leads to the port field, whose blank choice
  // becomes LPT1.
  fresh();
  press({key::Right, key::Enter});
  ASSERT_FALSE(get_device(reports::kRedirect));
  expect_at(kPortRow, 42, "    ", kChoices);
  EXPECT_EQ(screen.current(), 3);
  fresh();
  press({key::Right, key::Enter, key::Enter, key::Enter});
  ASSERT_TRUE(get_device(reports::kRedirect)) << dump();
  EXPECT_EQ(device(), "LPT1");
  EXPECT_EQ(MEM().REQUEST, 0);

  // Disk works as in the first choice.
  fresh();
  press({key::Right, key::Right, key::Enter});
  type("copy.txt");
  press({key::Enter, key::Enter});
  ASSERT_TRUE(get_device(reports::kRedirect)) << dump();
  EXPECT_EQ(device(), "copy.txt");
}

TEST_F(OutputDeviceTest, StartsOnTheChoiceOfTheLastReport) {
  struct Case {
    const char* last_device;
    int mode;
    const char* marked;
  };
  // The first choice of a run starts on Printer; later ones on the choice
  // the last destination came from. The redirect dialog, which follows a
  // report on the screen, starts on Printer.
  const std::vector<Case> cases = {
      {"", reports::kChooseDevice, "Printer"},
      {"LPT3", reports::kChooseDevice, "Printer"},
      {"CON", reports::kChooseDevice, "Screen"},
      {"#CON#.$$$", reports::kChooseDevice, "Screen"},
      {"films.txt", reports::kChooseDevice, "Disk"},
      {"#CON#.$$$", reports::kRedirect, "Printer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_device);
    MEM().REQUEST = 2;
    MEM().DEVICE = c.last_device;
    ASSERT_FALSE(get_device(c.mode));
    EXPECT_EQ(screen.screen_text(2).substr(0, std::string_view(c.marked).size()), c.marked);
  }
}

TEST_F(OutputDeviceTest, HelpAreaFollowsTheField) {
  // With an empty help pages file every field shows the notice naming its
  // page; the device field's page is "GetDevc/Device".
  open_or_create(files().help());
  press(key::Enter);
  ASSERT_FALSE(get_device());
  EXPECT_NE(text(24, 1, 80).find("GetDevc/LineTwo"), std::string::npos) << dump();
  EXPECT_EQ(std::string(MEM().PROCNAME.trimmed()), "GetDevc");
  EXPECT_EQ(std::string(MEM().PROCKIND.trimmed()), "SarnoForm");
}

}  // namespace
}  // namespace cinetrove::testing
