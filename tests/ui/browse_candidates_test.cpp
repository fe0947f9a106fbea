// A browse table told its filter's candidates walks only them (as a list
// of numbers, or as a set it reads the key through), and what it shows
// never differs from a table that reads the key and tests every record:
// the same pages, bars and marks at every pass of one script of moves
// (duplicate key values included, candidates naming records the filter
// refuses or that are gone). A long read through the key stops at an Esc
// typed meanwhile, with a set of candidates too.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/browse_fixture.h"
#include "ui/browse_table.h"

namespace cinetrove::testing {
namespace {

using ui::BrowseConfig;
using ui::BrowseTable;

class BrowseCandidates : public BrowseFixture {
 protected:
  // Films by title; titles repeat so that the key holds duplicates.
  void add_films(int n) {
    auto& f = rt->files.films();
    if (!f.open().good()) {
      ASSERT_TRUE(f.create().good());
    }
    ASSERT_TRUE(f.begin_batch().good());
    for (int i = 1; i <= n; ++i) {
      auto& FLM = rt->files.FLM;
      FLM.clear();
      FLM.MAIN_TITLE = "Title " + std::to_string(i % 23);
      FLM.CRITIQUES = i % 4 == 0 ? "keep" : "drop";
      ASSERT_TRUE(f.add().good());
    }
    ASSERT_TRUE(f.commit_batch().good());
    f.close();
  }

  struct Seen {
    std::vector<std::vector<std::int64_t>> pages;
    std::vector<int> bars;
    std::vector<std::string> marks;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  enum class Way { Plain, Few, Among };

  // The film file in title order, the part every list of these tests shares.
  BrowseConfig title_list() {
    BrowseConfig c;
    c.name = "BrowseTest";
    c.file = &rt->files.films();
    c.file_name = data::label::kFilms;
    c.key = data::FLM_KTITLE;
    c.record = rt->files.FLM.record();
    return c;
  }

  Seen run_script(Way way, const std::vector<int>& keys, int* tested = nullptr) {
    auto& FLM = rt->files.FLM;
    BrowseConfig c = title_list();
    c.open_window = [this] {
      screen.open({.row = 2, .col = 1, .rows = 9, .cols = 24, .fill = 0x17});
      screen.box(2, 1, 9, 24, 0x1F);
    };
    c.area = {.row = 2, .col = 2, .rows = 7, .cols = 22};
    c.text_col = 3;
    c.text_width = 20;
    c.row_text = [&FLM] { return FLM.MAIN_TITLE.str().substr(0, 20); };
    c.locator.length = 12;
    c.locator.target = data::flm::SMAINTITLEK;
    c.filter = [&FLM] { return FLM.CRITIQUES.trimmed() == "keep"; };
    if (way != Way::Plain) {
      // Every film that passes, some that do not, and a number of no film.
      c.candidates = [way] {
        std::vector<std::int64_t> nos;
        for (std::int64_t i = 1; i <= 200; ++i) {
          if (i % 4 == 0 || i % 7 == 0) nos.push_back(i);
        }
        nos.push_back(999);
        host::Candidates out;
        if (way == Way::Few) {
          out.few = nos;
        } else {
          out.among.emplace();
          for (std::int64_t no : nos) out.among->add(no);
        }
        return out;
      };
    }
    Seen seen;
    c.each_pass = [&](BrowseTable& t) {
      std::vector<std::int64_t> nos;
      for (const auto& e : t.page()) nos.push_back(e.recno);
      seen.pages.push_back(nos);
      seen.bars.push_back(t.bar());
      seen.marks.push_back(std::string(1, static_cast<char>(screen.at(3, 1).ch)) +
                           static_cast<char>(screen.at(9, 1).ch));
    };
    BrowseTable t(*rt, std::move(c));
    for (int k : keys) term.key(k);
    EXPECT_TRUE(run([&] { t.run(); }));
    if (tested) *tested = t.stats().tested;
    while (screen.depth() > 0) screen.close();
    rt->files.films().close();
    rt->cfm.T_CFM_Proc.clear();
    return seen;
  }
};

TEST_F(BrowseCandidates, TheSamePagesAsReadingTheKeyAndTestingEveryRecord) {
  add_films(200);
  const std::vector<int> script = {
      key::PgDn, key::PgDn, key::Down, key::End,      key::Down,     key::Down, key::PgUp,
      key::Up,   key::Home, key::Up,   key::CtrlPgDn, key::Down,     key::PgDn, key::PgUp,
      key::Up,   'T',       'i',       't',           'l',           'e',       ' ',
      '1',       '9',       key::Down, key::CtrlPgUp, key::PgUp,     key::Up,   key::CtrlPgDn,
      key::PgUp, key::PgUp, key::PgUp, key::Up,       key::CtrlPgUp,
  };
  int tested_plain = 0;
  const Seen plain = run_script(Way::Plain, script, &tested_plain);
  ASSERT_GT(plain.pages.size(), script.size() / 2);
  for (Way way : {Way::Few, Way::Among}) {
    SCOPED_TRACE(way == Way::Few ? "a list of candidates" : "a set of candidates");
    int tested_indexed = 0;
    const Seen indexed = run_script(way, script, &tested_indexed);
    EXPECT_EQ(indexed.pages, plain.pages);
    EXPECT_EQ(indexed.bars, plain.bars);
    EXPECT_EQ(indexed.marks, plain.marks);
    // The candidates spare the reads of the films no candidate names.
    EXPECT_LT(tested_indexed, tested_plain);
  }
}

TEST_F(BrowseCandidates, EscStopsALongReadThroughTheKey) {
  add_films(10'500);  // no film passes a filter that wants "none"
  for (bool among : {false, true}) {
    SCOPED_TRACE(among ? "through a set of candidates" : "testing every film");
    auto& FLM = rt->files.FLM;
    BrowseConfig c = title_list();
    c.open_window = [this] {
      screen.open({.row = 2, .col = 1, .rows = 9, .cols = 24, .fill = 0x17});
    };
    c.area = {.row = 2, .col = 2, .rows = 7, .cols = 22};
    c.row_text = [&FLM] { return FLM.MAIN_TITLE.str(); };
    c.filter = [&FLM] { return FLM.CRITIQUES.trimmed() == "none"; };
    // A set that holds none of the films: every entry of the key is passed
    // over unread.
    if (among)
      c.candidates = [] {
        return host::Candidates{.few = std::nullopt, .among = host::RecordSet{}};
      };
    c.empty = ui::EmptyList::Prompt;
    BrowseTable t(*rt, std::move(c));
    term.key(key::Esc);
    EXPECT_TRUE(run([&] { t.run(); }));
    EXPECT_EQ(t.stats().scans_stopped, 1);
    // The bounds and the first page each gave up at the first look, not
    // reading the file to its end.
    EXPECT_EQ(t.stats().tested, among ? 0 : 3 * 2000);
    EXPECT_TRUE(t.page().empty());
    while (screen.depth() > 0) screen.close();
    rt->files.films().close();
    rt->cfm.T_CFM_Proc.clear();
  }
}

}  // namespace
}  // namespace cinetrove::testing
