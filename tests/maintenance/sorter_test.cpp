// The sorter, run as the Utilities menu calls it: the order it writes, its
// progress window, the memory check, every failure's message and what it
// leaves on disk, and that no failure loses a record.
#include "maintenance/sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "data/codes_record.h"
#include "data/people_record.h"
#include "host/scripted_terminal.h"
#include "maintenance/sorter_fixture.h"
#include "shell/menus.h"

namespace cinetrove::testing {
namespace {

const std::string kBlank6(6, ' ');

// Test names for the tables of cases.
std::string file_name(int item) {
  return item == kFilms ? "Films" : item == kPeople ? "People" : "Codes";
}

class SorterTest : public SorterFixture {};

// ---- order ---------------------------------------------------------------

TEST_F(SorterTest, FilmsLieByTheWholeMainTitleThenTheEpisode) {
  write_films({
      {"Star Trek", "The Menagerie"},    // 0
      {"Casablanca", ""},                // 1
      {"The Adventures of Zorro", "A"},  // 2: same first ten characters as 4 ...
      {"Star Trek", "Amok Time"},        // 3
      {"the adventures of alice", "Z"},  // 4: ... whose episode comes later
      {"Brazil", ""},                    // 5
      {"Star Trek", "Amok Time"},        // 6: the same titles as 3
  });
  EXPECT_FALSE(sort(kFilms));

  // By the whole title, letter case ignored: alice before Zorro although
  // the title key (ten characters, then the episode) puts Zorro first; the
  // three Star Treks together, by episode; equal titles in their old order.
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{5, 1, 3, 6, 0, 4, 2}));
  EXPECT_FALSE(on_disk("OLDFILMS.DAT"));
  EXPECT_EQ(disk_files(), std::vector<std::string>{"CINETRV.DAT"});
  EXPECT_EQ(script.beeps(), 0);
  EXPECT_TRUE(term.messages.empty());
  // Left closed, through CFM_EXIT.
  EXPECT_FALSE(rt->files.films().is_open());
  EXPECT_FALSE(rt->files.old_films().is_open());
  EXPECT_FALSE(sorter_active());
}

TEST_F(SorterTest, SortedFilmsKeepTheirTitleKey) {
  write_films({{"Vertigo", ""}, {"Brazil", ""}, {"Metropolis", ""}});
  ASSERT_FALSE(sort(kFilms));
  auto& films = rt->files.films();
  ASSERT_TRUE(films.open().good());
  films.set(data::FLM_KTITLE);
  std::vector<std::string> titles;
  while (!films.eof() && films.next().good())
    titles.push_back(std::string(rt->files.FLM.MAIN_TITLE.trimmed()));
  EXPECT_EQ(titles, (std::vector<std::string>{"Brazil", "Metropolis", "Vertigo"}));
  films.close();
}

TEST_F(SorterTest, EmptyOrMissingFilmFileIsSortedWithoutProgress) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing file" : "empty file");
    if (!missing) write_films({});
    term.progress.clear();
    EXPECT_FALSE(sort(kFilms));
    EXPECT_EQ(film_ids(), std::vector<std::uint32_t>{});
    EXPECT_FALSE(on_disk("OLDFILMS.DAT"));
    ASSERT_FALSE(term.progress.empty());  // the window was shown ...
    for (const ProgressFrame& f : term.progress)
      EXPECT_EQ(f.percent, kBlank6);  // ... never a figure
    EXPECT_EQ(script.beeps(), 0);
    EXPECT_FALSE(sorter_active());
    std::filesystem::remove(dir / "CINETRV.DAT");
  }
}

TEST_F(SorterTest, NamesAndCodesLieInKeyOrder) {
  const std::vector<std::string> names = {"Zeta Jones", "adams", "\x90mile Zola", "Brown",
                                          "brownlow"};
  write_records<data::PeoRecord>(data::people_layout(), names.size(),
                                 [&](data::PeoRecord& r, std::size_t i) { r.NAMES = names[i]; });
  struct Code {
    std::string type, code;
  };
  // A code with both fields blank is in no key; it is kept all the same.
  const std::vector<Code> codes = {
      {"S", "HBO"}, {"C", "drama"}, {"", ""}, {"C", "Comedy"}, {"S", "ABC"}};
  write_records<data::CodRecord>(data::codes_layout(), codes.size(),
                                 [&](data::CodRecord& r, std::size_t i) {
                                   r.SCODETYPE = codes[i].type;
                                   r.SCODE = codes[i].code;
                                 });

  EXPECT_FALSE(sort(kPeople));
  EXPECT_FALSE(sort(kCodes));

  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  EXPECT_EQ(
      read_records<data::PeoRecord>(data::people_layout()),
      (std::vector<std::string>{pad("adams", 20), pad("Brown", 20), pad("brownlow", 20),
                                pad("\x90mile Zola", 20), pad("Zeta Jones", 20)}));  // \x90 is E
  EXPECT_EQ(read_records<data::CodRecord>(data::codes_layout()),
            (std::vector<std::string>{pad("CComedy", 11), pad("Cdrama", 11), pad("SABC", 11),
                                      pad("SHBO", 11), pad("", 11)}));
  EXPECT_FALSE(on_disk("OLDPEOPL.DAT"));
  EXPECT_FALSE(on_disk("OLDCODES.DAT"));
  EXPECT_EQ(script.beeps(), 0);
  EXPECT_FALSE(sorter_active());
}

TEST_F(SorterTest, OtherMenuItemsDoNothing) {
  write_films({{"Vertigo", ""}, {"Brazil", ""}});
  for (int item : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(sort(item));
    EXPECT_EQ(film_ids(), written_order());
    EXPECT_EQ(disk_files(), std::vector<std::string>{"CINETRV.DAT"});
    EXPECT_FALSE(rt->files.films().is_open());
    EXPECT_FALSE(sorter_active());  // CFM_INIT and CFM_EXIT
  }
  EXPECT_TRUE(term.progress.empty());
  EXPECT_EQ(script.beeps(), 0);
}

// The Utilities menu leaves the chosen item readable for the sorter.
TEST_F(SorterTest, RunsFromTheUtilitiesMenu) {
  write_films({{"Vertigo", ""}, {"Brazil", ""}});
  const std::vector<std::string> names = {"Zola", "Adams"};
  write_records<data::PeoRecord>(data::people_layout(), names.size(),
                                 [&](data::PeoRecord& r, std::size_t i) { r.NAMES = names[i]; });
  // s: "Sort Film Titles"; Enter runs it. Back in the menu the highlight
  // is on that item again, so s moves on to "Sort Performers". Esc leaves.
  script.type("s");
  script.key(key::Enter);
  script.type("s");
  script.key(key::Enter);
  script.key(key::Esc);
  try {
    shell::UtilMenu(*rt);
  } catch (const host::ScriptExhausted&) {
    ADD_FAILURE() << "the menu wanted more keys";
  }
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(
      read_records<data::PeoRecord>(data::people_layout()),
      (std::vector<std::string>{"Adams" + std::string(15, ' '), "Zola" + std::string(16, ' ')}));
  EXPECT_EQ(script.beeps(), 0);
}

// ---- progress --------------------------------------------------------------

TEST_F(SorterTest, FilmProgressReachesTheEndInEachPhase) {
  write_films({{"D", ""}, {"C", ""}, {"B", ""}, {"A", ""}});
  ASSERT_FALSE(sort(kFilms));
  const std::string sorting = " Sorting the Cinetrv File", subsorting = " Sub-sorting Cinetrv File",
                    writing = " Writing the Cinetrv File";
  std::vector<std::pair<std::string, std::string>> seen;
  for (const ProgressFrame& f : term.progress) seen.emplace_back(f.phase, f.percent);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {sorting, kBlank6},
                      {sorting, " 25.00"},
                      {sorting, " 50.00"},
                      {sorting, " 75.00"},
                      {sorting, "100.00"},  // when the last record is read
                      {subsorting, "100.00"},
                      {writing, "100.00"},
                      {writing, " 25.00"},  // counting again from the first record
                      {writing, " 50.00"},
                      {writing, " 75.00"},
                      {writing, "100.00"},
                  }));
  ASSERT_EQ(term.progress.size(), 11u);
  EXPECT_EQ(term.progress[1].bar, std::string(8, '\xDB') + std::string(27, '\xB0'));
  EXPECT_EQ(term.progress[4].bar, std::string(35, '\xDB'));
  // The window is gone afterwards.
  EXPECT_NE(screen.grid().text(13, 27, 21), "Percentage Complete: ");
}

TEST_F(SorterTest, NamesAndCodesShowTheirOwnPhase) {
  struct Case {
    int item;
    std::string phase;
  };
  write_records<data::PeoRecord>(data::people_layout(), 3, [](data::PeoRecord& r, std::size_t i) {
    r.NAMES = std::string(1, char('C' - i));
  });
  write_records<data::CodRecord>(data::codes_layout(), 3, [](data::CodRecord& r, std::size_t i) {
    r.SCODETYPE = "C";
    r.SCODE = std::string(1, char('C' - i));
  });
  for (const Case& c :
       {Case{kPeople, "   Sorting People File   "}, Case{kCodes, "  Sorting the Code File  "}}) {
    SCOPED_TRACE(c.phase);
    term.progress.clear();
    ASSERT_FALSE(sort(c.item));
    std::vector<std::pair<std::string, std::string>> seen;
    for (const ProgressFrame& f : term.progress) seen.emplace_back(f.phase, f.percent);
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<std::string, std::string>>{
            {c.phase, kBlank6}, {c.phase, " 33.33"}, {c.phase, " 66.66"}, {c.phase, "100.00"}}));
  }
}

// ---- memory check ------------------------------------------------------------

// The file an item sorts, three records of it, and its contents.
class SorterFileFixture : public SorterFixture {
 protected:
  void use_item(int item) {
    item_ = item;
    switch (item) {
      case kFilms:
        own_layout_ = data::films_layout();
        old_layout_ = data::old_films_layout();
        break;
      case kPeople:
        own_layout_ = data::people_layout();
        old_layout_ = data::old_people_layout();
        break;
      default:
        own_layout_ = data::codes_layout();
        old_layout_ = data::old_codes_layout();
    }
  }
  const host::FileLayout& layout() const { return own_layout_; }
  const host::FileLayout& old_layout() const { return old_layout_; }

  // Three records in reverse order (last, last-1, last-2), under the
  // file's own name or another.
  void write_three(const host::FileLayout& where, char last = 'C') {
    auto letter = [last](std::size_t i) { return std::string(1, static_cast<char>(last - i)); };
    switch (item_) {
      case kFilms:
        write_films({{letter(0), ""}, {letter(1), ""}, {letter(2), ""}}, where);
        break;
      case kPeople:
        write_records<data::PeoRecord>(
            where, 3, [&](data::PeoRecord& r, std::size_t i) { r.NAMES = letter(i); });
        break;
      default:
        write_records<data::CodRecord>(where, 3, [&](data::CodRecord& r, std::size_t i) {
          r.SCODETYPE = "C";
          r.SCODE = letter(i);
        });
    }
  }
  // Every byte of every record (and description) in physical order.
  std::vector<std::string> contents(const host::FileLayout& where) {
    switch (item_) {
      case kFilms: {
        std::vector<std::string> out;
        for (const auto& f : read_film_file(where)) {
          out.push_back(std::string(f.raw.begin(), f.raw.end()) +
                        std::string(f.memo.begin(), f.memo.end()));
        }
        return out;
      }
      case kPeople:
        return read_records<data::PeoRecord>(where);
      default:
        return read_records<data::CodRecord>(where);
    }
  }
  std::vector<std::string> contents() { return contents(layout()); }
  void close_all() {
    rt->files.films().close();
    rt->files.people().close();
    rt->files.codes().close();
  }

  int item_ = kFilms;

 private:
  host::FileLayout own_layout_, old_layout_;
};

struct MemoryCase {
  int item;
  std::uint64_t needed;  // records x bytes per record
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << file_name(c.item) << " needs " << c.needed;
}

class SorterMemoryTest : public SorterFileFixture,
                         public ::testing::WithParamInterface<MemoryCase> {
 protected:
  void SetUp() override { use_item(GetParam().item); }
  void write_three() { SorterFileFixture::write_three(layout()); }
};

TEST_P(SorterMemoryTest, ExactlyTheNeedPasses) {
  write_three();
  const std::vector<std::string> before = contents();
  memory.set(GetParam().needed);
  EXPECT_FALSE(sort(GetParam().item));
  EXPECT_TRUE(term.messages.empty());
  std::vector<std::string> sorted = before;
  std::reverse(sorted.begin(), sorted.end());
  EXPECT_EQ(contents(), sorted);
}

TEST_P(SorterMemoryTest, OneByteLessStopsBeforeAnythingIsTouched) {
  write_three();
  const std::vector<std::string> before = contents();
  const std::vector<std::string> files = disk_files();
  memory.set(GetParam().needed - 1);
  EXPECT_FALSE(sort(GetParam().item, 2));
  const std::string need = std::to_string(GetParam().needed),
                    have = std::to_string(GetParam().needed - 1);
  EXPECT_EQ(term.messages,
            (std::vector<std::string>{"You do not have enough free RAM memory to sort this File",
                                      "You need " + need + " bytes of free RAM, but only have " +
                                          have + " bytes free."}));
  EXPECT_EQ(script.beeps(), 1);
  EXPECT_TRUE(term.progress.empty());
  EXPECT_EQ(disk_files(), files);
  close_all();
  EXPECT_EQ(contents(), before);
  EXPECT_TRUE(sorter_active());  // it returned at once, without CFM_EXIT
}

INSTANTIATE_TEST_SUITE_P(EachFile, SorterMemoryTest,
                         ::testing::Values(MemoryCase{kFilms, 3 * 165}, MemoryCase{kPeople, 3 * 85},
                                           MemoryCase{kCodes, 3 * 76}),
                         [](const auto& info) { return file_name(info.param.item); });

// The figure in the second text is read again, not the one tested.
class ChangingMemory final : public host::FreeMemory {
 public:
  std::uint64_t bytes() override { return figures.at(reads++); }
  std::vector<std::uint64_t> figures;
  std::size_t reads = 0;
};

TEST_F(SorterTest, MemoryMessageReadsTheFigureAgain) {
  write_films({{"B", ""}, {"A", ""}});
  ChangingMemory changing;
  changing.figures = {329, 17};
  use_free_memory(changing);
  EXPECT_FALSE(sort(kFilms, 2));
  ASSERT_EQ(term.messages.size(), 2u);
  EXPECT_EQ(term.messages[1], "You need 330 bytes of free RAM, but only have 17 bytes free.");
}

// ---- failures ------------------------------------------------------------------

// How a failure is brought about.
enum class Fault { Rename, OpenOldCopy, Create, Close };
const char* fault_name(Fault f) {
  switch (f) {
    case Fault::Rename:
      return "Rename";
    case Fault::OpenOldCopy:
      return "OpenOldCopy";
    case Fault::Create:
      return "Create";
    case Fault::Close:
      return "Close";
  }
  return "";
}

struct FailureCase {
  int item;
  Fault fault;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << file_name(c.item) << " " << fault_name(c.fault);
}

class SorterFailureTest : public SorterFileFixture,
                          public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override { use_item(GetParam().item); }
};

TEST_P(SorterFailureTest, ShowsItsMessageAndLeavesTheDataWhole) {
  const FailureCase& c = GetParam();
  const std::string own = layout().disk_name;
  if (c.fault != Fault::Close) write_three(layout());
  const std::vector<std::string> before =
      c.fault == Fault::Close ? std::vector<std::string>{} : contents(layout());
  const std::vector<std::string> files_before = disk_files();

  switch (c.fault) {
    case Fault::Rename:
    case Fault::Create: {
      const std::string op = c.fault == Fault::Rename ? "rename" : "create";
      store.set_fault_hook([op](std::string_view what, std::string_view) {
        return what == op ? host::Status{host::err::kOther, "injected"} : host::Status::ok();
      });
      break;
    }
    case Fault::OpenOldCopy:
      // What the rename moves is no record file at all.
      store.set_fault_hook([&](std::string_view what, std::string_view name) {
        if (what == "rename") {
          std::filesystem::rename(dir / name, dir / "SAVED");
          std::ofstream(dir / name) << "not a record file";
        }
        return host::Status::ok();
      });
      break;
    case Fault::Close:
      // Not registered and missing: the file-set check leaves it closed.
      rt->cfm.T_CFM_File.clear();
      break;
  }

  // From the open of the old copy on, the old copy is put back under the
  // file's name, and the user is told so.
  const bool put_back = c.fault == Fault::OpenOldCopy || c.fault == Fault::Create;
  std::vector<std::string> messages{c.message.substr(0, 64)};  // the box shows 64 characters
  if (put_back) messages.push_back("Nothing was sorted: " + own + " is as it was before");
  EXPECT_FALSE(sort(c.item, static_cast<int>(messages.size())));
  EXPECT_EQ(term.messages, messages);
  EXPECT_EQ(script.beeps(), 1);
  EXPECT_TRUE(term.progress.empty());
  EXPECT_TRUE(sorter_active());  // returned at once, without CFM_EXIT
  close_all();

  switch (c.fault) {
    case Fault::Rename:  // the file under its own name
      EXPECT_EQ(disk_files(), files_before);
      EXPECT_EQ(contents(layout()), before);
      break;
    case Fault::OpenOldCopy:  // what could not be opened is back under the name
      EXPECT_EQ(disk_files(), (std::vector<std::string>{own, "SAVED"}));
      EXPECT_EQ(bytes_on_disk(own), "not a record file");
      break;
    case Fault::Create:  // the file as it was
      EXPECT_EQ(disk_files(), files_before);
      EXPECT_EQ(contents(layout()), before);
      break;
    case Fault::Close:
      EXPECT_EQ(disk_files(), std::vector<std::string>{});
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, SorterFailureTest,
    ::testing::Values(
        FailureCase{kFilms, Fault::Close,
                    "An error has occurred while closing the Cinetrv Film file"},
        FailureCase{kFilms, Fault::Rename,
                    "An error has occurred while creating a backup of the Cinetrv Film file"},
        FailureCase{kFilms, Fault::OpenOldCopy,
                    "The backup copy of the Cinetrv Film file cannot be found"},
        FailureCase{kFilms, Fault::Create,
                    "An error occurred while creating the new Cinetrv Film file"},
        FailureCase{kPeople, Fault::Close, "An error has occurred while closing the People file"},
        FailureCase{kPeople, Fault::Rename,
                    "An error has occurred while creating a backup of the People file"},
        FailureCase{kPeople, Fault::OpenOldCopy,
                    "The backup copy of the People file cannot be found"},
        FailureCase{kPeople, Fault::Create, "An error occurred while creating the new People file"},
        FailureCase{kCodes, Fault::Close, "An error has occurred while closing the Codes file"},
        FailureCase{kCodes, Fault::Rename,
                    "An error has occurred while creating a backup of the Codes file"},
        FailureCase{kCodes, Fault::OpenOldCopy,
                    "The backup copy of the Codes file cannot be found"},
        FailureCase{kCodes, Fault::Create, "An error occurred while creating the new Codes file"}),
    [](const auto& info) {
      return file_name(info.param.item) + "_" + fault_name(info.param.fault);
    });

// ---- a failure while copying -------------------------------------------------------

// A write that fails while the records are copied (the n-th add) or at the
// end (deleting the old copy): a beep, what failed and why, and the file is
// back under its name as it was, with no old copy beside it. The next sort
// then runs as usual.
struct CopyFaultCase {
  int item;
  std::string op;
  int nth;  // which call of op fails
};

void PrintTo(const CopyFaultCase& c, std::ostream* os) {
  *os << file_name(c.item) << " " << c.op << " " << c.nth;
}

class SorterCopyFaultTest : public SorterFileFixture,
                            public ::testing::WithParamInterface<CopyFaultCase> {
 protected:
  void SetUp() override { use_item(GetParam().item); }
};

TEST_P(SorterCopyFaultTest, PutsTheOldCopyBack) {
  const CopyFaultCase& c = GetParam();
  const std::string own = layout().disk_name, old = old_layout().disk_name;
  const std::string label = c.item == kFilms ? "Cinetrv Film" : file_name(c.item);
  write_three(layout());
  const std::vector<std::string> before = contents();
  int calls = 0;
  store.set_fault_hook([&calls, c](std::string_view what, std::string_view) {
    if (what == c.op && ++calls == c.nth) return host::Status{host::err::kOther, "disk full"};
    return host::Status::ok();
  });
  EXPECT_FALSE(sort(c.item, 3));
  EXPECT_EQ(term.messages,
            (std::vector<std::string>{
                c.op == "add" ? "The sorted " + label + " file could not be written whole"
                              : "The old copy " + old + " could not be deleted",
                "disk full", "Nothing was sorted: " + own + " is as it was before"}));
  EXPECT_EQ(script.beeps(), 1);
  EXPECT_FALSE(sorter_active());  // it still leaves through CFM_EXIT
  EXPECT_EQ(disk_files(), std::vector<std::string>{own});
  EXPECT_EQ(contents(), before);

  // The next sort runs as usual.
  store.set_fault_hook({});
  term.messages.clear();
  EXPECT_FALSE(sort(c.item));
  EXPECT_TRUE(term.messages.empty());
  close_all();
  std::vector<std::string> sorted = before;
  std::reverse(sorted.begin(), sorted.end());
  EXPECT_EQ(contents(), sorted);
  EXPECT_EQ(disk_files(), std::vector<std::string>{own});
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, SorterCopyFaultTest,
    ::testing::Values(CopyFaultCase{kFilms, "add", 2}, CopyFaultCase{kPeople, "add", 2},
                      CopyFaultCase{kCodes, "add", 2}, CopyFaultCase{kFilms, "remove", 1},
                      CopyFaultCase{kPeople, "remove", 1}),
    [](const auto& info) {
      return file_name(info.param.item) + "_" + info.param.op + std::to_string(info.param.nth);
    });

}  // namespace
}  // namespace cinetrove::testing
