#!/usr/bin/env bash
# Sorting the film file in the real program: a catalogue of a few hundred
# films written in random order, then Utilities, "Sort Film Titles" under
# tmux; afterwards the film file must hold every film, whole, in title
# order, with no old copy left, and the program must end normally.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
CATALOGUE=$BUILD/film_catalogue_main
require_built "$CINETROVE" "$CATALOGUE" "$SETUP"
FILMS=300
start_private_tmux sorter
make_data_dir --no-settings  # the installation's defaults apply
WAIT_TRIES=1500

catalogue_sorted() { [ "$("$CATALOGUE" check "$DATA" "$FILMS")" = ok ]; }

# The data directory: the delivered help and sort orders, and the films.
run_setup
"$CATALOGUE" fill "$DATA" "$FILMS" 4711 || fail "cannot write the catalogue"
before=$("$CATALOGUE" check "$DATA" "$FILMS")
case $before in
  "not in title order"*) ;;
  *) fail "the catalogue should start out of title order, check says: $before" ;;
esac

start_cinetrove
wait_for "the main menu" screen_says "Cinetrove   version 2.5"

# u: the Utilities bar item, Enter opens it; s: "Sort Film Titles", Enter.
keys u Enter
wait_for "the Utilities pull-down" screen_says "Sort Codes File"
keys s Enter
wait_for "the sorted film file" catalogue_sorted
# Back in the Utilities menu, without a message on the way.
wait_for "the Utilities pull-down after the sort" screen_says "Sort Codes File"
screen_says "error" && fail "a message on the screen"
screen_says "Percentage Complete" && fail "the progress window is still up"

# Esc leaves the pull-down, Esc on the bar ends the program normally.
keys Escape
sleep 0.2
keys Escape
expect_exit 0 "the end of the program"

result=$("$CATALOGUE" check "$DATA" "$FILMS")
[ "$result" = ok ] || fail "after the sort: $result"
ls "$DATA" | grep -qi '^oldfilms' && fail "an old copy is left in $DATA"
echo "PASS: $FILMS films sorted by title, every one whole"
exit 0
