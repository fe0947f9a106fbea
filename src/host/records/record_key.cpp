/*
 * Turns the byte ranges of a KeyDef into the bytes a key stores. stored_key() ties the steps
 * together: the blank test comes first, then the folded value is built, then a non-unique key gets
 * the record number as its tail.
 */
#include "host/records/record_key.h"

#include "host/text.h"

namespace cinetrove::host {

std::size_t key_width(const KeyDef& key) {
  std::size_t n = 0;
  for (const KeyPart& p : key.parts) n += p.length;
  return n;
}

std::string key_value_of(const KeyDef& key, std::span<const char> record) {
  std::string v;
  v.reserve(key_width(key));
  for (const KeyPart& p : key.parts) {
    for (std::size_t i = 0; i < p.length; ++i) {
      const std::size_t at = p.offset + i;
      v += text::fold_key(at < record.size() ? record[at] : ' ');
    }
  }
  return v;
}

bool key_is_blank(const KeyDef& key, std::span<const char> record) {
  // A key without parts counts as blank; this test must precede front(), which needs a part to
  // exist.
  if (key.parts.empty()) return true;
  const KeyPart& lead = key.parts.front();
  for (std::size_t i = 0; i < lead.length; ++i) {
    const std::size_t at = lead.offset + i;
    if (at < record.size() && record[at] != ' ' && record[at] != '\0') return false;
  }
  return true;
}

std::string record_no_bytes(std::int64_t record_no) {
  std::string b(8, '\0');
  // Unsigned, so the shifts bring in zero bits. Record number 258 becomes six zero bytes, then 1,
  // then 2.
  auto u = static_cast<std::uint64_t>(record_no);
  for (int i = 7; i >= 0; --i) {
    b[static_cast<std::size_t>(i)] = static_cast<char>(u & 0xff);
    u >>= 8;
  }
  return b;
}

std::optional<std::string> stored_key(const KeyDef& key, std::span<const char> record,
                                      std::int64_t record_no) {
  if (key.exclude_blank && key_is_blank(key, record)) return std::nullopt;
  std::string v = key_value_of(key, record);
  if (!key.unique) v += record_no_bytes(record_no);
  return v;
}

}  // namespace cinetrove::host
