// The film form: adds, changes or deletes one film on the first page
// (titles, category, tape, staff and actors), then hands over to the
// film notes page.
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

// Works on rt.files.FLM according to MEM.REQUEST (1 add, 2 change,
// 3 delete); leaves MEM.REQUEST 0 after a write or delete.
void FilmUpd(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
