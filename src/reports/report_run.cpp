#include "reports/report_run.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "films/word_filter.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/output_file.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/disk_files.h"
#include "host/settings.h"
#include "host/text.h"
#include "reports/output_device.h"
#include "reports/report_destination.h"
#include "reports/report_progress.h"
#include "reports/report_setup.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/run_program.h"
#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

constexpr std::size_t kMessageWidth = 64;

// The keyboard is looked at no more often than this (in hundredths of a
// second, so 10 to 20 ms): a look asks the terminal, which costs more than
// printing a block, and a report prints thousands of blocks a second. An
// Esc is still taken before the eye can tell.
constexpr std::int64_t kLookHundredths = 2;

// When the next look at the keyboard is due: the first one at once, then
// once the time above has passed since the last one.
class Looks {
 public:
  bool due(const host::Clock& clock) {
    const std::int64_t now = clock.ticks();
    if (looked_ && now - last_ < kLookHundredths) return false;
    looked_ = true;
    last_ = now;
    return true;
  }

 private:
  bool looked_ = false;
  std::int64_t last_ = 0;
};

class ReportRun final : public FilmPrinter {
 public:
  ReportRun(Runtime& rt, const ReportLayout& layout)
      : rt_(rt),
        layout_(layout),
        out_(
            rt.store.directory(), [this]() -> host::Printer& { return printer(); },
            rt.store.disk()) {}

  void run();

  void print(const Block& block) override { main_->print(block); }
  BlockText& block() override {
    block_.clear();
    return block_;
  }
  void print(BlockText& block) override { main_->print(block); }
  bool keyboard_check() override;

 private:
  enum class Produced { Done, EndAtOnce };

  void frame() {
    rt_.MEM.PROCNAME = layout_.name;
    rt_.MEM.PROCKIND = "Report";
  }
  void check_films() {
    system::CFM_CHECK(rt_, rt_.files.films(), data::label::kFilms, id_, layout_.name);
  }
  host::Printer& printer();
  bool keys_leave_on();
  Produced produce();
  void fetch_next();
  Produced view_and_redirect();
  void end();
  void tell(std::string text);

  Runtime& rt_;
  const ReportLayout& layout_;
  std::string id_;
  // Declared before the reports that write through it.
  ReportDestinations out_;
  std::optional<ReportProgressWindow> progress_;
  std::optional<Report> main_;
  BlockText block_;
  // The looks for a key before a record is tested, and after a block.
  Looks record_looks_, block_looks_;
  std::int64_t number_ = 0, read_ = 0, printed_ = 0;
  bool end_flag_ = false;
  bool plus_added_ = false;
  std::string temp_;
  std::vector<std::string> told_;
};

host::Printer& ReportRun::printer() { return rt_.printer; }

void ReportRun::tell(std::string text) {
  if (text.size() > kMessageWidth) text.resize(kMessageWidth);
  for (const auto& t : told_) {
    if (t == text) return;
  }
  told_.push_back(std::move(text));
}

bool ReportRun::keyboard_check() {
  return !block_looks_.due(rt_.screen.clock()) || keys_leave_on();
}

// Reads the keys waiting: false when one was Esc or the cancel key.
bool ReportRun::keys_leave_on() {
  auto& s = rt_.screen;
  while (s.key_waiting()) {
    const int k = s.read_key();
    if (k == key::Esc || k == key::Cancel) return false;
  }
  return true;
}

// Reads forward to the next film the report selects, or sets the end flag.
void ReportRun::fetch_next() {
  auto& films = rt_.files.films();
  auto& s = rt_.screen;
  for (;;) {
    if (films.eof()) {
      end_flag_ = true;
      return;
    }
    const host::Status st = films.next();
    if (!st.good()) {
      tell("The film file could not be read to its end: " + st.text);
      end_flag_ = true;
      return;
    }
    ++read_;
    progress_->progress(read_, number_);
    if (record_looks_.due(s.clock()) && s.key_waiting()) {
      if (s.read_key() == key::Esc || progress_->pause() == key::Esc) {
        end_flag_ = true;
        return;
      }
    }
    if (films::passes_filters(rt_.files.FLM, rt_.MEM)) {
      ++printed_;
      progress_->records_printed(printed_);
      return;
    }
  }
}

ReportRun::Produced ReportRun::produce() {
  auto& MEM = rt_.MEM;
  MEM.LINE = 0;
  MEM.PAGE = 0;
  end_flag_ = false;
  read_ = printed_ = 0;

  progress_.emplace(rt_.screen);
  number_ = rt_.files.films().records();
  progress_->empty_bar();
  progress_->number_of_records(number_);
  progress_->records_processed(0);
  progress_->records_printed(0);
  progress_->percent_complete(0, number_);

  const int key = prepare_record_order(rt_, *progress_);

  // The title report: the destination now holds the title line alone.
  {
    Report title(out_, MEM.DEVICE, MEM.PAGE, MEM.LINE);
    title.print(layout_.title(rt_));
    title.close();
  }

  start_record_order(rt_, key);
  fetch_next();

  // The heading field holds the same centred MEM.HEADING on every page.
  PageFrame frame{layout_.page_heading(rt_), layout_.page_length, layout_.page_footer};
  if (MEM.DEVICE.view().front() != '+') {
    std::string plus(1, '+');
    plus += MEM.DEVICE.view();
    MEM.DEVICE = plus;
    plus_added_ = true;
  }
  main_.emplace(out_, MEM.DEVICE, MEM.PAGE, MEM.LINE, std::move(frame));
  main_->open();

  while (!end_flag_) {
    if (!layout_.print_film(rt_, *this)) return Produced::EndAtOnce;
    fetch_next();
  }
  main_->print(layout_.closing);
  // The last look is never put off.
  if (!keys_leave_on()) return Produced::EndAtOnce;
  main_->close();
  main_.reset();
  if (plus_added_) {
    MEM.DEVICE = MEM.DEVICE.view().substr(1);
    plus_added_ = false;
  }
  progress_.reset();
  out_.end_print_jobs();
  return Produced::Done;
}

ReportRun::Produced ReportRun::view_and_redirect() {
  auto& MEM = rt_.MEM;
  const std::string dir = rt_.store.directory();
  const std::string temp_path = host::output_path(rt_.store.disk(), dir, temp_);

  // The setting is the program and its own options; the report file is
  // one more argument, whatever its name holds.
  const std::string page_program(host::text::trim(rt_.files.CFG.SESTFILEPATH.trimmed()));
  host::Command command = host::split_command(page_program);
  command.arguments.push_back(temp_);
  const bool shown = system::RUNDOSPROG(rt_, command);
  frame();
  check_films();
  if (!shown) system::MESSAGE(rt_, "Cannot start the page program " + page_program);

  const std::int16_t saved = MEM.REQUEST;
  MEM.REQUEST = 2;
  GetDevc(rt_, kRedirect);
  const bool cancelled = MEM.REQUEST != 0;
  MEM.REQUEST = saved;
  frame();

  if (cancelled) {
    host::disk::remove_if_present(rt_.store.disk(), temp_path);
    return Produced::Done;
  }
  if (MEM.DEVICE.compare("LPT1") >= 0 && MEM.DEVICE.compare("LPT4") <= 0) {
    host::disk::remove_if_present(rt_.store.disk(), temp_path);
    return produce();
  }
  // The screen file becomes the file named; a name in use (or one that
  // cannot be used) leaves both files as they are.
  const std::string name(MEM.DEVICE.trimmed());
  const host::Status st =
      name.empty() ? host::Status{host::err::kOther, "no name"}
                   : host::disk::rename_no_replace(rt_.store.disk(), temp_path,
                                                   host::output_path(rt_.store.disk(), dir, name));
  if (!st.good()) {
    std::string text = name.empty()
                           ? "Not saved: no file name given; the report is still in " + temp_
                           : "Not saved as " + name + ": the report is still in " + temp_;
    if (text.size() > kMessageWidth) text = "Not saved as " + name + "; still in " + temp_;
    tell(text);
  }
  MEM.DEVICE = temp_;
  return Produced::Done;
}

void ReportRun::end() {
  if (main_) {
    main_->close();
    main_.reset();
  }
  progress_.reset();
  out_.end_print_jobs();
  auto& MEM = rt_.MEM;
  if (plus_added_ && MEM.DEVICE.view().front() == '+') MEM.DEVICE = MEM.DEVICE.view().substr(1);
  plus_added_ = false;
  system::CFM_EXIT(rt_, layout_.name, id_);
  std::vector<std::string> all = out_.problems();
  all.insert(all.end(), told_.begin(), told_.end());
  for (const auto& text : all) system::MESSAGE(rt_, text);
}

void ReportRun::run() {
  auto& MEM = rt_.MEM;
  frame();
  id_ = system::CFM_INIT(rt_, layout_.name);
  check_films();
  MEM.LINE = 0;
  MEM.PAGE = 0;

  RptStp(rt_);
  frame();
  check_films();

  const std::int16_t saved = MEM.REQUEST;
  MEM.REQUEST = 2;
  GetDevc(rt_);
  if (MEM.REQUEST != 0) {
    // Cancelled: nothing written, no file touched.
    MEM.REQUEST = saved;
    return;
  }
  MEM.REQUEST = saved;
  frame();
  check_films();

  if (MEM.DEVICE == "CON") {
    MEM.DEVICE = kScreenFile;
    temp_ = std::string(kScreenFile);
  }

  if (produce() == Produced::Done && !temp_.empty() && MEM.DEVICE == temp_) {
    view_and_redirect();
  }
  end();
}

}  // namespace

void run_report(Runtime& rt, const ReportLayout& layout) {
  ReportRun run(rt, layout);
  run.run();
}

}  // namespace cinetrove::reports
