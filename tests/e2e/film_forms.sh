#!/usr/bin/env bash
# The film form end to end: the real program under tmux (80x25) in a fresh
# data directory prepared by the setup step, as a new user. From the main
# menu, Films; three films entered field by field through both pages of the
# film form: categories and sources added in their pick lists (Ins, or the
# empty list's own form) and picked there, a name added and picked with F5,
# titles and staff names proper-cased and actors kept as typed, stars and a
# description on the second page. The film table lists them; one is copied
# with Alt-C (its description starts blank) and the copy deleted; a film
# opened again shows its stored notes.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
require_built "$CINETROVE" "$SETUP"
start_private_tmux films
make_data_dir
run_setup
KEY_PAUSE=0.12

enters() {
  local i
  for ((i = 0; i < $1; i++)); do keys Enter; done
}
# A field: its text, then Enter.
field() {
  [ -n "$1" ] && typed "$1"
  keys Enter
}

# ---- the screens, by what only they show
first_page() { at 1 5 "Tape Number:"; }
second_page() { at 8 3 "Critiques:"; }
film_table() { at 6 41 "Tape Number:" && screen_lacks "Main Title:"; }
# The code pick list drops down beside the category (row 6) or source
# (row 9) field, its frame from column 30, its codes at column 32.
code_list_below() { at "$1" 30 "┌────────────┐"; }
code_form_open() { screen_says "►          ◄"; }
names_list() { screen_says "People Maintenance"; }
name_form_open() { names_list && screen_says "►                    ◄"; }
# The detail panel of the film table: values at column 54 (tape, category,
# source, date, copyright on rows 6 to 10) and column 76 (counter, rating,
# stars, playtime).
detail() { at "$1" "$2" "$3"; }
# List rows: screen rows 4 to 20, titles from column 2.
listed() { at "$1" 2 "$2"; }

start_cinetrove

# ---- Films from the main menu: the empty catalogue
STEP="open the film table"
keys Enter
wait_for "the empty film table" screen_says "No film to list"

# ---- film 1, field by field; its category and source are the first codes
STEP="first film"
keys IC
wait_for "the film form" first_page
field "  12"
field " 100"
field "the searchers"
field ""                         # no episode: the category list opens
wait_for "the code form of the empty category list" code_form_open
typed "western"
keys Enter
wait_for "the new category in the list" at 7 18 "Western   "
keys Enter                       # picked
wait_for "the category taken" screen_lacks '┌────────────┐'
at 7 18 "Western   " || fail "the picked category is not shown in its field"
field "1:59"
field "6/15/95"                  # the source list opens
wait_for "the code form of the empty source list" code_form_open
typed "cable"
keys Enter
wait_for "the new source" at 10 18 "Cable     "
keys Enter
wait_for "the source taken" screen_lacks '┌────────────┐'
field "56"
keys Right Enter                 # rating G
sleep 0.1
keys Enter                       # speed SP
keys Right Enter                 # audio Stereo
sleep 0.1
keys Enter                       # noise reduction No: the first actor
wait_for "the F5 hint among the names" at 22 50 "F5=Performer Lookup"
keys F5                          # no names yet: the name form opens
wait_for "the name form" name_form_open
typed "john wayne"
keys Enter
wait_for "the new name in the list" screen_says "John Wayne"
keys Enter                       # picked: on to the second actor
wait_for "the picked name in the film" at 15 2 "John Wayne          "
enters 4                         # the other actors
field "vera miles"
enters 4
field "frank s. nugent"
field ""
field "john ford"
field ""
field "c.v. whitney"             # Company: now one more key
at 15 26 "vera miles" || fail "an actress's name was not kept as typed"
at 15 59 "Frank S. Nugent" || fail "the writer was not proper-cased"
at 18 59 "John Ford" || fail "the director was not proper-cased"
at 20 59 "C.v. Whitney" || fail "the company was not proper-cased"
at 4 18 "The Searchers" || fail "the title was not proper-cased"
first_page || fail "the form did not wait for one more key after Company"
not_at 22 50 "F5=Performer Lookup" || fail "the F5 hint stayed after the names"
keys Enter
wait_for "the second page" second_page
field "A classic."
field ""
keys Right Right Enter           # stars ***
sleep 0.1
typed "Ethan Edwards searches for his niece for five years."
keys F2
wait_for "the film table with the first film" film_table
listed 4 "The Searchers" || fail "the first film is not listed"
detail 6 54 "  12" || fail "the tape number is not shown"
detail 7 54 "Western" || fail "the category is not shown"
detail 8 54 "Cable" || fail "the source is not shown"
detail 7 76 "G" || fail "the rating is not shown"
detail 8 76 "***" || fail "the stars are not shown"
screen_says "John Wayne" || fail "the picked actor is not shown"

# ---- film 2: a new category added with Ins in the pick list
STEP="second film"
keys IC
wait_for "the film form" first_page
field "  12"
field " 2000"
field "stagecoach"
field ""
wait_for "the category list" code_list_below 6
keys IC
wait_for "the code form in the list" code_form_open
typed "adventure"
keys Enter
wait_for "the new category under the bar" at 7 18 "Adventure "
keys Enter
wait_for "the category taken" screen_lacks '┌────────────┐'
field "1:36"
field "3/2/96"
wait_for "the source list" code_list_below 9
keys Enter                       # Cable, the only source
wait_for "the source taken" at 10 18 "Cable     "
field "39"
enters 4                         # the first texts of the four choices
wait_for "the first actor" at 22 50 "F5=Performer Lookup"
keys F5
wait_for "the names list" names_list
keys Enter                       # John Wayne
wait_for "the picked name" at 15 2 "John Wayne          "
enters 4
field "claire trevor"
enters 4
enters 4                         # writers, director, producer
field ""                         # Company: one more key
keys Enter
wait_for "the second page" second_page
enters 2
keys Right Right Right Enter     # stars ****
sleep 0.1
typed "A stagecoach crosses Apache country."
keys F2
wait_for "the film table with two films" film_table
listed 4 "Stagecoach" || fail "the second film is not listed in title order"
listed 5 "The Searchers" || fail "the first film is not listed after the second"
detail 7 54 "Adventure" || fail "the new category is not the film's"
detail 8 76 "****" || fail "the stars of the second film are not shown"

# ---- film 3: its category and source added in the lists, stars None
STEP="third film"
keys IC
wait_for "the film form" first_page
field "  13"
field "   10"
field "Vertigo"
field ""
wait_for "the category list" code_list_below 6
keys IC
wait_for "the code form in the list" code_form_open
typed "thriller"
keys Enter
wait_for "the new category under the bar" at 7 18 "Thriller  "
keys Enter
wait_for "the category taken" screen_lacks '┌────────────┐'
field "2:08"
field "10/31/97"
wait_for "the source list" code_list_below 9
keys IC
wait_for "the code form in the source list" code_form_open
typed "HBO"
keys Enter
wait_for "the new source under the bar" at 10 18 "HBO       "
keys Enter
wait_for "the source taken" screen_lacks '┌────────────┐'
field "58"
keys End Enter                   # rating X
sleep 0.1
enters 3
wait_for "the first actor" at 22 50 "F5=Performer Lookup"
field "james stewart"
enters 4
field "kim novak"
enters 4
enters 2
field "alfred hitchcock"
enters 2                         # producer, Company: one more key
keys Enter
wait_for "the second page" second_page
enters 2
keys End Enter                   # stars None
sleep 0.1
typed "A detective with a fear of heights."
keys Enter
enters 6                         # the other six lines: the notes are written
wait_for "the film table with three films" film_table
listed 4 "Stagecoach" && listed 5 "The Searchers" && listed 6 "Vertigo" \
  || fail "the three films are not listed in title order"
detail 8 76 "None" || fail "the stars None are not shown"
detail 8 54 "HBO" || fail "the typed source is not the film's"
screen_says "james stewart" || fail "the actor was not kept as typed"
screen_says "Alfred Hitchcock" || fail "the director was not proper-cased"

# ---- Alt-C: a copy of Vertigo with an episode title; its description blank
STEP="copy"
keys M-c
wait_for "the form with the copy" at 4 18 "Vertigo"
at 7 18 "Thriller  " || fail "the copy did not take the category"
keys M-e
typed "director's cut"
keys F2                          # the save run opens both lists on the way
wait_for "the category list" code_list_below 6
keys Enter
wait_for "the source list" code_list_below 9
keys Enter
wait_for "the second page of the copy" second_page
at 12 14 "None " || fail "the copy did not take the stars"
at 14 14 "                                                                 " \
  || fail "the copy's description does not start blank"
keys F7                          # the copy stays without notes
wait_for "the film table with the copy" film_table
listed 6 "Vertigo" && listed 7 "Vertigo" || fail "the copy is not listed beside the original"
# Left with F7 on its second page, the add counts as given up for the
# table: the bar is back on the original. The copy follows it.
keys Down
wait_for "the copy under the bar, with its episode" screen_says "Director's Cut"

# ---- Del: the copy goes
STEP="delete"
keys DC
wait_for "the form in delete mode" screen_says "Delete this film?"
keys Enter
wait_for "the film table without the copy" film_table
listed 6 "Vertigo" || fail "the original was deleted"
not_at 7 2 "Vertigo" || fail "the copy is still listed"
screen_lacks "Director's Cut" || fail "the copy is still shown"

# ---- The first film again: its notes were stored
STEP="notes stored"
keys Home
keys Down
wait_for "the bar on The Searchers" detail 6 76 " 100"
keys Enter
wait_for "the form with the first film" at 4 18 "The Searchers"
keys F2
wait_for "the category list" code_list_below 6
keys Enter
wait_for "the source list" code_list_below 9
keys Enter
wait_for "the second page of the first film" second_page
at 8 14 "A classic." || fail "the critiques were not stored"
at 12 14 "***  " || fail "the stars were not stored"
at 14 14 "Ethan Edwards searches for his niece for five years." \
  || fail "the description was not stored"
keys F7
wait_for "the film table" film_table
listed 4 "Stagecoach" && listed 5 "The Searchers" && listed 6 "Vertigo" \
  || fail "the list changed after leaving the notes"

# ---- leave: the table closes, the program ends normally
STEP="leave"
keys Escape
wait_for "the main menu again" screen_lacks 'Tape Number:'
keys Escape
expect_exit 0

echo "PASS: three films entered through both pages, listed, copied and the copy deleted"
