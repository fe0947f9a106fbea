/*
 * Buffers the bytes given to an OutputFile and hands them to the disk in large pieces. open()
 * settles the path and takes the file from the Disk, write() collects bytes, and flush() passes
 * them on once enough have gathered or close() asks. The first failure stays in error_, which
 * turns later writes into nothing and decides what close() returns.
 */
#include "host/output_file.h"

#include <cerrno>
#include <cstring>

namespace cinetrove::host {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

std::string output_path(Disk& disk, const std::string& directory, std::string_view name) {
  if (name.starts_with('/')) return std::string(name);
  // A name such as "old/list.txt" goes under directory exactly as spelled; the case-blind search
  // is for plain names alone.
  if (name.find('/') != std::string_view::npos) return directory + "/" + std::string(name);
  return disk.find_any_case(directory, name);
}

std::unique_ptr<OutputFile> OutputFile::open(Disk& disk, const std::string& directory,
                                             std::string_view name, Mode mode, std::string* error) {
  if (name.empty()) {
    if (error) *error = "no file name";
    return nullptr;
  }
  const std::string path = output_path(disk, directory, name);
  int e = 0;
  auto file = disk.open_for_write(
      path, mode == Mode::Create ? Disk::Write::Create : Disk::Write::Append, &e);
  if (!file) {
    if (error) *error = std::strerror(e);
    return nullptr;
  }
  return std::make_unique<OutputFile>(Opened{}, std::move(file), path);
}

OutputFile::OutputFile(Opened, std::unique_ptr<WritableFile> file, std::string path)
    : file_(std::move(file)), path_(std::move(path)) {}

OutputFile::~OutputFile() { close(); }

void OutputFile::flush() {
  // The buffer is emptied below even after a failure, so lost bytes don't pile up.
  if (error_ == 0 && !buffer_.empty()) error_ = file_->write(buffer_);
  buffer_.clear();
}

void OutputFile::write(std::string_view bytes) {
  if (closed_ || error_ != 0) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) flush();
}

bool OutputFile::close() {
  if (!closed_) {
    closed_ = true;
    // flush() is called directly because write() drops everything once closed_ is set.
    flush();
    if (const int e = file_->close(); e != 0 && error_ == 0) error_ = e;
  }
  return error_ == 0;
}

std::string OutputFile::error_text() const { return error_ == 0 ? "" : std::strerror(error_); }

}  // namespace cinetrove::host
