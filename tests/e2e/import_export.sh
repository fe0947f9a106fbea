#!/usr/bin/env bash
# Moving a collection in and out with the real program: `cinetrove import`
# adds a spreadsheet's films to a fresh data directory (its column names
# another program's, a broken file refused with its line and nothing
# added, a dry run that writes nothing), then the catalogue program under
# tmux shows an imported film under the bar when its title's first
# letters are typed in the film table; `cinetrove export` writes the
# catalogue back out, and an import of that export into an empty
# catalogue exports the same bytes.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
require_built "$CINETROVE" "$SETUP"
start_private_tmux import
make_data_dir
run_setup

cat >"$WORK/mine.csv" <<'CSV'
Movie,Year,Genre,MPAA,Runtime,Starring,Director,Location,Overview
Zabriskie Point,1970,Drama,R,110,"Mark Frechette; Daria Halprin",michelangelo antonioni,14,A desert and a house.
Casablanca,1942,Drama,PG,102,"Humphrey Bogart, Ingrid Bergman",michael curtiz,3,"Of all the gin joints."
CSV
printf 'Title,Record Date\nFine,1/5/95\nBroken,13/45/95\n' >"$WORK/broken.csv"

verb() { "$CINETROVE" "$@" >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/code"; }
code() { cat "$WORK/code"; }
said() { grep -qF -- "$1" "$WORK/out" "$WORK/err"; }

STEP="a broken file"
verb import --data "$DATA" "$WORK/broken.csv"
[ "$(code)" = 1 ] || fail "a broken import exited with $(code)"
said "$WORK/broken.csv:3: Record Date \"13/45/95\" is not a date" || fail "no FILE:LINE error: $(cat "$WORK/err")"

STEP="a dry run"
verb import --data "$DATA" --dry-run "$WORK/mine.csv"
[ "$(code)" = 0 ] || fail "the dry run exited with $(code): $(cat "$WORK/err")"
said "Dry run, nothing written: 2 films" || fail "the dry run's summary: $(cat "$WORK/out")"

STEP="the import"
# A file named relative to where the command is given, not to the data directory.
cd "$WORK" && verb import --data "$DATA" mine.csv && cd - >/dev/null
[ "$(code)" = 0 ] || fail "the import exited with $(code): $(cat "$WORK/err")"
said "Added 2 films, 6 names and 1 code; 1 field cut" || fail "the summary: $(cat "$WORK/out")"

STEP="wrong use"
verb import --data "$DATA" "$WORK/mine.ods"
[ "$(code)" = 2 ] || fail "an unknown kind of file exited with $(code)"

STEP="the imported film in the film table"
KEY_PAUSE=0.12
start_cinetrove
keys Enter
wait_for "the film table" at 6 41 "Tape Number:"
typed "zab"
wait_for "Zabriskie Point under the bar" at 6 54 "  14"
row_says 7 "Drama" || fail "the panel does not show the category"
screen_says "Mark Frechette" || fail "the panel does not show the lead actor"
screen_says "Michelangelo Antonio" || fail "the director is not proper-cased (and cut to 20) in the panel"
typed "c"
keys Escape
keys Escape
keys Escape
t kill-session -t "$SESSION" 2>/dev/null

STEP="export, import into an empty catalogue, export again"
for ext in csv tc; do
  verb export --data "$DATA" "$WORK/out.$ext"
  [ "$(code)" = 0 ] || fail "export to .$ext exited with $(code): $(cat "$WORK/err")"
  mkdir -p "$WORK/empty-$ext"
  verb import --data "$WORK/empty-$ext" "$WORK/out.$ext"
  [ "$(code)" = 0 ] || fail "the import of .$ext exited with $(code): $(cat "$WORK/err")"
  verb export --data "$WORK/empty-$ext" "$WORK/again.$ext"
  cmp -s "$WORK/out.$ext" "$WORK/again.$ext" || fail "the .$ext round trip changed the bytes"
done
head -1 "$WORK/out.csv" | grep -q '^Tape Number,Counter,Title,' || fail "the CSV header"

echo "PASS"
