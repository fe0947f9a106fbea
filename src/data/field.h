// Fields: small views over the bytes of a record buffer or of the memory
// variables. A field does not own its bytes; it names a run of them inside
// an object that does. A GROUP is simply a Str over its members' bytes, so
// writing the group fills the members and reading it yields them end to end.
//
// A view behaves like a reference to its bytes: copying a view gives a
// second view of the same bytes, while assigning to a view stores the value
// (text is cut or padded with blanks, numbers are encoded in place). So
// `FLM.MAIN_TITLE = ZOF.MAIN_TITLE` copies the title, it does not rebind.
//
// REQUIRES: the bytes outlive the view (buffers keep their views pointing
// into their own storage, see record_bytes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cinetrove::data {

// Where a field sits in its record.
struct FieldPos {
  std::size_t offset = 0;
  std::size_t length = 0;
  constexpr std::size_t end() const { return offset + length; }
  // The field of `len` bytes that follows this one.
  constexpr FieldPos then(std::size_t len) const { return {end(), len}; }
  // The first `len` bytes of this field (the first member of a group).
  constexpr FieldPos head(std::size_t len) const { return {offset, len}; }
};

// Fixed-width text, padded with blanks on the right; an empty text is all
// blanks. Comparisons treat the shorter side as padded with blanks, so
// `CFG.SESTFILEPATH == "PAGE"` holds for "PAGE" and 26 blanks.
class Str {
 public:
  Str(std::span<char> storage, FieldPos at) : data_(storage.data() + at.offset), size_(at.length) {}
  Str(char* data, std::size_t size) : data_(data), size_(size) {}
  Str(const Str&) = default;  // another view of the same bytes

  // Stores the text: cut to the width, or padded with blanks.
  Str& operator=(std::string_view text);
  Str& operator=(const Str& other) { return *this = other.view(); }

  std::string_view view() const { return {data_, size_}; }  // as stored
  std::string str() const { return std::string(view()); }   // as stored, a copy
  std::string_view trimmed() const;                         // trailing blanks removed
  std::span<char> span() const { return {data_, size_}; }   // for binding to screen fields
  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool blank() const { return trimmed().empty(); }
  void clear();  // all blanks

  // Blank-padded comparison in character-code order (bytes unsigned):
  // negative, zero or positive.
  int compare(std::string_view text) const;

  friend bool operator==(const Str& a, std::string_view b) { return a.compare(b) == 0; }
  friend bool operator==(const Str& a, const Str& b) { return a.compare(b.view()) == 0; }

 private:
  char* data_;
  std::size_t size_;
};

// BYTE: one unsigned byte.
class Byte {
 public:
  Byte(std::span<char> storage, FieldPos at) : data_(storage.data() + at.offset) {}
  Byte(const Byte&) = default;
  Byte& operator=(std::uint8_t v) {
    *data_ = static_cast<char>(v);
    return *this;
  }
  Byte& operator=(const Byte& other) { return *this = other.get(); }
  std::uint8_t get() const { return static_cast<std::uint8_t>(*data_); }
  operator std::uint8_t() const { return get(); }

 private:
  char* data_;
};

// LONG: signed 32-bit number, stored little-endian.
class Long {
 public:
  Long(std::span<char> storage, FieldPos at) : data_(storage.data() + at.offset) {}
  Long(const Long&) = default;
  Long& operator=(std::int32_t v);
  Long& operator=(const Long& other) { return *this = other.get(); }
  std::int32_t get() const;
  operator std::int32_t() const { return get(); }

 private:
  char* data_;
};

// DECIMAL(7,0): packed decimal in 4 bytes, seven digits from the most
// significant down, two to a byte, high nibble first, then a sign nibble
// (0xC positive, 0xD negative). A value with more than seven digits keeps
// its seven lowest digits, as a number stored into a 7-digit field does.
// On reading, 0xB and 0xD mean negative, any other sign nibble positive,
// and a digit nibble above 9 reads as 0.
class Decimal7 {
 public:
  static constexpr std::int32_t kMax = 9'999'999;

  Decimal7(std::span<char> storage, FieldPos at) : data_(storage.data() + at.offset) {}
  Decimal7(const Decimal7&) = default;
  Decimal7& operator=(std::int64_t v) {
    set(v);
    return *this;
  }
  Decimal7& operator=(const Decimal7& other) {
    set(other.get());
    return *this;
  }
  void set(std::int64_t v);
  std::int32_t get() const;
  operator std::int32_t() const { return get(); }

 private:
  char* data_;
};

}  // namespace cinetrove::data
