// The record buffers: every field where the data dictionary puts it, groups
// as views of their members, copies that keep their own views, clear().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codes_record.h"
#include "data/config_record.h"
#include "data/film_record.h"
#include "data/help_record.h"
#include "data/people_record.h"
#include "data/sorts_record.h"

namespace cinetrove::data {
namespace {

// Checks the record buffers at byte level, comparing what goes in through a named field with what
// appears in raw or memo. Tables of TextField rows feed check_text_fields, which tests position,
// length and cutting for one field at a time and then the coverage of the whole record. The later
// tests use the fields together: groups against their parts, copies against their originals, and
// cleared buffers against blanks and zeros. Fields are views onto the buffer's bytes, so many
// checks look at raw directly instead of trusting the field to report on itself.
template <typename Rec>
struct TextField {
  const char* name;
  Str Rec::*member;
  std::size_t offset;
  std::size_t length;
  // True for a field that lies over other fields in the same table. Its bytes are still checked
  // for position but not counted for coverage, or bytes 9 to 58 of a film would count twice, once
  // for MAIN_TITLE and once for its two parts.
  bool group;
};

// Writes a mark through each field and checks which bytes of the record it
// landed on; then checks that the plain (non-group) fields cover every byte
// of the record exactly once.
template <typename Rec>
void check_text_fields(const std::vector<TextField<Rec>>& fields, std::size_t size,
                       const std::vector<std::size_t>& other_bytes = {}) {
  Rec rec;
  ASSERT_EQ(rec.raw.size(), size);
  std::vector<int> covered(size, 0);
  for (const auto& f : fields) {
    // Resetting the whole record removes the previous field's marks, so an 'X' found below can
    // only come from the current field.
    rec.raw.fill('.');
    Str& s = rec.*f.member;
    EXPECT_EQ(s.size(), f.length) << f.name;
    // For TAPE_NUMBER, 4 bytes long at offset 0, seven marks are written: bytes 0 to 3 must hold
    // 'X' and bytes 4 to 6 must still hold a dot.
    s = std::string(f.length + 3, 'X');  // longer than the field: must be cut
    for (std::size_t i = 0; i < size; ++i) {
      const bool inside = i >= f.offset && i < f.offset + f.length;
      // Stops at the first wrong byte, since one misplaced field could otherwise report hundreds
      // of them.
      ASSERT_EQ(rec.raw[i], inside ? 'X' : '.') << f.name << " byte " << i;
    }
    if (!f.group) {
      for (std::size_t i = f.offset; i < f.offset + f.length; ++i) ++covered[i];
    }
  }
  // Bytes of number fields have no row in a text table, so the caller lists them here to complete
  // the count.
  for (std::size_t i : other_bytes) ++covered[i];
  // A count of 0 means a gap between fields, and 2 or more means that two plain fields overlap.
  for (std::size_t i = 0; i < size; ++i) EXPECT_EQ(covered[i], 1) << "byte " << i;
}

TEST(RecordLayoutTest, FilmFieldsInRecordOrder) {
  using R = FlmRecord;
  // The offsets are running sums of the plain lengths. The title group starts at 9 and is 10 + 40
  // = 50 long, so the episode group starts at 59; the last field ends at 593 + 3 = 596, the record
  // size.
  check_text_fields<R>(
      {
          {"TAPE_NUMBER", &R::TAPE_NUMBER, 0, 4, false},
          {"COUNTER_NUM", &R::COUNTER_NUM, 4, 5, false},
          {"MAIN_TITLE", &R::MAIN_TITLE, 9, 50, true},
          {"SMAINTITLEK", &R::SMAINTITLEK, 9, 10, false},
          {"SMAINTITLER", &R::SMAINTITLER, 19, 40, false},
          {"EPISODE_TITL", &R::EPISODE_TITL, 59, 50, true},
          {"SEPISODEK", &R::SEPISODEK, 59, 10, false},
          {"SEPISODER", &R::SEPISODER, 69, 40, false},
          {"CATAGORY", &R::CATAGORY, 109, 10, false},
          {"MPB_RATING", &R::MPB_RATING, 119, 5, false},
          {"PLAYTIME", &R::PLAYTIME, 124, 5, false},
          {"RECORD_DATE", &R::RECORD_DATE, 129, 8, false},
          {"RECORD_SOURC", &R::RECORD_SOURC, 137, 10, false},
          {"WRITER_1", &R::WRITER_1, 147, 20, false},
          {"WRITER_2", &R::WRITER_2, 167, 20, false},
          {"DIRECTOR", &R::DIRECTOR, 187, 20, false},
          {"PRODUCER", &R::PRODUCER, 207, 20, false},
          {"COPYRIGHT_YR", &R::COPYRIGHT_YR, 227, 2, false},
          {"LEAD_ACTOR_1", &R::LEAD_ACTOR_1, 229, 20, false},
          {"LEAD_ACTOR_2", &R::LEAD_ACTOR_2, 249, 20, false},
          {"LEAD_ACTRS_1", &R::LEAD_ACTRS_1, 269, 20, false},
          {"LEAD_ACTRS_2", &R::LEAD_ACTRS_2, 289, 20, false},
          {"SUPP_ACTOR_1", &R::SUPP_ACTOR_1, 309, 20, false},
          {"SUPP_ACTOR_2", &R::SUPP_ACTOR_2, 329, 20, false},
          {"SUPP_ACTOR_3", &R::SUPP_ACTOR_3, 349, 20, false},
          {"SUPP_ACTRS_1", &R::SUPP_ACTRS_1, 369, 20, false},
          {"SUPP_ACTRS_2", &R::SUPP_ACTRS_2, 389, 20, false},
          {"SUPP_ACTRS_3", &R::SUPP_ACTRS_3, 409, 20, false},
          {"STARS", &R::STARS, 429, 5, false},
          {"PROD_COMPANY", &R::PROD_COMPANY, 434, 20, false},
          {"CRITIQUES", &R::CRITIQUES, 454, 65, false},
          {"AWARDS", &R::AWARDS, 519, 65, false},
          {"SRECORDSPEED", &R::SRECORDSPEED, 584, 3, false},
          {"SAUDIOTYPE", &R::SAUDIOTYPE, 587, 6, false},
          {"SNOISEREDUCT", &R::SNOISEREDUCT, 593, 3, false},
      },
      596);
}

TEST(RecordLayoutTest, FilmDescriptionIsTheWholeMemo) {
  FlmRecord rec;
  EXPECT_EQ(rec.memo.size(), 455u);
  EXPECT_EQ(rec.DESCRIPTION.data(), rec.memo.data());
  EXPECT_EQ(rec.DESCRIPTION.size(), 455u);
  rec.raw.fill('.');
  // The text is 45 characters longer than the memo, so a write that was not cut, or that went to
  // the record instead, could disturb the dots in raw.
  rec.DESCRIPTION = std::string(500, 'D');
  EXPECT_EQ(std::string(rec.raw.begin(), rec.raw.end()), std::string(596, '.'))
      << "the memo is not part of the record";
}

TEST(RecordLayoutTest, SmallRecords) {
  check_text_fields<PeoRecord>({{"NAMES", &PeoRecord::NAMES, 0, 20, false}}, 20);
  check_text_fields<CodRecord>({{"SCODETYPE", &CodRecord::SCODETYPE, 0, 1, false},
                                {"SCODE", &CodRecord::SCODE, 1, 10, false}},
                               11);
  check_text_fields<CfgRecord>({{"SESTFILEPATH", &CfgRecord::SESTFILEPATH, 0, 30, false},
                                {"SDEFPRINTLOC", &CfgRecord::SDEFPRINTLOC, 30, 1, false},
                                {"SDEFHEADER", &CfgRecord::SDEFHEADER, 31, 65, false}},
                               96);
  check_text_fields<SorRecord>({{"DESCRIPTION", &SorRecord::DESCRIPTION, 0, 25, false},
                                {"SORT_ORDER", &SorRecord::SORT_ORDER, 25, 15, false}},
                               40);
}

TEST(RecordLayoutTest, HelpPageTextFieldsAndNumbers) {
  using R = SrhRecord;
  // Bytes 30, 31 (colours), 268-271 (date) and 272 (export) are numbers.
  check_text_fields<R>(
      {
          {"HELPNAME", &R::HELPNAME, 0, 30, true},
          {"PROCNAME", &R::PROCNAME, 0, 12, false},
          {"LABELNAME", &R::LABELNAME, 12, 18, false},
          {"G_TEXT", &R::G_TEXT, 32, 235, true},
          {"LINE1", &R::LINE1, 32, 79, false},
          {"LINE2", &R::LINE2, 111, 79, false},
          {"LINE3", &R::LINE3, 190, 77, false},
          {"SELECT", &R::SELECT, 267, 1, false},
      },
      273, {30, 31, 268, 269, 270, 271, 272});

  R rec;
  rec.raw.fill('.');
  rec.COLORFG = 14;
  rec.COLORBG = 4;
  rec.EXPORT = 200;
  rec.UPDATED = 730120;
  EXPECT_EQ(rec.raw[30], '\x0E');
  EXPECT_EQ(rec.raw[31], '\x04');
  // The cast is needed where char is signed: there the byte for 200 would read as -56 and the
  // comparison would fail.
  EXPECT_EQ(static_cast<unsigned char>(rec.raw[272]), 200);
  // The date is stored as decimal digits, two to a byte, with a closing half-byte C: 730120 is
  // padded to 0730120 and becomes 07 30 12 0C.
  EXPECT_EQ(std::string(rec.raw.data() + 268, 4), std::string("\x07\x30\x12\x0C", 4));
  // Byte 267 lies just before the date and byte 29 just before the colours; both must keep their
  // dots, which shows that the number writes did not reach backwards.
  EXPECT_EQ(rec.raw[267], '.');
  EXPECT_EQ(rec.raw[29], '.');
}

TEST(FieldGroupTest, WritingTheTitleSetsBothPartsAndReadingJoinsThem) {
  FlmRecord rec;
  rec.MAIN_TITLE = "The Adventures of Robin Hood";
  // The cut falls after ten characters, in the middle of a word, and the rest begins the second
  // part with nothing lost between them.
  EXPECT_EQ(rec.SMAINTITLEK.view(), "The Advent");
  EXPECT_EQ(rec.SMAINTITLER.trimmed(), "ures of Robin Hood");
  rec.MAIN_TITLE = "Jaws";  // a short title blanks the tail
  EXPECT_EQ(rec.SMAINTITLEK.view(), "Jaws      ");
  EXPECT_TRUE(rec.SMAINTITLER.blank());

  // Exactly ten characters including the final blank, so the second part follows on directly when
  // the group is read. A shorter head would leave padding in the middle of the joined title.
  rec.SEPISODEK = "Part One: ";
  rec.SEPISODER = "The Beginning";
  EXPECT_EQ(rec.EPISODE_TITL.trimmed(), "Part One: The Beginning");
  EXPECT_EQ(rec.MAIN_TITLE.trimmed(), "Jaws") << "the episode must not spill into the title";
}

TEST(FieldGroupTest, HelpNameIsProcedureThenLabelAndTextIsThreeLines) {
  SrhRecord rec;
  // The procedure name is padded to its full 12 characters by hand, because a write to the group
  // splits by position and not at a blank.
  rec.HELPNAME = std::string("FilmTbl     ") + "Update";
  EXPECT_EQ(rec.PROCNAME.trimmed(), "FilmTbl");
  EXPECT_EQ(rec.LABELNAME.trimmed(), "Update");
  rec.PROCNAME = "%GLOBAL";
  rec.LABELNAME = "Blank%";
  // Reading the group keeps the padding of both parts: 7 + 5 characters for the procedure and 6 +
  // 12 for the label make 30.
  EXPECT_EQ(rec.HELPNAME.view(), "%GLOBAL     Blank%            ");

  // The three lines take 79 + 79 + 77 = 235 characters, the length of the group. The first extra
  // 'z' would land on SELECT if the text were not cut.
  rec.G_TEXT = std::string(79, 'a') + std::string(79, 'b') + std::string(77, 'c') + "zzz";
  EXPECT_EQ(rec.LINE1.view(), std::string(79, 'a'));
  EXPECT_EQ(rec.LINE2.view(), std::string(79, 'b'));
  EXPECT_EQ(rec.LINE3.view(), std::string(77, 'c'));
  EXPECT_EQ(rec.SELECT.view(), " ") << "the text group ends before SELECT";
}

TEST(BufferCopyTest, CopiesOwnTheirBytesAndKeepTheirOwnViews) {
  FlmRecord a;
  a.MAIN_TITLE = "Casablanca";
  a.DESCRIPTION = "Of all the gin joints";

  FlmRecord b(a);
  EXPECT_EQ(b.MAIN_TITLE.trimmed(), "Casablanca");
  EXPECT_EQ(b.DESCRIPTION.trimmed(), "Of all the gin joints");
  b.MAIN_TITLE = "Vertigo";
  b.DESCRIPTION = "";
  EXPECT_EQ(a.MAIN_TITLE.trimmed(), "Casablanca");
  EXPECT_EQ(a.DESCRIPTION.trimmed(), "Of all the gin joints");
  // Equal text cannot prove this, because a view left pointing at a's bytes would read the same
  // right after the copy. The address shows that b's field lies in b's own record, at offset 9.
  EXPECT_EQ(b.SMAINTITLEK.data(), b.raw.data() + 9);
  EXPECT_EQ(b.DESCRIPTION.data(), b.memo.data());

  FlmRecord c;
  c = a;
  // Changed after the assignment, so a blank TAPE_NUMBER in c shows that c neither shares a's
  // bytes nor views them.
  a.TAPE_NUMBER = "0042";
  EXPECT_EQ(c.MAIN_TITLE.trimmed(), "Casablanca");
  EXPECT_TRUE(c.TAPE_NUMBER.blank());
  EXPECT_EQ(c.TAPE_NUMBER.data(), c.raw.data());

  SrhRecord h;
  h.COLORFG = 3;
  // A negative value also checks that the sign survives both storing and copying.
  h.UPDATED = -42;
  SrhRecord g;
  g = h;
  h.COLORFG = 9;
  EXPECT_EQ(int{g.COLORFG.get()}, 3);
  EXPECT_EQ(g.UPDATED.get(), -42);

  // A buffer in a growing vector keeps working after the vector moves it.
  std::vector<PeoRecord> v(1);
  v[0].NAMES = "Bogart";
  // Growing from 1 to 21 elements makes the vector reallocate, which puts v[0] at a new address.
  for (int i = 0; i < 20; ++i) v.emplace_back();
  // Written after the growth: a field still viewing the old address would leave "Bogart" in the
  // raw bytes read below.
  v[0].NAMES = "Bacall";
  EXPECT_EQ(std::string(v[0].raw.data(), 6), "Bacall");
}

TEST(BufferClearTest, BlanksEveryTextAndZeroesEveryNumber) {
  FlmRecord f;
  f.raw.fill('Z');
  f.memo.fill('Z');
  f.clear();
  EXPECT_EQ(std::string(f.raw.begin(), f.raw.end()), std::string(596, ' '));
  EXPECT_EQ(std::string(f.memo.begin(), f.memo.end()), std::string(455, ' '));

  SrhRecord h;
  // Every byte starts as 'Z', number bytes included, so the zeros below must come from clear().
  // Blanking the whole record would not be enough, since a blank byte in COLORFG would read as 32.
  h.raw.fill('Z');
  h.clear();
  EXPECT_TRUE(h.HELPNAME.blank());
  EXPECT_TRUE(h.G_TEXT.blank());
  EXPECT_TRUE(h.SELECT.blank());
  EXPECT_EQ(int{h.COLORFG.get()}, 0);
  EXPECT_EQ(int{h.COLORBG.get()}, 0);
  EXPECT_EQ(h.UPDATED.get(), 0);
  EXPECT_EQ(int{h.EXPORT.get()}, 0);

  CodRecord c;
  c.raw.fill('Z');
  c.clear();
  EXPECT_TRUE(c.SCODETYPE.blank());
  EXPECT_TRUE(c.SCODE.blank());

  // A fresh buffer starts cleared.
  EXPECT_TRUE(CfgRecord().SDEFHEADER.blank());
  // The temporary record lives until the end of the full expression, so its field can still be
  // read here.
  EXPECT_EQ(SrhRecord().UPDATED.get(), 0);
}

}  // namespace
}  // namespace cinetrove::data
