#!/usr/bin/env bash
# The verbs on the real program for a new user (HOME and XDG_* empty):
# wrong use, a dry run, an export from a directory without a catalogue and
# an unreadable input each leave the file tree exactly as it was: no data
# directory, no settings file, no delivered files.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL${STEP:+ ($STEP)}: $*"; exit 1; }

# What is compared: the user's home (settings and the default data
# directory) and the directory the commands are started in. What the
# commands print goes to $WORK/log, outside both.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME" "$WORK/cwd" "$WORK/log" "$WORK/cwd/empty"
printf 'Title,Director\nVertigo,alfred hitchcock\nBrazil,terry gilliam\n' >"$WORK/cwd/films.csv"
cd "$WORK/cwd" || exit 1

tree() {
  (cd "$WORK" && find home cwd -printf '%p %y %m %s\n' | sort
   find home cwd -type f -exec md5sum {} + | sort)
}

# run EXPECTED_STATUS ARGS...: runs the program, checks its exit status and
# that the tree is as before.
run() {
  local want=$1
  shift
  local before
  before=$(tree)
  "$CINETROVE" "$@" >"$WORK/log/out" 2>"$WORK/log/err" </dev/null
  local status=$?
  [ "$status" = "$want" ] || fail "exit status $status, not $want: $(cat "$WORK/log/err")"
  local after
  after=$(tree)
  [ "$before" = "$after" ] || fail "the files changed: $(diff <(echo "$before") <(echo "$after"))"
}
out_has() { grep -qF -- "$1" "$WORK/log/out" || fail "no \"$1\" on standard output: $(cat "$WORK/log/out")"; }
err_has() { grep -qF -- "$1" "$WORK/log/err" || fail "no \"$1\" on standard error: $(cat "$WORK/log/err")"; }

STEP="a dry run of a new user"
run 0 import --dry-run films.csv
out_has "Dry run, nothing written: 2 films, 2 names and 0 codes would be added"
grep -q "owner identifier" "$WORK/log/err" && fail "an identifier was made: $(cat "$WORK/log/err")"

STEP="a dry run into a directory not made yet"
run 0 --data "$WORK/cwd/new" import --dry-run films.csv
out_has "Dry run, nothing written: 2 films"

STEP="export without its file"
run 2 export --data out/x.csv
err_has "usage: cinetrove export"

STEP="import without a file"
run 2 import --data "$WORK/cwd/typo_dir"
err_has "usage: cinetrove import"

STEP="an unknown option of a verb"
run 2 import --force films.csv
err_has "unknown option --force"

STEP="export from a directory that does not exist"
run 2 export --data "$WORK/cwd/mistyped/dir" out.csv
err_has "there is no data directory $WORK/cwd/mistyped/dir: nothing to export"

STEP="export from a directory without a catalogue"
run 2 export --data "$WORK/cwd/empty" out.csv
err_has "the data directory $WORK/cwd/empty holds no catalogue (no CINETRV.DAT)"

STEP="an input that cannot be read"
run 1 import nothere.csv
err_has "nothere.csv: cannot be read: No such file or directory"

STEP="a dry run on a catalogue that exists"
"$CINETROVE" --data "$WORK/cwd/cat" import films.csv >"$WORK/log/out" 2>"$WORK/log/err" </dev/null \
  || fail "the import failed: $(cat "$WORK/log/err")"
run 0 --data "$WORK/cwd/cat" import --dry-run films.csv
# The names are in the catalogue already.
out_has "Dry run, nothing written: 2 films, 0 names and 0 codes would be added"
echo "PASS"
