/*
 * Holds the table that ties each verb's name and help text to its check and run functions, which
 * are thin adapters over the exchange code. The checks get the arguments as typed, so they must
 * run while the process is still in the starting directory; the run functions first rebase
 * relative names.
 */
#include "cli/verbs.h"

#include <array>
#include <filesystem>

#include "exchange/verbs.h"

namespace cinetrove::cli {

namespace {

// The file names as the user meant them: relative to where the command
// was started, since the program itself works in the data directory.
std::vector<std::string> from_working_dir(const VerbContext& c) {
  std::vector<std::string> out;
  for (const std::string& a : c.arguments) {
    // Words starting with a dash pass through unchanged, so --dry-run is not turned into a path.
    // With a working directory of /tmp, films.csv becomes /tmp/films.csv.
    const bool option = !a.empty() && a[0] == '-';
    const std::filesystem::path p(a);
    out.push_back(option || p.is_absolute() || c.working_dir.empty()
                      ? a
                      : (std::filesystem::path(c.working_dir) / p).string());
  }
  return out;
}

int check_import(const std::vector<std::string>& arguments, DataUse* use) {
  bool dry_run = false;
  // The exchange check finds --dry-run among the words, and that decides whether the data
  // directory may be written.
  const int code = exchange::check_import(arguments, &dry_run);
  *use = dry_run ? DataUse::Check : DataUse::Write;
  return code;
}
int check_export(const std::vector<std::string>& arguments, DataUse* use) {
  *use = DataUse::Read;
  return exchange::check_export(arguments);
}
int import_verb(VerbContext& c) { return exchange::import_main(c.store, from_working_dir(c)); }
int export_verb(VerbContext& c) { return exchange::export_main(c.store, from_working_dir(c)); }

// One row per verb.
constexpr std::array kVerbs{
    Verb{"import", "import [--dry-run] FILE...",
         "add films from .csv .tsv .tc .xml files (all or none)", check_import, import_verb},
    Verb{"export", "export FILE", "write the catalogue to .csv .tsv .tc .xml or .html",
         check_export, export_verb},
};

}  // namespace

// The table is static, so the span and the pointers from find_verb stay valid for the whole run.
std::span<const Verb> verbs() { return kVerbs; }

const Verb* find_verb(std::string_view name) {
  for (const Verb& v : kVerbs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

}  // namespace cinetrove::cli
