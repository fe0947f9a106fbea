// The help page record (file SRC_Help, prefix SRH): one page of the help
// area, 273 bytes. HELPNAME, the page identifier, is a group over PROCNAME
// (12) and LABELNAME (18); G_TEXT is a group over the three text lines.
// UPDATED (a day number) and EXPORT are stored with the page and not used
// by the program.
#pragma once

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace srh {
inline constexpr FieldPos HELPNAME{0, 30};  // group
inline constexpr FieldPos PROCNAME = HELPNAME.head(12);
inline constexpr FieldPos LABELNAME = PROCNAME.then(18);
inline constexpr FieldPos COLORFG = LABELNAME.then(1);  // BYTE
inline constexpr FieldPos COLORBG = COLORFG.then(1);    // BYTE
inline constexpr FieldPos G_TEXT = COLORBG.then(235);   // group
inline constexpr FieldPos LINE1 = G_TEXT.head(79);
inline constexpr FieldPos LINE2 = LINE1.then(79);
inline constexpr FieldPos LINE3 = LINE2.then(77);
inline constexpr FieldPos SELECT = LINE3.then(1);
inline constexpr FieldPos UPDATED = SELECT.then(4);  // DECIMAL(7,0)
inline constexpr FieldPos EXPORT = UPDATED.then(1);  // BYTE
inline constexpr std::size_t kRecordSize = 273;
static_assert(LABELNAME.end() == HELPNAME.end());
static_assert(LINE3.end() == G_TEXT.end());
static_assert(EXPORT.end() == kRecordSize);
}  // namespace srh

struct SrhRecord : RecordBytes<srh::kRecordSize> {
  SrhRecord() { clear(); }
  SrhRecord(const SrhRecord& other) : RecordBytes(other) {}
  SrhRecord& operator=(const SrhRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  // Blanks the texts and zeroes the colours, the date and the export mark.
  void clear() {
    blank_all();
    COLORFG = 0;
    COLORBG = 0;
    UPDATED = 0;
    EXPORT = 0;
  }

  Str HELPNAME{raw, srh::HELPNAME};
  Str PROCNAME{raw, srh::PROCNAME};
  Str LABELNAME{raw, srh::LABELNAME};
  Byte COLORFG{raw, srh::COLORFG};
  Byte COLORBG{raw, srh::COLORBG};
  Str G_TEXT{raw, srh::G_TEXT};
  Str LINE1{raw, srh::LINE1};
  Str LINE2{raw, srh::LINE2};
  Str LINE3{raw, srh::LINE3};
  Str SELECT{raw, srh::SELECT};
  Decimal7 UPDATED{raw, srh::UPDATED};
  Byte EXPORT{raw, srh::EXPORT};
};

}  // namespace cinetrove::data
