/*
 * Sends report bytes to where a port setting leads: a device file, a spooler program run as a
 * child process, or memory for the test double. The port's setting is turned into a route when a
 * job starts, and the route picks the kind of job and the spooler's arguments. Bytes pass through
 * a buffer that remembers the first error, so a failure during write() comes to light only in
 * finish(). Each job keeps its way of ending idempotent, because its destructor calls finish()
 * again. For a spooler job, finish() must flush, close the child's input, read its messages and
 * then collect its exit status, in that order.
 */
#include "host/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "host/cp437.h"
#include "host/settings.h"
#include "host/text.h"

extern char** environ;

namespace cinetrove::host {
namespace {

constexpr std::string_view kQueuePrefix = "queue:";
constexpr std::string_view kTextPrefix = "text:";
constexpr std::size_t kBufferSize = 64 * 1024;

using text::lower;
using text::trim_space;
using text::upper;

std::string errno_text(int e) { return std::strerror(e); }

// Sole owner of a file descriptor, with -1 for none. Declaring the move operations removes the
// implicit copies, so two objects cannot close the same number.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  // The source is released before the old descriptor is closed, so moving an object onto itself
  // keeps its descriptor open.
  Fd& operator=(Fd&& o) noexcept {
    reset(o.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Writes everything, retrying short writes. A reader that went away
// (EPIPE) must not end this program: SIGPIPE is held back for the write
// and a signal it raised is taken off again. Returns 0 or the errno.
int write_all(int fd, std::string_view bytes) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending_before;
  sigpending(&pending_before);
  // A SIGPIPE already waiting before the write belongs to somebody else. Pending instances of the
  // signal merge into one, so it must be left in place rather than consumed below.
  const bool was_pending = sigismember(&pending_before, SIGPIPE) == 1;

  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    // A short write leaves the rest to send: if 4096 of 10000 bytes were taken, the next turn
    // offers the remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == EPIPE && !was_pending) {
    // The zero timeout makes this a poll: it takes a pending SIGPIPE or fails at once with EAGAIN,
    // and only EINTR repeats it. It must happen before the old mask returns, or the signal would
    // be delivered at that moment.
    const timespec zero{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return error;
}

// A buffer in front of a file descriptor or an open file; the first error
// stops writing.
class BufferedOutput {
 public:
  // Only the number is captured, not ownership, so the descriptor's owner must keep it open until
  // the last flush. A negative descriptor leaves the sink unset, and writes are then dropped.
  void attach(int fd) {
    if (fd >= 0) sink_ = [fd](std::string_view bytes) { return write_all(fd, bytes); };
  }
  // The file is held by reference and must outlive the writing done through this buffer.
  void attach(WritableFile& file) {
    sink_ = [&file](std::string_view bytes) { return file.write(bytes); };
  }
  void write(std::string_view bytes) {
    if (error_ != 0 || !sink_) return;
    // With 60000 bytes held and 10000 arriving, the sum passes 65536, so the 60000 go out first
    // and the 10000 are then buffered.
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    // A block as large as the buffer goes straight to the sink. Anything held was flushed just
    // above, since the sum exceeded the limit, so the byte order is kept. The error is tested
    // again because that flush may have failed.
    if (bytes.size() >= kBufferSize) {
      if (error_ == 0) error_ = sink_(bytes);
      return;
    }
    buffer_.append(bytes);
  }
  void flush() {
    if (error_ == 0 && sink_ && !buffer_.empty()) error_ = sink_(buffer_);
    // Emptied even after an error: the bytes that could not be written are given up, not tried
    // again.
    buffer_.clear();
  }
  int error() const { return error_; }

 private:
  std::function<int(std::string_view)> sink_;
  int error_ = 0;
  std::string buffer_;
};

// A port that names a device file: bytes appended as they are (a file
// is made when there is none).
class DeviceJob final : public PrintJob {
 public:
  DeviceJob(Disk& disk, std::string path) : path_(std::move(path)) {
    file_ = disk.open_for_write(path_, Disk::Write::AppendCreating, &open_error_);
    // When the open fails no sink is attached, so write() discards its bytes and finish() reports
    // the refusal.
    if (file_) out_.attach(*file_);
  }
  ~DeviceJob() override { finish(); }

  void write(std::string_view bytes) override { out_.write(bytes); }

  PrintOutcome finish() override {
    if (outcome_) return *outcome_;
    PrintOutcome o;
    if (open_error_ != 0) {
      o = {PrintOutcome::Result::Refused, "cannot open " + path_ + ": " + errno_text(open_error_)};
    } else {
      out_.flush();
      int error = out_.error();
      // Closing comes after the flush and can fail too. Its error counts only when no write failed
      // earlier, so the reason names the first thing that went wrong.
      if (const int e = file_->close(); e != 0 && error == 0) error = e;
      if (error != 0) o = {PrintOutcome::Result::Incomplete, path_ + ": " + errno_text(error)};
    }
    outcome_ = o;
    return o;
  }

 private:
  std::string path_;
  std::unique_ptr<WritableFile> file_;
  int open_error_ = 0;
  BufferedOutput out_;
  std::optional<PrintOutcome> outcome_;
};

// A spooler job: lp started at once, the bytes on its standard input, its
// messages on a pipe of their own so that none reach the screen.
class SpoolerJob final : public PrintJob {
 public:
  // Starts the child with its standard input and error on pipes. Any failure is kept in
  // spawn_error_ with pid_ left at -1, which is how finish() recognises a job that never started.
  SpoolerJob(const std::string& spooler, const std::vector<std::string>& args, bool as_text)
      : spooler_(spooler), as_text_(as_text) {
    int in[2], err[2];
    // Close-on-exec keeps the parent's pipe ends out of the child; the dup2 copies on 0 and 2 do
    // not carry the flag. If the child inherited the write end of its own input, it would never
    // see the end of the job.
    if (::pipe2(in, O_CLOEXEC) != 0) {
      spawn_error_ = errno;
      return;
    }
    Fd in_r(in[0]), in_w(in[1]);
    if (::pipe2(err, O_CLOEXEC) != 0) {
      spawn_error_ = errno;
      return;
    }
    Fd err_r(err[0]), err_w(err[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_r.get(), 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err_w.get(), 2);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec and the signal mask is inherited, so both are set
    // explicitly. The child starts with default handling of these three signals and nothing
    // blocked, whatever this process has arranged.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> argv_text;
    argv_text.push_back(spooler);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argv_text is complete, because a later insertion could
    // reallocate it and leave them dangling.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int rc = posix_spawnp(&pid_, spooler.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
      spawn_error_ = rc;
      pid_ = -1;
      return;
    }
    // Only the write end of the input and the read end of the messages are kept. The other two
    // close when the constructor returns, so reading the messages can reach end of file once the
    // child's side is closed.
    in_ = std::move(in_w);
    err_ = std::move(err_r);
    out_.attach(in_.get());
  }
  ~SpoolerJob() override { finish(); }

  void write(std::string_view bytes) override {
    if (as_text_) {
      // Code page 437 uses one byte per character, so each call can be converted by itself
      // wherever the caller splits the report.
      out_.write(text_for_spooler(bytes));
    } else {
      out_.write(bytes);
    }
  }

  PrintOutcome finish() override {
    if (outcome_) return *outcome_;
    PrintOutcome o;
    if (pid_ < 0) {
      o.result = PrintOutcome::Result::Refused;
      o.reason = spawn_error_ == ENOENT
                     ? "no print spooler (" + spooler_ + ") is installed"
                     : "cannot start " + spooler_ + ": " + errno_text(spawn_error_);
    } else {
      out_.flush();
      const int write_error = out_.error();
      // Closing the pipe is what tells the spooler that the report is complete. It must precede
      // reading the messages, or the spooler would wait for more input while this process waits
      // for it.
      in_.reset();
      const std::string messages = read_messages();
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      // A child killed by a signal gets 128 plus the signal number, so SIGKILL (9) gives 137 and
      // counts as a refusal.
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // The exit code outranks a write error. A spooler that rejects the job and quits early also
      // causes EPIPE here, and its own message explains more than a broken pipe.
      if (code != 0) {
        o.result = PrintOutcome::Result::Refused;
        o.reason =
            messages.empty() ? spooler_ + " ended with code " + std::to_string(code) : messages;
      } else if (write_error != 0) {
        o.result = PrintOutcome::Result::Incomplete;
        o.reason = spooler_ + ": " + errno_text(write_error);
      }
    }
    outcome_ = o;
    return o;
  }

 private:
  // The spooler's first line of messages, without its program prefix.
  std::string read_messages() {
    std::string text;
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(err_.get(), buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Past about 16 KB the text is thrown away but reading goes on, so that a talkative child
      // does not block on a full pipe and never exit.
      if (text.size() < 16 * 1024) text.append(buf, static_cast<std::size_t>(n));
    }
    err_.reset();
    std::string_view line = text;
    line = line.substr(0, line.find('\n'));
    // For "/usr/bin/lp" the prefix is "lp:". Without a slash rfind gives npos, and adding 1 wraps
    // to 0, which keeps the whole name.
    const std::string prefix = spooler_.substr(spooler_.rfind('/') + 1) + ":";
    if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    line = trim_space(line);
    // CUPS says "lp: Error - The printer or class does not exist."
    if (lower(line.substr(0, 8)) == "error - ") line.remove_prefix(8);
    return std::string(trim_space(line));
  }

  std::string spooler_;
  bool as_text_;
  pid_t pid_ = -1;
  int spawn_error_ = 0;
  Fd in_, err_;
  BufferedOutput out_;
  std::optional<PrintOutcome> outcome_;
};

// Records into the list shared with its printer. The shared pointer lets a job outlive the
// printer, and an index is held because starting another job may reallocate the vector.
class CapturedJob final : public PrintJob {
 public:
  CapturedJob(std::shared_ptr<std::vector<CapturingPrinter::Job>> jobs, std::size_t index,
              std::optional<std::string> refusal)
      : jobs_(std::move(jobs)), index_(index), refusal_(std::move(refusal)) {}
  ~CapturedJob() override { finish(); }
  void write(std::string_view bytes) override {
    auto& job = (*jobs_)[index_];
    if (!job.finished) job.bytes.append(bytes);
  }
  PrintOutcome finish() override {
    (*jobs_)[index_].finished = true;
    if (refusal_) return {PrintOutcome::Result::Refused, *refusal_};
    return {};
  }

 private:
  std::shared_ptr<std::vector<CapturingPrinter::Job>> jobs_;
  std::size_t index_;
  std::optional<std::string> refusal_;
};

}  // namespace

PortRoute route_for(const Settings* settings, std::string_view port) {
  if (!settings) return {};
  const auto value = settings->get(lower(trim_space(port)));
  if (!value) return {};
  const std::string_view v = trim_space(*value);
  if (v.empty()) return {};
  auto starts = [&](std::string_view prefix) {
    // The prefix is matched in any letter case while the target keeps its spelling: "Queue:
    // Office" gives the queue "Office".
    return v.size() >= prefix.size() && lower(v.substr(0, prefix.size())) == prefix;
  };
  if (starts(kQueuePrefix)) {
    const std::string_view queue = trim_space(v.substr(kQueuePrefix.size()));
    if (queue.empty()) return {};
    return {PortRoute::Kind::Queue, std::string(queue)};
  }
  if (starts(kTextPrefix)) {
    // An empty name stays a text queue instead of becoming the default route, so the report is
    // still converted and "raw" is still left out.
    return {PortRoute::Kind::TextQueue, std::string(trim_space(v.substr(kTextPrefix.size())))};
  }
  return {PortRoute::Kind::Device, std::string(v)};
}

std::vector<std::string> spooler_arguments(const PortRoute& route) {
  std::vector<std::string> args;
  if ((route.kind == PortRoute::Kind::Queue || route.kind == PortRoute::Kind::TextQueue) &&
      !route.target.empty()) {
    args.push_back("-d");
    args.push_back(route.target);
  }
  if (route.kind != PortRoute::Kind::TextQueue) {
    args.emplace_back("-o");
    args.emplace_back("raw");
  }
  args.emplace_back("-s");
  return args;
}

std::string text_for_spooler(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x7F) {  // ASCII, and the control codes of the line ends
      out.push_back(c);
    } else {
      // Bytes from 0x7F up may grow to several bytes: 0x82, an e with an acute accent, becomes
      // 0xC3 0xA9.
      out += cp437::encode_utf8(cp437::to_unicode(b));
    }
  }
  return out;
}

SystemPrinter::SystemPrinter(const Settings* settings, std::string spooler, Disk& disk)
    : settings_(settings), spooler_(std::move(spooler)), disk_(disk) {}

std::unique_ptr<PrintJob> SystemPrinter::start(std::string_view port) {
  const PortRoute route = route_for(settings_, port);
  if (route.kind == PortRoute::Kind::Device)
    return std::make_unique<DeviceJob>(disk_, route.target);
  return std::make_unique<SpoolerJob>(spooler_, spooler_arguments(route),
                                      route.kind == PortRoute::Kind::TextQueue);
}

std::unique_ptr<PrintJob> CapturingPrinter::start(std::string_view port) {
  const std::string name = upper(trim_space(port));
  std::optional<std::string> refusal;
  for (const auto& [p, why] : refused_) {
    // There is no break, so the latest refusal set for a port wins. It is copied into the job, and
    // a refuse() call made afterwards affects only jobs started later.
    if (p == name) refusal = why;
  }
  jobs_->push_back({name, {}, false});
  return std::make_unique<CapturedJob>(jobs_, jobs_->size() - 1, std::move(refusal));
}

void CapturingPrinter::refuse(std::string_view port, std::string reason) {
  refused_.emplace_back(upper(trim_space(port)), std::move(reason));
}

std::string CapturingPrinter::bytes_on(std::string_view port) const {
  const std::string name = upper(trim_space(port));
  std::string out;
  for (const Job& j : *jobs_) {
    if (j.port == name) out += j.bytes;
  }
  return out;
}

}  // namespace cinetrove::host
