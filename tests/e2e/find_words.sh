#!/usr/bin/env bash
# F4 end to end: the real program under tmux (80x25) on a catalogue of 400
# made-up films (tests/helpers/film_catalogue_main). In the film table F4
# opens the word box; a word typed with an accent the titles lack lists
# only the films whose title holds it, and the frame names the words; two
# words from two fields (the director and a description line) find one
# film; Right hands over to the tape table under the same words; F6 lists
# every film again; words no film holds give the empty-list prompt, where
# F6 brings the films back.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
CATALOGUE=$BUILD/film_catalogue_main
require_built "$CINETROVE" "$SETUP" "$CATALOGUE"
start_private_tmux findwords
make_data_dir
run_setup
"$CATALOGUE" fill "$DATA" 400 7 >/dev/null || fail "the catalogue could not be made in $DATA"
KEY_PAUSE=0.12

film_table() { at 6 41 "Tape Number:" && screen_lacks "Main Title:"; }
tape_table() { at 5 22 "Title:" && at 8 28 "Category:"; }
word_box() { screen_says "Find films with the words:"; }
# The non-empty text of list rows 4 to 20 from a column, one a line.
list_rows() {
  local r
  for ((r = 4; r <= 20; r++)); do
    local line
    line=$(row "$r")
    line=${line:$(($1 - 1)):$2}
    line=${line%"${line##*[! ]}"}
    [ -n "$line" ] && echo "$line"
  done
}

start_cinetrove

STEP="film table"
keys Enter
wait_for "the film table" film_table
screen_says "F4=Find" || fail "the key-help line does not name F4"

# ---- a word in the titles, typed with an accent
STEP="one word"
keys F4
wait_for "the word box" word_box
typed "vértigo*"
keys Enter
wait_for "the box to close" screen_lacks "Find films with the words:"
wait_for "the words on the frame" row_says 21 "Find: vértigo*"
vertigos=$("$CATALOGUE" titles "$DATA" | grep -c '^Vertigo')
[ "$vertigos" -gt 0 ] || fail "the made-up catalogue holds no Vertigo"
shown=$(list_rows 2 36)
[ -n "$shown" ] || fail "no film is listed for vértigo"
others=$(echo "$shown" | grep -vc '^Vertigo')
[ "$others" -eq 0 ] || fail "films without the word are listed: $(echo "$shown" | tr '\n' '|')"
want=$((vertigos < 17 ? vertigos : 17))
[ "$(echo "$shown" | wc -l)" -eq "$want" ] || fail "expected $want rows, the list shows: $(echo "$shown" | tr '\n' '|')"

# ---- two words from two fields find one film
STEP="two words"
keys F4
wait_for "the word box" word_box
typed "director 000000123 LINE"  # over the words in force, from the start
keys Enter
wait_for "the one film" at 6 76 "00123"
at 6 54 "0000" || fail "the film found is not on tape 0000"
[ "$(list_rows 2 36 | wc -l)" -eq 1 ] || fail "more than one film listed: $(list_rows 2 36 | tr '\n' '|')"

# ---- the hand-over keeps the words
STEP="hand-over"
keys Right
wait_for "the tape table" tape_table
[ "$(list_rows 6 10 | tr '\n' '|')" = "0000 00123|" ] \
  || fail "the tape table is not narrowed by the same words: $(list_rows 6 10 | tr '\n' '|')"
# On the narrow box's bottom line, cut to its width with the mark.
row_says 21 '└Find: direc►┘' || fail "the tape table does not show the words on its list's box"

# ---- F6: every film
STEP="F6"
keys F6
wait_for "every film" test "$(list_rows 6 10 | wc -l)" -eq 17
row_lacks 21 "Find:" || fail "the words are still shown after F6"

# ---- words no film holds: the empty-list prompt, and F6 again
STEP="no film"
keys F4
wait_for "the word box" word_box
typed "qqqq"
keys Enter
wait_for "the empty-list prompt" screen_says "No film to list"
keys F6
wait_for "every film again" test "$(list_rows 6 10 | wc -l)" -eq 17

STEP="leave"
keys Escape
wait_for "the main menu" screen_lacks 'Tape Number:'
keys Escape
expect_exit 0

echo "PASS: F4 finds films by words in both lists, hands over, and F6 ends the search"
