#!/usr/bin/env bash
# The names list opened at the cursor from the lowest row of the film form,
# end to end: the real program under tmux (80x25) on a seeded catalogue
# with twenty names, enough to fill the list. F5 on the last actor's field
# (row 20) opens the list moved up so that it ends above the key line and
# the help area, which keep their texts; End puts the bar on the last name
# seen and Enter picks exactly that name; a name added there through the
# one-line form is stored as typed (proper-cased), never with letters of
# the help text painted near it; typed characters outside the code page
# come in as their nearest spelling.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
SEED=$BUILD/film_seed_main
require_built "$CINETROVE" "$SETUP" "$SEED"
start_private_tmux names
make_data_dir
run_setup
"$SEED" "$DATA" 16 || fail "the catalogue could not be seeded in $DATA"
KEY_PAUSE=0.12

film_table() { at 6 41 "Tape Number:" && screen_lacks "Main Title:"; }
film_form() { at 1 5 "Tape Number:"; }
names_list() { screen_says "People Maintenance"; }
name_form_open() { screen_says "►                    ◄"; }
# The list's frame: its top line on row 4 and its bottom line on row 20
# (the shadow on row 21), from column 2 under the field.
list_in_place() { at 4 2 "┌─┘People Maintenance└─┐" && at 20 2 "└"; }

start_cinetrove

STEP="the film form"
keys Enter
wait_for "the film table" film_table
keys IC
wait_for "the film form" film_form

STEP="F5 on the last actor's field"
keys M-o Enter Enter Enter Enter    # Lead Actor 1, 2, Supporting 1, 2, 3: row 20
keys F5
wait_for "the names list" names_list
wait_for "the list within rows 4 to 21" list_in_place
row_lacks 22 "People" || fail "the list reaches the key line"
for r in 23 24 25; do
  row_lacks "$r" "│" || fail "the list's frame reaches the help area (row $r)"
done
row_says 23 "Pick a name with the bar" || fail "the help area does not show the list's help"

STEP="End and Enter"
keys End
keys Enter
wait_for "the list closed" screen_lacks "People Maintenance"
at 20 2 "Person 11           " || fail "End and Enter did not pick the last name seen"

STEP="a name added in the list"
# The pick moved the cursor on to the first actress (row 15, column 26).
keys F5
wait_for "the names list again" names_list
keys IC
wait_for "the one-line name form" name_form_open
typed "rita hayworth"
keys Enter
wait_for "the new name in the list" screen_says "Rita Hayworth"
keys Enter
wait_for "the list closed" screen_lacks "People Maintenance"
at 15 26 "Rita Hayworth       " || fail "the added name was not taken exactly as typed"

STEP="characters outside the code page"
keys M-m
typed "À bout de souffle — ’62"
keys Enter
wait_for "the title as typed, in its nearest spelling" at 4 18 "A bout de souffle - '62"

STEP="leave"
keys F7
wait_for "the film table" film_table
keys Escape
wait_for "the main menu" screen_lacks 'Tape Number:'
keys Escape
expect_exit 0

echo "PASS: the names list from the lowest row stays above the help area and picks what it shows"
