// The file-set manager: which procedure activation opened which data file,
// so that a data file is open only while a procedure that needs it is
// active. Every procedure that works on files takes an instance number on
// entry (CFM_INIT), opens each file it needs through CFM_CHECK (again after
// every procedure it calls returns), and releases them with CFM_EXIT.
// C_FILMGR knows the six data files by number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {
class RecordFile;
}

namespace cinetrove {

class Runtime;

namespace system {

struct CfmProc {     // one per active procedure activation
  std::string NAME;  // upper case
  std::string ID;    // instance number 1..99 as text
  int SEQ = 0;       // entries the table held when this one was added
};

struct CfmFile {     // one per registered file
  std::string NAME;  // upper case
  std::uint8_t OPENED = 0;
  std::uint8_t CREATE = 0;
  std::uint8_t NUMBER = 0;
};

struct CfmUse {  // one per file opened by an activation
  std::string PROCNAME;
  std::string ID;
  std::string FILENAME;
};

struct CfmSave {  // one per file use remembered while another program runs
  std::string PROCNAME;
  std::string ID;
  std::uint8_t NUMBER = 0;
  std::int32_t POINTER = 0;
};

struct FileSetTables {
  std::vector<CfmProc> T_CFM_Proc;
  std::vector<CfmFile> T_CFM_File;
  std::vector<CfmUse> T_CFM_Use;
  std::vector<CfmSave> T_CFM_Save;
  std::size_t save_current = 0;  // the T_CFM_Save entry C_FILMGR actions 1 and 2 work on
};

// The registered name of file number 1..6 ("CINETRV", "SORTS", "PEOPLE",
// "CONFIG", "CODES", "SRC_Help"); "" outside.
std::string_view registered_name(int number);

// The instance number as a 2-character string; "0" when all 99 are in use.
std::string CFM_INIT(Runtime& rt, std::string_view proc_name);
void CFM_CHECK(Runtime& rt, host::RecordFile& file, std::string_view file_name,
               std::string_view instance, std::string_view proc_name);
void CFM_EXIT(Runtime& rt, std::string_view proc_name, std::string_view instance);
void CFM_SETFILE(Runtime& rt, host::RecordFile& file, std::string_view file_name, int number);
// action: 0 register all (number 0), 1 reopen one, 2 remember its position, 3 close one.
void C_FILMGR(Runtime& rt, int action, int number);

}  // namespace system
}  // namespace cinetrove
