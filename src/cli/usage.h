// The texts of --help and --version.
#pragma once

#include <string>

namespace cinetrove::cli {

// The version of this build, e.g. "2.5.0", the version the main screen shows.
const char* version();
// `cinetrove --version`: one line.
std::string version_text();
// `cinetrove --help`: usage, verbs, options, where the settings and the
// catalogue live, exit codes.
std::string help_text();

}  // namespace cinetrove::cli
