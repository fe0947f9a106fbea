/*
 * Opens films, people and codes in that order and stops at the first failure, closing what was
 * already open, so a caller that gets a message holds no open file.
 */
#include "exchange/catalogue_files.h"

#include "host/records/disk_files.h"
#include "host/records/record_store.h"

namespace cinetrove::exchange {

namespace {

std::string open_one(host::RecordFile& file, CatalogueUse use) {
  host::Status s = file.open();
  if (s.code == host::err::kMissing && use == CatalogueUse::Check) return "";
  if (s.code == host::err::kMissing) s = file.create();
  if (s.code == host::err::kRebuildKeys) {
    // build() may leave the file closed, hence the second open; if the build fails, its status
    // becomes the message below.
    s = file.build();
    if (s.good() && !file.is_open()) s = file.open();
  }
  if (!s.good())
    return file.name() + ": " + (s.text.empty() ? "error " + std::to_string(s.code) : s.text);
  // An open can succeed yet give a read-only file. Check refuses that too, so it reports what a
  // Write run would meet.
  if (use != CatalogueUse::Read && file.read_only())
    return file.name() + " is in use by a running Cinetrove; close it and try again";
  return "";
}

}  // namespace

std::string open_catalogue(data::Files& files, CatalogueUse use) {
  for (host::RecordFile* f : {&files.films(), &files.people(), &files.codes()}) {
    const std::string error = open_one(*f, use);
    if (!error.empty()) {
      close_catalogue(files);
      return error;
    }
  }
  return "";
}

bool holds_catalogue(const host::RecordStore& store, data::Files& files) {
  return host::disk::exists(store.resolve(files.films().name()));
}

void close_catalogue(data::Files& files) {
  for (host::RecordFile* f : {&files.films(), &files.people(), &files.codes()})
    if (f->is_open()) f->close();
}

}  // namespace cinetrove::exchange
