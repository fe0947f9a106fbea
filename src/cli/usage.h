// The texts of --help and --version.
#pragma once

#include <string>

namespace cinetrove::cli {

// The version of this build, e.g. "1.0.0".
const char* version();
// `cinetrove --version`: one line.
std::string version_text();
// `cinetrove --help`: usage, verbs, options, where the settings and the
// catalogue live, exit codes.
std::string help_text();

}  // namespace cinetrove::cli
