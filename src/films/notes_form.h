// The film notes form: the second page of a film, for its critiques,
// awards, quality stars and free-text description. The film form calls it
// with MEM.REQUEST 2 right after it has written the film, so this page
// always rewrites the record in the film buffer (memo included).
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

// Rewrites rt.files.FLM with what this page edits. MEM.REQUEST is 0 after
// the rewrite, and stays 2 when the page is left without writing (F7, or
// Esc or Up on the first field); the key that left it is then the screen's
// keycode(), which tells the film form whether to close as well (F7, the
// cancel code) or to go back to its own last field.
void FilmUpd2(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
