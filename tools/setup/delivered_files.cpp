/*
 * Makes the data files that a data directory lacks from readable sources. For each missing file
 * the source is read whole, parsed, converted to code page 437 and written, and the outcome goes
 * into one shared result as a file name written or an error. Parsing comes before any writing, so
 * a source with errors creates nothing. The three files do not depend on each other: a failure
 * with one does not stop the next.
 */
#include "setup/delivered_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "data/memory.h"
#include "host/records/record_file.h"
#include "setup/delivered_text.h"

namespace cinetrove::setup {

namespace {

// Anything standing at the path counts, whatever it holds, so an empty data file is left alone
// too.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool read_source(const std::filesystem::path& path, std::string& out, DeliveredFiles& done) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    done.errors.push_back("cannot read " + path.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Gives true only when there are no errors; callers stop on false, so one bad entry keeps the
// whole data file from being made.
bool report(const char* source, const std::vector<std::string>& errors, DeliveredFiles& done) {
  for (const auto& e : errors) done.errors.push_back(std::string(source) + ": " + e);
  return errors.empty();
}

std::string cp437(std::string_view utf8) { return setup::to_code_page_437(utf8).value_or(""); }

// Makes a record file from scratch; on any failure removes what was made.
template <typename Fill>
bool write_records(host::RecordFile& file, Fill fill, DeliveredFiles& done) {
  // Call this only for a file known to be missing: the failure path removes the file, whatever it
  // held before.
  host::Status st = file.create();
  if (st.good()) st = fill();
  // Closed on success and failure alike, before the file is listed or removed; st still holds the
  // first failure.
  file.close();
  if (!st.good()) {
    done.errors.push_back(file.name() + ": " + st.text);
    file.remove();
    return false;
  }
  done.written.push_back(file.name());
  return true;
}

bool setup_help_pages(data::Files& files, const std::string& text, DeliveredFiles& done) {
  std::vector<std::string> errors;
  auto pages = setup::parse_help_pages(text, &errors);
  if (!report("help_pages.txt", errors, done)) return false;
  return write_records(
      files.help(),
      [&]() -> host::Status {
        auto& SRH = files.SRH;
        for (const auto& p : pages) {
          // SRH is the one record buffer for all the pages, so it is cleared before each, filled,
          // and then added.
          SRH.clear();
          SRH.PROCNAME = cp437(p.proc);
          SRH.LABELNAME = cp437(p.label);
          SRH.COLORFG = static_cast<std::uint8_t>(p.fg);
          SRH.COLORBG = static_cast<std::uint8_t>(p.bg);
          SRH.LINE1 = cp437(p.lines[0]);
          SRH.LINE2 = cp437(p.lines[1]);
          SRH.LINE3 = cp437(p.lines[2]);
          SRH.SELECT = std::string(1, p.select);
          // The first failed add ends the filling, and write_records() then removes the file with
          // the pages added so far.
          if (host::Status st = files.help().add(); !st.good()) return st;
        }
        return {};
      },
      done);
}

bool setup_sorts(data::Files& files, const std::string& text, DeliveredFiles& done) {
  std::vector<std::string> errors;
  auto orders = setup::parse_sort_orders(text, &errors);
  if (!report("sorts.txt", errors, done)) return false;
  return write_records(
      files.sorts(),
      [&]() -> host::Status {
        auto& SOR = files.SOR;
        for (const auto& o : orders) {
          SOR.clear();
          SOR.DESCRIPTION = cp437(o.description);
          SOR.SORT_ORDER = cp437(o.order);
          if (host::Status st = files.sorts().add(); !st.good()) return st;
        }
        return {};
      },
      done);
}

bool setup_help_window(const std::string& path, const std::string& text, DeliveredFiles& done) {
  std::vector<std::string> errors;
  auto topics = setup::parse_help_topics(text, &errors);
  if (!report("help_window.txt", errors, done)) return false;
  std::string out;
  for (const auto& t : topics) {
    // A topic X with the lines a and b becomes "@topic X", "a" and "b", each ended by LF.
    out += "@topic " + cp437(t.topic) + "\n";
    for (const auto& l : t.lines) out += cp437(l) + "\n";
  }
  // Written beside the target and then renamed, so that a failed write leaves nothing under the
  // final name; a partial file there would count as existing and be skipped on the next run.
  const std::string tmp = path + ".new";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << out;
    // Flushed so that buffered write errors show in the one check below, which also catches a
    // failed open.
    f.flush();
    if (!f) {
      done.errors.push_back("cannot write " + tmp);
      std::filesystem::remove(tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    done.errors.push_back("cannot write " + path + ": " + ec.message());
    std::filesystem::remove(tmp);
    return false;
  }
  done.written.push_back(std::filesystem::path(path).filename().string());
  return true;
}

}  // namespace

DeliveredFiles write_delivered_files(const std::string& delivered_dir, host::RecordStore& store) {
  DeliveredFiles done;
  const std::filesystem::path delivered = delivered_dir;
  data::Mem mem;
  data::Files files(store, mem);
  // The bool results of the setup steps go unused here, as each failure is already in done.errors.
  if (!exists(store.resolve(files.help().name()))) {
    std::string text;
    if (read_source(delivered / "help_pages.txt", text, done)) setup_help_pages(files, text, done);
  }
  if (!exists(store.resolve(files.sorts().name()))) {
    std::string text;
    if (read_source(delivered / "sorts.txt", text, done)) setup_sorts(files, text, done);
  }
  if (std::string hlp = store.resolve("CINETRV.HLP"); !exists(hlp)) {
    std::string text;
    if (read_source(delivered / "help_window.txt", text, done)) setup_help_window(hlp, text, done);
  }
  return done;
}

}  // namespace cinetrove::setup
