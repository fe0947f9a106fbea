#include "films/film_form.h"

#include "shell/runtime.h"

namespace cinetrove::films {

void FilmUpd(Runtime& rt) { rt.screen.beep(); }

}  // namespace cinetrove::films
