// The enciphering key of the record files, derived once per run from the
// owner identifier.
//
// PBKDF2-HMAC-SHA256 over the identifier with a fixed application salt
// gives a 32-byte raw key; every file is opened with it as a raw key
// (x'<64 hex>'), so opening a file costs no key derivation of its own. The
// identifier and the key never appear in any text, log or file; the key is
// kept in memory excluded from core dumps and wiped when the OwnerKey goes.
#pragma once

#include <string>
#include <string_view>

#include "host/secret_memory.h"

namespace cinetrove::host {

class OwnerKey {
 public:
  explicit OwnerKey(std::string_view owner_identifier);
  // Derives the key of another identifier in place (a new catalogue's
  // owner given an identifier of their own before its first file).
  void derive(std::string_view owner_identifier);
  OwnerKey(const OwnerKey&) = delete;
  OwnerKey& operator=(const OwnerKey&) = delete;

  // The raw key as SQLCipher takes it: x'<64 hex>' (67 characters).
  std::string_view raw_key() const { return raw_.view(); }
  // The statement PRAGMA key = "x'<64 hex>'" as an ordinary string, for
  // tests and benchmarks that open a file by hand. The program never calls
  // it: the copy it makes is not kept out of dumps.
  std::string key_pragma() const { return "PRAGMA key = \"" + std::string(raw_.view()) + "\""; }

  // Iterations of the derivation: about 25 ms once per run on the machines
  // measured (PBKDF2-HMAC-SHA256 runs near 1 microsecond per iteration).
  static constexpr int kIterations = 25000;

 private:
  SecretBuffer raw_{80};
};

}  // namespace cinetrove::host
