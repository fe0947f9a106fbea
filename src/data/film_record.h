// The film record (file CINETRV, prefix FLM; the sorter's old film copy,
// prefix ZOF, has the same layout): one record per recording on a tape,
// 596 bytes, with the 455-byte description memo read and written with it.
//
// The two titles are each one 50-character text; MAIN_TITLE is a group over
// SMAINTITLEK (the first 10 characters, used by the keys) and SMAINTITLER
// (characters 11 to 50), EPISODE_TITL likewise over SEPISODEK and
// SEPISODER. They are views of the same bytes: writing MAIN_TITLE sets both
// parts.
#pragma once

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace flm {
inline constexpr FieldPos TAPE_NUMBER{0, 4};
inline constexpr FieldPos COUNTER_NUM = TAPE_NUMBER.then(5);
inline constexpr FieldPos MAIN_TITLE = COUNTER_NUM.then(50);  // group
inline constexpr FieldPos SMAINTITLEK = MAIN_TITLE.head(10);
inline constexpr FieldPos SMAINTITLER = SMAINTITLEK.then(40);
inline constexpr FieldPos EPISODE_TITL = SMAINTITLER.then(50);  // group
inline constexpr FieldPos SEPISODEK = EPISODE_TITL.head(10);
inline constexpr FieldPos SEPISODER = SEPISODEK.then(40);
inline constexpr FieldPos CATAGORY = SEPISODER.then(10);
inline constexpr FieldPos MPB_RATING = CATAGORY.then(5);
inline constexpr FieldPos PLAYTIME = MPB_RATING.then(5);   // picture T1
inline constexpr FieldPos RECORD_DATE = PLAYTIME.then(8);  // picture D1
inline constexpr FieldPos RECORD_SOURC = RECORD_DATE.then(10);
inline constexpr FieldPos WRITER_1 = RECORD_SOURC.then(20);
inline constexpr FieldPos WRITER_2 = WRITER_1.then(20);
inline constexpr FieldPos DIRECTOR = WRITER_2.then(20);
inline constexpr FieldPos PRODUCER = DIRECTOR.then(20);
inline constexpr FieldPos COPYRIGHT_YR = PRODUCER.then(2);  // picture P##P
inline constexpr FieldPos LEAD_ACTOR_1 = COPYRIGHT_YR.then(20);
inline constexpr FieldPos LEAD_ACTOR_2 = LEAD_ACTOR_1.then(20);
inline constexpr FieldPos LEAD_ACTRS_1 = LEAD_ACTOR_2.then(20);
inline constexpr FieldPos LEAD_ACTRS_2 = LEAD_ACTRS_1.then(20);
inline constexpr FieldPos SUPP_ACTOR_1 = LEAD_ACTRS_2.then(20);
inline constexpr FieldPos SUPP_ACTOR_2 = SUPP_ACTOR_1.then(20);
inline constexpr FieldPos SUPP_ACTOR_3 = SUPP_ACTOR_2.then(20);
inline constexpr FieldPos SUPP_ACTRS_1 = SUPP_ACTOR_3.then(20);
inline constexpr FieldPos SUPP_ACTRS_2 = SUPP_ACTRS_1.then(20);
inline constexpr FieldPos SUPP_ACTRS_3 = SUPP_ACTRS_2.then(20);
inline constexpr FieldPos STARS = SUPP_ACTRS_3.then(5);
inline constexpr FieldPos PROD_COMPANY = STARS.then(20);
inline constexpr FieldPos CRITIQUES = PROD_COMPANY.then(65);
inline constexpr FieldPos AWARDS = CRITIQUES.then(65);
inline constexpr FieldPos SRECORDSPEED = AWARDS.then(3);
inline constexpr FieldPos SAUDIOTYPE = SRECORDSPEED.then(6);
inline constexpr FieldPos SNOISEREDUCT = SAUDIOTYPE.then(3);

inline constexpr std::size_t kRecordSize = 596;
inline constexpr std::size_t kMemoSize = 455;  // seven lines of 65 characters
inline constexpr std::size_t kMemoLine = 65;

static_assert(SMAINTITLER.end() == MAIN_TITLE.end());
static_assert(SEPISODER.end() == EPISODE_TITL.end());
static_assert(SNOISEREDUCT.end() == kRecordSize);
static_assert(kMemoSize == 7 * kMemoLine);
}  // namespace flm

struct FlmRecord : RecordBytes<flm::kRecordSize, flm::kMemoSize> {
  FlmRecord() { clear(); }
  FlmRecord(const FlmRecord& other) : RecordBytes(other) {}
  FlmRecord& operator=(const FlmRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  // Blanks every field and the description.
  void clear() { blank_all(); }

  Str TAPE_NUMBER{raw, flm::TAPE_NUMBER};
  Str COUNTER_NUM{raw, flm::COUNTER_NUM};
  Str MAIN_TITLE{raw, flm::MAIN_TITLE};
  Str SMAINTITLEK{raw, flm::SMAINTITLEK};
  Str SMAINTITLER{raw, flm::SMAINTITLER};
  Str EPISODE_TITL{raw, flm::EPISODE_TITL};
  Str SEPISODEK{raw, flm::SEPISODEK};
  Str SEPISODER{raw, flm::SEPISODER};
  Str CATAGORY{raw, flm::CATAGORY};
  Str MPB_RATING{raw, flm::MPB_RATING};
  Str PLAYTIME{raw, flm::PLAYTIME};
  Str RECORD_DATE{raw, flm::RECORD_DATE};
  Str RECORD_SOURC{raw, flm::RECORD_SOURC};
  Str WRITER_1{raw, flm::WRITER_1};
  Str WRITER_2{raw, flm::WRITER_2};
  Str DIRECTOR{raw, flm::DIRECTOR};
  Str PRODUCER{raw, flm::PRODUCER};
  Str COPYRIGHT_YR{raw, flm::COPYRIGHT_YR};
  Str LEAD_ACTOR_1{raw, flm::LEAD_ACTOR_1};
  Str LEAD_ACTOR_2{raw, flm::LEAD_ACTOR_2};
  Str LEAD_ACTRS_1{raw, flm::LEAD_ACTRS_1};
  Str LEAD_ACTRS_2{raw, flm::LEAD_ACTRS_2};
  Str SUPP_ACTOR_1{raw, flm::SUPP_ACTOR_1};
  Str SUPP_ACTOR_2{raw, flm::SUPP_ACTOR_2};
  Str SUPP_ACTOR_3{raw, flm::SUPP_ACTOR_3};
  Str SUPP_ACTRS_1{raw, flm::SUPP_ACTRS_1};
  Str SUPP_ACTRS_2{raw, flm::SUPP_ACTRS_2};
  Str SUPP_ACTRS_3{raw, flm::SUPP_ACTRS_3};
  Str STARS{raw, flm::STARS};
  Str PROD_COMPANY{raw, flm::PROD_COMPANY};
  Str CRITIQUES{raw, flm::CRITIQUES};
  Str AWARDS{raw, flm::AWARDS};
  Str SRECORDSPEED{raw, flm::SRECORDSPEED};
  Str SAUDIOTYPE{raw, flm::SAUDIOTYPE};
  Str SNOISEREDUCT{raw, flm::SNOISEREDUCT};
  // The memo: the free-text description.
  Str DESCRIPTION{memo, {0, flm::kMemoSize}};
};

}  // namespace cinetrove::data
