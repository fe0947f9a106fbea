// cinetrove-setup DELIVERED_DIR DATA_DIR
//
// Writes the delivered data into a data directory that lacks it: the help
// pages file (HELP.DAT), the help window texts (CINETRV.HLP) and the sort
// orders (SORTS.DAT), from the readable sources in DELIVERED_DIR. A data
// file that exists already is never touched. Exit code 0 when every file
// is there afterwards, 1 on any error (nothing half-written is left).
// A new catalogue of a user who has no settings file yet gets a random
// owner identifier in a new settings file first.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/installation.h"
#include "host/owner_identifier.h"
#include "host/records/record_store.h"
#include "host/secret_memory.h"
#include "host/settings.h"
#include "setup/delivered_files.h"

namespace {

using namespace cinetrove;

std::string program_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  host::keep_secrets_out_of_dumps();
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DELIVERED_DIR DATA_DIR\n", argv[0]);
    return 2;
  }
  const std::string delivered = argv[1];
  const std::string data_dir = argv[2];

  // A new catalogue of a user without settings gets its own identifier.
  std::string error, made_path;
  if (host::make_owner_settings(data_dir, &made_path, &error) == host::OwnerSettings::Failed) {
    std::fprintf(stderr, "cinetrove-setup: %s\n", error.c_str());
    return 1;
  } else if (!made_path.empty()) {
    std::printf(
        "cinetrove-setup: a new owner identifier is kept in %s: keep that file with the backups\n",
        made_path.c_str());
  }
  const host::Installation installation = host::Installation::at(program_dir());
  std::string notice;
  auto settings = host::Settings::load(installation.default_settings, &error, &notice);
  if (!notice.empty()) std::fprintf(stderr, "cinetrove-setup: %s\n", notice.c_str());
  std::optional<std::string_view> owner;
  if (settings) owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "cinetrove-setup: %s\n", error.c_str());
    return 1;
  }

  host::RecordStore store(data_dir, *owner);
  const setup::DeliveredFiles done = setup::write_delivered_files(delivered, store);
  for (const auto& w : done.written) std::printf("cinetrove-setup: wrote %s\n", w.c_str());
  for (const auto& e : done.errors) std::fprintf(stderr, "cinetrove-setup: %s\n", e.c_str());
  return done.ok() ? 0 : 1;
}
