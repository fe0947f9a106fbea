#!/usr/bin/env bash
# The verbs of the command line on the real program, without a terminal:
# an import into a new catalogue (the user's own identifier is made and
# told on standard error), an export with --data after the verb, and the
# protection the identifier gives: a copy of the data directory read by a
# user without the settings file gives no film.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL${STEP:+ ($STEP)}: $*"; exit 1; }

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME"
DATA=$WORK/catalogue
printf 'Title,Director\nVertigo,alfred hitchcock\nBrazil,terry gilliam\n' >"$WORK/films.csv"

STEP="import into a new catalogue"
"$CINETROVE" --data "$DATA" import "$WORK/films.csv" >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$WORK/err")"
grep -qF "cinetrove: A new owner identifier now enciphers this catalogue." "$WORK/err" \
  || fail "the new identifier was not told: $(cat "$WORK/err")"
[ "$(stat -c %a "$XDG_CONFIG_HOME/cinetrove/settings")" = 600 ] || fail "the settings file is not private"
owner=$(sed -n 's/^owner = //p' "$XDG_CONFIG_HOME/cinetrove/settings")
grep -qF "$owner" "$WORK/out" "$WORK/err" && fail "the identifier was printed"

STEP="export, --data after the verb"
"$CINETROVE" export --data "$DATA" "$WORK/films-out.csv" >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$WORK/err")"
grep -q "Vertigo" "$WORK/films-out.csv" && grep -q "Brazil" "$WORK/films-out.csv" \
  || fail "the export lacks the films: $(head -5 "$WORK/films-out.csv")"
grep -q "owner identifier" "$WORK/err" && fail "the identifier was told a second time"

STEP="a copy without the settings file"
cp -r "$DATA" "$WORK/copy"
HOME=$WORK/other XDG_CONFIG_HOME=$WORK/other/.config XDG_DATA_HOME=$WORK/other/.local/share \
  "$CINETROVE" --data "$WORK/copy" export "$WORK/stolen.csv" >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[ "$status" != 0 ] || fail "the copy was exported without the identifier"
grep -q "Vertigo" "$WORK/stolen.csv" 2>/dev/null && fail "the copy's films were read without the identifier"

STEP="a verb used wrongly"
"$CINETROVE" --data "$DATA" import >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
[ "$status" = 2 ] || fail "exit status $status for an import of nothing"
grep -q "usage: cinetrove import" "$WORK/err" || fail "no usage: $(cat "$WORK/err")"
echo "PASS"
