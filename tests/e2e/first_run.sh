#!/usr/bin/env bash
# The first run of a user who has no settings, on a new data directory
# chosen with nothing but the defaults: the catalogue lands in
# $XDG_DATA_HOME/cinetrove with the delivered help pages, a random owner
# identifier is written to $XDG_CONFIG_HOME/cinetrove/settings (mode 600,
# folder 700) and told once on the screen, never shown. The identifier
# reaches neither the data directory's names, the program's command line
# nor its environment. A settings file others may read is made private
# with a message; one with a malformed identifier stops the start with one
# line naming the file.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
start_private_tmux firstrun
WAIT_TRIES=500

export HOME=$WORK/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME"
SETTINGS=$XDG_CONFIG_HOME/cinetrove/settings
DATA=$XDG_DATA_HOME/cinetrove
PROGRAM_ERRORS=$WORK/stderr

start_default() {
  start_pane "$HOME" "ulimit -c unlimited; env TERM=tmux-256color HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' \
XDG_DATA_HOME='$XDG_DATA_HOME' '$CINETROVE' 2>>'$PROGRAM_ERRORS'"
}
mode_of() { stat -c %a "$1"; }

# ---- the first run
STEP="first run"
start_default
wait_for "the message about the new identifier" screen_says "A new owner identifier now enciphers this catalogue."
[ -f "$SETTINGS" ] || fail "no settings file was made"
[ "$(mode_of "$SETTINGS")" = 600 ] || fail "the settings file has mode $(mode_of "$SETTINGS")"
[ "$(mode_of "$XDG_CONFIG_HOME/cinetrove")" = 700 ] || fail "its folder has mode $(mode_of "$XDG_CONFIG_HOME/cinetrove")"
[ "$(mode_of "$DATA")" = 700 ] || fail "the data directory has mode $(mode_of "$DATA")"
owner=$(sed -n 's/^owner = //p' "$SETTINGS")
[[ "$owner" =~ ^[A-HJ-NP-Z2-9]{7}$ ]] || fail "the identifier is not 7 characters of its alphabet"
[ "$owner" != CTROVE7 ] || fail "the identifier is the delivered default"

# Never on the screen, the command line or in the environment.
pid=$(pgrep -n -f "^$CINETROVE\$") || fail "the program's process is not found"
tr '\0' '\n' <"/proc/$pid/environ" | grep -qF "$owner" && fail "the identifier is in the environment"
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$owner" && fail "the identifier is on the command line"
screen_says "$owner" && fail "the identifier is shown"
# No core file can hold it: the core limit is 0 whatever the shell allowed.
grep -Eq "^Max core file size +0 +0 " "/proc/$pid/limits" || fail "the core limit is not 0: $(grep core "/proc/$pid/limits")"
keys Enter
wait_for "where it is kept" screen_says "It is kept in ~/.config"
screen_says "$owner" && fail "the identifier is shown"
keys Enter
wait_for "to back it up" screen_says "Keep that file with every backup: no data file opens without it."
keys Enter
wait_for "the main menu bar" at 2 54 "Utilities"
# The delivered help pages were written at start-up: the help area shows
# the page of the highlighted item.
want=$(awk '$1 == "@page" { on = ($2 == "MainMenu" && $3 == "Choice1"); next } on && !/^[#@]/ { print; exit }' \
  "$SOURCE/delivered/help_pages.txt")
wait_for "the help page of Films" at 23 1 "$want"
for f in HELP.DAT CINETRV.HLP SORTS.DAT; do [ -f "$DATA/$f" ] || fail "$f was not written at start-up"; done
ls -R "$HOME" | grep -qF "$owner" && fail "the identifier is in a file name"
keys Escape
expect_exit 0 "the program to end with Esc"
grep -qF "$owner" "$PROGRAM_ERRORS" && fail "the identifier was written to standard error"

# ---- the second run tells nothing and keeps the identifier
STEP="second run"
start_default
wait_for "the main menu bar" at 2 54 "Utilities"
screen_says "owner identifier" && fail "the new identifier was told again"
[ "$(sed -n 's/^owner = //p' "$SETTINGS")" = "$owner" ] || fail "the identifier changed"
keys Escape
expect_exit 0

# ---- settings others may read: made private, with a message
STEP="loose permissions"
chmod 644 "$SETTINGS"
start_default
wait_for "the message naming the settings file" screen_says "The settings file ~/.config/cinetrove/settings"
[ "$(mode_of "$SETTINGS")" = 600 ] || fail "the settings file still has mode $(mode_of "$SETTINGS")"
keys Enter
wait_for "the message saying it was made private" screen_says "could be read by others: it is now private (mode 600)."
keys Enter
wait_for "the main menu bar" at 2 54 "Utilities"
keys Escape
expect_exit 0

# ---- a malformed identifier: one line naming the file, exit 2
STEP="a malformed identifier"
printf 'owner = TOOLONGID\n' >"$SETTINGS"
: >"$PROGRAM_ERRORS"
start_default
expect_exit 2
grep -qF "the owner identifier in the settings file $SETTINGS must be 7 ASCII characters" "$PROGRAM_ERRORS" \
  || fail "the error output: $(cat "$PROGRAM_ERRORS")"
[ "$(wc -l <"$PROGRAM_ERRORS")" = 1 ] || fail "more than one line: $(cat "$PROGRAM_ERRORS")"
grep -qF TOOLONGID "$PROGRAM_ERRORS" && fail "the identifier was shown"
echo "PASS"
