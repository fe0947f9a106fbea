#!/usr/bin/env bash
# Sorting the film file in the real program: a catalogue of a few hundred
# films written in random order and left in its old copy, as a sort
# interrupted before it wrote anything leaves it; the film table must put
# it back, say so and list it. Then Utilities, "Sort Film Titles" under
# tmux; afterwards the film file must hold every film, whole, in title
# order, with no old copy left, the film table and a Tape list report must
# read as they did before the sort, and the program must end normally.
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

# A sort interrupted after the rename: the whole catalogue in its old copy.
mv "$DATA/CINETRV.DAT" "$DATA/OLDFILMS.DAT" || fail "cannot make the old copy"

KEY_PAUSE=0.1
start_cinetrove
wait_for "the main menu" screen_says "Cinetrove   version 2.5"

# The film table is the first to open the film file: the old copy comes
# back, the screen says so, and the films are listed.
keys Home Enter
wait_for "the message of the interrupted sort" \
  screen_says "A sort of CINETRV.DAT was interrupted: its old copy is back"
keys Enter
wait_for "the film table" screen_says "PERFORMERS"
keys Escape
wait_for "the main menu after the film table" screen_lacks "PERFORMERS"
[ -e "$DATA/OLDFILMS.DAT" ] && fail "the old copy is still there"
back=$("$CATALOGUE" check "$DATA" "$FILMS")
[ "$back" = "$before" ] || fail "the catalogue put back reads: $back (before: $before)"

# The first page of the film table, as the user sees it (list and panel).
film_table_page() {  # file
  keys Home Enter
  wait_for "the film table" screen_says "PERFORMERS"
  sleep 0.3
  screen | sed -n 3,21p > "$1"
  keys Escape
  wait_for "the main menu after the film table" screen_lacks "PERFORMERS"
}
# A Tape list in tape order printed to a file; its first line holds the
# date and time of the run and is left out of the comparison.
tape_list() {  # file name in the data directory
  keys Home Right Right Enter
  wait_for "the Reports pull-down" screen_says "Description List"
  keys Home Down Enter
  wait_for "the report set-up form" screen_says "Choose Sort Order:"
  keys Enter
  wait_for "the pick list" screen_says "Tape Number, Counter"
  keys Home Down Down Down Down Enter
  wait_for "the destination dialog" screen_says "Please choose a destination"
  keys End Enter
  typed "$1"
  keys Enter Enter
  wait_for "the report to end" sh -c "[ -s '$DATA/$1' ]"
  wait_for "the Reports pull-down after the report" screen_lacks "Please choose a destination"
  wait_for "the Reports pull-down after the report" screen_says "Description List"
  keys Escape
  wait_for "the main menu after the report" screen_lacks "Description List"
}
without_first_line() { perl -0777 -pe 's/^[^\r]*\r//' "$1"; }

film_table_page "$WORK/table-before"
tape_list "tapes1.txt"

# u: the Utilities bar item, Enter opens it; s: "Sort Film Titles", Enter.
keys u Enter
wait_for "the Utilities pull-down" screen_says "Sort Codes File"
keys s Enter
wait_for "the sorted film file" catalogue_sorted
# Back in the Utilities menu, without a message on the way.
wait_for "the Utilities pull-down after the sort" screen_says "Sort Codes File"
screen_says "error" && fail "a message on the screen"
screen_says "Percentage Complete" && fail "the progress window is still up"

# Esc leaves the pull-down; the film table and the Tape list read as before.
keys Escape
wait_for "the main menu after the sort" screen_lacks "Sort Codes File"
film_table_page "$WORK/table-after"
# Films whose keys are equal lie in record-number order, and the sort gives
# them new numbers: compare the key heads the rows show (the first 10
# characters of each title), which the sort cannot change.
heads() { sed -n 2,18p "$1" | perl -CS -ne 'print substr($_, 1, 10), "\n"'; }
[ -n "$(heads "$WORK/table-before" | tr -d ' \n')" ] || fail "the film table showed no film"
cmp -s <(heads "$WORK/table-before") <(heads "$WORK/table-after") || {
  diff <(heads "$WORK/table-before") <(heads "$WORK/table-after") | head -20
  fail "the film table reads differently after the sort"
}
tape_list "tapes2.txt"
# The same lines, whatever the order of films on the same tape position.
without_first_line "$DATA/tapes1.txt" | tr '\r' '\n' | sort > "$WORK/tapes1"
without_first_line "$DATA/tapes2.txt" | tr '\r' '\n' | sort > "$WORK/tapes2"
[ -s "$WORK/tapes1" ] || fail "the Tape list before the sort is empty"
cmp -s "$WORK/tapes1" "$WORK/tapes2" || fail "the Tape list reads differently after the sort"

# Esc on the bar ends the program normally.
keys Escape
expect_exit 0 "the end of the program"

result=$("$CATALOGUE" check "$DATA" "$FILMS")
[ "$result" = ok ] || fail "after the sort: $result"
ls "$DATA" | grep -qi '^oldfilms' && fail "an old copy is left in $DATA"
echo "PASS: $FILMS films sorted by title, every one whole"
exit 0
