#!/usr/bin/env bash
# The page program end to end: the built `page` under tmux (80x25) on a
# report file as the report writer makes it (code page 437 double-line
# boxes and rules, LF CR line ends, 66-line pages padded with CR and runs
# of LF, no form feeds) under the screen report's name "#CON#.$$$". The
# boxes drawn as box characters, the status line with the name and page,
# paging by the lines on view with PgDn, Space and PgUp, Home, End, Up
# and Down, the search and its next
# match, Esc leaving with exit code 0; a file that cannot be read is said
# so and ends with exit code 2. Then the page program run from a screen
# of the system through RUNDOSPROG as "PAGE #CON#.$$$" (found beside the
# programs whatever the letter case): the terminal handed over and the
# screen given back exactly, colours included, and the film record read
# back; a missing program gives the screen back at once.
set -u

. "$(dirname "$0")/lib/tmux.sh"
PROGRAM=$BUILD/page
RUNNER=$BUILD/run_page_main
require_built "$PROGRAM" "$RUNNER"
start_private_tmux page
SESSION=page
WAIT_TRIES=500

# ---- the report: a title line, then three pages of the title list
CR=$'\r'
LF=$'\n'
dbl() { local n=$1 s=""; while ((n-- > 0)); do s+=$'\315'; done; printf '%s' "$s"; }
rule() { local n=$1 s=""; while ((n-- > 0)); do s+=$'\304'; done; printf '%s' "$s"; }
pad() { printf '%-*s' "$1" "$2"; }

make_report() {
  local page film title
  # The title block: one line, CR LF, then CR.
  printf '%s%s' "$(pad 28 '')Cinetrove    version 2.5" "$CR$LF$CR"
  film=0
  for page in 1 2 3; do
    # Page heading, 7 lines: LF CR between lines, CR LF CR after the last.
    printf '%s' "     "$'\311'"$(dbl 69)"$'\273'"$LF$CR"
    printf '%s' "     "$'\272'"  $(pad 65 "                       Films on Tape")  "$'\272'"$LF$CR"
    printf '%s' "     "$'\272'"             Sorted on: $(pad 25 'Title, Episode')                     "$'\272'"$LF$CR"
    printf '%s' "     "$'\310'"$(dbl 69)"$'\274'"$LF$CR"
    printf '%s' "     "$'\311'"$(dbl 70)"$'\273'"$LF$CR"
    printf '%s' "     "$'\272'"         Main / Episode Title                         Tape   Counter "$'\272'"$LF$CR"
    printf '%s' "     "$'\310'"$(dbl 70)"$'\274'"$CR$LF$CR"
    # Fourteen detail blocks of four lines (the last one blank).
    for _ in $(seq 14); do
      film=$((film + 1))
      title="Film number $film"
      [ $film = 3 ] && title="The Needle in the Haystack"
      [ $film = 40 ] && title="Another needle"
      printf '%s' "     $(pad 50 "$title")     $(printf '%04d' $page)    $(printf '%05d' $film)$LF$CR"
      printf '%s' "     $(pad 50 "Episode $film")$LF$CR"
      printf '%s' "     $(rule 71)$CR$LF$LF$CR"
    done
    # Finishing the page: CR, 58 - 56 = 2 LF, the footer.
    printf '%s' "$CR$LF$LF"
    printf '%s' "$(pad 39 '')$(printf '%3d' $page)$CR$LF$CR"
  done
}
make_report >"$WORK/#CON#.\$\$\$"

status_has() { row_says 25 "$1"; }
start() {
  # The name is passed as one argument, as Cinetrove passes it.
  start_pane "$WORK" "env TERM=tmux-256color \"$PROGRAM\" '$1'"
}

# ---- the first page
start '#CON#.$$$'
wait_for "the title line" at 1 29 "Cinetrove    version 2.5"
at 2 6 "╔═════" || fail "the heading box does not begin with ╔═ at row 2, column 6"
at 2 76 "╗" || fail "the heading box does not end with ╗ at column 76"
at 3 6 "║" || fail "no ║ at row 3, column 6"
at 3 76 "║" || fail "no ║ at row 3, column 76"
at 4 20 "Sorted on: Title, Episode" || fail "the sorted-on line is not at row 4"
at 5 6 "╚" || fail "no ╚ at row 5"
at 8 6 "╚" || fail "the second box does not end on row 8"
at 9 6 "Film number 1" || fail "the first film is not on row 9"
at 9 61 "0001    00001" || fail "the tape and counter of the first film"
at 10 6 "Episode 1" || fail "the episode line is not right below the title"
at 11 6 "─────" || fail "the rule is not on row 11"
row_says 12 "Film number" && fail "the blank line after the rule is missing"
at 13 6 "Film number 2" || fail "the second film does not follow the blank line"
status_has '#CON#.$$$' || fail "the status line does not name the file"
status_has "Page 1 of 4" || fail "the status line does not read Page 1 of 4"

# ---- paging by the 24 lines on view, the status line counting the file's
# own 66-line pages from its first byte on (the title line makes 199
# lines, four pages)
keys PageDown
wait_for "24 lines on after PgDn" status_has "Line 25 of"
status_has "Page 1 of 4" || fail "PgDn left the first report page"
keys Space
wait_for "24 lines more after Space" status_has "Line 49 of"
# The first page's footer (row 19 now: the title line comes first); the
# heading of the report's second page follows at once.
at 19 40 "  1" || fail "page 1's footer is not on row 19"
at 20 6 "╔" || fail "the second heading does not follow the footer"
keys PageDown
wait_for "the second report page after PgDn" status_has "Page 2 of 4"
status_has "Line 73 of" || fail "PgDn does not move by the 24 lines on view"
keys Down
wait_for "one line down" status_has "Line 74 of"
keys PageUp
wait_for "24 lines back after PgUp" status_has "Line 50 of"
at 18 40 "  1" || fail "PgUp does not show page 1's footer again"
keys PageUp PageUp PageUp
wait_for "the top after PgUp" status_has "Line 1 of"
keys End
wait_for "the end after End" status_has "Page 3 of 4"
at 24 40 "  3" || fail "the last footer is not on the last row after End"
keys Home
wait_for "page 1 after Home" status_has "Line 1 of"
keys Up
status_has "Line 1 of" || fail "Up on the first line moved"

# ---- searching
keys /
wait_for "the search prompt" status_has "Search for:"
keys needle Enter
# Already on the screen: the view stays, and the match is marked in its
# own colours (an attribute change right before it).
marked() { row_e "$1" | grep -q $'\e\\[[0-9;]*m'"$2"; }
wait_for "the first needle marked" marked 17 "Needle"
status_has "Line 1 of" || fail "the view moved for a match already shown"
keys n
wait_for "the next needle on page 3" status_has "Page 3 of 4"
screen | sed -n '1,24p' | grep -qF "Another needle" || fail "the second needle is not shown"
keys n
wait_for "the search going round" status_has "From the top again"
screen | sed -n '1,24p' | grep -qF "The Needle in the Haystack" || fail "the first needle is not shown again"
keys F5
wait_for "the search prompt again" status_has "Search for:"
keys C-Home nowhere Enter
wait_for "a text that is nowhere" status_has "Not found: nowhere"
keys /
wait_for "the prompt for Esc" status_has "Search for:"
keys Escape
wait_for "the prompt closed by Esc" status_has "Page 1 of 4"

# ---- Esc leaves
keys Escape
expect_exit 0 "the page program to end"

# ---- a file that cannot be read
start 'missing.txt'
wait_for "the message for a missing file" row_says 11 "Cannot show missing.txt"
keys Enter
expect_exit 2 "the page program to end"

# ---- run through RUNDOSPROG
RESULT=$WORK/result
mkdir -p "$WORK/data"
run_from_system() {
  rm -f "$RESULT"
  start_pane "$WORK" "env TERM=tmux-256color \"$RUNNER\" \"$WORK/data\" \"$RESULT\" '$1'"
  wait_for "the screen before the other program" row_says 10 "before the other program"
}
whole_screen() { screen_e; }
same_as_before() { [ "$(whole_screen)" = "$BEFORE" ]; }
result_is() {
  wait_for "the result of the run" test -s "$RESULT"
  [ "$(cat "$RESULT")" = "$1" ] || fail "the run gave \"$(cat "$RESULT")\", expected \"$1\""
}

run_from_system 'PAGE #CON#.$$$'
BEFORE=$(whole_screen)
keys Enter
wait_for "the page program run from the system" status_has '#CON#.$$$'
status_has "Page 1 of 4" || fail "the page program does not show the report"
at 2 6 "╔═════" || fail "the report's box in the page program run from the system"
keys Escape
wait_for "the screen given back exactly after the page program" same_as_before
keys Enter
result_is "started=1 title=Second film"
expect_exit 0 "the page program to end"

run_from_system 'NOPAGE #CON#.$$$'
BEFORE=$(whole_screen)
keys Enter
sleep 0.3
wait_for "the screen given back after a missing program" same_as_before
keys Enter
result_is "started=0 title=Second film"
expect_exit 0 "the page program to end"

echo "PASS: page program shows the report's boxes and pages, pages, searches and ends with Esc; run through RUNDOSPROG it gets the terminal and gives it back"
