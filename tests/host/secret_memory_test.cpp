/*
 * Checks that secrets stay out of memory dumps and are zeroed when cleared. One test looks up the
 * kernel's flags for the page that holds a key, then fills and clears a buffer. The other works in
 * a forked child, because the process-wide limits it sets would otherwise stay with the test
 * runner.
 */
#include "host/secret_memory.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/records/owner_key.h"

namespace cinetrove::host {
namespace {

// The flags the kernel shows for the mapping that holds p ("dd" is
// "do not dump").
std::string vm_flags_of(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const auto addr = reinterpret_cast<std::uintptr_t>(p);
  std::string line;
  bool in = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    // Only a mapping's first line opens with a hex range. "Size:" fails at its S, and
    // "AnonHugePages:" reads as hex A but has no dash after it.
    if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
      in = addr >= lo && addr < hi;
      continue;
    }
    if (in && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return {};
}

TEST(SecretMemory, KeyPageIsExcludedFromDumpsAndWipedOnRelease) {
  OwnerKey key("ABCDEFG");
  EXPECT_EQ(key.raw_key().size(), 67u);
  EXPECT_EQ(key.raw_key().substr(0, 2), "x'");
  EXPECT_NE(vm_flags_of(key.raw_key().data()).find(" dd"), std::string::npos)
      << vm_flags_of(key.raw_key().data());

  SecretBuffer b(16);
  EXPECT_TRUE(b.excluded_from_dumps());
  b.assign("SECRET1");
  EXPECT_EQ(b.view(), "SECRET1");
  b.append("+more");
  EXPECT_EQ(std::string(b.c_str()), "SECRET1+more");
  // The pointer is taken before clear(), so the check reads the very bytes that held the 12
  // characters.
  const char* where = b.c_str();
  b.clear();
  EXPECT_EQ(std::string(where, 12), std::string(12, '\0'));
}

TEST(SecretMemory, TheProcessLeavesNoCoreFile) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    keep_secrets_out_of_dumps();
    struct rlimit lim {};
    ::getrlimit(RLIMIT_CORE, &lim);
    ::_exit(::prctl(PR_GET_DUMPABLE) == 0 && lim.rlim_cur == 0 && lim.rlim_max == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace cinetrove::host
