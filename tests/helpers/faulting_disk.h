// A disk that fails chosen calls, for tests: a wrapper around the
// operating system's disk (or any other) that refuses the calls a test
// names with the errno it names, or finds a file claimed by another
// program, and lets every other call through. Rules match on a part of the
// path (for before_change: of "op DISKNAME", e.g. "put CINETRV.DAT").
//
// The wrapper must outlive whatever it is handed to (a RecordStore, a
// report run).
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"

namespace cinetrove::testing {

class FaultingDisk final : public host::DiskWrapper {
 public:
  enum class Op { OpenForWrite, Write, Rename, Remove, Claim, Read, Change };

  explicit FaultingDisk(host::Disk& target = host::system_disk()) : DiskWrapper(target) {}

  // Calls of `op` whose path holds `part` fail with `error`, from the
  // (skip + 1)-th such call on; the ones before go through. For Write the
  // count is of the writes to one opened file (skip = 2: two writes land,
  // then the disk is full).
  void fail(Op op, std::string part, int error, int skip = 0) {
    rules_.push_back({op, std::move(part), error, skip});
  }
  // Claims of paths holding `part` find them held by another program.
  void hold(std::string part) { held_.push_back(std::move(part)); }
  void clear() {
    rules_.clear();
    held_.clear();
  }
  // How many calls of `op` were made so far.
  int calls(Op op) const {
    auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
  }

  std::unique_ptr<host::WritableFile> open_for_write(const std::string& path, Write how,
                                                     int* error) override {
    if (const int e = fault(Op::OpenForWrite, path)) {
      if (error) *error = e;
      return nullptr;
    }
    auto file = DiskWrapper::open_for_write(path, how, error);
    if (!file) return nullptr;
    return std::make_unique<File>(*this, std::move(file), path);
  }
  int rename_no_replace(const std::string& from, const std::string& to) override {
    if (const int e = fault(Op::Rename, from)) return e;
    return DiskWrapper::rename_no_replace(from, to);
  }
  int rename_replacing(const std::string& from, const std::string& to) override {
    if (const int e = fault(Op::Rename, from)) return e;
    return DiskWrapper::rename_replacing(from, to);
  }
  int remove(const std::string& path) override {
    if (const int e = fault(Op::Remove, path)) return e;
    return DiskWrapper::remove(path);
  }
  Claim claim(const std::string& path, bool create, std::unique_ptr<host::FileClaim>* claim,
              int* error) override {
    for (const std::string& part : held_) {
      if (path.find(part) != std::string::npos) {
        ++calls_[Op::Claim];
        return Claim::kHeldElsewhere;
      }
    }
    if (const int e = fault(Op::Claim, path)) {
      *error = e;
      return Claim::kFailed;
    }
    return DiskWrapper::claim(path, create, claim, error);
  }
  int read_whole(const std::string& path, std::string* out) override {
    if (const int e = fault(Op::Read, path)) {
      out->clear();
      return e;
    }
    return DiskWrapper::read_whole(path, out);
  }
  host::Status before_change(std::string_view op, std::string_view disk_name) override {
    const std::string what = std::string(op) + " " + std::string(disk_name);
    if (const int e = fault(Op::Change, what)) {
      return {host::err::kOther, what + " refused: " + std::to_string(e)};
    }
    return DiskWrapper::before_change(op, disk_name);
  }

 private:
  struct Rule {
    Op op;
    std::string part;
    int error;
    int skip;
    int seen = 0;
  };

  // The errno of the first rule that fails this call, 0 when none does.
  // `landed`: for a write, how many writes to its file went through.
  int fault(Op op, const std::string& path, int landed = -1) {
    ++calls_[op];
    for (Rule& r : rules_) {
      if (r.op != op || path.find(r.part) == std::string::npos) continue;
      const int seen = landed >= 0 ? landed : r.seen++;
      if (seen >= r.skip) return r.error;
    }
    return 0;
  }

  class File final : public host::WritableFile {
   public:
    File(FaultingDisk& disk, std::unique_ptr<host::WritableFile> file, std::string path)
        : disk_(disk), file_(std::move(file)), path_(std::move(path)) {}
    int write(std::string_view bytes) override {
      if (const int e = disk_.fault(Op::Write, path_, writes_)) return e;
      ++writes_;
      return file_->write(bytes);
    }
    int close() override { return file_->close(); }

   private:
    FaultingDisk& disk_;
    std::unique_ptr<host::WritableFile> file_;
    std::string path_;
    int writes_ = 0;
  };

  std::vector<Rule> rules_;
  std::vector<std::string> held_;
  std::map<Op, int> calls_;
};

}  // namespace cinetrove::testing
