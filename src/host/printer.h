// The printer service: the four printer ports "LPT1" to "LPT4" and the
// standard printer "PRN", each reaching a real printer through the
// installation's settings (host/settings.h, names lpt1..lpt4 and prn):
//
//   lpt1 = /dev/usb/lp0      a device file (or any file path): the bytes
//                            are written to it as they are, appended to
//                            what it holds
//   lpt2 = queue:Office      a queue of the system's print spooler: the
//                            bytes go raw to `lp -d Office -o raw -s`
//   lpt3 = text:PDF          a queue that makes documents of text (a PDF
//                            printer, a printer that does not take the
//                            PC character set): the report goes as UTF-8
//                            text through the spooler's own text filter,
//                            `lp -d PDF -s` (line ends kept as they are)
//   (no setting)             the spooler's default queue: `lp -o raw -s`
//
// A report is one print job: start() it on a port, write() its bytes,
// finish() it. A spooler job hands the job over when it finishes (lp is
// started without a shell and reads the bytes on its standard input).
// Write errors are not reported while the job runs; finish() tells
// whether the job was printed, printed in part, or refused (the spooler
// exited with a code other than 0, lp is missing, the device cannot be
// opened), with a short reason for the message box.
//
// SystemPrinter is the real service; CapturingPrinter is the test double,
// which keeps every job's bytes and can be told to refuse a port.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"

namespace cinetrove::host {

class Settings;

struct PrintOutcome {
  enum class Result { Printed, Incomplete, Refused };
  Result result = Result::Printed;
  std::string reason;  // "" when printed
  bool printed() const { return result == Result::Printed; }
};

class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual void write(std::string_view bytes) = 0;
  // Ends the job; only the first call does anything, later calls give the
  // same outcome. A job destroyed unfinished is finished then.
  virtual PrintOutcome finish() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // port: "LPT1".."LPT4" or "PRN" (letter case does not matter).
  virtual std::unique_ptr<PrintJob> start(std::string_view port) = 0;
};

// Where a port leads.
struct PortRoute {
  enum class Kind { Device, Queue, TextQueue, DefaultQueue };
  Kind kind = Kind::DefaultQueue;
  std::string target;  // the device path or the queue name
  bool operator==(const PortRoute&) const = default;
};

// The route of a port under the settings (nullptr: no settings, the
// default queue). A value "queue:" with no name is the default queue too;
// "text:" with no name is the default queue through the text filter.
PortRoute route_for(const Settings* settings, std::string_view port);

// The arguments lp is started with for a queue route (without the
// program name): {"-d", QUEUE, "-o", "raw", "-s"}, {"-o", "raw", "-s"},
// or for a text queue {"-d", QUEUE, "-s"} ({"-s"} without a name).
std::vector<std::string> spooler_arguments(const PortRoute& route);

// Report bytes as text for a spooler's text filter: the code page 437
// characters in UTF-8, the control codes (CR, LF, ...) as they are.
std::string text_for_spooler(std::string_view cp437);

class SystemPrinter final : public Printer {
 public:
  // The settings are read when a job starts; they must outlive the
  // printer. `spooler` is the lp program (looked up on PATH without a
  // slash); tests give a stand-in. Device files are written through `disk`.
  explicit SystemPrinter(const Settings* settings, std::string spooler = "lp",
                         Disk& disk = system_disk());
  std::unique_ptr<PrintJob> start(std::string_view port) override;

 private:
  const Settings* settings_;
  std::string spooler_;
  Disk& disk_;
};

class CapturingPrinter final : public Printer {
 public:
  struct Job {
    std::string port;  // upper case
    std::string bytes;
    bool finished = false;
  };

  std::unique_ptr<PrintJob> start(std::string_view port) override;

  // Jobs on this port are refused when they finish, with this reason.
  void refuse(std::string_view port, std::string reason);

  const std::vector<Job>& jobs() const { return *jobs_; }
  // All bytes sent to a port, job after job.
  std::string bytes_on(std::string_view port) const;

 private:
  std::shared_ptr<std::vector<Job>> jobs_ = std::make_shared<std::vector<Job>>();
  std::vector<std::pair<std::string, std::string>> refused_;
};

}  // namespace cinetrove::host
