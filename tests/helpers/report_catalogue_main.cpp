// A small fixed catalogue for the reports' end-to-end tests: sixteen films
// with every field filled in some and blank in others (categories,
// ratings, the pictured fields, the fifteen names, description memos of
// one to seven lines), written in a fixed order into a fresh film file, so
// that every report of it is the same byte for byte on every run.
//
//   report_catalogue_main DATA_DIR
//
// The owner identifier is found as the program finds it (the user's
// settings file, or the settings beside this helper). Exit code 0 when the
// film file is written, 1 when it cannot be, 2 on bad arguments or no
// settings.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/film_record.h"
#include "data/layouts.h"
#include "host/records/record_file.h"
#include "host/settings.h"

namespace {

std::string program_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}

const char* const kTitles[] = {
    "Casablanca",
    "The Third Man",
    "Metropolis",
    "Brazil",
    "Vertigo",
    "A Night at the Opera",
    "The Adventures of Robin Hood",
    "The Adventures of Alice in Wonderland",
    "Star Trek",
    "Doctor Who",
    "Zardoz",
    "North by Northwest",
    "Some Like It Hot",
    "Rear Window",
    "The Maltese Falcon",
    "It Happened One Night",
};
const char* const kCategories[] = {"Drama", "Mystery", "", "Comedy", "SciFi", "Western"};
const char* const kRatings[] = {"G", "PG", "PG-13", "R", ""};
const char* const kSources[] = {"HBO", "PBS", "", "Showtime"};
const char* const kPeople[] = {"Humphrey Bogart", "Ingrid Bergman", "Orson Welles",
                               "Joseph Cotten",   "Alida Valli",    "Cary Grant",
                               "Grace Kelly",     "James Stewart",  "Kim Novak",
                               "Groucho Marx",    "Errol Flynn",    "Olivia de Havilland",
                               "Claude Rains",    "Peter Lorre",    "Sydney Greenstreet"};

void make(cinetrove::data::FlmRecord& f, int i) {
  f.clear();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d", 100 - 3 * i);  // tapes out of title order
  f.TAPE_NUMBER = buf;
  std::snprintf(buf, sizeof buf, "%05d", (i * 377) % 9000);
  f.COUNTER_NUM = buf;
  f.MAIN_TITLE = kTitles[i];
  if (i % 3 != 0) f.EPISODE_TITL = "Episode " + std::to_string(i % 4 + 1);
  f.CATAGORY = kCategories[i % 6];
  f.MPB_RATING = kRatings[i % 5];
  if (i % 4 != 3) {
    std::snprintf(buf, sizeof buf, "%2d:%02d", 1 + i % 3, (i * 7) % 60);
    f.PLAYTIME = buf;
    std::snprintf(buf, sizeof buf, "%2d/%02d/%02d", 1 + i % 12, 1 + (i * 5) % 28, 80 + i);
    f.RECORD_DATE = buf;
    std::snprintf(buf, sizeof buf, "%02d", (30 + i * 3) % 100);
    f.COPYRIGHT_YR = buf;
  }
  f.RECORD_SOURC = kSources[i % 4];
  cinetrove::data::Str* names[] = {
      &f.LEAD_ACTOR_1, &f.LEAD_ACTOR_2, &f.SUPP_ACTOR_1, &f.SUPP_ACTOR_2, &f.SUPP_ACTOR_3,
      &f.LEAD_ACTRS_1, &f.LEAD_ACTRS_2, &f.SUPP_ACTRS_1, &f.SUPP_ACTRS_2, &f.SUPP_ACTRS_3,
      &f.WRITER_1,     &f.WRITER_2,     &f.DIRECTOR,     &f.PRODUCER,     &f.PROD_COMPANY};
  // Film 5 names all fifteen: it must still be in every report.
  const int filled = i == 5 ? 15 : i % 6;
  for (int k = 0; k < filled; ++k) *names[(k * 4 + i) % 15] = kPeople[(k + i) % 15];
  f.STARS = std::string(static_cast<std::size_t>(i % 6), '*');
  if (i % 2 == 0) f.CRITIQUES = std::string("\"") + kTitles[i] + "\" is well worth another look.";
  if (i % 5 == 1) f.AWARDS = "Academy Award, Best Picture";
  // Memos: blank, one line, text in a late line only, all seven lines.
  std::string memo(455, ' ');
  const int kind = i % 4;
  if (kind >= 1) memo.replace(0, 40, "A recording of " + std::string(kTitles[i]).substr(0, 25));
  if (kind == 2) memo.replace(65 * 4, 20, "Line five of a memo.");
  if (kind == 3) {
    for (int line = 0; line < 7; ++line) {
      const std::string t =
          "Memo line " + std::to_string(line + 1) + " of film " + std::to_string(i);
      memo.replace(static_cast<std::size_t>(65 * line), t.size(), t);
    }
  }
  f.DESCRIPTION = memo;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cinetrove;
  if (argc != 2) {
    std::fprintf(stderr, "usage: report_catalogue_main DATA_DIR\n");
    return 2;
  }
  std::string error;
  auto settings = host::Settings::load(program_dir(), &error);
  std::optional<std::string> owner;
  if (settings) owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "no owner identifier: %s\n", error.c_str());
    return 2;
  }
  host::RecordStore store(argv[1], *owner);
  data::FlmRecord f;
  host::RecordFile films(store, data::films_layout(), f.record(), f.memo_bytes());
  host::Status st = films.create();
  for (int i = 0; st.good() && i < 16; ++i) {
    make(f, i);
    st = films.add();
  }
  films.close();
  if (!st.good()) {
    std::fprintf(stderr, "cannot write the film file: %s\n", st.text.c_str());
    return 1;
  }
  return 0;
}
