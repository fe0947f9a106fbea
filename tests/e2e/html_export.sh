#!/usr/bin/env bash
# The exported web page in a real browser: a catalogue of 150 films (three
# named ones, one with accents, and generated ones) is imported with
# `cinetrove import`, exported with `cinetrove export` to a page, and
# headless Chromium (Debian's chromium, driven through its DevTools
# protocol by puppeteer-core from npm, installed under the build
# directory) checks narrowing, sorting, paging, a phone's screen and
# printing (tests/e2e/html/check_page.js); then a page of 100,000 films
# must draw one page of rows and still narrow as one types.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
STEP="start"
require_built "$CINETROVE"
command -v node >/dev/null || fail "node is not installed (scripts/deps.sh installs nodejs)"
CHROMIUM=$(command -v chromium || true)
[ -n "$CHROMIUM" ] || fail "chromium is not installed (scripts/deps.sh installs it)"
export CHROMIUM
start_private_tmux html
make_data_dir

STEP="the browser driver"
NODE_DIR=$BUILD/e2e-node
mkdir -p "$NODE_DIR"
cp "$SOURCE/tests/e2e/html/package.json" "$SOURCE/tests/e2e/html/check_page.js" "$NODE_DIR/"
if [ ! -d "$NODE_DIR/node_modules/puppeteer-core" ]; then
  (cd "$NODE_DIR" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent >"$WORK/npm.log" 2>&1) \
    || fail "npm could not install puppeteer-core: $(tail -5 "$WORK/npm.log")"
fi

STEP="a small catalogue"
{
  echo 'Tape,Title,Genre,Rating,Cast,Director,Plot'
  echo '3,Zelig,Comedy,PG,"Woody Allen; Mia Farrow",Woody Allen,A man who becomes anyone.'
  echo '12,Amélie,Comedy,R,Audrey Tautou,Jean-Pierre Jeunet,Paris & a garden gnome.'
  echo '1,Alien,Horror,R,Sigourney Weaver,Ridley Scott,"In space, <no one> hears."'
  for i in $(seq 1 147); do
    printf '%d,Film %03d,%s,NR,Actor %d,,Plot %d\n' $((i % 40 + 2)) "$i" "$([ $((i % 3)) = 0 ] && echo Drama || echo Western)" "$i" "$i"
  done
} >"$WORK/small.csv"
"$CINETROVE" import --data "$DATA" "$WORK/small.csv" >/dev/null 2>"$WORK/err" || fail "import: $(cat "$WORK/err")"
"$CINETROVE" export --data "$DATA" "$WORK/small.html" >/dev/null 2>"$WORK/err" || fail "export: $(cat "$WORK/err")"
grep -qE '<(script|link)[^>]+(src|href)=' "$WORK/small.html" && fail "the page loads something from outside"

STEP="a big catalogue"
mkdir -p "$WORK/big"
awk 'BEGIN { print "Tape,Title,Genre,Cast,Plot"; for (i = 1; i <= 100000; i++) printf "%d,Film %d,Drama,Actor %d,Plot of film %d\n", i % 9999 + 1, i, i % 3000, i }' >"$WORK/big.csv"
"$CINETROVE" import --data "$WORK/big" "$WORK/big.csv" >/dev/null 2>"$WORK/err" || fail "big import: $(cat "$WORK/err")"
"$CINETROVE" export --data "$WORK/big" "$WORK/big.html" >/dev/null 2>"$WORK/err" || fail "big export: $(cat "$WORK/err")"

STEP="the page in chromium"
(cd "$NODE_DIR" && node check_page.js "$WORK/small.html" "$WORK/big.html" 100000) >"$WORK/check.log" 2>&1 \
  || fail "$(cat "$WORK/check.log")"
cat "$WORK/check.log"
echo "PASS"
