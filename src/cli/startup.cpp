/*
 * Prepares the settings, the owner identifier and the data files before a catalogue is used.
 * start_settings comes first, and its Startup tells the later steps what to do: owner_pending arms
 * a callback in the record store, and delivered settings lead to old files being re-enciphered.
 * The callback has to be in place before anything creates a data file,
 * write_missing_delivered_files included. Notes gather in lists for the caller to show.
 */
#include "cli/startup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "data/files.h"
#include "data/memory.h"
#include "host/owner_identifier.h"
#include "host/records/disk_files.h"
#include "host/records/record_file.h"
#include "host/records/record_store.h"
#include "setup/delivered_files.h"

namespace cinetrove::cli {

std::string shown_path(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (home && *home) {
    const std::string h = home;
    // The character after the home part must be a slash: with a home of /home/al, /home/al/x
    // becomes ~/x while /home/alan/x stays whole. The home directory itself is also left as it is.
    if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/') {
      std::string shown(1, '~');
      shown.append(path, h.size(), std::string::npos);
      return shown;
    }
  }
  return path;
}

std::optional<Startup> start_settings(const host::Installation& installation,
                                      const std::string& data_dir, std::string* error) {
  Startup s;
  const std::string user = host::Settings::user_file();
  struct stat st {};
  // lstat does not follow links, so a dangling link counts as a settings file. Errors other than
  // ENOENT, such as a directory that may not be searched, do not count as absence either.
  s.owner_pending = !user.empty() && ::lstat(user.c_str(), &st) != 0 && errno == ENOENT &&
                    host::catalogue_is_new(data_dir);
  std::string notice;
  auto loaded = host::Settings::load(installation.default_settings, error, &notice);
  if (!loaded) return std::nullopt;
  if (!notice.empty()) {
    // source() is read here, before the settings are moved out of loaded below.
    s.notes.push_back("The settings file " + shown_path(loaded->source()));
    s.notes.push_back("could be read by others: it is now private (mode 600).");
  }
  s.settings = std::move(*loaded);
  if (s.settings.users())
    s.delivered = host::Settings::load_delivered(installation.default_settings);
  return s;
}

void give_owner_with_first_file(const Startup& startup, const host::Installation& installation,
                                host::RecordStore& store,
                                std::function<void(const std::string&)> tell) {
  if (!startup.owner_pending) return;
  // The callback runs later, inside the store's first create: installation and store are held by
  // reference and must outlive it, while tell is copied. A status that is not ok carries the
  // reason for the failed create.
  store.set_before_first_create([&installation, &store, tell]() -> host::Status {
    std::string made, error;
    if (host::write_owner_settings(&made, &error) == host::OwnerSettings::Failed)
      return {host::err::kOther, error};
    // Made now, or by another start meanwhile: either way it is the file
    // the catalogue is made under.
    std::string notice;
    // Loaded afresh, because the settings in Startup were read before this file existed.
    auto loaded = host::Settings::load(installation.default_settings, &error, &notice);
    if (!loaded) return {host::err::kOther, error};
    const auto owner = loaded->owner(&error);
    if (!owner) return {host::err::kOther, error};
    store.set_owner(*owner);
    // Empty when this run did not make the file, and then there is nothing new to tell.
    if (!made.empty()) {
      tell("A new owner identifier now enciphers this catalogue.");
      tell("It is kept in " + shown_path(made));
      tell("Keep that file with every backup: no data file opens without it.");
    }
    return host::Status::ok();
  });
}

void reencipher_old_files(const Startup& startup, host::RecordStore& store,
                          std::vector<std::string>* notes) {
  if (!startup.delivered) return;
  std::string ignored;
  const auto own = startup.settings.owner(&ignored);
  const auto delivered = startup.delivered->owner(&ignored);
  // Without both identifiers, or when they are equal, there is nothing to convert and the files
  // are left unopened.
  if (!own || !delivered || *own == *delivered) return;
  // The store needs the second identifier before the opens below, which do the re-enciphering.
  store.set_default_owner(*delivered);
  data::Mem mem;
  data::Files files(store, mem);
  for (host::RecordFile* f :
       {&files.films(), &files.people(), &files.codes(), &files.config(), &files.sorts(),
        &files.help(), &files.old_films(), &files.old_people(), &files.old_codes()}) {
    if (!host::disk::exists(store.resolve(f->name()))) continue;
    // Whatever else an open finds (damage, keys to rebuild) is told where
    // the file is used; only what it did is told here.
    f->open();
    // The notice is collected even when the open failed; only a file that did open is closed.
    if (!f->notice().empty()) notes->push_back(f->notice());
    if (f->is_open()) f->close();
  }
}

void write_missing_delivered_files(const host::Installation& installation, host::RecordStore& store,
                                   std::vector<std::string>* notes) {
  if (installation.share_dir.empty()) return;
  const setup::DeliveredFiles done = setup::write_delivered_files(installation.share_dir, store);
  for (const auto& e : done.errors) notes->push_back("delivered files: " + e);
}

}  // namespace cinetrove::cli
