/*
 * Finds a program by name, runs it as a child process and waits for its exit code. A command line
 * is first split into a program and its arguments, with no shell involved. The name is then
 * resolved to a real path, ignoring letter case, through the helper folders and PATH, and only
 * that path is spawned. While the child runs, this process ignores the terminal's interrupt
 * signals and the child gets their default handling.
 */
#include "host/program_runner.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace cinetrove::host {
namespace {

// Folds only the ASCII letters A to Z, so the result does not depend on the locale; other bytes
// must match exactly.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The tail must be shorter than the whole string, so a bare ".EXE" does not match and cutting the
// extension never leaves an empty name.
bool ends_with_letters(std::string_view s, std::string_view tail) {
  return s.size() > tail.size() && same_letters(s.substr(s.size() - tail.size()), tail);
}

// The regular-file test is needed because directories normally pass the X_OK check as well.
bool executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string joined(std::string_view dir, std::string_view name) {
  std::string p = dir.empty() ? std::string(".") : std::string(dir);
  if (p.back() != '/') p.push_back('/');
  p.append(name);
  return p;
}

// The program `name` in `dir`: the name as spelt when it is there,
// otherwise the first entry that matches it whatever the letter case.
std::optional<std::string> find_in(std::string_view dir, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string exact = joined(dir, name);
  if (executable_file(exact)) return exact;
  std::string d(dir.empty() ? "." : dir);
  DIR* h = ::opendir(d.c_str());
  if (!h) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(h)) {
    if (same_letters(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  ::closedir(h);
  // readdir gives entries in no fixed order. With "Page" and "page" both present and "PAGE" asked
  // for, sorting puts "Page" first, and it is chosen if it is executable.
  std::sort(matches.begin(), matches.end());  // the same choice every time
  for (const auto& m : matches) {
    std::string p = joined(dir, m);
    if (executable_file(p)) return p;
  }
  return std::nullopt;
}

// Looks for one spelling of the name: beside the executable first (the
// page program Cinetrove ships), then along PATH.
std::optional<std::string> search(std::string_view name, std::string_view path,
                                  std::string_view self_dir) {
  // A name with a slash goes to its own directory only, skipping the helper folders and PATH:
  // "bin/PAGE" looks for "PAGE" in "bin", and "/PAGE" looks in "/".
  if (name.find('/') != std::string_view::npos) {
    const auto slash = name.rfind('/');
    const std::string dir = slash == 0 ? std::string("/") : std::string(name.substr(0, slash));
    return find_in(dir, name.substr(slash + 1));
  }
  if (!self_dir.empty()) {
    if (auto p = find_in(self_dir, name)) return p;
  }
  std::size_t start = 0;
  // Leaves the loop after the piece with no colon behind it, so the last entry is searched too:
  // "/a:/b" gives "/a", then "/b".
  for (;;) {
    const auto colon = path.find(':', start);
    std::string_view dir =
        path.substr(start, colon == std::string_view::npos ? path.npos : colon - start);
    if (auto p = find_in(dir, name)) return p;  // an empty entry is the current directory
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

// Ignores SIGINT and SIGQUIT while it lives (the child gets them, from the
// terminal, and decides), and puts the previous handling back.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGINT, &ign, &old_int_);
    ::sigaction(SIGQUIT, &ign, &old_quit_);
  }
  ~IgnoreInterrupts() {
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction old_int_ {
  }, old_quit_{};
};

// Undoes in the child what IgnoreInterrupts does in the parent. An ignored signal stays ignored
// across exec, so without this Ctrl-C would not stop the child by default. The signal mask is
// emptied for the same reason.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attr_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    ::posix_spawnattr_setsigdefault(&attr_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
};

}  // namespace

Command split_command(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      // A quote only switches the mode and does not end the word, so a"b c"d becomes the single
      // word ab cd.
      quoted = !quoted;
      in_word = true;  // "" is an empty word of its own
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // gathered.
      word.clear();
      in_word = false;
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  Command c;
  if (words.empty()) return c;
  c.program = std::move(words.front());
  c.arguments.assign(std::make_move_iterator(words.begin() + 1),
                     std::make_move_iterator(words.end()));
  return c;
}

std::optional<std::string> find_program(std::string_view name, std::string_view path,
                                        std::string_view self_dir) {
  if (name.empty()) return std::nullopt;
  // The full name is tried first, so a file really called "page.exe" is preferred to one called
  // "page".
  if (auto p = search(name, path, self_dir)) return p;
  // A DOS program name may carry its extension: "PAGE.EXE" finds `page`.
  for (std::string_view ext : {".EXE", ".COM"}) {
    if (ends_with_letters(name, ext))
      return search(name.substr(0, name.size() - ext.size()), path, self_dir);
  }
  return std::nullopt;
}

std::string executable_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink does not end the text with a null byte, so the length it returned sets the size of
  // the string.
  std::string p(buf, static_cast<std::size_t>(n));
  const auto slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

SystemProgramRunner::SystemProgramRunner() : helper_dirs_{executable_dir()} {}

SystemProgramRunner::SystemProgramRunner(std::vector<std::string> helper_dirs)
    : helper_dirs_(std::move(helper_dirs)) {}

RunResult SystemProgramRunner::run(const Command& command) {
  const char* path_env = std::getenv("PATH");
  // The helper folders come first, in order, then PATH.
  std::string search_path;
  // Starts at 1 because the first folder is passed separately as self_dir, which search() tries
  // before the rest.
  for (std::size_t i = 1; i < helper_dirs_.size(); ++i) {
    if (!helper_dirs_[i].empty()) search_path += helper_dirs_[i] + ":";
  }
  // Without a PATH the colon after the last helper folder is removed; left there, it would add an
  // empty entry, which means the current directory.
  if (path_env && *path_env)
    search_path += path_env;
  else if (!search_path.empty())
    search_path.pop_back();
  const std::string first = helper_dirs_.empty() ? std::string() : helper_dirs_[0];
  const auto program = find_program(command.program, search_path, first);
  if (!program) return RunResult{false, 0, command.program + ": program not found"};

  // The child sees its name as the caller spelt it ("PAGE"), not the path that was found.
  std::vector<std::string> args{command.program};
  args.insert(args.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Set before the spawn, so that there is no moment when the child runs and an interrupt could
  // still end this process. The destructor restores the old handling on each return below.
  IgnoreInterrupts ignore;
  SpawnAttributes attributes;
  pid_t pid = 0;
  // The path found always contains a slash, so posix_spawnp uses it as it is and does not search
  // PATH again.
  const int rc =
      ::posix_spawnp(&pid, program->c_str(), nullptr, attributes.get(), argv.data(), environ);
  if (rc != 0) return RunResult{false, 0, *program + ": " + std::strerror(rc)};

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // The child did start, so a failed wait is reported as started with exit code -1, not as a
    // program that could not be run.
    if (errno != EINTR) return RunResult{true, -1, std::strerror(errno)};
  }
  RunResult result{true, 0, {}};
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A child ended by Ctrl-C (SIGINT, 2) is reported as 130.
    result.exit_code = 128 + WTERMSIG(status);
  }
  return result;
}

}  // namespace cinetrove::host
