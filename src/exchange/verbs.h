// The import and export verbs of the command line:
//
//     cinetrove import [--dry-run] FILE...
//     cinetrove export FILE
//
// on the catalogue of the record store's directory. Each prints what it
// has to say and returns the exit code: 0 done, 1 nothing written because
// of errors (in the input, or a file that could not be written), 2 wrong
// use or a catalogue that cannot be used.
//
// The check_ functions look at a verb's words alone, before any data
// directory, settings or record file is opened or made, so that wrong use
// leaves nothing behind: 0 when the words are sound, else the exit code,
// with what is wrong printed on `err`.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/records/record_store.h"

namespace cinetrove::exchange {

// Sets *dry_run when the words ask for a check only. Every file named must
// be readable and of a known kind.
int check_import(const std::vector<std::string>& args, bool* dry_run, std::FILE* err = stderr);
int check_export(const std::vector<std::string>& args, std::FILE* err = stderr);

int import_main(host::RecordStore& store, const std::vector<std::string>& args,
                std::FILE* out = stdout, std::FILE* err = stderr);
int export_main(host::RecordStore& store, const std::vector<std::string>& args,
                std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace cinetrove::exchange
