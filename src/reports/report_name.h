// Whether a name typed as a report's disk file may be used: a report must
// never replace one of the catalogue's own files, nor open something that
// is not a file (a FIFO would hold the program in open() for ever).
//
// Refused, whatever the letter case and whatever path leads there (".",
// "..", other directories, symbolic links followed to their end, a link
// that leads nowhere included):
//  - every data file (a name ending in ".DAT") and its companions
//    ("-journal", "-keys", "-new" after the ".DAT");
//  - the help window texts (CINETRV.HLP, or the name the run uses);
//  - the screen report's own file "#CON#.$$$";
//  - an existing entry that is neither a regular file nor a character
//    device (a printer port): a directory, a FIFO, a socket, a block
//    device.
// A missing file is fine (the report creates it), and so is a blank name
// (the standard printer takes the report).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace cinetrove::reports {

// The reason the name is refused ("" never), or nullopt when it may be
// used. `directory` is the data directory a relative name is taken from;
// `help_file` the name of the help window texts; names are found on `disk`.
std::optional<std::string> report_name_refusal(const std::string& directory, std::string_view name,
                                               std::string_view help_file,
                                               host::Disk& disk = host::system_disk());

}  // namespace cinetrove::reports
