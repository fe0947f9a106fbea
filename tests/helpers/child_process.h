// A helper program started with pipes to its standard input and output,
// for tests where another program holds a file; killed when it goes out of
// scope.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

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

    // A helper program built beside the tests.
    inline std::string helper_program(const char* name) {
      return std::string(CINETROVE_BINARY_DIR) + "/" + name;
    }

  }  // namespace cinetrove::test
