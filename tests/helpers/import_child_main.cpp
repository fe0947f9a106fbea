// The importer of the import kill test: one import of FILE into the
// catalogue in DIR, as `cinetrove import` runs it, until it ends or is
// killed.
//
//   import_child_main DIR OWNER FILE
#include <cstdio>
#include <string>

#include "exchange/verbs.h"
#include "host/records/record_store.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: import_child_main DIR OWNER FILE\n");
    return 2;
  }
  cinetrove::host::RecordStore store(argv[1], argv[2]);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  const int code = cinetrove::exchange::import_main(store, {argv[3]}, quiet, stderr);
  std::fclose(quiet);
  return code;
}
