// Opening the catalogue's film, names and codes files for an import or an
// export run outside the screen: a missing file is made empty (or, for a
// check that writes nothing, left closed and taken as empty), keys found
// damaged are rebuilt, and a file that cannot be used (held by a running
// Cinetrove, made under another owner identifier, damaged) is a message.
#pragma once

#include <string>

#include "data/files.h"

namespace cinetrove::exchange {

enum class CatalogueUse {
  Write,  // for writing: a missing file is made
  Read,   // a file held by a running Cinetrove may be read
  Check,  // as for writing, but a missing file is left closed, not made
};

// "" when the three files are open (in Check, those that exist), else what
// is wrong, naming the file.
std::string open_catalogue(data::Files& files, CatalogueUse use);

// True when the store's directory holds a film file: a catalogue to read.
bool holds_catalogue(const host::RecordStore& store, data::Files& files);
void close_catalogue(data::Files& files);

}  // namespace cinetrove::exchange
