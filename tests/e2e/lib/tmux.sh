# Shared plumbing of the end-to-end scripts: a private tmux server on its
# own socket with a scratch directory that goes when the script ends, a data
# directory with its own configuration home, a program run in an 80x25
# session, the screen read back with capture-pane, polls that wait for a
# check to hold, the exit status of the program, and failures that show the
# screen. Sourced by the scripts, never run itself:
#
#   . "$(dirname "$0")/lib/tmux.sh"
#   start_private_tmux NAME        # SOCKET, WORK, EXITFILE; the server runs
#   make_data_dir; run_setup       # DATA, XDG_CONFIG_HOME; the delivered files
#   start_cinetrove                # the program, up at its main menu bar
#
# Settings a script may change after sourcing: SESSION (the session read and
# sent keys), WAIT_TRIES (polls of wait_for, 0.02 s apart), KEY_PAUSE
# (seconds to let the program take keys), STEP (named in a failure) and
# FAIL_WITH_ATTRIBUTES (1: a failure also shows the screen's escapes).

BUILD=${CINETROVE_BUILD:?set CINETROVE_BUILD to the build directory}
CINETROVE=$BUILD/cinetrove
SETUP=$BUILD/cinetrove-setup
export LC_ALL=C.UTF-8

SESSION=cinetrove
WAIT_TRIES=250
KEY_PAUSE=0
STEP=
FAIL_WITH_ATTRIBUTES=0
PROGRAM_ERRORS=

# require_built PATH...: every one of them is built.
require_built() {
  local p
  for p; do
    [ -x "$p" ] || { echo "FAIL: $p is not built"; exit 1; }
  done
}

# start_private_tmux NAME: a scratch directory WORK (removed on exit) and a
# tmux server of our own on a socket named after NAME and this process,
# killed on exit.
start_private_tmux() {
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
  SOCKET="cinetrove-$1-$$-$RANDOM"
  WORK=$(mktemp -d)
  EXITFILE=$WORK/exit
  PROGRAM_ERRORS=$WORK/stderr
  trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
  cat >"$WORK/tmux.conf" <<'EOF'
set -g exit-empty off
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF
  t -f "$WORK/tmux.conf" start-server || { echo "FAIL: tmux server did not start"; exit 1; }
}

t() { tmux -L "$SOCKET" "$@"; }

# make_data_dir [--no-settings]: DATA, an empty data directory, and
# XDG_CONFIG_HOME (exported), a configuration home whose settings (mode
# 600) name the owner E2ETEST; with --no-settings it holds none and the
# installation's defaults apply, or a new catalogue gets its own.
make_data_dir() {
  DATA=$WORK/data
  export XDG_CONFIG_HOME=$WORK/config
  mkdir -p "$DATA" "$XDG_CONFIG_HOME/cinetrove"
  if [ "${1:-}" != --no-settings ]; then
    printf 'owner = E2ETEST\n' >"$XDG_CONFIG_HOME/cinetrove/settings"
    chmod 600 "$XDG_CONFIG_HOME/cinetrove/settings"  # private, as the program wants it
  fi
}

# run_setup: the setup step puts the delivered files into DATA.
run_setup() {
  "$SETUP" "${SOURCE:?set CINETROVE_SOURCE to the source directory}/delivered" "$DATA" >/dev/null \
    || fail "the setup step did not prepare $DATA"
}

# start_pane DIR COMMAND [WIDTH HEIGHT]: COMMAND in a new session $SESSION
# (80x25 unless told) started in DIR, replacing the one before. When it
# ends, its shell writes the exit status to $EXITFILE and echoes it on the
# screen; the pane stays up so that its last screen can still be read.
start_pane() {
  rm -f "$EXITFILE"
  t kill-session -t "$SESSION" 2>/dev/null
  t new-session -d -s "$SESSION" -x "${3:-80}" -y "${4:-25}" -c "$1" \
    "$2; e=\$?; echo \$e >'$EXITFILE'; echo \"exited with \$e\"; sleep 600" \
    || fail "cannot start $2"
}

# start_cinetrove [TERM]: the program in DATA (on tmux-256color unless
# told), its error output kept for a failure; waits for the main menu bar.
start_cinetrove() {
  start_pane "$DATA" \
    "env TERM=${1:-tmux-256color} HOME='$WORK/home' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_DATA_HOME='$WORK/home/.local/share' '$CINETROVE' --data '$DATA' 2>>'$PROGRAM_ERRORS'"
  wait_for "the main menu bar" at 2 54 "Utilities"
}

# ---- the screen
screen() { t capture-pane -p -t "$SESSION" 2>/dev/null; }
# With the escapes that set attributes and colours (only the changes,
# carried on from row to row).
screen_e() { t capture-pane -e -p -t "$SESSION" 2>/dev/null; }
row() { screen | sed -n "${1}p"; }
row_e() { screen_e | sed -n "${1}p"; }

# at ROW COL TEXT: the row reads TEXT from that column on (columns count
# characters, from 1).
at() {
  local line
  line=$(row "$1")
  [ "${line:$(($2 - 1)):${#3}}" = "$3" ]
}
not_at() { ! at "$@"; }
screen_says() { screen | grep -qF -- "$1"; }
screen_lacks() { ! screen_says "$1"; }
row_says() { row "$1" | grep -qF -- "$2"; }
row_lacks() { ! row_says "$@"; }
row_has_text() { [ -n "$(row "$1")" ]; }

# ---- keys
keys() {
  t send-keys -t "$SESSION" "$@"
  [ "$KEY_PAUSE" = 0 ] || sleep "$KEY_PAUSE"
}
# typed TEXT: the text as it is, no key names.
typed() { keys -l "$1"; }

# ---- failing and waiting
fail() {
  echo "FAIL${STEP:+ ($STEP)}: $*"
  echo "--- screen ---"
  screen
  if [ "$FAIL_WITH_ATTRIBUTES" = 1 ]; then
    echo "--- with attributes ---"
    screen_e | cat -v
  fi
  echo "--------------"
  if [ -n "$PROGRAM_ERRORS" ] && [ -s "$PROGRAM_ERRORS" ]; then
    echo "--- what the program wrote to its error output ---"
    tail -n 20 "$PROGRAM_ERRORS"
  fi
  exit 1
}

# wait_for WHAT CHECK...: polls until the check holds; the bound only keeps
# a broken program from hanging the test.
wait_for() {
  local what=$1 i
  shift
  for ((i = 0; i < WAIT_TRIES; i++)); do
    "$@" && return 0
    sleep 0.02
  done
  fail "$what"
}

# ---- the end of the program in the pane
program_ended() { [ -s "$EXITFILE" ]; }
exit_status() { cat "$EXITFILE" 2>/dev/null; }
# expect_exit STATUS [WHAT]: waits for the program to end, with that status.
expect_exit() {
  wait_for "${2:-the program to end}" program_ended
  [ "$(exit_status)" = "$1" ] || fail "exit status $(exit_status), expected $1"
}
