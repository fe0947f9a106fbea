/*
 * Binds the name field, the record buffer and the PEO:KNAMES key to the shared one-line form,
 * which does the editing and the duplicate check; PeoLU runs it from its list.
 */
#include "reference/people_form.h"

#include "data/layouts.h"
#include "reference/one_line_form.h"
#include "system/runtime.h"

namespace cinetrove::reference {

void PeoUpd(Runtime& rt) {
  auto& PEO = rt.files.PEO;
  run_one_line_form(rt, {.name = "PeoUpd",
                         .help = "PEO:NAMES",
                         .value = PEO.NAMES,
                         .record = PEO.record(),
                         .file = &rt.files.people(),
                         .file_name = std::string(data::label::kPeople),
                         .key = data::PEO_KNAMES});
}

}  // namespace cinetrove::reference
