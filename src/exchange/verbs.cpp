/*
 * Checks the words of the import and export commands and runs them. The check functions look at
 * the arguments and the files they name, and the main functions call them first, so that a refused
 * command never reaches the store. An import then opens one ImportRun, reads the files into it in
 * the order given and lets finish() decide the exit code; an export is a single call.
 */
#include "exchange/verbs.h"

#include <unistd.h>

#include "exchange/export_run.h"
#include "exchange/import_run.h"

namespace cinetrove::exchange {

namespace {

constexpr const char* kImportUsage = "usage: cinetrove import [--data DIR] [--dry-run] FILE...\n";
constexpr const char* kExportUsage = "usage: cinetrove export [--data DIR] FILE\n";

// A lone "-" is taken as a file name.
bool is_option(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// The files an import names, without its options.
std::vector<std::string> import_files(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (const std::string& a : args)
    if (!is_option(a)) files.push_back(a);
  return files;
}

}  // namespace

// Wrong use is settled before readability: an unknown option or kind stops at the first one with
// 2, while unreadable files are all listed before 1 is returned. *dry_run may already be set when
// the check fails.
int check_import(const std::vector<std::string>& args, bool* dry_run, std::FILE* err) {
  *dry_run = false;
  for (const std::string& a : args) {
    if (a == "--dry-run") {
      *dry_run = true;
    } else if (is_option(a)) {
      std::fprintf(err, "cinetrove import: unknown option %s\n%s", a.c_str(), kImportUsage);
      return 2;
    }
  }
  const std::vector<std::string> files = import_files(args);
  if (files.empty()) {
    std::fputs(kImportUsage, err);
    return 2;
  }
  for (const std::string& f : files) {
    const std::string kind = file_kind(f);
    if (kind != ".csv" && kind != ".tsv" && kind != ".tc" && kind != ".xml") {
      std::fprintf(
          err,
          "cinetrove import: %s: the kind of file is told by its name: .csv, .tsv, .tc or .xml\n",
          f.c_str());
      return 2;
    }
  }
  // A file that cannot be read is an error of the input, found before the
  // catalogue is touched.
  long unreadable = 0;
  for (const std::string& f : files) {
    if (const std::string why = why_unreadable(f); !why.empty()) {
      std::fprintf(err, "%s: cannot be read: %s\n", f.c_str(), why.c_str());
      ++unreadable;
    }
  }
  if (unreadable > 0) {
    std::fprintf(err, "Nothing imported: %ld %s.\n", unreadable,
                 unreadable == 1 ? "error" : "errors");
    return 1;
  }
  return 0;
}

int check_export(const std::vector<std::string>& args, std::FILE* err) {
  // Exactly one word is accepted, so a second file name is wrong use too.
  if (args.size() != 1 || is_option(args[0])) {
    std::fputs(kExportUsage, err);
    return 2;
  }
  const std::string kind = file_kind(args[0]);
  if (kind != ".csv" && kind != ".tsv" && kind != ".xml" && kind != ".tc" && kind != ".html" &&
      kind != ".htm") {
    std::fprintf(err,
                 "cinetrove export: %s: the kind of file is told by its name: .csv, .tsv, .tc, "
                 ".xml or .html\n",
                 args[0].c_str());
    return 2;
  }
  return 0;
}

int import_main(host::RecordStore& store, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
  ImportOptions options;
  if (const int code = check_import(args, &options.dry_run, err); code != 0) return code;
  // The progress bar is asked for only when `err` is a terminal, so a log file gets none of it.
  options.progress = ::isatty(::fileno(err)) == 1;
  ImportRun run(store, options, out, err);
  if (const std::string e = run.open(); !e.empty()) {
    std::fprintf(err, "cinetrove import: %s\n", e.c_str());
    return 2;
  }
  // The result of read() can be dropped: check_import() has refused unknown kinds, and finish()
  // accounts for the errors met on the way.
  for (const std::string& f : import_files(args)) run.read(f);
  return run.finish();
}

int export_main(host::RecordStore& store, const std::vector<std::string>& args, std::FILE* out,
                std::FILE* err) {
  if (const int code = check_export(args, err); code != 0) return code;
  return export_catalogue(store, args[0], out, err);
}

}  // namespace cinetrove::exchange
