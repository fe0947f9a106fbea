#include "exchange/verbs.h"

#include <unistd.h>

#include "exchange/export_run.h"
#include "exchange/import_run.h"

namespace cinetrove::exchange {

int import_main(host::RecordStore& store, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
  ImportOptions options;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--dry-run")
      options.dry_run = true;
    else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(err,
                   "cinetrove import: unknown option %s\nusage: cinetrove import [--data DIR] "
                   "[--dry-run] FILE...\n",
                   a.c_str());
      return 2;
    } else
      files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(err, "usage: cinetrove import [--data DIR] [--dry-run] FILE...\n");
    return 2;
  }
  for (const std::string& f : files) {
    if (file_kind(f) != ".csv" && file_kind(f) != ".tsv" && file_kind(f) != ".tc" &&
        file_kind(f) != ".xml") {
      std::fprintf(
          err,
          "cinetrove import: %s: the kind of file is told by its name: .csv, .tsv, .tc or .xml\n",
          f.c_str());
      return 2;
    }
  }
  options.progress = ::isatty(::fileno(err)) == 1;
  ImportRun run(store, options, out, err);
  if (const std::string e = run.open(); !e.empty()) {
    std::fprintf(err, "cinetrove import: %s\n", e.c_str());
    return 2;
  }
  for (const std::string& f : files) run.read(f);
  return run.finish();
}

int export_main(host::RecordStore& store, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
    std::fprintf(err, "usage: cinetrove export [--data DIR] FILE\n");
    return 2;
  }
  return export_catalogue(store, args[0], out, err);
}

}  // namespace cinetrove::exchange
