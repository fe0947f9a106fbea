// The data files of a run: one record buffer per file (FLM, PEO, COD, CFG,
// SOR, SRH and the sorter's old copies ZOF, ZOP, ZOC) and the record file
// that reads into and writes from it. Nothing is opened here; procedures
// open their files through the file-set manager.
//
// The help pages file takes its disk name from MEM.HELPFILE as it stands
// when the Files object is made.
//
// REQUIRES: the store outlives the Files object. Files never moves (each
// record file holds the spans of its buffer).
#pragma once

#include <array>
#include <string_view>

#include "data/codes_record.h"
#include "data/config_record.h"
#include "data/film_record.h"
#include "data/help_record.h"
#include "data/memory.h"
#include "data/people_record.h"
#include "data/sorts_record.h"
#include "host/records/record_file.h"

namespace cinetrove::data {

class Files {
 public:
  Files(host::RecordStore& store, const Mem& mem);
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // The record buffers. Declared before the files, which hold their spans.
  FlmRecord FLM;
  PeoRecord PEO;
  CodRecord COD;
  CfgRecord CFG;
  SorRecord SOR;
  SrhRecord SRH;
  FlmRecord ZOF;
  PeoRecord ZOP;
  CodRecord ZOC;

  host::RecordFile& films() { return films_; }
  host::RecordFile& people() { return people_; }
  host::RecordFile& codes() { return codes_; }
  host::RecordFile& config() { return config_; }
  host::RecordFile& sorts() { return sorts_; }
  host::RecordFile& help() { return help_; }
  host::RecordFile& old_films() { return old_films_; }
  host::RecordFile& old_people() { return old_people_; }
  host::RecordFile& old_codes() { return old_codes_; }

  // The file a name stands for, compared upper-cased and without trailing
  // blanks: the names the file-set manager registers ("CINETRV", "SORTS",
  // "PEOPLE", "CONFIG", "CODES", "SRC_HELP") and the old copies
  // ("OLDFILMS", "OLDPEOPLE", "OLDCODES"); nullptr for any other name.
  host::RecordFile* by_name(std::string_view name);

  // The file-set manager's file numbers: 1 CINETRV, 2 SORTS, 3 PEOPLE,
  // 4 CONFIG, 5 CODES, 6 SRC_Help; nullptr outside 1 to 6.
  host::RecordFile* by_number(int number);

 private:
  host::RecordFile films_;
  host::RecordFile people_;
  host::RecordFile codes_;
  host::RecordFile config_;
  host::RecordFile sorts_;
  host::RecordFile help_;
  host::RecordFile old_films_;
  host::RecordFile old_people_;
  host::RecordFile old_codes_;
};

}  // namespace cinetrove::data
