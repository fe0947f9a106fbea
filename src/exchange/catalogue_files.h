// Opening the catalogue's film, names and codes files for an import or an
// export run outside the screen: a missing file is made empty, keys found
// damaged are rebuilt, and a file that cannot be used (held by a running
// Cinetrove, made under another owner identifier, damaged) is a message.
#pragma once

#include <string>

#include "data/files.h"

namespace cinetrove::exchange {

// "" when the three files are open (for writing unless `read_only_ok`),
// else what is wrong, naming the file.
std::string open_catalogue(data::Files& files, bool for_writing);
void close_catalogue(data::Files& files);

}  // namespace cinetrove::exchange
