// The start-up of a run on a catalogue, shared by the screen and the verbs:
// the user's own owner identifier for a new catalogue, the settings, and
// the delivered files a data directory lacks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/installation.h"
#include "host/settings.h"

namespace cinetrove::host {
class RecordStore;
}

namespace cinetrove::cli {

struct Startup {
  host::Settings settings;
  // The installation's own settings when the user's file was read: their
  // owner identifier is the delivered default, under which catalogues made
  // before the user had an identifier of their own are enciphered.
  std::optional<host::Settings> delivered;
  // Lines to tell the user: on the screen once it is up, or on standard
  // error for a verb. Never the identifier itself.
  std::vector<std::string> notes;
};

// Makes the user's settings with a new identifier when the catalogue of
// data_dir is new and the user has none, then loads the settings. nullopt
// with *error one line when the program cannot go on.
std::optional<Startup> start_settings(const host::Installation& installation,
                                      const std::string& data_dir, std::string* error);

// When the user's identifier is not the delivered default, hands the store
// the default (see RecordStore::set_default_owner) and opens every data
// file of the catalogue once, so that files made under the default are
// re-enciphered under the user's identifier now, before anything else uses
// them; what the opens have to tell (once) goes to *notes.
void reencipher_old_files(const Startup& startup, host::RecordStore& store,
                          std::vector<std::string>* notes);

// Writes the delivered help pages, help window texts and sort orders the
// data directory lacks, from the installation's share directory; a line
// for each that could not be made goes to *notes.
void write_missing_delivered_files(const host::Installation& installation, host::RecordStore& store,
                                   std::vector<std::string>* notes);

// "~/..." for a path under $HOME, so that it fits a message line.
std::string shown_path(const std::string& path);

}  // namespace cinetrove::cli
