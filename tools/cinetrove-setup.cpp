// cinetrove-setup DELIVERED_DIR DATA_DIR
//
// Writes the delivered data into a data directory that lacks it: the help
// pages file (HELP.DAT), the help window texts (CINETRV.HLP) and the sort
// orders (SORTS.DAT), from the readable sources in DELIVERED_DIR. A data
// file that exists already is never touched. Exit code 0 when every file
// is there afterwards, 1 on any error (nothing half-written is left).
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/memory.h"
#include "setup/delivered_text.h"
#include "host/records/record_file.h"
#include "host/settings.h"

namespace {

using namespace cinetrove;

std::string program_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool read_source(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cinetrove-setup: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool report(const char* source, const std::vector<std::string>& errors) {
  for (const auto& e : errors) std::fprintf(stderr, "cinetrove-setup: %s: %s\n", source, e.c_str());
  return errors.empty();
}

std::string cp437(std::string_view utf8) { return setup::to_code_page_437(utf8).value_or(""); }

// Makes a record file from scratch; on any failure removes what was made.
template <typename Fill>
bool write_records(host::RecordFile& file, Fill fill) {
  host::Status st = file.create();
  if (st.good()) st = fill();
  file.close();
  if (!st.good()) {
    std::fprintf(stderr, "cinetrove-setup: %s: %s\n", file.name().c_str(), st.text.c_str());
    file.remove();
    return false;
  }
  std::printf("cinetrove-setup: wrote %s\n", file.name().c_str());
  return true;
}

bool setup_help_pages(data::Files& files, const std::string& text) {
  std::vector<std::string> errors;
  auto pages = setup::parse_help_pages(text, &errors);
  if (!report("help_pages.txt", errors)) return false;
  return write_records(files.help(), [&]() -> host::Status {
    auto& SRH = files.SRH;
    for (const auto& p : pages) {
      SRH.clear();
      SRH.PROCNAME = cp437(p.proc);
      SRH.LABELNAME = cp437(p.label);
      SRH.COLORFG = static_cast<std::uint8_t>(p.fg);
      SRH.COLORBG = static_cast<std::uint8_t>(p.bg);
      SRH.LINE1 = cp437(p.lines[0]);
      SRH.LINE2 = cp437(p.lines[1]);
      SRH.LINE3 = cp437(p.lines[2]);
      SRH.SELECT = std::string(1, p.select);
      if (host::Status st = files.help().add(); !st.good()) return st;
    }
    return {};
  });
}

bool setup_sorts(data::Files& files, const std::string& text) {
  std::vector<std::string> errors;
  auto orders = setup::parse_sort_orders(text, &errors);
  if (!report("sorts.txt", errors)) return false;
  return write_records(files.sorts(), [&]() -> host::Status {
    auto& SOR = files.SOR;
    for (const auto& o : orders) {
      SOR.clear();
      SOR.DESCRIPTION = cp437(o.description);
      SOR.SORT_ORDER = cp437(o.order);
      if (host::Status st = files.sorts().add(); !st.good()) return st;
    }
    return {};
  });
}

bool setup_help_window(const std::string& path, const std::string& text) {
  std::vector<std::string> errors;
  auto topics = setup::parse_help_topics(text, &errors);
  if (!report("help_window.txt", errors)) return false;
  std::string out;
  for (const auto& t : topics) {
    out += "@topic " + cp437(t.topic) + "\n";
    for (const auto& l : t.lines) out += cp437(l) + "\n";
  }
  const std::string tmp = path + ".new";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << out;
    f.flush();
    if (!f) {
      std::fprintf(stderr, "cinetrove-setup: cannot write %s\n", tmp.c_str());
      std::filesystem::remove(tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "cinetrove-setup: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
    std::filesystem::remove(tmp);
    return false;
  }
  std::printf("cinetrove-setup: wrote %s\n", std::filesystem::path(path).filename().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DELIVERED_DIR DATA_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path delivered = argv[1];
  const std::string data_dir = argv[2];

  std::string error;
  auto settings = host::Settings::load(program_dir(), &error);
  std::optional<std::string> owner;
  if (settings) owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "cinetrove-setup: %s\n", error.c_str());
    return 1;
  }

  host::RecordStore store(data_dir, *owner);
  data::Mem mem;
  data::Files files(store, mem);
  bool ok = true;

  if (!exists(store.resolve(files.help().name()))) {
    std::string text;
    ok = read_source(delivered / "help_pages.txt", text) && setup_help_pages(files, text) && ok;
  }
  if (!exists(store.resolve(files.sorts().name()))) {
    std::string text;
    ok = read_source(delivered / "sorts.txt", text) && setup_sorts(files, text) && ok;
  }
  if (std::string hlp = store.resolve("CINETRV.HLP"); !exists(hlp)) {
    std::string text;
    ok = read_source(delivered / "help_window.txt", text) && setup_help_window(hlp, text) && ok;
  }
  return ok ? 0 : 1;
}
