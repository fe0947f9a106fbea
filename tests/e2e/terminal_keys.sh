#!/usr/bin/env bash
# The terminal backend in a real terminal: terminal-demo runs under tmux,
# keys are sent with send-keys and the screen is read back with
# capture-pane. Checks that every key reaches the program as the system's
# code, that colours, blink and the code page 437 glyphs are drawn, that a
# terminal smaller than 80x25 shows its message and the grid comes back
# exactly when it is enlarged, and that a terminal without colours gets
# video attributes instead (bold bright text, light backgrounds reversed).
set -u

. "$(dirname "$0")/lib/tmux.sh"
DEMO=$BUILD/terminal-demo
require_built "$DEMO"

ESC=$'\033'
start_private_tmux keys
# Extended keys (distinct Ctrl-Enter, Shift-Enter, Ctrl-Esc) exist from tmux 3.2.
EXTENDED=0
t set -g extended-keys on 2>/dev/null && EXTENDED=1

SESSION=demo
COUNT=0

row_is() { [ "$(row "$1")" = "$2" ]; }
rows_are() { [ "$(row "$1")" = "$2" ] && [ "$(row "$3")" = "$4" ]; }
# The screen's rows joined, runs of blanks as one: a text that wraps.
screen_reads() { screen | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$1"; }

start() {  # TERM, width, height
  STEP="TERM=$1"
  COUNT=0
  start_pane "$PWD" "env TERM=$1 '$DEMO'" "$2" "$3"
}

wait_demo() {
  wait_for "the demonstration screen did not appear" \
    row_is 18 "Press keys to see their codes. Esc twice in a row ends the demonstration."
}

# Sends one key (tmux's name for it, or -l text) and checks that the
# program read exactly one key with the expected code.
expect_key() {  # expected code, send-keys arguments...
  local code=$1
  shift
  COUNT=$((COUNT + 1))
  t send-keys -t "$SESSION" "$@"
  wait_for "key '$*': expected 'Key: $code' as key number $COUNT, found '$(row 20)' / '$(row 21)'" \
    rows_are 20 "Key: $code" 21 "Keys read: $COUNT"
}

# A key that stands for no system key leaves the count alone: the next
# key read is the one after it.
expect_ignored() {  # send-keys arguments...
  t send-keys -t "$SESSION" "$@"
  expect_key 120 x
}

KEYS=(
  F1 2049 F2 2050 F3 2051 F4 2052 F5 2053 F6 2054 F7 2055 F8 2056 F9 2057 F10 2058
  Home 261 End 268 PPage 263 NPage 270 IC 271 DC 272
  Up 262 Down 269 Left 265 Right 266
  C-Home 283 C-End 287 C-PPage 284 C-NPage 288
  M-a 1089 M-c 1091 M-q 1105 M-z 1114
  Enter 257 Tab 259 BSpace 258 C-Space 290 C-q 593 C-a 577 C-j 280
  a 97 Z 90 5 53 Space 32 '~' 126
)

check_keys() {
  local i
  for ((i = 0; i < ${#KEYS[@]}; i += 2)); do expect_key "${KEYS[i + 1]}" "${KEYS[i]}"; done
  # UTF-8 typed characters arrive as their code page 437 codes.
  expect_key 130 -l "é"
  expect_key 156 -l "£"
  expect_key 164 -l "ñ"
  # Characters the code page lacks arrive as their nearest spelling.
  expect_key 65 -l "À"
  expect_key 39 -l "’"
  expect_key 69 -l "€"
  # F11, F12 and a character with nothing near it are no keys (that one beeps).
  expect_ignored F11
  expect_ignored F12
  expect_ignored -l "日"
}

check_colours() {
  # PC colour order -> the terminal's SGR colour number.
  local -a sgr=(0 4 2 6 1 5 3 7)
  local swatches c code
  swatches=$(row_e 5)
  for c in $(seq 0 15); do
    if ((c < 8)); then code=$((30 + sgr[c])); else code=$((90 + sgr[c - 8])); fi
    if ((c == 7)); then
      # grey is the colour of the text around it: no change before it
      [[ $swatches == *"${ESC}[33m████${ESC}[37m ████ ${ESC}[90m████"* ]] ||
        fail "colour 7: swatch not drawn in the text's grey: $(printf '%q' "$swatches")"
    else
      [[ $swatches == *"${ESC}[${code}m████"* ]] ||
        fail "colour $c: swatch not drawn with ESC[${code}m: $(printf '%q' "$swatches")"
    fi
  done
  local backgrounds
  backgrounds=$(row_e 8)
  for c in $(seq 1 7); do
    [[ $backgrounds == *"${ESC}[4${sgr[c]}m $c  "* ]] ||
      fail "background $c: not drawn with ESC[4${sgr[c]}m: $(printf '%q' "$backgrounds")"
  done
  local title
  title=$(row_e 1)
  [[ ${title%%Cinetrove*} == *"${ESC}[97m"* && ${title%%Cinetrove*} == *"${ESC}[44m"* ]] ||
    fail "title not bright white on blue: $(printf '%q' "$title")"
  [[ $(row_e 13) == *"${ESC}[5m"* ]] || fail "no blink on row 13: $(printf '%q' "$(row_e 13)")"
}

check_glyphs() {
  local expected="│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀ ░█↑↓↕←→►◄▲▼"
  [ "$(row 11)" = "$expected" ] || fail "code page 437 row: expected '$expected', found '$(row 11)'"
}

too_small_message() {  # width, height
  echo "Cinetrove needs a terminal of at least 80 columns by 25 rows; this one is $1 x $2. Enlarge it to go on."
}

check_resize() {
  local key_row count_row
  key_row=$(row 20)
  count_row=$(row 21)
  t resize-window -t "$SESSION" -x 60 -y 20
  wait_for "no message at 60x20" screen_reads "$(too_small_message 60 20)"
  # Keys typed while the grid cannot be seen are not taken.
  t send-keys -t "$SESSION" F5 x
  sleep 0.2
  screen_reads "$(too_small_message 60 20)" || fail "a key replaced the message"
  t resize-window -t "$SESSION" -x 80 -y 25
  wait_demo
  wait_for "grid not drawn again after enlarging" rows_are 20 "$key_row" 21 "$count_row"
  check_glyphs
  [ "$(row 1)" = "                        Cinetrove terminal demonstration" ] || fail "title lost after resize"
  expect_key 2052 F4
}

check_corner() {
  local last
  last=$(row 25)
  [[ $last == "The last cell of the screen holds a corner:"*"┘" && ${#last} == 80 ]] ||
    fail "bottom-right cell: row 25 reads '$last'"
  [ "$(row 1)" = "                        Cinetrove terminal demonstration" ] || fail "the screen scrolled"
}

# Ctrl-R hands the terminal to a shell command; Enter there gives it back
# and the grid comes back as it was.
check_hand_over() {
  COUNT=$((COUNT + 1))
  t send-keys -t "$SESSION" C-r
  wait_for "the shell did not get the terminal" screen_reads "Handed over to the shell. Press Enter to go back."
  t send-keys -t "$SESSION" Enter
  wait_for "the grid did not come back after the shell" rows_are 20 "Key: 594" 21 "Keys read: $COUNT"
  wait_demo
  check_glyphs
  check_corner
}

# After the program, the terminal is as it was: main screen, cursor shown,
# cursor keys and keypad in their normal mode.
modes() { t display -p -t "$SESSION" 'alternate #{alternate_on} cursor #{cursor_flag} keypad #{keypad_flag} #{keypad_cursor_flag}'; }
check_restored() {
  [ "$(modes)" = "alternate 0 cursor 1 keypad 0 0" ] || fail "terminal not put back: $(modes)"
}

check_exit() {
  t send-keys -t "$SESSION" Escape Escape
  expect_exit 0 "Esc twice did not end the program"
  check_restored
}

# --- 16 colours (tmux-256color): everything ----------------------------------
start tmux-256color 80 25
wait_demo
[ "$(row 2)" = "Colours: 16" ] || fail "expected 16 colours, found '$(row 2)'"
check_colours
check_glyphs
check_corner
check_keys
check_extended() {
  expect_key 280 C-Enter
  expect_key 274 S-Enter
  expect_key 279 C-Escape
}
if ((EXTENDED)); then
  check_extended
else
  echo "note: this tmux has no extended keys; Ctrl-Enter, Shift-Enter and Ctrl-Esc not checked"
fi
check_hand_over
# the key modes are asked for again after the shell
((EXTENDED)) && check_extended
expect_key 1089 M-a
check_resize
check_exit

# --- started in a terminal too small, then enlarged -------------------------
start tmux-256color 60 20
wait_for "no message when started at 60x20" screen_reads "$(too_small_message 60 20)"
t resize-window -t "$SESSION" -x 80 -y 25
wait_demo
check_glyphs
expect_key 2049 F1
check_exit

# --- a terminal description without Ctrl-Home and the like ------------------
start screen-256color 80 25
wait_demo
expect_key 283 C-Home
expect_key 287 C-End
expect_key 284 C-PPage
expect_key 288 C-NPage
expect_key 1089 M-a
expect_key 2049 F1
check_exit

# --- no colours at all (xterm-mono) ------------------------------------------
start xterm-mono 80 25
wait_demo
[ "$(row 2)" = "Colours: none (monochrome)" ] || fail "expected monochrome, found '$(row 2)'"
title=$(row_e 1)
# Blue is a background text stands on: normal video; cyan one drawn over
# it: reverse video.
[[ ${title%%Cinetrove*} =~ $'\033'\[([0-9]+\;)*7(\;[0-9]+)*m ]] &&
  fail "title on blue is in reverse video: $(printf '%q' "$title")"
backgrounds=$(row_e 8)
[[ ${backgrounds#*1 } =~ $'\033'\[([0-9]+\;)*7(\;[0-9]+)*m ]] ||
  fail "the light backgrounds are not in reverse video: $(printf '%q' "$backgrounds")"
[[ ${title%%Cinetrove*} =~ $'\033'\[([0-9]+\;)*1(\;[0-9]+)*m ]] ||
  fail "bright white title is not bold: $(printf '%q' "$title")"
check_glyphs
expect_key 283 C-Home
expect_key 2049 F1
expect_key 1090 M-b
expect_key 257 Enter
check_exit

# --- ended by SIGTERM: the terminal is put back, the signal ends it -----------
start tmux-256color 80 25
wait_demo
[ "$(modes)" = "alternate 1 cursor 0 keypad 1 1" ] || fail "unexpected modes while running: $(modes)"
demo_pid=$(pgrep -P "$(t display -p -t "$SESSION" '#{pane_pid}')")
[ -n "$demo_pid" ] || fail "cannot find the program's process"
kill -TERM "$demo_pid"
expect_exit 143 "SIGTERM did not end the program"
check_restored

echo "PASS: terminal keys, colours, glyphs, resizing, hand-over and restore"
