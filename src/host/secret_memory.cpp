/*
 * Each buffer is an anonymous mapping of whole pages, because madvise and mlock act on pages. If
 * either is refused, the buffer still works and excluded_from_dumps() or locked() tells so; a
 * failed mmap throws.
 */
#include "host/secret_memory.h"

#include <openssl/crypto.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace cinetrove::host {

void keep_secrets_out_of_dumps() {
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  struct rlimit none {
    0, 0
  };
  ::setrlimit(RLIMIT_CORE, &none);
}

void wipe(void* p, std::size_t n) {
  if (p != nullptr && n > 0) OPENSSL_cleanse(p, n);
}

SecretBuffer::SecretBuffer(std::size_t capacity) {
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::size_t page_size = page > 0 ? static_cast<std::size_t>(page) : 4096;
  // The 1 is for the NUL: with 4096-byte pages a capacity of 256 maps 4096 bytes, and one of 4096
  // maps 8192.
  mapped_ = (capacity + 1 + page_size - 1) / page_size * page_size;
  void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
  capacity_ = mapped_ - 1;
  dontdump_ = ::madvise(p, mapped_, MADV_DONTDUMP) == 0;
  // A page of its own that a child made by fork() does not get.
  ::madvise(p, mapped_, MADV_DONTFORK);
  locked_ = ::mlock(p, mapped_) == 0;
  data_[0] = '\0';
}

SecretBuffer::~SecretBuffer() {
  wipe(data_, mapped_);
  if (locked_) ::munlock(data_, mapped_);
  ::munmap(data_, mapped_);
}

void SecretBuffer::assign(std::string_view text) {
  // The old contents are wiped first, so text must not be a view of this same buffer.
  clear();
  append(text);
}

void SecretBuffer::append(std::string_view text) {
  // What does not fit is dropped without a sign; the byte after capacity_ stays free for the NUL.
  const std::size_t n = std::min(text.size(), capacity_ - size_);
  std::memcpy(data_ + size_, text.data(), n);
  size_ += n;
  data_[size_] = '\0';
}

void SecretBuffer::clear() {
  wipe(data_, size_ + 1);
  size_ = 0;
  data_[0] = '\0';
}

}  // namespace cinetrove::host
