#include "host/records/owner_key.h"

#include <openssl/evp.h>

#include <array>

namespace cinetrove::host {

namespace {
// Fixed for the application: changing it makes every existing file unreadable.
constexpr std::string_view kSalt = "Cinetrove record files / owner key v1";
}  // namespace

OwnerKey::OwnerKey(std::string_view owner_identifier) { derive(owner_identifier); }

void OwnerKey::derive(std::string_view owner_identifier) {
  SecretBuffer key(32);
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(key.c_str()));
  PKCS5_PBKDF2_HMAC(owner_identifier.data(), static_cast<int>(owner_identifier.size()),
                    reinterpret_cast<const unsigned char*>(kSalt.data()),
                    static_cast<int>(kSalt.size()), kIterations, EVP_sha256(), 32, bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  raw_.assign("x'");
  for (int i = 0; i < 32; ++i) {
    const char pair[2] = {kHex[bytes[i] >> 4], kHex[bytes[i] & 0xf]};
    raw_.append(std::string_view(pair, 2));
  }
  raw_.append("'");
}  // the derived bytes are wiped with their buffer

}  // namespace cinetrove::host
