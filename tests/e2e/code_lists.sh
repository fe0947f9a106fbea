#!/usr/bin/env bash
# The code lists and the names list end to end: the real program under tmux
# (80x25) in a fresh data directory. Utilities > Film Categories opens the
# empty list straight into the code form; three categories are added (one
# typed in lower case and stored proper-cased) and shown in key order under
# the title "Categories", with the list and bar colours; a duplicate is
# refused. Recording Sources shows only type "S" codes under "  Source  ".
# Performers adds a name and renames it.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
start_private_tmux codes
make_data_dir
KEY_PAUSE=0.15

# colours ROW COL: the foreground and background in force at that cell, as
# tmux reports them ("93/46": bright yellow on cyan). capture-pane -e gives
# only the changes, carried on from row to row.
colours() {
  local line r=0 i col c params p fg=39 bg=49 n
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
        n=0
        while ((n < ${#ps[@]})); do
          p=${ps[n]}
          case $p in
            0 | '') fg=39 bg=49 ;;
            3[0-7] | 9[0-7] | 39) fg=$p ;;
            4[0-7] | 10[0-7] | 49) bg=$p ;;
            38) fg="5:${ps[n + 2]}"; n=$((n + 2)) ;;
            48) bg="5:${ps[n + 2]}"; n=$((n + 2)) ;;
          esac
          n=$((n + 1))
        done
        continue
      fi
      col=$((col + 1))
      if ((r == $1 && col == $2)); then
        echo "$fg/$bg"
        return
      fi
      i=$((i + 1))
    done
    ((r == $1)) && break
  done < <(screen_e)
  echo ""
}
expect_colours() {
  local got
  got=$(colours "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: colours $got at row $1, column $2, expected $3"
}

# The code form: its triangles over the row being edited (list columns 36
# and 47 in CodeLU's window at row 5, column 35).
form_on_row() { at "$1" 36 "►" && at "$1" 47 "◄"; }
no_form() { ! screen_says "►"; }

start_cinetrove
keys u
keys Enter
wait_for "the Utilities pull-down" screen_says "Film Categories"

# ---- Film Categories: the empty list opens the form for a first code
keys Enter
wait_for "the code form on the first list row" form_on_row 6
at 5 35 "┌┘Categories└┐" || fail "the title \"Categories\" is not in the frame"
keys -l "Drama"
keys Enter
wait_for "the first category in the list" at 6 37 "Drama     "
no_form || fail "the code form stayed open after the first add"

keys IC
wait_for "the code form for the second code" form_on_row 6
keys -l "action"
keys Enter
wait_for "the second category, proper-cased" at 6 37 "Action    "

keys Down
keys IC
wait_for "the code form for the third code" form_on_row 7
keys -l "Comedy"
keys Enter
wait_for "the third category" at 7 37 "Comedy    "
at 6 37 "Action    " && at 7 37 "Comedy    " && at 8 37 "Drama     " && at 9 37 "          " \
  || fail "the categories are not shown in key order"
# The list in yellow on cyan, the bar (on the new code) bright white on
# light grey across the list area.
expect_colours 6 37 "93/46" "a category row"
expect_colours 7 36 "97/47" "the bar"
expect_colours 7 47 "97/47" "the bar"
expect_colours 8 40 "93/46" "a category row"
screen_says "Enter=change" || fail "the key-help line of update mode is not on row 22"

# ---- a duplicate (differing only in letter case) is refused
keys IC
wait_for "the code form for a duplicate" form_on_row 7
keys -l "drama"
keys Enter
sleep 0.3
form_on_row 7 || fail "the duplicate was not refused: the code form closed"
keys F7
wait_for "the form to close" no_form
at 6 37 "Action    " && at 7 37 "Comedy    " && at 8 37 "Drama     " && at 9 37 "          " \
  || fail "the refused duplicate changed the list"

# ---- Recording Sources: only type "S", under "  Source  "
keys Escape
wait_for "the Utilities pull-down again" screen_lacks 'Categories└'
keys r
keys Enter
wait_for "the code form for a first source" form_on_row 6
at 5 35 "┌┘  Source  └┐" || fail "the title \"  Source  \" is not in the frame"
keys -l "cable"
keys Enter
wait_for "the first source" at 6 37 "Cable     "
at 7 37 "          " || fail "the sources list shows more than its one code"
screen_says "Drama" && fail "a category is shown in the sources list"
screen_says "Action" && fail "a category is shown in the sources list"

# ---- Performers: add a name, then rename it
keys Escape
wait_for "the Utilities pull-down again" screen_lacks 'Source  └'
keys p
keys Enter
# The names list opens at the cursor (row 3, column 29): its first row is
# screen row 5, names at column 31; the empty file opens the form at once.
wait_for "the name form" at 5 30 "►"
screen_says "People Maintenance" || fail "the names list's title is not shown"
keys -l "john wayne"
keys Enter
wait_for "the new name, proper-cased" at 5 31 "John Wayne          "
keys Enter
wait_for "the name form for the change" at 5 30 "►"
keys F9
keys -l "Marion Morrison"
keys Enter
wait_for "the renamed name" at 5 31 "Marion Morrison     "
screen_says "John Wayne" && fail "the old name is still shown"
expect_colours 5 31 "97/40" "the names list's bar"

# ---- leave: the lists close and the program ends normally
keys Escape
keys Escape
keys Escape
expect_exit 0

echo "PASS: categories, sources and names are added, listed, refused and renamed"
