#!/usr/bin/env bash
# Sorting the film file in the real program: a catalogue of a few hundred
# films written in random order, then Utilities, "Sort Film Titles" under
# tmux; afterwards the film file must hold every film, whole, in title
# order, with no old copy left, and the program must end normally.
set -u

BUILD=${CINETROVE_BUILD:?set CINETROVE_BUILD to the build directory}
SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
PROGRAM=$BUILD/cinetrove
CATALOGUE=$BUILD/film_catalogue_main
SETUP=$BUILD/cinetrove-setup
for p in "$PROGRAM" "$CATALOGUE" "$SETUP"; do
  [ -x "$p" ] || { echo "FAIL: $p is not built"; exit 1; }
done
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

export LC_ALL=C.UTF-8
FILMS=300
SOCKET="cinetrove-sorter-$$-$RANDOM"
DATA=$(mktemp -d)
CONFIG_HOME=$(mktemp -d)  # no user settings: the installation's defaults apply
CONF=$(mktemp)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$DATA" "$CONFIG_HOME" "$CONF"' EXIT
export XDG_CONFIG_HOME=$CONFIG_HOME

cat >"$CONF" <<'EOF'
set -g exit-empty off
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF

t() { tmux -L "$SOCKET" "$@"; }
screen() { t capture-pane -p -t main; }
screen_says() { screen | grep -qF -- "$1"; }
fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  echo "--------------"
  exit 1
}
# Polls until the condition holds; the bound only keeps a broken program
# from hanging the test.
wait_for() {
  local what=$1
  shift
  local i
  for ((i = 0; i < 1500; i++)); do
    "$@" && return 0
    sleep 0.02
  done
  fail "$what"
}
exit_status() { screen | sed -n 's/^cinetrove exited with \(.*\)$/\1/p'; }
program_ended() { [ -n "$(exit_status)" ]; }
catalogue_sorted() { [ "$("$CATALOGUE" check "$DATA" "$FILMS")" = ok ]; }

# The data directory: the delivered help and sort orders, and the films.
"$SETUP" "$SOURCE/delivered" "$DATA" >/dev/null || fail "the setup step failed"
"$CATALOGUE" fill "$DATA" "$FILMS" 4711 || fail "cannot write the catalogue"
before=$("$CATALOGUE" check "$DATA" "$FILMS")
case $before in
  "not in title order"*) ;;
  *) fail "the catalogue should start out of title order, check says: $before" ;;
esac

t -f "$CONF" start-server || fail "tmux server did not start"
t new-session -d -s main -x 80 -y 25 -c "$DATA" \
  "env TERM=tmux-256color '$PROGRAM'; echo \"cinetrove exited with \$?\"; sleep 600" ||
  fail "cannot start $PROGRAM"
wait_for "the main menu" screen_says "Cinetrove   version 2.5"

# u: the Utilities bar item, Enter opens it; s: "Sort Film Titles", Enter.
t send-keys -t main u Enter
wait_for "the Utilities pull-down" screen_says "Sort Codes File"
t send-keys -t main s Enter
wait_for "the sorted film file" catalogue_sorted
# Back in the Utilities menu, without a message on the way.
wait_for "the Utilities pull-down after the sort" screen_says "Sort Codes File"
screen_says "error" && fail "a message on the screen"
screen_says "Percentage Complete" && fail "the progress window is still up"

# Esc leaves the pull-down, Esc on the bar ends the program normally.
t send-keys -t main Escape
sleep 0.2
t send-keys -t main Escape
wait_for "the end of the program" program_ended
[ "$(exit_status)" = 0 ] || fail "cinetrove exited with $(exit_status)"

result=$("$CATALOGUE" check "$DATA" "$FILMS")
[ "$result" = ok ] || fail "after the sort: $result"
ls "$DATA" | grep -qi '^oldfilms' && fail "an old copy is left in $DATA"
echo "PASS: $FILMS films sorted by title, every one whole"
exit 0
