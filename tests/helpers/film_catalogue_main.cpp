// A made-up film catalogue in a data directory, for end-to-end tests that
// need films before the film table exists to enter them: writes one in
// shuffled order, and checks one after a sort. It uses the installation's
// owner identifier, found as the program finds it (settings beside this
// helper, which sits beside the program, or the user's settings file).
//
//   film_catalogue_main fill DATA_DIR COUNT SEED   films 0..COUNT-1, shuffled
//   film_catalogue_main check DATA_DIR COUNT       every film there once and
//        whole, in title order, and no old copy left: prints "ok", exit 0;
//        otherwise prints what is wrong, exit 1
//   film_catalogue_main titles DATA_DIR            the main titles in
//        physical order, one a line
//
// Exit code 2: bad arguments or no settings.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "helpers/film_catalogue.h"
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

int usage() {
  std::fprintf(stderr,
               "usage: film_catalogue_main fill DATA_DIR COUNT SEED | check DATA_DIR COUNT | "
               "titles DATA_DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cinetrove;
  if (argc < 3) return usage();
  const std::string_view command = argv[1];
  const std::string dir = argv[2];

  std::string error;
  auto settings = host::Settings::load(program_dir(), &error);
  std::optional<std::string> owner;
  if (settings) owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "no owner identifier: %s\n", error.c_str());
    return 2;
  }
  host::RecordStore store(dir, *owner);

  if (command == "fill" && argc == 5) {
    const std::string e =
        testing::write_catalogue(store, static_cast<std::uint32_t>(std::stoul(argv[3])),
                                 static_cast<std::uint32_t>(std::stoul(argv[4])));
    if (!e.empty()) {
      std::printf("cannot write the catalogue: %s\n", e.c_str());
      return 1;
    }
    return 0;
  }

  std::string why;
  auto films = testing::read_films(store, data::films_layout(), &why);
  if (!films) {
    std::printf("cannot read the film file: %s\n", why.c_str());
    return 1;
  }

  if (command == "titles" && argc == 3) {
    for (const auto& f : *films) std::printf("%s\n", std::string(f.MAIN_TITLE.trimmed()).c_str());
    return 0;
  }

  if (command == "check" && argc == 4) {
    const auto count = static_cast<std::uint32_t>(std::stoul(argv[3]));
    std::vector<bool> seen(count, false);
    for (const auto& f : *films) {
      auto id = testing::film_id(f);
      if (!id || *id >= count) {
        std::printf("a record that is no film of the catalogue\n");
        return 1;
      }
      if (seen[*id]) {
        std::printf("film %u twice\n", *id);
        return 1;
      }
      if (!testing::film_is_whole(f, *id)) {
        std::printf("film %u is not whole\n", *id);
        return 1;
      }
      seen[*id] = true;
    }
    for (std::uint32_t id = 0; id < count; ++id) {
      if (!seen[id]) {
        std::printf("film %u is missing\n", id);
        return 1;
      }
    }
    if (const std::string e = testing::title_order_fault(*films); !e.empty()) {
      std::printf("not in title order: %s\n", e.c_str());
      return 1;
    }
    if (std::filesystem::exists(store.resolve("OLDFILMS.DAT"))) {
      std::printf("the old copy is still there\n");
      return 1;
    }
    std::printf("ok\n");
    return 0;
  }
  return usage();
}
