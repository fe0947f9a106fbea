// The child of the re-enciphering kill test: opens DIR/CRASH.DAT as the
// program does, with the owner's identifier and the delivered default read
// from standard input (one line each: never on a command line), so that a
// file under the default is re-enciphered under the owner's key; then
// exits 0, or 3 with the text on standard output when the open failed.
//
//   reencipher_child_main DIR
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

using namespace cinetrove::host;
namespace crash = testing::crash;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string own, fallback;
  if (!std::getline(std::cin, own) || !std::getline(std::cin, fallback)) return 2;
  RecordStore store(argv[1], own);
  store.set_default_owner(fallback);
  testing::Buffers b(crash::kRecord, crash::kMemo);
  RecordFile file(store, crash::layout(), b.rec_span(), b.memo_span());
  // Ready: the parent times its kill from here.
  std::printf("R\n");
  std::fflush(stdout);
  const Status s = file.open();
  if (!s.good()) {
    std::printf("X %d %s\n", s.code, s.text.c_str());
    return 3;
  }
  std::printf("%s\n", file.notice().c_str());
  return 0;
}
