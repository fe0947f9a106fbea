#!/usr/bin/env bash
# Default values end to end: the real program under tmux (80x25) in a fresh
# data directory. Utilities > Default Values, a new default heading typed
# and written, the program left with Esc; started again, the form shows
# the new heading. A second change left with Esc is not written.
set -u

BUILD=${CINETROVE_BUILD:?set CINETROVE_BUILD to the build directory}
PROGRAM=$BUILD/cinetrove
[ -x "$PROGRAM" ] || { echo "FAIL: $PROGRAM is not built"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

export LC_ALL=C.UTF-8
SOCKET="cinetrove-defaults-$$-$RANDOM"
WORK=$(mktemp -d)
CONF=$WORK/tmux.conf
DATA=$WORK/data
mkdir -p "$DATA" "$WORK/config/cinetrove"
printf 'owner = E2ETEST\n' >"$WORK/config/cinetrove/settings"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

cat >"$CONF" <<'EOF'
set -g exit-empty off
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF

t() { tmux -L "$SOCKET" "$@"; }
t -f "$CONF" start-server || { echo "FAIL: tmux server did not start"; exit 1; }

SESSION=cinetrove
screen() { t capture-pane -p -t "$SESSION"; }
row() { screen | sed -n "${1}p"; }

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  echo "--------------"
  exit 1
}

wait_for() {
  local what=$1
  shift
  local i
  for ((i = 0; i < 250; i++)); do
    "$@" && return 0
    sleep 0.02
  done
  fail "$what"
}

screen_says() { screen | grep -qF -- "$1"; }
row_says() { row "$1" | grep -qF -- "$2"; }
exit_status() { screen | sed -n 's/^.*cinetrove exited with \([0-9]*\)$/\1/p'; }
pane_ended() { [ -n "$(exit_status)" ]; }
keys() { t send-keys -t "$SESSION" "$@"; sleep 0.1; }

start() {
  t kill-session -t "$SESSION" 2>/dev/null
  t new-session -d -s "$SESSION" -x 80 -y 25 -c "$DATA" \
    "env TERM=tmux-256color XDG_CONFIG_HOME='$WORK/config' '$PROGRAM'; echo \"cinetrove exited with \$?\"; sleep 600" \
    || fail "cannot start $PROGRAM"
  wait_for "the main menu bar" screen_says "Utilities"
}

open_default_values() {
  keys u
  keys Enter
  wait_for "the Utilities pull-down" screen_says "Default Values"
  keys d
  keys Enter
  wait_for "the default values form" screen_says "Default Report Heading"
}

leave_program() {
  keys Escape  # the Utilities pull-down
  keys Escape  # the main menu bar: the program ends
  wait_for "the program to end" pane_ended
  [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status), expected 0"
}

# ---- first run: the record is created with its defaults; change the heading
start
open_default_values
row_says 9 "Enter the usual heading you want printed on your reports here." \
  || fail "the default heading is not offered on a new installation"
row_says 11 "Page Program with Path: PAGE" || fail "the default page program is not shown"
keys F9                            # blanks the heading
keys -l "Tapes of the Summer"
keys Enter                         # the heading is completed
keys Enter                         # the page program: the record is written
wait_for "the form to close" sh -c "! tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -qF 'Default Report Heading'"
leave_program
[ -n "$(ls "$DATA" | grep -i '^config\.dat$')" ] || fail "no CONFIG.DAT in the data directory"

# ---- second run: the new heading survived; a change left with Esc is not kept
start
open_default_values
row_says 9 "Tapes of the Summer" || fail "the new heading did not survive the restart"
row_says 9 "reports here" && fail "the old heading is still shown"
keys F9
keys -l "Not This One"
keys Enter                         # taken into the buffer ...
keys Escape                        # ... back to the heading
keys Escape                        # ... and out without writing
wait_for "the form to close" sh -c "! tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -qF 'Default Report Heading'"
leave_program

start
open_default_values
row_says 9 "Tapes of the Summer" || fail "a change left with Esc was written"
keys Escape                        # on the first field: leaves the form
wait_for "the form to close" sh -c "! tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -qF 'Default Report Heading'"
leave_program

echo "PASS: default values survive a restart; Esc writes nothing"
