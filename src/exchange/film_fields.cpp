/*
 * Keeps the one table that says which fields of a film a collection file can carry, under what
 * header, and by which rule a value enters each. Every row has an accessor function, so code can
 * walk the fields in header order and reach each one in whatever record it is handed, without
 * naming the member. A second, shorter list gives just the acting fields in another order, for
 * filling them from a cast.
 */
#include "exchange/film_fields.h"

#include <array>

namespace cinetrove::exchange {

namespace {

using data::FlmRecord;
using data::Str;

// The lambda captures nothing, so it converts to the plain function pointer that FilmField and
// kCast hold.
#define FIELD(NAME) [](FlmRecord& r) -> Str { return r.NAME; }

const std::vector<FilmField>& table() {
  // Built on the first call and not changed afterwards, so spans over it stay valid. The order of
  // the rows is the header order; a picture is given for Picture rows and choices for Choice rows,
  // and both are empty elsewhere.
  static const std::vector<FilmField> kFields = {
      {"Tape Number", FieldRule::Tape, "", {}, FIELD(TAPE_NUMBER)},
      {"Counter", FieldRule::Text, "", {}, FIELD(COUNTER_NUM)},
      {"Title", FieldRule::Title, "", {}, FIELD(MAIN_TITLE)},
      {"Episode", FieldRule::Title, "", {}, FIELD(EPISODE_TITL)},
      {"Category", FieldRule::Category, "", {}, FIELD(CATAGORY)},
      {"Rating",
       FieldRule::Choice,
       "",
       {"NR", "G", "PG", "PG-13", "R", "NC17", "X"},
       FIELD(MPB_RATING)},
      {"Play Time", FieldRule::Picture, "T1", {}, FIELD(PLAYTIME)},
      {"Record Date", FieldRule::Picture, "D1", {}, FIELD(RECORD_DATE)},
      {"Record Source", FieldRule::Source, "", {}, FIELD(RECORD_SOURC)},
      {"Copyright Year", FieldRule::Picture, "P##P", {}, FIELD(COPYRIGHT_YR)},
      {"Record Speed", FieldRule::Choice, "", {"SP", "EP", "SLP", "Unk"}, FIELD(SRECORDSPEED)},
      {"Audio Type", FieldRule::Choice, "", {"Mono", "Stereo", "HiFi"}, FIELD(SAUDIOTYPE)},
      {"Noise Reduction", FieldRule::Choice, "", {"No", "Yes"}, FIELD(SNOISEREDUCT)},
      {"Lead Actor 1", FieldRule::Actor, "", {}, FIELD(LEAD_ACTOR_1)},
      {"Lead Actor 2", FieldRule::Actor, "", {}, FIELD(LEAD_ACTOR_2)},
      {"Lead Actress 1", FieldRule::Actor, "", {}, FIELD(LEAD_ACTRS_1)},
      {"Lead Actress 2", FieldRule::Actor, "", {}, FIELD(LEAD_ACTRS_2)},
      {"Supporting Actor 1", FieldRule::Actor, "", {}, FIELD(SUPP_ACTOR_1)},
      {"Supporting Actor 2", FieldRule::Actor, "", {}, FIELD(SUPP_ACTOR_2)},
      {"Supporting Actor 3", FieldRule::Actor, "", {}, FIELD(SUPP_ACTOR_3)},
      {"Supporting Actress 1", FieldRule::Actor, "", {}, FIELD(SUPP_ACTRS_1)},
      {"Supporting Actress 2", FieldRule::Actor, "", {}, FIELD(SUPP_ACTRS_2)},
      {"Supporting Actress 3", FieldRule::Actor, "", {}, FIELD(SUPP_ACTRS_3)},
      {"Writer 1", FieldRule::Staff, "", {}, FIELD(WRITER_1)},
      {"Writer 2", FieldRule::Staff, "", {}, FIELD(WRITER_2)},
      {"Director", FieldRule::Staff, "", {}, FIELD(DIRECTOR)},
      {"Producer", FieldRule::Staff, "", {}, FIELD(PRODUCER)},
      {"Company", FieldRule::Staff, "", {}, FIELD(PROD_COMPANY)},
      {"Critiques", FieldRule::Text, "", {}, FIELD(CRITIQUES)},
      {"Awards", FieldRule::Text, "", {}, FIELD(AWARDS)},
      {"Stars", FieldRule::Choice, "", {"*", "**", "***", "****", "*****", "None"}, FIELD(STARS)},
      {"Description", FieldRule::Memo, "", {}, FIELD(DESCRIPTION)},
  };
  return kFields;
}

// Leads first, then the supporting parts, actors before actresses.
constexpr std::array<Str (*)(FlmRecord&), 10> kCast = {
    FIELD(LEAD_ACTOR_1), FIELD(LEAD_ACTOR_2), FIELD(SUPP_ACTOR_1), FIELD(SUPP_ACTOR_2),
    FIELD(SUPP_ACTOR_3), FIELD(LEAD_ACTRS_1), FIELD(LEAD_ACTRS_2), FIELD(SUPP_ACTRS_1),
    FIELD(SUPP_ACTRS_2), FIELD(SUPP_ACTRS_3)};

#undef FIELD

}  // namespace

std::span<const FilmField> film_fields() { return table(); }

// In kCast the five actor fields (two leads, three supporting) come before the five actress
// fields, whereas the table puts both leading actresses ahead of the supporting actors, so
// positions in one list do not fit the other.
std::span<Str (*const)(FlmRecord&)> cast_fields() { return kCast; }

}  // namespace cinetrove::exchange
