// The writer of the crash test: an endless run of adds, puts, deletes and
// builds on DIR/CRASH.DAT, until it is killed.
//
//   record_writer_main DIR SEED
// Prints, unbuffered, "S COUNT" after reading what the file holds, then
// for every operation "B op id gen" before it and "E op id value" once it
// has returned successfully (op A add, P put, D delete, K build). A failed
// operation prints "X code text" and ends the program.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

using namespace cinetrove::host;
namespace crash = testing::crash;

namespace {

void say(const std::string& line) {
  std::string l = line + "\n";
  const char* p = l.data();
  std::size_t left = l.size();
  while (left > 0) {
    ssize_t n = write(1, p, left);
    if (n <= 0) _exit(4);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

[[noreturn]] void fail(const Status& s) {
  say("X " + std::to_string(s.code) + " " + s.text);
  _exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  RecordStore store(argv[1], testing::kOwner);
  testing::Buffers b(crash::kRecord, crash::kMemo);
  RecordFile file(store, crash::layout(), b.rec_span(), b.memo_span());
  Status s = file.open();
  if (s.code == err::kMissing) s = file.create();
  if (!s.good()) fail(s);

  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> present;  // id -> (record no, gen)
  std::int64_t next_id = 1;
  file.set(RecordFile::kRecordOrder);
  while (!file.eof()) {
    if (Status r = file.next(); !r.good()) fail(r);
    std::int64_t id = 0, gen = 0;
    if (!crash::decode(b, id, gen)) fail({90, "torn record " + std::to_string(file.pointer())});
    present[id] = {file.pointer(), gen};
    next_id = std::max(next_id, id + 1);
  }
  say("S " + std::to_string(present.size()));

  std::mt19937_64 rng(std::stoull(argv[2]));
  for (;;) {
    const int roll = static_cast<int>(rng() % 100);
    auto pick = [&] {
      auto it = present.begin();
      std::advance(it, static_cast<long>(rng() % present.size()));
      return it;
    };
    if (present.size() < 20 || roll < 40) {
      const std::int64_t id = next_id++;
      say("B A " + std::to_string(id) + " 0");
      crash::fill(b, id, 0);
      if (Status r = file.add(); !r.good()) fail(r);
      present[id] = {file.pointer(), 0};
      say("E A " + std::to_string(id) + " " + std::to_string(file.pointer()));
    } else if (roll < 75) {
      auto it = pick();
      const std::int64_t gen = it->second.second + 1;
      say("B P " + std::to_string(it->first) + " " + std::to_string(gen));
      if (Status r = file.get_no(it->second.first); !r.good()) fail(r);
      crash::fill(b, it->first, gen);
      if (Status r = file.put(); !r.good()) fail(r);
      it->second.second = gen;
      say("E P " + std::to_string(it->first) + " " + std::to_string(gen));
    } else if (roll < 95) {
      auto it = pick();
      say("B D " + std::to_string(it->first) + " 0");
      if (Status r = file.get_no(it->second.first); !r.good()) fail(r);
      if (Status r = file.del(); !r.good()) fail(r);
      say("E D " + std::to_string(it->first) + " 0");
      present.erase(it);
    } else {
      say("B K 0 0");
      // Mostly the index built on demand, now and then every key.
      if (Status r = roll < 98 ? file.build(crash::KGEN) : file.build(); !r.good()) fail(r);
      say("E K 0 0");
    }
  }
}
