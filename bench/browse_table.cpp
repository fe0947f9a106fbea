// The browse table over 100,000 names: the first page, PgDn, PgUp,
// Ctrl-PgDn and a locate, each against the bare record-file reads the same
// step needs (the same set / set_at and next / previous calls, without the
// table), measured side by side in the same run.
//
// The table runs on a scripted terminal, so what is timed is the table's
// own work: positioning, reading, building the page list, drawing rows and
// marks into the screen grid. Each step is timed from one pass of the
// table's loop to the next (its per-pass hook), keys being typed ahead so
// that no pass draws the bar or the help area; the first page is timed
// from the call to the first pass (its file already open, as from a form).
// The bare reads run with the same read cache the table asks for.
#include "ui/browse_table.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/layouts.h"
#include "data/people_record.h"
#include "host/keys.h"
#include "host/records/record_file.h"
#include "host/screen.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;

constexpr int kPeople = 100'000;
constexpr int kRows = 15;  // the names list's page
constexpr int kRounds = 7;

struct Bench : ScriptedRun {
  using ScriptedRun::ScriptedRun;

  host::RecordFile& people() { return rt.files.people(); }

  void fill() {
    auto& f = people();
    if (!f.create().good()) die("cannot create PEOPLE: " + f.last().text);
    BatchWriter batch(f, 20'000);
    std::mt19937 rng(1995);
    std::uniform_int_distribution<int> letter(0, 25);
    std::set<std::string> seen;
    while (static_cast<int>(seen.size()) < kPeople) {
      std::string name(1, static_cast<char>('A' + letter(rng)));
      for (int i = 0; i < 9; ++i) name.push_back(static_cast<char>('a' + letter(rng)));
      if (!seen.insert(name).second) continue;
      rt.files.PEO.NAMES = name;
      batch.add();
    }
    batch.finish();
  }

  ui::BrowseConfig config(std::vector<double>& stamps) {
    auto& PEO = rt.files.PEO;
    ui::BrowseConfig c;
    c.name = "BenchLU";
    c.file = &people();
    c.file_name = data::label::kPeople;
    c.key = data::PEO_KNAMES;
    c.record = PEO.record();
    c.open_window = [this] {
      screen.open({.row = 4, .col = 29, .rows = 18, .cols = 25, .fill = 0x31});
      screen.box(4, 29, 17, 24, 0x31);
    };
    c.area = {.row = 2, .col = 2, .rows = kRows, .cols = 22};
    c.text_col = 3;
    c.text_width = 20;
    c.list_attr = 0x3E;
    c.bar_attr = 0x0F;
    c.row_text = [&PEO] { return PEO.NAMES.str(); };
    c.locator.length = 20;
    c.locator.target = data::peo::NAMES;
    c.each_pass = [&stamps](ui::BrowseTable&) {
      stamps.push_back(
          std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count());
    };
    return c;
  }

  // Runs the table on these keys; the times of its passes, the first one
  // measured from the call.
  std::vector<double> run_table(const std::vector<int>& keys, double* first_page = nullptr) {
    std::vector<double> stamps;
    ui::BrowseTable t(rt, config(stamps));
    for (int k : keys) term.key(k);
    const double t0 =
        std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count();
    try {
      t.run();
    } catch (const host::ScriptExhausted&) {
    }
    if (first_page) *first_page = stamps.front() - t0;
    while (screen.depth() > 0) screen.close();
    people().release();
    rt.cfm.T_CFM_Proc.clear();
    std::vector<double> steps;
    for (std::size_t i = 1; i < stamps.size(); ++i) steps.push_back(stamps[i] - stamps[i - 1]);
    return steps;
  }
};

}  // namespace

int main() {
  ScratchDir scratch("browse");
  {
    Bench b(scratch.path());
    const auto t_fill = Clock::now();
    b.fill();
    std::printf("browse table over %d names, %d rows a page (filled in %.1f s; %s)\n", kPeople,
                kRows, seconds_since(t_fill), machine_load().c_str());
    auto& f = b.people();
    auto& PEO = b.rt.files.PEO;
    const int key = data::PEO_KNAMES;

    // The bare reads of each step, as the table does them; each returns the
    // microseconds per step. They run with the read cache the table asks
    // for.
    constexpr int kSteps = 400;
    auto bare_first = [&] {
      return timed_mean_us(40, [&](int) {
        f.set(key);
        f.next();  // the first record of the list
        f.set(key);
        f.previous();  // the last
        f.set(key);
        read_forward(f, kRows);
      });
    };
    auto bare_pgdn = [&] {
      f.set(key);
      read_forward(f, kRows);
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) {
        f.set_at(key, f.pointer() + 1);
        read_forward(f, kRows);
      }
      return micros_since(t0) / kSteps;
    };
    auto bare_pgup = [&] {
      f.set(key);
      read_backward(f, kRows);
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) {
        f.set_at(key, f.pointer() - 1);
        read_backward(f, kRows);
      }
      return micros_since(t0) / kSteps;
    };
    auto bare_last = [&] {
      return timed_mean_us(
          kSteps,
          [&](int) {
            f.set(key);
            read_backward(f, kRows);
          },
          [&](int) {
            f.set(key);
            read_forward(f, kRows);
          });
    };
    auto letter = [](int i) { return static_cast<char>('a' + (i * 7) % 25); };
    auto bare_locate = [&] {
      return timed_mean_us(kSteps, [&](int i) {
        PEO.clear();
        PEO.NAMES = std::string(1, letter(i));
        f.set_at(key);
        read_forward(f, kRows);
      });
    };
    auto bare = [&](const std::function<double()>& reads) {
      f.buffer(key, 0.25);
      const double t = reads();
      f.release();
      return t;
    };

    // The table's steps.
    auto table_first = [&] {
      double sum = 0;
      for (int i = 0; i < 40; ++i) {
        double t = 0;
        b.run_table({}, &t);
        sum += t;
      }
      return sum / 40;
    };
    auto table_pgdn = [&] { return mean(b.run_table(std::vector<int>(kSteps, key::PgDn))); };
    auto table_pgup = [&] {
      std::vector<int> keys{key::CtrlPgDn};
      keys.insert(keys.end(), kSteps, key::PgUp);
      return mean(b.run_table(keys), 1);
    };
    auto table_last = [&] {
      std::vector<int> keys;
      for (int i = 0; i < kSteps; ++i) {
        keys.push_back(key::CtrlPgDn);
        keys.push_back(key::CtrlPgUp);
      }
      return mean(b.run_table(keys), 0, 2);
    };
    auto table_locate = [&] {
      // A letter locates; the Down after it empties the locator again.
      std::vector<int> keys;
      for (int i = 0; i < kSteps; ++i) {
        keys.push_back(letter(i));
        keys.push_back(key::Down);
      }
      return mean(b.run_table(keys), 0, 2);
    };

    std::vector<SideBySide> figures = {{"first page", table_first, bare_first, {}, {}},
                                       {"PgDn", table_pgdn, bare_pgdn, {}, {}},
                                       {"PgUp", table_pgup, bare_pgup, {}, {}},
                                       {"Ctrl-PgDn", table_last, bare_last, {}, {}},
                                       {"locate", table_locate, bare_locate, {}, {}}};
    run_side_by_side(figures, kRounds, bare);
    f.close();
  }
  return 0;
}
