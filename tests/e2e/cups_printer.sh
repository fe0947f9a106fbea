#!/usr/bin/env bash
# Printing through a real print spooler (CUPS), end to end: the program
# under tmux prints the Title list of a fixed catalogue on three ports the
# settings map to spooler queues:
#   LPT2 = queue:RAW    a raw queue on a socket with a local listener: the
#                       bytes arrive exactly as the report writer made them
#   LPT1 = text:PDF     a CUPS-PDF printer through the spooler's text
#                       filter: a PDF of at least two pages comes out, with
#                       the report's text drawn on its first page
#   LPT3 = queue:NONE   a queue that does not exist: the message box says
#                       the report was not printed, and why
# Installs CUPS when it is missing, starts cupsd when it is not running
# (and stops it again), and adds and removes its own queues. Needs root;
# without it the test is skipped.
set -u

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: printing through CUPS needs root (to install CUPS, start cupsd and add printers)"
  exit 0
fi

BUILD=${CINETROVE_BUILD:?set CINETROVE_BUILD to the build directory}
SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
PROGRAM=$BUILD/cinetrove
EXPECTED=$SOURCE/tests/e2e/expected/title_list.txt
for p in "$PROGRAM" "$BUILD/cinetrove-setup" "$BUILD/report_catalogue_main"; do
  [ -x "$p" ] || { echo "FAIL: $p is not built"; exit 1; }
done
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
command -v perl >/dev/null || { echo "FAIL: perl is not installed"; exit 1; }

# ---- CUPS with a PDF printer
PACKAGES=(cups cups-client cups-bsd printer-driver-cups-pdf)
missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null 2>&1 || true
  apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}" >/dev/null 2>&1 \
    || { echo "FAIL: cannot install ${missing[*]}"; exit 1; }
fi
for tool in lp lpadmin lpstat pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing after installing CUPS"; exit 1; }
done

export LC_ALL=C.UTF-8
TAG="cinetrove_$$"
PDF_QUEUE="${TAG}_pdf"
RAW_QUEUE="${TAG}_raw"
SOCKET="cinetrove-cups-$$-$RANDOM"
WORK=$(mktemp -d)
DATA=$WORK/data
mkdir -p "$DATA" "$WORK/config/cinetrove"
CUPSD_PID=""
LISTENER_PID=""
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  lpadmin -x "$PDF_QUEUE" 2>/dev/null
  lpadmin -x "$RAW_QUEUE" 2>/dev/null
  [ -n "$LISTENER_PID" ] && kill "$LISTENER_PID" 2>/dev/null
  [ -n "$CUPSD_PID" ] && kill "$CUPSD_PID" 2>/dev/null
  [ -n "${NEW_PDF:-}" ] && rm -f "$NEW_PDF"
  rm -rf "$WORK"
}
trap cleanup EXIT

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  /usr/sbin/cupsd -f >"$WORK/cupsd.log" 2>&1 &
  CUPSD_PID=$!
  for ((i = 0; i < 100; i++)); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
  lpstat -r 2>/dev/null | grep -q "is running" || { echo "FAIL: cupsd did not start"; cat "$WORK/cupsd.log"; exit 1; }
fi

# The raw queue's printer: a listener on a free local port that keeps
# what it receives.
perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 5, ReuseAddr => 1) or die "$!";
  open(my $p, ">", $ARGV[0]) or die; print $p $s->sockport; close $p;
  while (my $c = $s->accept) {
    open(my $o, ">>", $ARGV[1]) or die; binmode $o;
    my $b; while (sysread($c, $b, 65536)) { print $o $b } close $o; close $c;
  }' "$WORK/port" "$WORK/raw.out" &
LISTENER_PID=$!
for ((i = 0; i < 100; i++)); do [ -s "$WORK/port" ] && break; sleep 0.05; done
[ -s "$WORK/port" ] || { echo "FAIL: the listener did not start"; exit 1; }

lpadmin -p "$PDF_QUEUE" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
  || { echo "FAIL: cannot add the PDF printer"; exit 1; }
lpadmin -p "$RAW_QUEUE" -E -v "socket://127.0.0.1:$(cat "$WORK/port")" 2>/dev/null \
  || { echo "FAIL: cannot add the raw printer"; exit 1; }

cat >"$WORK/config/cinetrove/settings" <<EOF
owner = E2ETEST
lpt1 = text:$PDF_QUEUE
lpt2 = queue:$RAW_QUEUE
lpt3 = queue:${TAG}_none
EOF
export XDG_CONFIG_HOME=$WORK/config
"$BUILD/cinetrove-setup" "$SOURCE/delivered" "$DATA" >/dev/null || { echo "FAIL: setup of the delivered data"; exit 1; }
"$BUILD/report_catalogue_main" "$DATA" || { echo "FAIL: the catalogue could not be written"; exit 1; }

# Where CUPS-PDF puts its files, and the PDFs there now.
PDF_DIRS=("$HOME/PDF" /var/spool/cups-pdf/ANONYMOUS /var/spool/cups-pdf/root)
pdfs() { find "${PDF_DIRS[@]}" -maxdepth 1 -name '*.pdf' 2>/dev/null | sort; }
pdfs >"$WORK/pdfs.before"

# ---- the program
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
fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  echo "--------------"
  exit 1
}
wait_for() {  # what tries command...
  local what=$1 tries=$2
  shift 2
  local i
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}
screen_says() { screen | grep -qF -- "$1"; }
screen_lacks() { ! screen | grep -qF -- "$1"; }
keys() { t send-keys -t "$SESSION" "$@"; sleep 0.1; }
exit_status() { screen | sed -n 's/^.*cinetrove exited with \([0-9]*\)$/\1/p'; }
pane_ended() { [ -n "$(exit_status)" ]; }

t new-session -d -s "$SESSION" -x 80 -y 25 -c "$DATA" \
  "env TERM=tmux-256color XDG_CONFIG_HOME='$WORK/config' '$PROGRAM' --data '$DATA'; echo \"cinetrove exited with \$?\"; sleep 600" \
  || fail "cannot start $PROGRAM"
wait_for "the main menu bar" 200 screen_says "Utilities"
keys Home Right Right Enter  # the Reports pull-down
wait_for "the Reports pull-down" 200 screen_says "Description List"

# The Title list, in title order, on printer port $1.
print_title_list_on() {
  keys Home Enter  # Title List
  wait_for "the report set-up form" 200 screen_says "Choose Sort Order:"
  keys Enter
  wait_for "the pick list" 200 screen_says "Tape Number, Counter"
  keys Home Down Down Down Down Down Enter  # "Title, Episode"
  wait_for "the destination dialog" 200 screen_says "Please choose a destination"
  keys Home Enter Home  # Printer
  local i
  for ((i = 1; i < $1; i++)); do keys Right; done
  keys Enter Enter
}
report_done() {
  screen_lacks "Running Report" && screen_lacks "Please choose a destination" &&
    screen_lacks "Choose Sort Order:" && screen_says "Description List"
}

# ---- raw: the exact bytes
print_title_list_on 2
wait_for "the report to end" 400 report_done
size=$(stat -c %s "$EXPECTED")
wait_for "the raw printer to receive the report" 1200 sh -c "[ \"\$(stat -c %s '$WORK/raw.out' 2>/dev/null || echo 0)\" -ge $size ]"
sleep 0.5
cmp -s "$WORK/raw.out" "$EXPECTED" || { cmp "$WORK/raw.out" "$EXPECTED" | head -1; fail "the raw queue did not get the report's bytes"; }

# ---- a PDF printer through the text filter
print_title_list_on 1
wait_for "the report to end" 400 report_done
new_pdf() { comm -13 "$WORK/pdfs.before" <(pdfs) | head -1; }
wait_for "a PDF from CUPS-PDF (in ${PDF_DIRS[*]})" 1200 sh -c "[ -n \"\$(find ${PDF_DIRS[*]} -maxdepth 1 -name '*.pdf' -newer '$WORK/pdfs.before' 2>/dev/null)\" ]"
sleep 1  # let CUPS-PDF finish writing it
NEW_PDF=$(new_pdf)
[ -n "$NEW_PDF" ] || fail "no new PDF"
pages=$(pdfinfo "$NEW_PDF" 2>/dev/null | sed -n 's/^Pages: *//p')
[ -n "$pages" ] && [ "$pages" -ge 2 ] || fail "the PDF $NEW_PDF has ${pages:-no} pages, expected at least 2"
# Its first page drawn in grey: the report's lines are dark pixels on white.
pdftoppm -gray -r 40 -f 1 -l 1 "$NEW_PDF" "$WORK/page" 2>/dev/null || fail "pdftoppm cannot draw $NEW_PDF"
dark=$(perl -0777 -ne '
  s/^P5\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s//s or die "not a PGM\n";
  my $n = () = /[\x00-\x7f]/g; print $n' "$WORK"/page-*.pgm)
[ "${dark:-0}" -ge 300 ] || fail "the first page of the PDF shows no text (${dark:-0} dark pixels)"

# ---- a queue that does not exist: said so
print_title_list_on 3
wait_for "the message that the report was not printed" 400 \
  screen_says "The report was not printed: The printer or class does not exist."
keys Enter
wait_for "the report to end" 400 report_done

keys Escape Escape
wait_for "the program to end" 200 pane_ended
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status), expected 0"
echo "PASS: through CUPS: raw bytes on a socket queue, a $pages-page PDF with text ($dark dark pixels on page 1), a missing queue told"
