// The file layouts: for every record file of the system its label, disk
// name, record and memo sizes and keys, as the record-file service takes
// them. Key numbers are the positions of the keys in their layout.
//
// Every key folds text to upper case and compares in character-code order;
// the properties that vary by key (unique, blank-excluding, kept or built
// on demand) are set here key by key. The old copies carry the keys of the
// file they copy, with the same properties.
#pragma once

#include <string>
#include <string_view>

#include "host/records/record_layout.h"

namespace cinetrove::data {

// Film file (and the old film copy).
inline constexpr int FLM_KTITLE = 0;
inline constexpr int FLM_KTAPE = 1;
inline constexpr int FLM_CAT_MAIN = 2;
inline constexpr int FLM_RAT_MAIN = 3;
inline constexpr int FLM_RAT_CAT = 4;
inline constexpr int FLM_CAT_RAT = 5;
inline constexpr int ZOF_KTITLE = FLM_KTITLE;
inline constexpr int ZOF_KTAPE = FLM_KTAPE;
inline constexpr int ZOF_CAT_MAIN = FLM_CAT_MAIN;
inline constexpr int ZOF_RAT_MAIN = FLM_RAT_MAIN;
inline constexpr int ZOF_RAT_CAT = FLM_RAT_CAT;
inline constexpr int ZOF_CAT_RAT = FLM_CAT_RAT;

inline constexpr int PEO_KNAMES = 0;
inline constexpr int ZOP_KNAMES = PEO_KNAMES;
inline constexpr int COD_KCODES = 0;
inline constexpr int ZOC_KCODES = COD_KCODES;
inline constexpr int SOR_SORTS = 0;
inline constexpr int SRH_K_HELP = 0;

// Labels, as the file-set manager and the sorter name the files.
namespace label {
inline constexpr std::string_view kFilms = "CINETRV";
inline constexpr std::string_view kSorts = "SORTS";
inline constexpr std::string_view kPeople = "PEOPLE";
inline constexpr std::string_view kConfig = "CONFIG";
inline constexpr std::string_view kCodes = "CODES";
inline constexpr std::string_view kHelp = "SRC_Help";
inline constexpr std::string_view kOldFilms = "OldFilms";
inline constexpr std::string_view kOldPeople = "OldPeople";
inline constexpr std::string_view kOldCodes = "OldCodes";
}  // namespace label

host::FileLayout films_layout();   // CINETRV, "CINETRV.DAT"
host::FileLayout people_layout();  // PEOPLE, "PEOPLE.DAT"
host::FileLayout codes_layout();   // CODES, "CODES.DAT"
host::FileLayout config_layout();  // CONFIG, "CONFIG.DAT"
host::FileLayout sorts_layout();   // SORTS, "SORTS.DAT"
// SRC_Help; its disk name is the one MEM.HELPFILE gives, as the record-file
// service spells it ("HELP" -> "HELP.DAT").
host::FileLayout help_layout(std::string disk_name = "HELP.DAT");
host::FileLayout old_films_layout();   // "OLDFILMS.DAT"
host::FileLayout old_people_layout();  // "OLDPEOPL.DAT"
host::FileLayout old_codes_layout();   // "OLDCODES.DAT"

}  // namespace cinetrove::data
