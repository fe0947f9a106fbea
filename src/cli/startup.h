// The start-up of a run on a catalogue, shared by the screen and the verbs:
// the user's own owner identifier for a new catalogue, the settings, and
// the delivered files a data directory lacks.
#pragma once

#include <functional>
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
  // The catalogue is new and the user has no settings file: their own
  // identifier is to be made with its first data file
  // (give_owner_with_first_file).
  bool owner_pending = false;
  // Lines to tell the user: on the screen once it is up, or on standard
  // error for a verb. Never the identifier itself.
  std::vector<std::string> notes;
};

// Loads the settings, noting whether the catalogue of data_dir is new and
// its user has no settings file (owner_pending). nullopt with *error one
// line when the program cannot go on.
std::optional<Startup> start_settings(const host::Installation& installation,
                                      const std::string& data_dir, std::string* error);

// With owner_pending: when the store is about to make the catalogue's
// first data file (and only then: a run that fails before it makes no
// identifier), a random identifier is written to the user's new settings
// file and the store switched to it; the lines telling the user, never the
// identifier, go to `tell`. A settings file that cannot be written makes
// that create fail with a line naming it.
void give_owner_with_first_file(const Startup& startup, const host::Installation& installation,
                                host::RecordStore& store,
                                std::function<void(const std::string&)> tell);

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
