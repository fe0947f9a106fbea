#include "host/records/owner_key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

namespace cinetrove::host {

namespace {
// Fixed for the application: changing it makes every existing file unreadable.
constexpr std::string_view kSalt = "Cinetrove record files / owner key v1";
}  // namespace

OwnerKey::OwnerKey(std::string_view owner_identifier) {
  std::array<unsigned char, 32> key{};
  PKCS5_PBKDF2_HMAC(owner_identifier.data(), static_cast<int>(owner_identifier.size()),
                    reinterpret_cast<const unsigned char*>(kSalt.data()), static_cast<int>(kSalt.size()),
                    kIterations, EVP_sha256(), static_cast<int>(key.size()), key.data());
  static constexpr char kHex[] = "0123456789abcdef";
  pragma_.reserve(16 + 2 * key.size());
  pragma_ = "PRAGMA key = \"x'";
  for (unsigned char b : key) {
    pragma_ += kHex[b >> 4];
    pragma_ += kHex[b & 0xf];
  }
  pragma_ += "'\"";
  OPENSSL_cleanse(key.data(), key.size());
}

OwnerKey::~OwnerKey() {
  if (!pragma_.empty()) OPENSSL_cleanse(pragma_.data(), pragma_.size());
}

}  // namespace cinetrove::host
