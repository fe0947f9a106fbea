// An export run: every film of the catalogue in title order written to
// one file whose name tells the format: .csv or .tsv (a header row, one
// row a film), .xml or .tc (a Tellico video collection; .tc is the zip
// holding tellico.xml) or .html (one self-contained page).
//
// The file is written under a temporary name beside it and renamed at
// the end, so a failed export (a full disk, an unwritable folder) leaves
// no half-written file and an existing file untouched.
#pragma once

#include <cstdio>
#include <string>

#include "host/records/record_store.h"

namespace cinetrove::exchange {

// The exit code: 0 written, 1 the file could not be written, 2 wrong use
// (an unknown kind of file) or a catalogue that cannot be read.
int export_catalogue(host::RecordStore& store, const std::string& path, std::FILE* out,
                     std::FILE* err);

}  // namespace cinetrove::exchange
