#include "host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/records/disk_files.h"

namespace cinetrove::host {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

std::string output_path(const std::string& directory, std::string_view name) {
  if (name.starts_with('/')) return std::string(name);
  if (name.find('/') != std::string_view::npos) return directory + "/" + std::string(name);
  return disk::find_any_case(directory, name);
}

std::unique_ptr<OutputFile> OutputFile::open(const std::string& directory, std::string_view name,
                                             Mode mode, std::string* error) {
  if (name.empty()) {
    if (error) *error = "no file name";
    return nullptr;
  }
  const std::string path = output_path(directory, name);
  const int flags = mode == Mode::Create ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC
                                         : O_WRONLY | O_APPEND | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<OutputFile>(Opened{}, fd, path);
}

OutputFile::OutputFile(Opened, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

OutputFile::~OutputFile() { close(); }

void OutputFile::flush() {
  std::string_view rest = buffer_;
  while (error_ == 0 && !rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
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
    flush();
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  }
  return error_ == 0;
}

std::string OutputFile::error_text() const { return error_ == 0 ? "" : std::strerror(error_); }

}  // namespace cinetrove::host
