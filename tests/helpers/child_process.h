// Helper programs in tests: one started with pipes to its standard input
// and output, for tests where another program holds a file (killed when it
// goes out of scope); and lanes of children killed at random moments, for
// the tests that show a killed process loses nothing.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "helpers/runtime_fixture.h"

extern char** environ;

namespace cinetrove::test {

// A helper program with pipes to its standard input and output.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Child() {
    close_input();
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  void send(const std::string& line) {
    std::string l = line + "\n";
    ASSERT_EQ(write(to_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  void close_input() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }
  // The next line of output; nullopt at its end.
  std::optional<std::string> line() {
    for (;;) {
      if (auto nl = buf_.find('\n'); nl != std::string::npos) {
        std::string l = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        return l;
      }
      char chunk[4096];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buf_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void kill_now() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  int wait_exit() {
    int st = 0;
    if (pid_ > 0) waitpid(pid_, &st, 0);
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buf_;
};

// A helper program built beside the tests.
inline std::string helper_program(const char* name) {
  return std::string(CINETROVE_BINARY_DIR) + "/" + name;
}

// ---- children killed at random moments --------------------------------------

// Starts `program` with these arguments after its name; -1 when it cannot
// be started.
inline pid_t spawn(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Waits for the child to end; its wait status.
inline int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A memory-backed directory when there is one: a killed process leaves
// its writes in the page cache either way, and the kills come faster.
inline std::filesystem::path crash_dir(const std::string& tag) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
    fs::path dir = fs::path("/dev/shm") / ("cinetrove-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    if (fs::create_directories(dir, ec)) return dir;
  }
  return testing::fresh_temp_dir(tag);
}

// A directory removed with all it holds when this goes out of scope.
struct RemovedAtEnd {
  std::filesystem::path dir;
  ~RemovedAtEnd() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// What one lane of kills runs.
struct KillLane {
  std::string program;  // for the message when it cannot start
  // Starts one child: the whole run first (whole true), then the runs to
  // be killed. -1 when it cannot start.
  std::function<pid_t(bool whole)> start;
  // After the whole run, with its wait status: "" or what is wrong.
  std::function<std::string(int status)> check_whole;
  // After each kill, with the child's wait status: "" or what is wrong.
  std::function<std::string(int status)> check_kill;
};

// One lane: a whole run to learn how long a run takes here, then `kills`
// children killed with SIGKILL at random moments over a little more than
// one run (start-up included, so that every step of it gets its share of
// the kills), each followed by its check. Returns "" or "kill N: what is
// wrong"; *done is the number of kills checked.
inline std::string run_kill_lane(const KillLane& lane, int kills, unsigned seed, int* done) {
  *done = 0;
  auto fail = [&](const std::string& what) {
    return "kill " + std::to_string(*done) + ": " + what;
  };
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t first = lane.start(true);
  if (first <= 0) return fail("cannot start " + lane.program);
  const int first_status = wait_for(first);
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  if (std::string e = lane.check_whole(first_status); !e.empty()) return fail(e);

  std::mt19937 rng(seed);
  std::uniform_int_distribution<long long> delay(0, took.count() * 11 / 10);
  for (; *done < kills; ++*done) {
    const pid_t pid = lane.start(false);
    if (pid <= 0) return fail("cannot start " + lane.program);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    if (std::string e = lane.check_kill(wait_for(pid)); !e.empty()) return fail(e);
  }
  return "";
}

// Runs lane(0) to lane(n - 1), each in a thread of its own, until all end.
inline void run_lanes(int n, const std::function<void(int)>& lane) {
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) threads.emplace_back(lane, i);
  for (auto& t : threads) t.join();
}

}  // namespace cinetrove::test
