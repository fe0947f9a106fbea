// The owner identifier of a new catalogue: when a catalogue is made and the
// user has no settings file yet, a random identifier is drawn from the
// system's cryptographic source and written to the user's settings file
// (mode 600, its folder 700), so that every catalogue is enciphered under a
// key of its own rather than the installation's public default.
#pragma once

#include <string>

namespace cinetrove::host {

// The characters an identifier is drawn from: upper-case letters and
// digits without the look-alikes 0/O and 1/I, so that one copied by hand
// is copied right. 32 characters: 35 bits in 7 of them.
inline constexpr std::string_view kOwnerAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Whether the data directory holds no data file (no name ending in .DAT,
// in any letter case): a catalogue made there now is a new one.
bool catalogue_is_new(const std::string& data_dir);

enum class OwnerSettings { Kept, Made, Failed };

// When no user settings file exists and the catalogue in data_dir is new,
// writes the user's settings file with a fresh random identifier (never
// over a file that appears meanwhile) and returns Made, with *path its
// name; Kept when nothing was to be done; Failed with *error one line
// naming the file.
OwnerSettings make_owner_settings(const std::string& data_dir, std::string* path,
                                  std::string* error);

// The same without looking at a catalogue: for a start that found the
// catalogue new and makes its first file now.
OwnerSettings write_owner_settings(std::string* path, std::string* error);

// Draws a random identifier of 7 characters from kOwnerAlphabet into out
// (8 bytes: with the NUL); false when the system's source fails.
bool draw_owner_identifier(char out[8]);

}  // namespace cinetrove::host
