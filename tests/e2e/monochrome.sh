#!/usr/bin/env bash
# A terminal without colours end to end: the real program under tmux
# (80x25) with TERM=xterm-mono, in a new data directory prepared by the
# setup step. The program runs with its monochrome translation and stays
# legible: no colour is sent, the bars, the menu key line, the help area
# and the pull-downs stand out through reverse video or bold, and the
# highlighted item looks different from the others. Esc leaves with 0.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
CATALOGUE=$BUILD/film_catalogue_main
require_built "$CINETROVE" "$SETUP" "$CATALOGUE"
infocmp xterm-mono >/dev/null 2>&1 || { echo "FAIL: no terminfo entry for xterm-mono"; exit 1; }
start_private_tmux mono
make_data_dir
run_setup
"$CATALOGUE" fill "$DATA" 30 7 >/dev/null || fail "the catalogue could not be made in $DATA"
WAIT_TRIES=500
FAIL_WITH_ATTRIBUTES=1

# attrs ROW COL: the video attributes in force at that cell, as tmux keeps
# them: "b" bold, "r" reverse, "k" blink, in that order ("" for none).
# capture-pane -e gives only the changes, carried on from row to row.
attrs() {
  local line r=0 i col c params p bold=0 rev=0 blink=0
  local esc=$'\e'
  while IFS= read -r line; do
    r=$((r + 1))
    i=0
    col=0
    while ((i < ${#line})); do
      c=${line:i:1}
      if [[ $c == "$esc" ]]; then
        params=${line:i+2}
        params=${params%%m*}
        i=$((i + 3 + ${#params}))
        IFS=';' read -ra ps <<<"${params:-0}"
        for p in "${ps[@]}"; do
          case $p in
            0 | '') bold=0 rev=0 blink=0 ;;
            1) bold=1 ;;
            22) bold=0 ;;
            5) blink=1 ;;
            25) blink=0 ;;
            7) rev=1 ;;
            27) rev=0 ;;
          esac
        done
        continue
      fi
      col=$((col + 1))
      if ((r == $1 && col == $2)); then
        local out=""
        ((bold)) && out+=b
        ((rev)) && out+=r
        ((blink)) && out+=k
        echo "$out"
        return
      fi
      i=$((i + 1))
    done
    ((r == $1)) && break
  done < <(screen_e)
  echo ""
}
# stands_out ROW COL WHAT: reverse or bold there.
stands_out() {
  local a
  a=$(attrs "$1" "$2")
  [[ $a == *r* || $a == *b* ]] || fail "$3 does not stand out (attributes \"$a\" at row $1, column $2)"
}
differs() {
  [ "$(attrs "$1" "$2")" != "$(attrs "$3" "$4")" ] || fail "$5 looks like the items around it"
}
no_colours() {
  # Any foreground or background colour, 8, 16 or 256 of them; 39 and 49
  # (the terminal's own colours) are fine.
  if screen_e | grep -qE $'\e\\[([0-9]*;)*(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38|48)(;[0-9;]*)?m'; then
    fail "colours were sent to a terminal that has none ($1)"
  fi
}

start_cinetrove xterm-mono
wait_for "the help area" row_has_text 23

# ---- the main screen, legible without colours
at 1 30 "Cinetrove   version 2.5" || fail "the title is not shown"
at 22 24 "to select then" || fail "the menu key line is not shown"
no_colours "main screen"
stands_out 2 12 "the menu bar"
stands_out 1 30 "the title"
stands_out 22 24 "the menu key line"
stands_out 22 2 "the key names of the menu key line"
stands_out 23 1 "the help area"
differs 2 3 2 12 "the highlighted bar item"

# ---- a pull-down
keys u
keys Enter
wait_for "the Utilities pull-down" at 4 54 "Film Categories"
no_colours "pull-down"
stands_out 5 54 "the pull-down's items"
differs 4 54 5 54 "the highlighted item of the pull-down"
high=$(attrs 4 54)
plain=$(attrs 5 54)
keys Down
moved_to_second() { [ "$(attrs 5 54)" = "$high" ] && [ "$(attrs 4 54)" = "$plain" ]; }
wait_for "the highlight to show on the second item after Down" moved_to_second

# ---- the help window
keys F1
wait_for "the help window" at 22 30 "Press ESC to exit HELP"
no_colours "help window"
stands_out 10 20 "the help window's text"
keys Escape
wait_for "the pull-down again" at 22 24 "to select then"

keys Escape
wait_for "the bar again" row_lacks 4 'Film Categories'

# ---- the film list: the bar on row 4, list rows below it
keys f
keys Enter
wait_for "the film table" at 6 41 "Tape Number:"
no_colours "film table"
stands_out 5 3 "the film list's rows"
differs 4 3 5 3 "the film list's bar"
bar=$(attrs 4 3)
row=$(attrs 5 3)
bar_on_second() { [ "$(attrs 5 3)" = "$bar" ] && [ "$(attrs 4 3)" = "$row" ]; }
keys Down
wait_for "the bar to move to the second film after Down" bar_on_second

# ---- the film form: the field being edited and the next one
keys Enter
wait_for "the film form" screen_says "Main Title:"
no_colours "film form"
differs 1 18 2 18 "the field being edited (Tape Number)"
keys F7
wait_for "the film table again" at 6 41 "Tape Number:"

# ---- the tape list, through Right and the Tapes menu
keys Right
wait_for "the tape table" at 5 22 "Title:"
differs 4 6 5 6 "the tape list's bar"
keys Escape
wait_for "the bar again" screen_lacks "Title:"

# ---- Esc: the program ends normally
keys Escape
expect_exit 0

echo "PASS: without colours the program shows no colour and stays legible through reverse and bold"
