#include "reference/code_form.h"

#include "data/layouts.h"
#include "reference/one_line_form.h"
#include "system/runtime.h"

namespace cinetrove::reference {

// The code type in the buffer is the list's (for an add) or the record's
// own; the form neither shows nor changes it, but it is part of the key
// that must be unique.
void CodeUpd(Runtime& rt) {
  auto& COD = rt.files.COD;
  run_one_line_form(rt, {.name = "CodeUpd",
                         .help = "COD:sCode",
                         .value = COD.SCODE,
                         .record = COD.record(),
                         .file = &rt.files.codes(),
                         .file_name = std::string(data::label::kCodes),
                         .key = data::COD_KCODES});
}

}  // namespace cinetrove::reference
