// A long stream of random keys through the whole program, from the main
// menu down into every list, form, report and utility it reaches, with a
// fixed seed so that a failure comes back the same on every run. Under the
// sanitizers of the test build this finds a crash, an overflow or a leak
// anywhere along the way; afterwards the screen must still be the 80 by 25
// grid with the cursor on it, and every data file the run left behind must
// open and read to its end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "helpers/film_catalogue.h"
#include "helpers/shell_fixture.h"
#include "host/free_memory.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/settings.h"
#include "shell/cinetrv.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;

// The keys a user reaches for, weighted roughly as a session uses them:
// menu letters and Enter most, then the arrows, Esc, the function keys,
// typing in fields, the editing keys and the Alt-letters of the forms.
class KeyStream {
 public:
  explicit KeyStream(std::uint32_t seed) : gen_(seed) {}

  // Adds one key (or, now and then, a pause) to the script.
  void add_to(host::ScriptedTerminal& term) {
    const unsigned roll = pick(100);
    if (roll < 22) {
      term.key(static_cast<int>((pick(2) ? 'A' : 'a') + pick(26)));
    } else if (roll < 36) {
      term.key(key::Enter);
    } else if (roll < 40) {
      term.key(key::Esc);
    } else if (roll < 44) {
      term.key(key::F2);  // save, choose
    } else if (roll < 54) {
      term.key(key::F1 + static_cast<int>(pick(10)));
    } else if (roll < 68) {
      static constexpr int kArrows[] = {key::Up, key::Down, key::Left, key::Right};
      term.key(kArrows[pick(4)]);
    } else if (roll < 76) {
      static constexpr int kEditing[] = {
          key::PgUp, key::PgDn,      key::Home,     key::End,     key::Ins,       key::Del,
          key::Tab,  key::Backspace, key::CtrlHome, key::CtrlEnd, key::ShiftEnter};
      term.key(kEditing[pick(std::size(kEditing))]);
    } else if (roll < 80) {
      term.key(key::AltA + static_cast<int>(pick(26)));
    } else if (roll < 85) {
      term.key('0' + static_cast<int>(pick(10)));
    } else if (roll < 99) {
      term.key(typed_character());
    } else {
      term.pause(static_cast<int>(1 + pick(300)));
    }
  }

 private:
  unsigned pick(std::size_t n) { return static_cast<unsigned>(gen_() % n); }

  // A printable character, now and then an accented letter of code page
  // 437; never a slash, so that a typed report name cannot leave the data
  // directory.
  int typed_character() {
    static constexpr unsigned char kAccented[] = {0x80, 0x82, 0x87, 0x8A, 0x94, 0xA4, 0xE1};
    if (pick(8) == 0) return kAccented[pick(std::size(kAccented))];
    int c;
    do {
      c = 32 + static_cast<int>(pick(95));
    } while (c == '/');
    return c;
  }

  std::mt19937 gen_;  // the same sequence on every platform for a seed
};

class KeyStreamTest : public ShellFixture {
 protected:
  KeyStreamTest() {
    install_delivered_files();
    // Films to browse, change, delete, report and sort.
    const std::string fault = write_catalogue(store, 40, 7);
    EXPECT_EQ(fault, "");
    hand_in_doubles();
  }

  // The help pages, help window texts and sort orders, made by the setup
  // step from the delivered sources, as a real data directory holds them.
  void install_delivered_files() {
    const fs::path config = dir / "config";
    fs::create_directories(config / "cinetrove");
    std::ofstream(config / "cinetrove" / "settings") << "owner = " << kTestOwner << "\n";
    const std::string cmd = "XDG_CONFIG_HOME='" + config.string() +
                            "' '" CINETROVE_BINARY_DIR "/cinetrove-setup' '" CINETROVE_SOURCE_DIR
                            "/delivered' '" +
                            dir.string() + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "the setup step failed";
    fs::remove_all(config);
  }

  // Nothing the keys start may reach the real printer, another program or
  // the installation's settings.
  void hand_in_doubles() { rebuild_runtime(Services{printer, programs, free_memory, settings}); }

  // Runs the main procedure until the keys run out, starting it again each
  // time it returns or ends the program.
  void run_until_out_of_keys() {
    for (;;) {
      const std::size_t left = term.pending();
      const Ended how = run([&] { shell::CINETRV(R()); });
      if (how == Ended::OutOfKeys) return;
      ++runs;
      if (how == Ended::ProgramEnd) {
        // Quit ends with 1; the stop box's way out would mean a fault.
        ASSERT_EQ(exit_code, 1) << "the program ended with " << exit_code << " after key "
                                << kKeys - term.pending() << "\n"
                                << dump();
      }
      ASSERT_LT(term.pending(), left) << "the main procedure returned without reading a key";
      restart();
      hand_in_doubles();
    }
  }

  // Every record file the run left on disk opens and reads in record
  // order and through each key to its end, as many records each way.
  void expect_every_data_file_reads() {
    restart();
    int checked = 0;
    for (host::RecordFile* f :
         {&R().files.films(), &R().files.people(), &R().files.codes(), &R().files.config(),
          &R().files.sorts(), &R().files.help(), &R().files.old_films(), &R().files.old_people(),
          &R().files.old_codes()}) {
      if (!fs::exists(R().store.resolve(f->name()))) continue;
      ++checked;
      const host::Status opened = f->open();
      ASSERT_TRUE(opened.good()) << f->name() << ": " << opened.text;
      const std::int64_t records = f->records();
      for (int k = host::RecordFile::kRecordOrder; k < static_cast<int>(f->layout().keys.size());
           ++k) {
        ASSERT_TRUE(f->set(k).good()) << f->name() << " key " << k << ": " << f->last().text;
        std::int64_t read = 0;
        while (!f->eof()) {
          const host::Status s = f->next();
          if (!s.good()) {
            ASSERT_TRUE(f->eof()) << f->name() << " key " << k << ": " << s.text;
            break;
          }
          ++read;
        }
        // A key that leaves blanks out may list fewer records, never more.
        EXPECT_LE(read, records) << f->name() << " key " << k;
        if (k == host::RecordFile::kRecordOrder) {
          EXPECT_EQ(read, records) << f->name();
        }
      }
      EXPECT_TRUE(f->close().good()) << f->name();
    }
    EXPECT_GE(checked, 4) << "the run should have left its files behind";
  }

  static constexpr std::size_t kKeys = 6000;
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::FixedFreeMemory free_memory{std::uint64_t{512} << 20};
  host::Settings settings;
  int runs = 0;
};

TEST_F(KeyStreamTest, SixThousandRandomKeysLeaveTheScreenWholeAndEveryFileReadable) {
  KeyStream stream(20261221);
  for (std::size_t i = 0; i < kKeys; ++i) stream.add_to(term);

  run_until_out_of_keys();
  if (HasFatalFailure()) return;
  EXPECT_GT(runs, 0) << "the stream never left the main menu";

  // The screen is still the whole grid, and what the terminal was last
  // shown is that grid with the cursor on it.
  for (int r = 1; r <= host::kRows; ++r) {
    ASSERT_EQ(screen.grid().text(r).size(), static_cast<std::size_t>(host::kCols)) << "row " << r;
    EXPECT_EQ(term.grid().text(r), screen.grid().text(r)) << "row " << r;
  }
  const host::Cursor cursor = term.cursor();
  EXPECT_TRUE(cursor.row >= 1 && cursor.row <= host::kRows && cursor.col >= 1 &&
              cursor.col <= host::kCols)
      << "cursor at " << cursor.row << "," << cursor.col;

  expect_every_data_file_reads();
}

}  // namespace
}  // namespace cinetrove::testing
