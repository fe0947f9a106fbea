#!/usr/bin/env bash
# The four reports end to end: the real program under tmux (80x25) on a
# fixed catalogue of sixteen films. From the Reports pull-down each report
# is printed to a file in a sort order of its own and compared byte for
# byte with its expected file (the date and time on the title lines of
# the Tape and Description lists are checked for their form, then masked).
# The Title list is shown on the screen through the page program and
# redirected to a file; redirected to a name in use it stays in the
# screen file and the program says so; printed on LPT1, which the
# settings map to a file, it arrives there byte for byte. As root, a
# report to a file system with no room left says it could not be written
# completely.
set -u

BUILD=${CINETROVE_BUILD:?set CINETROVE_BUILD to the build directory}
SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
PROGRAM=$BUILD/cinetrove
EXPECTED=$SOURCE/tests/e2e/expected
for p in "$PROGRAM" "$BUILD/page" "$BUILD/cinetrove-setup" "$BUILD/report_catalogue_main"; do
  [ -x "$p" ] || { echo "FAIL: $p is not built"; exit 1; }
done
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
command -v perl >/dev/null || { echo "FAIL: perl is not installed"; exit 1; }

export LC_ALL=C.UTF-8
SOCKET="cinetrove-reports-$$-$RANDOM"
WORK=$(mktemp -d)
DATA=$WORK/data
FULL=$WORK/full
mkdir -p "$DATA" "$WORK/config/cinetrove"
cat >"$WORK/config/cinetrove/settings" <<EOF
owner = E2ETEST
lpt1 = $WORK/lpt1.out
EOF
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  mountpoint -q "$FULL" 2>/dev/null && umount "$FULL"
  rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$WORK/config

"$BUILD/cinetrove-setup" "$SOURCE/delivered" "$DATA" >/dev/null || { echo "FAIL: setup of the delivered data"; exit 1; }
"$BUILD/report_catalogue_main" "$DATA" || { echo "FAIL: the catalogue could not be written"; exit 1; }

cat >"$WORK/tmux.conf" <<'EOF'
set -g exit-empty off
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF
t() { tmux -L "$SOCKET" "$@"; }
t -f "$WORK/tmux.conf" start-server || { echo "FAIL: tmux server did not start"; exit 1; }

SESSION=cinetrove
screen() { t capture-pane -p -t "$SESSION"; }
row() { screen | sed -n "${1}p"; }
fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  echo "--------------"
  exit 1
}
wait_for() {
  local what=$1
  shift
  local i
  for ((i = 0; i < 500; i++)); do
    "$@" && return 0
    sleep 0.02
  done
  fail "$what"
}
screen_says() { screen | grep -qF -- "$1"; }
screen_lacks() { ! screen | grep -qF -- "$1"; }
row_says() { row "$1" | grep -qF -- "$2"; }
exit_status() { screen | sed -n 's/^.*cinetrove exited with \([0-9]*\)$/\1/p'; }
pane_ended() { [ -n "$(exit_status)" ]; }
keys() { t send-keys -t "$SESSION" "$@"; sleep 0.1; }
typed() { t send-keys -t "$SESSION" -l "$1"; sleep 0.1; }

start() {
  t kill-session -t "$SESSION" 2>/dev/null
  t new-session -d -s "$SESSION" -x 80 -y 25 -c "$DATA" \
    "env TERM=tmux-256color XDG_CONFIG_HOME='$WORK/config' '$PROGRAM' --data '$DATA'; echo \"cinetrove exited with \$?\"; sleep 600" \
    || fail "cannot start $PROGRAM"
  wait_for "the main menu bar" screen_says "Utilities"
}

# The Reports pull-down, on the report numbered 1 (Title List) to 4.
REPORTS_OPEN=0
choose_report() {
  if [ $REPORTS_OPEN = 0 ]; then
    keys Home Right Right  # Films, Tapes, Reports
    keys Enter
    wait_for "the Reports pull-down" screen_says "Description List"
    REPORTS_OPEN=1
  fi
  keys Home
  local i
  for ((i = 1; i < $1; i++)); do keys Down; done
  keys Enter
  wait_for "the report set-up form" screen_says "Choose Sort Order:"
}
# The set-up form: the heading as it stands, then the order at this
# place of the pick list (0: "Category, Rating" ... 5: "Title, Episode").
set_up() {
  keys Enter
  wait_for "the pick list" screen_says "Tape Number, Counter"
  keys Home
  local i
  for ((i = 0; i < $1; i++)); do keys Down; done
  keys Enter
  wait_for "the destination dialog" screen_says "Please choose a destination"
}
TITLE_EPISODE=5 TAPE_COUNTER=4 CATEGORY_TITLE=1
to_file() {
  keys End Enter
  typed "$1"
  keys Enter Enter
}
report_done() { screen_lacks "Running Report" && screen_lacks "Choose Sort Order:" && screen_lacks "Please choose a destination" && screen_says "Description List"; }
wait_done() { wait_for "the report to end and the pull-down to return" report_done; }

# Checks the first line's date (mm/dd/yy, a blank for a leading zero of
# the month) and time (hh:mmAM/PM) at their columns, then masks them.
mask_date_time() {  # file date_col time_col
  perl -0777 -i -pe '
    my ($d, $t) = ('"$2"' - 1, '"$3"' - 1);
    my $line = (split /\r/, $_, 2)[0];
    substr($line, $d, 8) =~ m{^[ 1]\d/\d\d/\d\d$} or die "no date at column ".($d+1).": ".substr($line, $d, 8)."\n";
    substr($line, $t, 7) =~ m{^[ 1]\d:\d\d[AP]M$} or die "no time at column ".($t+1).": ".substr($line, $t, 7)."\n";
    substr($_, $d, 8) = "MM/DD/YY";
    substr($_, $t, 7) = "HH:MMAM";
  ' "$1" || fail "the title line of $1 lacks its date or time"
}
same_bytes() {  # got expected what
  cmp -s "$1" "$2" || {
    echo "--- first differing bytes of $3:"
    cmp "$1" "$2" | head -1
    cmp -l "$1" "$2" | head -5
    fail "$3 is not as expected"
  }
}

start

# ---- each report to a file
choose_report 1
set_up $TITLE_EPISODE
to_file "title.txt"
wait_done
same_bytes "$DATA/title.txt" "$EXPECTED/title_list.txt" "the Title list"

choose_report 2
set_up $TAPE_COUNTER
to_file "tape.txt"
wait_done
mask_date_time "$DATA/tape.txt" 5 69
same_bytes "$DATA/tape.txt" "$EXPECTED/tape_list.txt" "the Tape list"

choose_report 3
set_up $CATEGORY_TITLE
to_file "category.txt"
wait_done
same_bytes "$DATA/category.txt" "$EXPECTED/category_list.txt" "the Category list"

choose_report 4
set_up $TITLE_EPISODE
to_file "description.txt"
wait_done
mask_date_time "$DATA/description.txt" 4 71
same_bytes "$DATA/description.txt" "$EXPECTED/description_list.txt" "the Description list"

# ---- the Title list on the screen through the page program, then saved
choose_report 1
set_up $TITLE_EPISODE
keys Home Right Enter Enter  # Screen
wait_for "the page program" row_says 25 '#CON#.$$$'
row_says 1 "Cinetrove    version 2.5" || fail "the page program does not show the title line"
screen_says "Sorted on: Title, Episode" || fail "the page program does not show the heading"
keys Escape
wait_for "the redirect dialog" screen_says "Redirect Report to Printer or File?"
to_file "viewed.txt"
wait_done
same_bytes "$DATA/viewed.txt" "$EXPECTED/title_list.txt" "the Title list saved after viewing"
[ -e "$DATA/#CON#.\$\$\$" ] && fail "the screen file is still there after it was saved"

# ---- redirected to a name in use: both files stay, and the user is told
choose_report 1
set_up $TITLE_EPISODE
keys Home Right Enter Enter
wait_for "the page program" row_says 25 '#CON#.$$$'
keys Escape
wait_for "the redirect dialog" screen_says "Redirect Report to Printer or File?"
to_file "title.txt"
wait_for "the message that the report was not saved" \
  screen_says 'Not saved as title.txt: the report is still in #CON#.$$$'
keys Enter
wait_done
same_bytes "$DATA/#CON#.\$\$\$" "$EXPECTED/title_list.txt" "the screen file left behind"
same_bytes "$DATA/title.txt" "$EXPECTED/title_list.txt" "the file of that name"

# ---- LPT1, which the settings map to a file
choose_report 1
set_up $TITLE_EPISODE
keys Home Enter Home Enter Enter  # Printer, LPT1, begin
wait_done
same_bytes "$WORK/lpt1.out" "$EXPECTED/title_list.txt" "the Title list printed on LPT1"

# ---- a file system with no room left (needs root to mount one)
if [ "$(id -u)" -eq 0 ] && mkdir -p "$FULL" && mount -t tmpfs -o size=16k tmpfs "$FULL" 2>/dev/null; then
  ln -s "$FULL" "$DATA/full"
  choose_report 4
  set_up $TITLE_EPISODE
  to_file "full/desc.txt"
  wait_for "the message that the report was cut short" \
    screen_says "The report could not be written completely."
  keys Enter
  wait_done
  FULL_CHECKED=" and on a full disk"
else
  echo "NOTE: not root or no tmpfs: the full-disk journey was left out"
  FULL_CHECKED=""
fi

keys Escape  # the pull-down
keys Escape  # the main menu bar: the program ends
wait_for "the program to end" pane_ended
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status), expected 0"

echo "PASS: the four reports to files, on the screen and redirected, on LPT1 mapped to a file${FULL_CHECKED}"
