// Seeds a data directory with a small catalogue for the end-to-end runs of
// the film lists, through the record-file service under the installation's
// owner identifier (the settings the program itself reads):
//
//   film_seed_main DIR [NAMES]
//
// Writes a category "Drama" and a source "HBO", four names, and films:
// "Film 01" .. "Film 25" (tapes " 101" .. " 125", no names), "Casablanca"
// (tape "  12", counter "00345", with Humphrey Bogart and Ingrid Bergman),
// "Notorious" (tape "   3", with Ingrid Bergman and Cary Grant) and "Rear
// Window" (tape "  20", every one of its fifteen name fields filled, Grace
// Kelly among them). With NAMES, that many more names "Person 01" ... are
// written too (lists long enough to fill their windows). Exits 0 when all
// was written, else prints why.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/codes_record.h"
#include "data/film_record.h"
#include "data/layouts.h"
#include "data/people_record.h"
#include "films/name_filter.h"
#include "host/records/record_file.h"
#include "host/settings.h"

using namespace cinetrove;

namespace {

std::string program_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}

bool fail(const std::string& what, const host::Status& s) {
  std::fprintf(stderr, "film_seed_main: %s: %s\n", what.c_str(), s.text.c_str());
  return false;
}

bool fresh(host::RecordFile& f) {
  host::Status s = f.open();
  if (s.code == host::err::kMissing) s = f.create();
  return s.good() || fail("open " + f.name(), s);
}

bool seed(host::RecordStore& store, int more_names) {
  data::CodRecord COD;
  host::RecordFile codes(store, data::codes_layout(), COD.record());
  if (!fresh(codes)) return false;
  for (auto [type, code] : {std::pair{"C", "Drama"}, {"S", "HBO"}}) {
    COD.clear();
    COD.SCODETYPE = type;
    COD.SCODE = code;
    if (host::Status s = codes.add(); !s) return fail("add a code", s);
  }
  codes.close();

  data::PeoRecord PEO;
  host::RecordFile people(store, data::people_layout(), PEO.record());
  if (!fresh(people)) return false;
  for (const char* name : {"Cary Grant", "Grace Kelly", "Humphrey Bogart", "Ingrid Bergman"}) {
    PEO.clear();
    PEO.NAMES = name;
    if (host::Status s = people.add(); !s) return fail("add a name", s);
  }
  for (int i = 1; i <= more_names; ++i) {
    PEO.clear();
    PEO.NAMES = std::string("Person ") + (i < 10 ? "0" : "") + std::to_string(i);
    if (host::Status s = people.add(); !s) return fail("add a name", s);
  }
  people.close();

  data::FlmRecord FLM;
  host::RecordFile films(store, data::films_layout(), FLM.record(), FLM.memo_bytes());
  if (!fresh(films)) return false;
  auto add = [&](const std::string& what) {
    host::Status s = films.add();
    return s.good() || fail("add " + what, s);
  };
  for (int i = 1; i <= 25; ++i) {
    FLM.clear();
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    FLM.MAIN_TITLE = "Film " + n;
    FLM.TAPE_NUMBER = " 1" + n;
    FLM.COUNTER_NUM = "00000";
    if (!add(FLM.MAIN_TITLE.str())) return false;
  }
  FLM.clear();
  FLM.MAIN_TITLE = "Casablanca";
  FLM.TAPE_NUMBER = "  12";
  FLM.COUNTER_NUM = "00345";
  FLM.CATAGORY = "Drama";
  FLM.RECORD_SOURC = "HBO";
  FLM.LEAD_ACTOR_1 = "Humphrey Bogart";
  FLM.LEAD_ACTRS_1 = "Ingrid Bergman";
  FLM.DIRECTOR = "Michael Curtiz";
  if (!add("Casablanca")) return false;
  FLM.clear();
  FLM.MAIN_TITLE = "Notorious";
  FLM.TAPE_NUMBER = "   3";
  FLM.COUNTER_NUM = "00100";
  FLM.LEAD_ACTOR_1 = "Cary Grant";
  FLM.LEAD_ACTRS_1 = "Ingrid Bergman";
  if (!add("Notorious")) return false;
  FLM.clear();
  FLM.MAIN_TITLE = "Rear Window";
  FLM.TAPE_NUMBER = "  20";
  FLM.COUNTER_NUM = "00200";
  for (std::size_t i = 0; i < films::kNameFields.size(); ++i) {
    data::Str(FLM.raw, films::kNameFields[i]) = "Crew " + std::to_string(i + 1);
  }
  FLM.LEAD_ACTRS_1 = "Grace Kelly";
  if (!add("Rear Window")) return false;
  films.close();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: film_seed_main DIR [NAMES]\n");
    return 2;
  }
  std::string error;
  auto settings = host::Settings::load(program_dir(), &error);
  std::optional<std::string> owner;
  if (settings) owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "film_seed_main: %s\n", error.c_str());
    return 2;
  }
  host::RecordStore store(argv[1], *owner);
  return seed(store, argc == 3 ? std::atoi(argv[2]) : 0) ? 0 : 1;
}
