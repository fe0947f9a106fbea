// The enciphering key of the record files, derived once per run from the
// owner identifier.
//
// PBKDF2-HMAC-SHA256 over the identifier with a fixed application salt
// gives a 32-byte raw key; every file is opened with it as a raw key, so
// opening a file costs no key derivation of its own. The identifier and the
// key never appear in any text, log or file.
#pragma once

#include <string>
#include <string_view>

namespace cinetrove::host {

class OwnerKey {
 public:
  explicit OwnerKey(std::string_view owner_identifier);
  ~OwnerKey();  // wipes the key
  OwnerKey(const OwnerKey&) = delete;
  OwnerKey& operator=(const OwnerKey&) = delete;

  // The statement that sets the key on a connection: PRAGMA key = "x'<64 hex>'".
  const std::string& key_pragma() const { return pragma_; }

  // Iterations of the derivation: about 25 ms once per run on the machines
  // measured (PBKDF2-HMAC-SHA256 runs near 1 microsecond per iteration).
  static constexpr int kIterations = 25000;

 private:
  std::string pragma_;
};

}  // namespace cinetrove::host
