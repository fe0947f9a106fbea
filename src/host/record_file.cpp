// Record files on SQLCipher (first cut: every operation reports that the
// service is not ready yet; the real service follows).
#include "host/record_file.h"

#include <cctype>

namespace cinetrove::host {

namespace {
Status not_ready() { return {err::kOther, "record files are not available yet"}; }
}  // namespace

std::string dos_name(std::string_view name) {
  std::string base(name), ext;
  if (auto dot = base.rfind('.'); dot != std::string::npos) {
    ext = base.substr(dot + 1);
    base.resize(dot);
  } else {
    ext = "DAT";
  }
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  std::string out = base + "." + ext;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct RecordStore::Impl {};

RecordStore::RecordStore(std::string directory, std::string_view)
    : directory_(std::move(directory)), impl_(std::make_unique<Impl>()) {}
RecordStore::~RecordStore() = default;
std::string RecordStore::resolve(std::string_view disk_name) const {
  return directory_ + "/" + std::string(disk_name);
}
Status RecordStore::fault(std::string_view op, std::string_view disk_name) const {
  return fault_ ? fault_(op, disk_name) : Status::ok();
}

struct RecordFile::Impl {};

RecordFile::RecordFile(RecordStore& store, FileLayout layout, std::span<char> record,
                       std::span<char> memo)
    : store_(store), layout_(std::move(layout)), record_(record), memo_(memo),
      impl_(std::make_unique<Impl>()) {}
RecordFile::~RecordFile() = default;
Status RecordFile::done(Status s) { last_ = s; return s; }
Status RecordFile::open() { return done(not_ready()); }
Status RecordFile::create() { return done(not_ready()); }
Status RecordFile::close() { return done(Status::ok()); }
Status RecordFile::remove() { return done(not_ready()); }
Status RecordFile::rename(std::string_view) { return done(not_ready()); }
std::string RecordFile::name() const { return dos_name(layout_.disk_name); }
bool RecordFile::is_open() const { return false; }
bool RecordFile::read_only() const { return false; }
Status RecordFile::build() { return done(not_ready()); }
Status RecordFile::build(int) { return done(not_ready()); }
Status RecordFile::set(int) { return done(not_ready()); }
Status RecordFile::set_at(int) { return done(not_ready()); }
Status RecordFile::set_at(int, std::int64_t) { return done(not_ready()); }
Status RecordFile::next() { return done(not_ready()); }
Status RecordFile::previous() { return done(not_ready()); }
Status RecordFile::skip(std::int64_t) { return done(not_ready()); }
bool RecordFile::eof() { return true; }
bool RecordFile::bof() { return true; }
Status RecordFile::get(int) { return done(not_ready()); }
Status RecordFile::get_no(std::int64_t) { return done(not_ready()); }
std::int64_t RecordFile::pointer() const { return 0; }
std::int64_t RecordFile::records() { return 0; }
Status RecordFile::add() { return done(not_ready()); }
Status RecordFile::put() { return done(not_ready()); }
Status RecordFile::del() { return done(not_ready()); }
void RecordFile::buffer(int, double) {}
void RecordFile::release() {}
std::string RecordFile::key_value(int) const { return {}; }

}  // namespace cinetrove::host
