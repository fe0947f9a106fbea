// The import and export verbs of the command line:
//
//     cinetrove import [--dry-run] FILE...
//     cinetrove export FILE
//
// on the catalogue of the record store's directory. Each prints what it
// has to say and returns the exit code: 0 done, 1 nothing written because
// of errors (in the input, or a file that could not be written), 2 wrong
// use or a catalogue that cannot be used.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/records/record_store.h"

namespace cinetrove::exchange {

int import_main(host::RecordStore& store, const std::vector<std::string>& args,
                std::FILE* out = stdout, std::FILE* err = stderr);
int export_main(host::RecordStore& store, const std::vector<std::string>& args,
                std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace cinetrove::exchange
