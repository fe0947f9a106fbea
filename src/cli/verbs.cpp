#include "cli/verbs.h"

#include <array>

#include "exchange/verbs.h"

namespace cinetrove::cli {

namespace {

int import_verb(VerbContext& c) { return exchange::import_main(c.store, c.arguments); }
int export_verb(VerbContext& c) { return exchange::export_main(c.store, c.arguments); }

// One row per verb.
constexpr std::array kVerbs{
    Verb{"import", "import [--dry-run] FILE...",
         "add the films of CSV, TSV or Tellico files (.csv .tsv .tc .xml); nothing on any error",
         import_verb},
    Verb{"export", "export FILE", "write the catalogue to FILE: .csv, .tsv, .tc (Tellico) or .html",
         export_verb},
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
