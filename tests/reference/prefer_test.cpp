// The default values form: the settings record in the buffer edited and
// written back as a change; leaving without writing keeps the buffer's new
// values while the file keeps the old ones.
#include "reference/prefer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config_record.h"
#include "data/memory.h"
#include "ui/form_fixture.h"

namespace cinetrove::testing {
namespace {

class PreferTest : public FormFixture {
 protected:
  // The settings record as the main menu loads it at start-up.
  PreferTest() {
    auto& config = open_file(R().files.config());
    auto& CFG = R().files.CFG;
    CFG.clear();
    CFG.SESTFILEPATH = data::cfg::kDefaultPageProgram;
    CFG.SDEFHEADER = data::cfg::kDefaultHeading;
    EXPECT_TRUE(config.add().good()) << config.last().text;
    EXPECT_TRUE(config.get_no(1).good());
  }
  Ended run_form() {
    return run([&] { reference::PREFER(R()); });
  }
  // The record in the file (read into a copy; the buffer is left alone).
  data::CfgRecord stored() {
    const data::CfgRecord buffer = R().files.CFG;
    EXPECT_TRUE(R().files.config().get_no(1).good());
    data::CfgRecord file = R().files.CFG;
    R().files.CFG = buffer;
    return file;
  }
};

TEST_F(PreferTest, ShowsTheRecordInItsWindow) {
  for (int r = 7; r <= 13; ++r) screen.put(r, 1, std::string(80, 'p'), attr(2, 0));
  R().MEM.REQUEST = data::request::kAdd;  // ignored: the form always changes
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
  // Window at row 7, column 6: title on row 8, heading on row 9, the page
  // program on row 11.
  expect_text(8, 29, "Default Report Heading", attr(14, 5));
  expect_text(9, 8, std::string(data::cfg::kDefaultHeading), attr(0, 7));
  expect_text(11, 13, "Page Program with Path: ", attr(14, 5));
  expect_text(11, 37, "PAGE", attr(0, 7));
  expect_attr(11, 37, 30, attr(0, 7));
  expect_row(7, 6, "\xDA");
  expect_attr(7, 6, 69, attr(15, 5));
  // The shadow keeps the characters beneath in dark grey; the corners
  // beside it show the screen beneath.
  expect_text(13, 7, std::string(69, 'p'), attr(8, 0));
  for (int r = 8; r <= 12; ++r) expect_text(r, 75, "p", attr(8, 0));
  expect_text(7, 75, "p", attr(2, 0));
  expect_text(13, 6, "p", attr(2, 0));
  expect_text(7, 76, "p", attr(2, 0));
  EXPECT_EQ(help_proc(), "PREFER");
  EXPECT_EQ(help_label(), "CFG:sDefHeader");
}

TEST_F(PreferTest, EnteringBothFieldsWritesTheRecord) {
  press(key::F9);
  type("Films of the Year");
  press(key::Enter);
  press(key::F9);
  type("less");
  press(key::Enter);
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  const data::CfgRecord file = stored();
  EXPECT_EQ(file.SDEFHEADER.trimmed(), "Films of the Year");
  EXPECT_EQ(file.SESTFILEPATH.trimmed(), "less");
  EXPECT_EQ(R().files.config().records(), 1);
}

TEST_F(PreferTest, NothingIsValidatedOrRecased) {
  press(key::F9);
  type("  lower case, blanks first");
  press(key::F2);
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(stored().SDEFHEADER.trimmed(), "  lower case, blanks first");
  EXPECT_EQ(stored().SESTFILEPATH.trimmed(), "PAGE");
}

TEST_F(PreferTest, EscLeavesTheBufferChangedAndTheFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<int> keys_after_typing;
    const char* heading_in_buffer;
  };
  const std::string old_heading(data::cfg::kDefaultHeading);
  const std::vector<Case> cases = {
      {"completed with Enter, then Esc back out", {key::Enter, key::Esc, key::Esc}, "My Films"},
      {"typed, then Esc twice: the typing is discarded",
       {key::Esc, key::Esc},
       data::cfg::kDefaultHeading.data()},
      {"completed, then F7", {key::Enter, key::F7}, "My Films"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    R().files.CFG.SDEFHEADER = old_heading;
    press(key::F9);
    type("My Films");
    for (int k : c.keys_after_typing) press(k);
    EXPECT_EQ(run_form(), Ended::Returned);
    EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
    EXPECT_EQ(R().files.CFG.SDEFHEADER.trimmed(), c.heading_in_buffer);
    EXPECT_EQ(stored().SDEFHEADER.trimmed(), old_heading);
  }
}

}  // namespace
}  // namespace cinetrove::testing
