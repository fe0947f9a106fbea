// The delivered data of a catalogue written into its data directory: the
// help pages (HELP.DAT), the help window texts (CINETRV.HLP) and the sort
// orders (SORTS.DAT), made from the readable sources (help_pages.txt,
// help_window.txt, sorts.txt) of a delivered folder. A file that exists
// already is never touched; nothing half-written is left. The setup step
// and the program's start-up both use it.
#pragma once

#include <string>
#include <vector>

#include "host/records/record_store.h"

namespace cinetrove::setup {

struct DeliveredFiles {
  std::vector<std::string> written;  // the data files made, by name
  std::vector<std::string> errors;   // one line each, naming the source or file
  bool ok() const { return errors.empty(); }
};

// Makes the delivered files the store's directory lacks, from the sources
// in delivered_dir, enciphered under the store's key.
DeliveredFiles write_delivered_files(const std::string& delivered_dir, host::RecordStore& store);

}  // namespace cinetrove::setup
