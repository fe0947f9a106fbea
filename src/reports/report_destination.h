// Where the reports' bytes go: the destinations of one report run.
//
// A name is taken as MEM.DEVICE holds it (trailing blanks do not count):
//   "+NAME"      NAME (leading blanks removed) opened for writing at its
//                end; when that fails, created
//   "LPT1".."LPT4", "PRN"   (any letter case) the printer port, or the
//                standard printer
//   any other    a file, created, replacing any file of that name
// A file that cannot be created (a blank name, a folder that does not
// exist, no permission) is written to the standard printer instead.
//
// Each port of a run is one print job: the title report and the main
// report that follows it (opened again with "+") go into the same job,
// which is handed to the printer when end_print_jobs() is called after the
// production. Write errors do not stop the report; the run asks at its end
// what went wrong (problems()) and tells the user.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "reports/report_writer.h"

namespace cinetrove::host {
class Printer;
class PrintJob;
}  // namespace cinetrove::host

namespace cinetrove::reports {

// The port a destination name stands for ("LPT1".."LPT4", "PRN"), or ""
// for a file name.
std::string port_of(std::string_view name);

class ReportDestinations final : public Destinations {
 public:
  // Files are found in `directory` on `disk`; the printer is asked for
  // only when a port is first used.
  ReportDestinations(std::string directory, std::function<host::Printer&()> printer,
                     host::Disk& disk = host::system_disk());
  ~ReportDestinations() override;

  std::unique_ptr<Destination> open(std::string_view device) override;

  // Hands every print job started so far to its printer and notes how it
  // went.
  void end_print_jobs();

  // What went wrong so far, as texts for the message box (at most 64
  // characters, each told once): a file that could not be written
  // completely, a print job refused or printed in part.
  std::vector<std::string> problems() const;

  // The port the last destination opened reached, "" for a file.
  const std::string& last_port() const { return last_port_; }

 private:
  class FileDestination;
  class PortDestination;
  host::PrintJob& job(const std::string& port);
  void note(std::string text);

  std::string directory_;
  std::function<host::Printer&()> printer_;
  host::Disk& disk_;
  std::map<std::string, std::unique_ptr<host::PrintJob>> jobs_;
  std::vector<std::string> problems_;
  std::string last_port_;
};

}  // namespace cinetrove::reports
