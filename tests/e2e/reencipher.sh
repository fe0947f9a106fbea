#!/usr/bin/env bash
# A catalogue made under the delivered default identifier (before its user
# had an identifier of their own) stays the user's: the first run after
# the user's settings exist re-enciphers every data file under the user's
# identifier and says so once, on standard error for a verb and on the
# screen for the program, never naming either identifier. Afterwards the
# files open under the user's identifier only.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
start_private_tmux reencipher
WAIT_TRIES=500

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME"
SETTINGS=$XDG_CONFIG_HOME/cinetrove/settings
MESSAGE="The catalogue was re-enciphered under your own owner identifier."
printf 'Title,Director\nVertigo,alfred hitchcock\nBrazil,terry gilliam\n' >"$WORK/films.csv"

# A run with no home at all has no settings of its own: the delivered
# default enciphers what it makes, as it did before identifiers were drawn.
under_default() { env -u HOME -u XDG_CONFIG_HOME "$CINETROVE" "$@"; }
own_settings() {
  mkdir -p "$(dirname "$SETTINGS")"
  printf 'owner = K7QX2MP\n' >"$SETTINGS"
  chmod 600 "$SETTINGS"
}

STEP="a catalogue made under the default"
under_default --data "$WORK/old" import "$WORK/films.csv" >"$WORK/out" 2>"$WORK/err" </dev/null \
  || fail "the import failed: $(cat "$WORK/err")"
[ -e "$SETTINGS" ] && fail "a run without a home made settings"
under_default --data "$WORK/old" export "$WORK/check.csv" >/dev/null 2>&1 </dev/null \
  || fail "the catalogue does not read under the default"

STEP="a verb after the user has an identifier"
own_settings
"$CINETROVE" --data "$WORK/old" export "$WORK/out.csv" >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$WORK/err")"
grep -q "Vertigo" "$WORK/out.csv" && grep -q "Brazil" "$WORK/out.csv" || fail "the films were not read"
[ "$(grep -cF "cinetrove: $MESSAGE" "$WORK/err")" = 1 ] || fail "not told once: $(cat "$WORK/err")"
grep -qE "K7QX2MP|CTROVE7" "$WORK/out" "$WORK/err" && fail "an identifier was printed"
ls "$WORK/old" | grep -qE -- "-(stray|before|journal)" && fail "left beside the files: $(ls "$WORK/old")"

STEP="the next run"
"$CINETROVE" --data "$WORK/old" export "$WORK/out2.csv" >"$WORK/out" 2>"$WORK/err" </dev/null \
  || fail "the second export failed: $(cat "$WORK/err")"
grep -q "re-enciphered" "$WORK/err" && fail "told a second time"
cmp -s "$WORK/out.csv" "$WORK/out2.csv" || fail "the second export differs"

STEP="the default no longer opens it"
under_default --data "$WORK/old" export "$WORK/stolen.csv" >/dev/null 2>&1 </dev/null \
  && fail "the catalogue still reads under the delivered default"

STEP="the program on the screen"
rm -f "$SETTINGS"
under_default --data "$WORK/old2" import "$WORK/films.csv" >/dev/null 2>&1 </dev/null || fail "second catalogue"
own_settings
start_pane "$WORK/old2" "env TERM=tmux-256color HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' \
XDG_DATA_HOME='$XDG_DATA_HOME' '$CINETROVE' --data '$WORK/old2' 2>'$WORK/screen.err'"
wait_for "the message" screen_says "$MESSAGE"
screen_says "K7QX2MP" && fail "the identifier is shown"
keys Enter
wait_for "the main menu bar" at 2 54 "Utilities"
screen_says "re-enciphered" && fail "the message stayed or came twice"
keys Escape
expect_exit 0
"$CINETROVE" --data "$WORK/old2" export "$WORK/out3.csv" >/dev/null 2>"$WORK/err" </dev/null \
  || fail "after the screen run: $(cat "$WORK/err")"
grep -q "Vertigo" "$WORK/out3.csv" || fail "the films of the second catalogue were not read"
grep -q "re-enciphered" "$WORK/err" && fail "told again after the screen run"
echo "PASS"
