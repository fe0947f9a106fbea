// The verbs of the command line: `cinetrove VERB [ARGUMENT...]` runs one
// verb on the catalogue of the data directory without the screen.
//
// Each verb is one row of the table in verbs.cpp: its name, a line of
// usage and a line of summary for --help, and the function that runs it.
// A verb's function lives with the code it drives (the exchange verbs in
// exchange/) and is handed the start-up's work: the data directory (it
// exists and can be read), the record store opened on it under the
// owner's key, the installation's settings and where the program's own
// files are. It writes what it has to say itself and returns the exit
// code: 0 done, 1 failed (nothing half done is left), 2 a usage error.
//
// Before any of that is made, the verb's `check` looks at its words alone
// and says how it uses the data directory, so that wrong use is found
// before anything is written and a verb that only reads or checks makes
// nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {
class RecordStore;
class Settings;
struct Installation;
}  // namespace cinetrove::host

namespace cinetrove::cli {

struct VerbContext {
  std::string data_dir;
  // The directory the command was started in: relative file names among
  // the arguments are taken from there, not from the data directory.
  std::string working_dir;
  std::vector<std::string> arguments;  // the words after the verb, --data taken out
  host::RecordStore& store;
  const host::Settings& settings;
  const host::Installation& installation;
};

// How a verb uses the data directory.
enum class DataUse {
  Write,  // made when absent, with the settings and the delivered files
  Read,   // must hold a catalogue already; nothing is made
  Check,  // nothing is written; an absent catalogue is an empty one
};

struct Verb {
  std::string_view name;
  std::string_view usage;    // e.g. "export FILE": the words after `cinetrove`
  std::string_view summary;  // one line for --help
  // 0 when the words (relative file names taken from the current
  // directory) are sound, with *use set; else the exit code, with what is
  // wrong printed on standard error.
  int (*check)(const std::vector<std::string>& arguments, DataUse* use);
  int (*run)(VerbContext& context);
};

// Every verb, in the order --help lists them.
std::span<const Verb> verbs();
// The verb of that name (exact, lower case), or nullptr.
const Verb* find_verb(std::string_view name);

}  // namespace cinetrove::cli
