#!/usr/bin/env bash
# The main screen end to end: the real program under tmux (80x25) in a new
# data directory prepared by the setup step. The title and the bar items at
# their columns, the menu key line on row 22, the help area on rows 23-25
# following the highlighted item, the pull-downs walked with Enter, Esc,
# Left and Right, F1 and Esc in the help window, Esc on the bar ending with
# exit code 0 and "Quit" ending with exit code 1.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE" "$SETUP"
start_private_tmux main
make_data_dir
run_setup
WAIT_TRIES=500  # at most 10 s

# The first text line of a delivered help page (PROC LABEL), as the help
# area shows it on row 23.
page_line() {
  awk -v proc="$1" -v label="$2" '
    $1 == "@page" { if (on) exit; on = (tolower($2) == tolower(proc) && tolower($3) == tolower(label)); next }
    on && /^#/ { next }
    on && /^@/ { next }
    on { print; exit }' "$SOURCE/delivered/help_pages.txt"
}
# The first line of a delivered help window topic.
topic_line() {
  awk -v topic="$1" '
    $1 == "@topic" { if (on) exit; on = (tolower($2) == tolower(topic)); next }
    on && NF { print; exit }' "$SOURCE/delivered/help_window.txt"
}
help_area_shows() {
  local want
  want=$(page_line "$1" "$2")
  [ -n "$want" ] || fail "no delivered help page $1 $2"
  at 23 1 "$want"
}

# ---- the main screen as it comes up
start_cinetrove
at 1 30 "Cinetrove   version 2.5" || fail "the title is not at column 30 of row 1"
at 1 1 "┌" || fail "the bar box does not begin at row 1, column 1"
at 3 1 "└" || fail "the bar box does not end on row 3"
for item in "3 Films" "12 Tapes" "32 Reports" "54 Utilities" "75 Quit"; do
  set -- $item
  at 2 "$1" "$2" || fail "bar item $2 is not at column $1 of row 2"
done
for piece in "2 F1" "4 =Help" "9 │" "11 ←↕→" "15 Home" "20 End" "24 to select then" \
  "39 Enter" "44 , or press first letter" "68 │" "70 Esc" "73 =cancel"; do
  col=${piece%% *}
  text=${piece#* }
  at 22 "$col" "$text" || fail "the menu key line does not read \"$text\" at column $col"
done
wait_for "the help page of Films on row 23" help_area_shows MainMenu Choice1
[ -n "$(row 24)" ] || fail "row 24 of the help area is empty"

# ---- the help area follows the highlight along the bar
keys Right
wait_for "the help page of Tapes" help_area_shows MainMenu Choice2
keys Right
wait_for "the help page of Reports" help_area_shows MainMenu Choice3
keys End
wait_for "the help page of Quit" help_area_shows MainMenu Choice5
keys Home
wait_for "the help page of Films again" help_area_shows MainMenu Choice1

# ---- the pull-downs
reports_open() { at 4 32 "Title List" && at 7 32 "Description List" && at 3 31 "┌"; }
utilities_open() { at 4 54 "Film Categories" && at 10 54 "Sort Codes File"; }
quit_open() { at 4 75 "Quit" && at 3 74 "┌"; }
none_open() { ! reports_open && ! utilities_open && ! quit_open; }

keys r
keys Down  # Down on the bar opens the pull-down
wait_for "the Reports pull-down" reports_open
wait_for "the help page of Title List" help_area_shows PrntMenu Choice1
keys Down
wait_for "the help page of Tape List" help_area_shows PrntMenu Choice2
keys Escape
wait_for "the bar again after Esc" none_open
wait_for "the help page of Reports after the pull-down" help_area_shows MainMenu Choice3

keys u
keys Enter
wait_for "the Utilities pull-down" utilities_open
keys Left
wait_for "Left to open the Reports pull-down" reports_open
utilities_open && fail "the Utilities pull-down is still shown"
keys Right
wait_for "Right to open the Utilities pull-down" utilities_open
keys Right
wait_for "Right to open the Quit pull-down" quit_open
utilities_open && fail "the Utilities pull-down is still shown"
keys F7
wait_for "the bar again after F7" none_open

# ---- the help window
keys F1
wait_for "the help window" at 22 30 "Press ESC to exit HELP"
want=$(topic_line MainMenu)
[ -n "$want" ] || fail "no delivered help topic MainMenu"
screen | sed -n '5,19p' | grep -qF -- "$want" || fail "the help window does not show \"$want\""
keys Escape
wait_for "the menu key line after the help window" at 22 24 "to select then"
not_at 22 30 "Press ESC" || fail "the help window is still up"
keys Home
keys Right
wait_for "the bar is accepted again after the help window" help_area_shows MainMenu Choice2

# ---- Esc on the bar ends the program normally
keys Escape
expect_exit 0

# ---- Quit ends it with exit code 1
start_cinetrove
keys End
keys Enter
wait_for "the Quit pull-down" quit_open
keys Enter
expect_exit 1

echo "PASS: main screen, pull-downs, help area and help window; Esc ends with 0, Quit with 1"
