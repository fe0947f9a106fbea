#!/usr/bin/env bash
# Damage told, never hidden, in the real program under tmux (80x25): a film
# file that links to a disk not mounted stops Films with the stop box
# naming the link's target (the text over the box's rows, Enter shows it
# again, Esc ends the program) and the link is left as it was, not
# replaced by an empty catalogue; a film file cut short says so.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
SEED=$BUILD/film_seed_main
require_built "$CINETROVE" "$SETUP" "$SEED"
start_private_tmux damaged
make_data_dir
run_setup
KEY_PAUSE=0.15

# ---- a link to a disk that is not mounted
target="$WORK/usbtapes/CINETRV.DAT"
ln -s "$target" "$DATA/CINETRV.DAT"
STEP="dangling link"
start_cinetrove
keys Enter
wait_for "the stop box" screen_says "Program Stop"
screen_says "CINETRV.DAT: links to" || fail "the stop box does not name the file"
screen_says "is its disk mounted?" || fail "the stop box does not ask for the disk"
screen | tr -d ' \n' | grep -qF -- "$(printf '%s' "$target" | tr -d ' ')" || fail "the target $target is not shown whole"
keys Enter
wait_for "the stop box again" screen_says "is its disk mounted?"
keys Escape
expect_exit 3
[ -L "$DATA/CINETRV.DAT" ] || fail "the link was replaced"
[ -e "$target" ] && fail "something was made at the link's target"

# ---- a film file cut short (a copy broken off)
STEP="truncated file"
rm "$DATA/CINETRV.DAT"
"$SEED" "$DATA" || fail "the catalogue could not be seeded in $DATA"
size=$(stat -c %s "$DATA/CINETRV.DAT")
truncate -s $((size / 2 + 100)) "$DATA/CINETRV.DAT"
cut_size=$(stat -c %s "$DATA/CINETRV.DAT")
start_cinetrove
keys Enter
wait_for "the stop box" screen_says "Program Stop"
screen_says "CINETRV.DAT: damaged or truncated" || fail "the stop box does not say the file is cut short"
keys Escape
expect_exit 3
[ "$(stat -c %s "$DATA/CINETRV.DAT")" = "$cut_size" ] || fail "the damaged file was changed"

echo "PASS: a dead link and a file cut short are told in the stop box, and left as they were"
