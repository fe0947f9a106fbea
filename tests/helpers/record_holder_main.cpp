// Holds a names file open in a process of its own, for the tests of
// writers kept out by another program.
//
//   record_holder_main DIR
// Opens DIR/PEOPLE.DAT and prints "open CODE READONLY"; then for each line
// "add NAME" on standard input adds the name and prints "add CODE". At the
// end of input it closes the file and ends.
#include <cstdio>
#include <iostream>
#include <string>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

using namespace cinetrove::host;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  RecordStore store(argv[1], testing::kOwner);
  testing::Buffers b(testing::names::kRecord);
  RecordFile file(store, testing::names::layout(), b.rec_span());
  Status s = file.open();
  std::printf("open %d %d\n", s.code, file.read_only() ? 1 : 0);
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("add ", 0) == 0) {
      b.put(0, 20, line.substr(4));
      std::printf("add %d\n", file.add().code);
      std::fflush(stdout);
    }
  }
  file.close();
  return 0;
}
