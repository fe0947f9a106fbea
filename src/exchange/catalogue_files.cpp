#include "exchange/catalogue_files.h"

namespace cinetrove::exchange {

namespace {

std::string open_one(host::RecordFile& file, bool for_writing) {
  host::Status s = file.open();
  if (s.code == host::err::kMissing) s = file.create();
  if (s.code == host::err::kRebuildKeys) {
    s = file.build();
    if (s.good() && !file.is_open()) s = file.open();
  }
  if (!s.good())
    return file.name() + ": " + (s.text.empty() ? "error " + std::to_string(s.code) : s.text);
  if (for_writing && file.read_only())
    return file.name() + " is in use by a running Cinetrove; close it and try again";
  return "";
}

}  // namespace

std::string open_catalogue(data::Files& files, bool for_writing) {
  for (host::RecordFile* f : {&files.films(), &files.people(), &files.codes()}) {
    const std::string error = open_one(*f, for_writing);
    if (!error.empty()) {
      close_catalogue(files);
      return error;
    }
  }
  return "";
}

void close_catalogue(data::Files& files) {
  for (host::RecordFile* f : {&files.films(), &files.people(), &files.codes()})
    if (f->is_open()) f->close();
}

}  // namespace cinetrove::exchange
