// Memory for the owner's secrets (the owner identifier, the key derived
// from it): a page of its own, excluded from core dumps
// (madvise MADV_DONTDUMP), locked in memory so that it is never written to
// swap when the system allows it (mlock), and wiped before it is returned.
//
// keep_secrets_out_of_dumps() is the process-wide half: the process is
// made non-dumpable and its core limit set to 0, at start, before the
// settings are read.
#pragma once

#include <cstddef>
#include <string_view>

namespace cinetrove::host {

// Makes this process non-dumpable (no core file, no ptrace by other users'
// programs) and sets its core file limit to 0.
void keep_secrets_out_of_dumps();

// Wipes n bytes in a way the compiler cannot leave out.
void wipe(void* p, std::size_t n);

class SecretBuffer {
 public:
  // Room for up to `capacity` bytes (one page or more, rounded up).
  explicit SecretBuffer(std::size_t capacity = 256);
  ~SecretBuffer();  // wipes and unmaps
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;

  // Replaces the contents (cut to the capacity); always NUL-terminated.
  void assign(std::string_view text);
  void append(std::string_view text);
  void clear();

  const char* c_str() const { return data_; }
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Whether the page is excluded from dumps and locked (for the tests).
  bool excluded_from_dumps() const { return dontdump_; }
  bool locked() const { return locked_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // usable bytes, the NUL excluded
  std::size_t mapped_ = 0;
  bool dontdump_ = false;
  bool locked_ = false;
};

}  // namespace cinetrove::host
