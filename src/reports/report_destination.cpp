/*
 * Turns a destination name into an object that takes a report's bytes: a file, or a print job
 * shared by the reports sent to the same port. open() makes the choice; a file object owns its
 * file, while a port object only borrows a job held in jobs_. end_print_jobs() finishes those
 * jobs, and failures of files and jobs gather through note() for problems(). File objects must be
 * gone before their ReportDestinations, and port objects must not be written to after
 * end_print_jobs().
 */
#include "reports/report_destination.h"

#include <algorithm>

#include "host/output_file.h"
#include "host/printer.h"
#include "host/text.h"

namespace cinetrove::reports {
namespace {

constexpr std::size_t kMessageWidth = 64;
constexpr std::string_view kStandardPrinter = "PRN";

using host::text::trim_right;
using host::text::upper;

// The lead-in counts towards the width: "The report was not printed: " takes 28 characters,
// leaving 36 for the reason.
std::string fit(std::string text) {
  if (text.size() > kMessageWidth) text.resize(kMessageWidth);
  return text;
}

}  // namespace

// "lpt2 " gives "LPT2", while "LPT5" and "LPT1:" give "" and so count as file names.
std::string port_of(std::string_view name) {
  const std::string u = upper(trim_right(name));
  if (u == kStandardPrinter) return u;
  if (u.size() == 4 && u.starts_with("LPT") && u[3] >= '1' && u[3] <= '4') return u;
  return {};
}

class ReportDestinations::FileDestination final : public Destination {
 public:
  FileDestination(ReportDestinations& owner, std::unique_ptr<host::OutputFile> file)
      : owner_(owner), file_(std::move(file)) {}
  ~FileDestination() override { close(); }
  void write(std::string_view bytes) override { file_->write(bytes); }
  // Runs again from the destructor, so the flag makes the second call do nothing and a failed
  // close is noted once.
  void close() override {
    if (closed_) return;
    closed_ = true;
    if (!file_->close()) owner_.note("The report could not be written completely.");
  }

 private:
  ReportDestinations& owner_;
  std::unique_ptr<host::OutputFile> file_;
  bool closed_ = false;
};

// A port's bytes go into the run's job on that port; closing the report
// leaves the job open for the next report of the same production.
class ReportDestinations::PortDestination final : public Destination {
 public:
  explicit PortDestination(host::PrintJob& job) : job_(job) {}
  void write(std::string_view bytes) override { job_.write(bytes); }
  void close() override {}

 private:
  host::PrintJob& job_;
};

ReportDestinations::ReportDestinations(std::string directory,
                                       std::function<host::Printer&()> printer, host::Disk& disk)
    : directory_(std::move(directory)), printer_(std::move(printer)), disk_(disk) {}

ReportDestinations::~ReportDestinations() { end_print_jobs(); }

// Looks the port up first, so the printer is asked for only when a job must be started. The map
// holds pointers, so a job's address stays valid while other ports are added.
host::PrintJob& ReportDestinations::job(const std::string& port) {
  auto it = jobs_.find(port);
  if (it == jobs_.end()) it = jobs_.emplace(port, printer_().start(port)).first;
  return *it->second;
}

std::unique_ptr<Destination> ReportDestinations::open(std::string_view device) {
  std::string_view name = trim_right(device);
  const bool append = name.starts_with('+');
  if (append) {
    name.remove_prefix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  }
  // The plus is already gone here, so "+LPT1" finds the same job as "LPT1".
  std::string port = port_of(name);
  if (port.empty()) {
    std::unique_ptr<host::OutputFile> file;
    if (append)
      file = host::OutputFile::open(disk_, directory_, name, host::OutputFile::Mode::Append);
    if (!file)
      file = host::OutputFile::open(disk_, directory_, name, host::OutputFile::Mode::Create);
    if (file) {
      last_port_.clear();
      return std::make_unique<FileDestination>(*this, std::move(file));
    }
    // Output that cannot be created goes to the standard printer.
    port = std::string(kStandardPrinter);
  }
  last_port_ = port;
  return std::make_unique<PortDestination>(job(port));
}

void ReportDestinations::end_print_jobs() {
  for (auto& [port, job] : jobs_) {
    const host::PrintOutcome o = job->finish();
    if (o.result == host::PrintOutcome::Result::Refused) {
      note(fit("The report was not printed: " + o.reason));
    } else if (o.result == host::PrintOutcome::Result::Incomplete) {
      note(fit("The report was printed only in part: " + o.reason));
    }
  }
  // With the map empty, a second call, such as the destructor's, finishes nothing twice.
  jobs_.clear();
}

void ReportDestinations::note(std::string text) {
  if (std::find(problems_.begin(), problems_.end(), text) == problems_.end()) {
    problems_.push_back(std::move(text));
  }
}

std::vector<std::string> ReportDestinations::problems() const { return problems_; }

}  // namespace cinetrove::reports
