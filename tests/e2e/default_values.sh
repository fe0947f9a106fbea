#!/usr/bin/env bash
# Default values end to end: the real program under tmux (80x25) in a fresh
# data directory. Utilities > Default Values, a new default heading typed
# and written, the program left with Esc; started again, the form shows
# the new heading. A second change left with Esc is not written.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
start_private_tmux defaults
make_data_dir
KEY_PAUSE=0.1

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
  expect_exit 0
}

# ---- first run: the record is created with its defaults; change the heading
start_cinetrove
open_default_values
row_says 9 "Enter the usual heading you want printed on your reports here." \
  || fail "the default heading is not offered on a new installation"
row_says 11 "Page Program with Path: PAGE" || fail "the default page program is not shown"
keys F9                            # blanks the heading
keys -l "Tapes of the Summer"
keys Enter                         # the heading is completed
keys Enter                         # the page program: the record is written
wait_for "the form to close" screen_lacks 'Default Report Heading'
leave_program
[ -n "$(ls "$DATA" | grep -i '^config\.dat$')" ] || fail "no CONFIG.DAT in the data directory"

# ---- second run: the new heading survived; a change left with Esc is not kept
start_cinetrove
open_default_values
row_says 9 "Tapes of the Summer" || fail "the new heading did not survive the restart"
row_says 9 "reports here" && fail "the old heading is still shown"
keys F9
keys -l "Not This One"
keys Enter                         # taken into the buffer ...
keys Escape                        # ... back to the heading
keys Escape                        # ... and out without writing
wait_for "the form to close" screen_lacks 'Default Report Heading'
leave_program

start_cinetrove
open_default_values
row_says 9 "Tapes of the Summer" || fail "a change left with Esc was written"
keys Escape                        # on the first field: leaves the form
wait_for "the form to close" screen_lacks 'Default Report Heading'
leave_program

echo "PASS: default values survive a restart; Esc writes nothing"
