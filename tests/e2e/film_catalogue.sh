#!/usr/bin/env bash
# Browsing the catalogue end to end: the real program under tmux (80x25) in
# a fresh data directory prepared by the setup step and seeded with a small
# catalogue (tests/helpers/film_seed_main). From the main menu, Films: the
# film table lists the titles with the detail panel of the film under the
# bar, including a film whose fifteen name fields are all filled; a film is
# added through the film form and shown under the bar; typing a title's
# first letters finds it; Right hands over to the menu bar, which opens the
# tape table at the same film; F5 there narrows the list to one person,
# typed or picked from the list of names; Left opens the film table again
# under the same filter at the same film; F6 lists every film again.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
SEED=$BUILD/film_seed_main
require_built "$CINETROVE" "$SETUP" "$SEED"
start_private_tmux catalogue
make_data_dir
run_setup
"$SEED" "$DATA" || fail "the catalogue could not be seeded in $DATA"
KEY_PAUSE=0.12

field() {
  [ -n "$1" ] && typed "$1"
  keys Enter
}

# ---- the screens, by what only they show
film_table() { at 6 41 "Tape Number:" && screen_lacks "Main Title:"; }
tape_table() { at 5 22 "Title:" && at 8 28 "Category:"; }
film_form() { at 1 5 "Tape Number:"; }
second_page() { at 8 3 "Critiques:"; }
code_list_below() { at "$1" 30 "┌────────────┐"; }
search_box() { screen_says "Press <F5> for List of Names"; }
names_list() { screen_says "People Maintenance"; }
# List rows are screen rows 4 to 20: film titles from column 2, tape
# numbers and counters from column 6.
film_row() { at "$(($1 + 3))" 2 "$2"; }
tape_row() { at "$(($1 + 3))" 6 "$2"; }
# The rows of the tape list, without trailing blanks.
tape_rows() {
  local r
  for ((r = 4; r <= 20; r++)); do
    local line
    line=$(row "$r")
    line=${line:5:10}
    line=${line%"${line##*[! ]}"}
    [ -n "$line" ] && echo "$line"
  done
}

start_cinetrove

# ---- Films: the titles in order, the panel of the first
STEP="film table"
keys Enter
wait_for "the film table" film_table
film_row 1 "Casablanca" || fail "the first title is not on the first row"
film_row 2 "Film 01" || fail "the second title is not on the second row"
at 6 54 "  12" || fail "the panel does not show the tape number"
at 6 76 "00345" || fail "the panel does not show the counter"
at 13 40 "  Humphrey Bogart" || fail "the panel does not show the lead actor centred"
at 13 61 "   Ingrid Bergman" || fail "the panel does not show the lead actress centred"
at 20 61 "   Michael Curtiz" || fail "the panel does not show the director"
screen_says "↓" || fail "no down mark: more films follow the page"

# The film with every name field filled is listed with no person searched for.
keys C-NPage
wait_for "the last page" film_row 17 "Rear Window"
at 13 61 "    Grace Kelly" || fail "the panel does not follow the bar to the last film"

# ---- a film added through the film form comes back under the bar
STEP="add a film"
keys IC
wait_for "the film form" film_form
field "   7"
field "00010"
typed "vertigo"
keys F2                                   # a save run: the category list opens
wait_for "the category list" code_list_below 6
keys Enter                                # Drama
wait_for "the source list" code_list_below 9
keys Enter                                # HBO
wait_for "the second page" second_page
keys F2
wait_for "the film table again" film_table
screen_says "Vertigo" || fail "the new film is not listed"
at 6 54 "   7" || fail "the new film is not under the bar"

# ---- the locator, then Right over to the tape table at the same film
STEP="locator and hand-over"
typed "casa"
wait_for "Casablanca under the bar" at 6 54 "  12"
film_row 1 "Casablanca" || fail "the located title is not on the first row"
keys Right
wait_for "the tape table" tape_table
tape_row 1 "  12 00345" || fail "the tape table does not start at the same film"
screen_says "Casablanca" || fail "the tape table's panel does not show the film"
at 15 42 "Ingrid Bergman" || fail "the tape table's panel does not show the actress"

# ---- F5: only the films of one person
STEP="search"
keys F5
wait_for "the search box" search_box
typed "Ingrid Bergman"
keys Enter
wait_for "the box to close" screen_lacks 'List of Names'
wait_for "the narrowed list" tape_table
[ "$(tape_rows | tr '\n' '|')" = "   3 00100|  12 00345|" ] \
  || fail "the list is not narrowed to Ingrid Bergman's films: $(tape_rows | tr '\n' '|')"

keys F5
wait_for "the search box" search_box
typed "Gr"
keys F5
wait_for "the list of names" names_list
keys Enter                                # Grace Kelly, picked: the search is done
wait_for "the box to close" screen_lacks 'List of Names'
wait_for "the list narrowed to Grace Kelly" tape_row 1 "  20 00200"
[ "$(tape_rows | tr '\n' '|')" = "  20 00200|" ] \
  || fail "the list is not narrowed to Grace Kelly's film: $(tape_rows | tr '\n' '|')"

# ---- Left: the film table under the same filter, at the same film
STEP="back to the film table"
keys Left
wait_for "the film table" film_table
film_row 1 "Rear Window" || fail "the film table does not start at the tape table's film"
at 5 2 "$(printf '%36s' '')" || fail "the film table is not filtered by the same name"
screen_lacks "Film 01" || fail "the film table lists films without that name"

# ---- F6: every film again, from the first title
STEP="F6"
keys F6
wait_for "every film" film_row 2 "Film 01"
film_row 1 "Casablanca" || fail "F6 does not start from the first title"

# ---- Esc to the menu, Esc out of the program
STEP="leave"
keys Escape
wait_for "the main menu" screen_lacks 'Tape Number:'
keys Escape
expect_exit 0

echo "PASS: the film and tape lists browse, hand over, search and clear the search"
