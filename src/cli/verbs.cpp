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
    const bool option = !a.empty() && a[0] == '-';
    const std::filesystem::path p(a);
    out.push_back(option || p.is_absolute() || c.working_dir.empty()
                      ? a
                      : (std::filesystem::path(c.working_dir) / p).string());
  }
  return out;
}

int import_verb(VerbContext& c) { return exchange::import_main(c.store, from_working_dir(c)); }
int export_verb(VerbContext& c) { return exchange::export_main(c.store, from_working_dir(c)); }

// One row per verb.
constexpr std::array kVerbs{
    Verb{"import", "import [--dry-run] FILE...",
         "add the films of CSV, TSV or Tellico files (.csv .tsv .tc .xml); nothing on any error",
         import_verb},
    Verb{"export", "export FILE",
         "write the catalogue to FILE: .csv .tsv, .tc .xml (Tellico) or .html", export_verb},
};

}  // namespace

std::span<const Verb> verbs() { return kVerbs; }

const Verb* find_verb(std::string_view name) {
  for (const Verb& v : kVerbs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

}  // namespace cinetrove::cli
