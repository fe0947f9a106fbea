#!/usr/bin/env bash
# A start that cannot succeed ends at once with one clear line on standard
# error and exit code 2, drawing nothing: an unknown terminal type, a
# terminal that cannot place the cursor (TERM=dumb), no terminal at all, a
# data directory that cannot be used or read, a settings file that cannot
# be read, an unknown verb or option.
# --help and --version print and end with 0.
set -u

. "$(dirname "$0")/lib/tmux.sh"
require_built "$CINETROVE"
start_private_tmux badstart
make_data_dir
export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME"
ERR=$WORK/err

# one_line_error TEXT: the error output is exactly one line holding TEXT.
one_line_error() {
  [ "$(wc -l <"$ERR")" = 1 ] || fail "not one line on standard error: $(cat "$ERR")"
  grep -qF -- "$1" "$ERR" || fail "standard error lacks \"$1\": $(cat "$ERR")"
  grep -q "terminate called\|what()" "$ERR" && fail "an abort: $(cat "$ERR")"
  return 0
}

# in_terminal TERM WHAT TEXT [ARGS...]: started in a tmux pane with TERM
# (and ARGS, or --data DATA), it ends with 2 and TEXT on its error output.
in_terminal() {
  local term=$1 text=$3 args
  STEP=$2
  shift 3
  if [ $# = 0 ]; then args="--data '$DATA'"; else args=$(printf " '%s'" "$@"); fi
  : >"$ERR"
  start_pane "$DATA" "env TERM=$term $RUN_AS '$CINETROVE' $args 2>'$ERR'"
  expect_exit 2 "$STEP"
  one_line_error "$text"
}
RUN_AS=
in_terminal no-such-terminal-type "an unknown TERM" 'the terminal type "no-such-terminal-type" is unknown here'
in_terminal dumb "TERM=dumb" 'the terminal type "dumb" cannot place the cursor'
[ -z "$(ls -A "$DATA")" ] || fail "a start that failed left files in the data directory: $(ls -A "$DATA")"
printf x >"$WORK/plain"
in_terminal xterm "a data directory that is a file" "the data directory $WORK/plain is not a directory" \
  --data "$WORK/plain"
in_terminal xterm "a data directory under a file" \
  "cannot use the data directory $WORK/plain/sub: Not a directory" --data "$WORK/plain/sub"

# A data directory the user may not read. Root reads everything, so the
# program runs as nobody there.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  locked=$WORK/locked
  mkdir -p "$locked" "$WORK/nobody"
  chmod 000 "$locked"
  chmod 755 "$WORK"
  # nobody must reach the program and its delivered files wherever the
  # build lies (a clone in a private temporary folder, say): it runs a
  # copy of them in the work folder.
  built_program=$CINETROVE
  mkdir -p "$WORK/prog"
  cp "$CINETROVE" "$(dirname "$CINETROVE")/settings.default" "$WORK/prog/"
  cp -r "$(dirname "$CINETROVE")/share" "$WORK/prog/"
  chmod -R a+rX "$WORK/prog"
  CINETROVE=$WORK/prog/cinetrove
  chown nobody "$WORK/nobody"
  RUN_AS="HOME=$WORK/nobody XDG_CONFIG_HOME=$WORK/nobody XDG_DATA_HOME=$WORK/nobody \
setpriv --reuid=nobody --regid=nogroup --clear-groups"
  in_terminal xterm "an unreadable data directory" \
    "cannot read the data directory $locked: Permission denied" --data "$locked"
  RUN_AS=
  # A settings file the user may not read (mode 000): one line naming the
  # file and what to do, exit 2, and nothing made in the data directory.
  conf=$WORK/nobody/conf
  mkdir -p "$conf/cinetrove" "$WORK/nobody/data"
  printf 'owner = E2ETEST\n' >"$conf/cinetrove/settings"
  chmod 000 "$conf/cinetrove/settings"
  chown -R nobody "$WORK/nobody"
  RUN_AS="HOME=$WORK/nobody XDG_CONFIG_HOME=$conf XDG_DATA_HOME=$WORK/nobody \
setpriv --reuid=nobody --regid=nogroup --clear-groups"
  unreadable="cannot read the settings file $conf/cinetrove/settings: Permission denied"
  unreadable+=" (make it yours and readable: chmod 600 $conf/cinetrove/settings)"
  in_terminal xterm "an unreadable settings file" "$unreadable" --data "$WORK/nobody/data"
  STEP="an unreadable settings file, a verb"
  : >"$ERR"
  env $RUN_AS "$CINETROVE" --data "$WORK/nobody/data" export "$WORK/nobody/x.csv" \
    </dev/null >/dev/null 2>"$ERR"
  status=$?
  [ "$status" = 2 ] || fail "exit status $status: $(cat "$ERR")"
  one_line_error "$unreadable"
  [ -z "$(ls -A "$WORK/nobody/data")" ] || fail "files were made: $(ls -A "$WORK/nobody/data")"
  [ -e "$WORK/nobody/x.csv" ] && fail "an export was written"
  [ "$(stat -c %a "$conf/cinetrove/settings")" = 0 ] || fail "the settings file was changed"

  # A verb on a data directory it cannot write, for a user with no
  # settings: it fails, and no identifier is made for a catalogue that was
  # never made.
  STEP="a verb that cannot make its catalogue"
  mkdir -p "$WORK/unwritable"
  chmod 755 "$WORK/unwritable"
  rm -rf "$WORK/nobody/fresh"
  mkdir -p "$WORK/nobody/fresh" && chown nobody "$WORK/nobody/fresh"
  RUN_AS="HOME=$WORK/nobody XDG_CONFIG_HOME=$WORK/nobody/fresh XDG_DATA_HOME=$WORK/nobody \
setpriv --reuid=nobody --regid=nogroup --clear-groups"
  : >"$ERR"
  env $RUN_AS "$CINETROVE" --data "$WORK/unwritable" export "$WORK/nobody/y.csv" \
    </dev/null >/dev/null 2>"$ERR"
  status=$?
  [ "$status" != 0 ] || fail "the export succeeded: $(cat "$ERR")"
  [ -e "$WORK/nobody/fresh/cinetrove/settings" ] && fail "an identifier was made: $(cat "$ERR")"
  grep -q "owner identifier" "$ERR" && fail "a new identifier was told: $(cat "$ERR")"
  [ -z "$(ls -A "$WORK/unwritable")" ] || fail "files were made: $(ls -A "$WORK/unwritable")"

  # A settings folder the user cannot write: no data file is made under
  # the public default instead, not by this start nor by the next; once
  # the folder can be written, the catalogue gets its own identifier.
  roconf=$WORK/nobody/roconf
  mkdir -p "$roconf" "$WORK/nobody/cat2"
  printf 'Title\nVertigo\n' >"$WORK/nobody/f.csv"
  chown -R nobody "$WORK/nobody"
  chmod 555 "$roconf"
  RUN_AS="HOME=$WORK/nobody XDG_CONFIG_HOME=$roconf XDG_DATA_HOME=$WORK/nobody \
setpriv --reuid=nobody --regid=nogroup --clear-groups"
  for run in first second; do
    STEP="a settings folder that cannot be written, $run start"
    env $RUN_AS "$CINETROVE" --data "$WORK/nobody/cat2" import "$WORK/nobody/f.csv" \
      </dev/null >/dev/null 2>"$ERR"
    status=$?
    [ "$status" != 0 ] || fail "the import succeeded: $(cat "$ERR")"
    grep -qF "cannot create the settings folder $roconf/cinetrove: Permission denied" "$ERR" \
      || fail "the folder is not named: $(cat "$ERR")"
    ls "$WORK/nobody/cat2" | grep -qi '\.DAT$' && fail "made under the default: $(ls "$WORK/nobody/cat2")"
  done
  STEP="a settings folder that can be written again"
  chmod 755 "$roconf"
  env $RUN_AS "$CINETROVE" --data "$WORK/nobody/cat2" import "$WORK/nobody/f.csv" \
    </dev/null >/dev/null 2>"$ERR" || fail "the import failed: $(cat "$ERR")"
  [ -f "$roconf/cinetrove/settings" ] || fail "no identifier was made"
  grep -qF "A new owner identifier now enciphers this catalogue." "$ERR" || fail "not told: $(cat "$ERR")"
  RUN_AS=
  CINETROVE=$built_program
fi

# without_terminal WHAT STATUS TEXT ARGS...: run with no terminal.
without_terminal() {
  STEP=$1
  local want=$2 text=$3 status
  shift 3
  : >"$ERR"
  TERM=xterm "$CINETROVE" "$@" </dev/null >"$WORK/out" 2>"$ERR"
  status=$?
  [ "$status" = "$want" ] || fail "exit status $status, expected $want: $(cat "$ERR")"
  [ -z "$text" ] || one_line_error "$text"
}
without_terminal "no terminal" 2 "must be started in a terminal" --data "$DATA"
without_terminal "an unknown verb" 2 'unknown verb "frobnicate" (cinetrove --help lists the verbs)' frobnicate
without_terminal "an unknown option" 2 'unknown option "--frob"' --frob
without_terminal "--data without a directory" 2 "--data needs a directory" --data
STEP="--version"
without_terminal "--version" 0 "" --version
grep -qx "cinetrove [0-9][0-9.]*" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
STEP="--help"
without_terminal "--help" 0 "" --help
grep -q "^Usage: cinetrove" "$WORK/out" || fail "--help printed: $(cat "$WORK/out")"
[ -s "$ERR" ] && fail "--help wrote to standard error: $(cat "$ERR")"

echo "PASS"
