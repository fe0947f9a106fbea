#!/usr/bin/env bash
# The Debian package end to end: scripts/package builds it (a release
# build, cpack, lintian with no errors); its contents are checked with
# dpkg-deb; it is unpacked with dpkg -x into a scratch directory (nothing
# is installed on the machine) and the unpacked program runs from there:
# --version, then in tmux on a new data directory, where the main screen
# shows the delivered help pages and a Title list is viewed through the
# unpacked page program.
set -u

SOURCE=${CINETROVE_SOURCE:?set CINETROVE_SOURCE to the source directory}
. "$(dirname "$0")/lib/tmux.sh"
start_private_tmux package
WAIT_TRIES=500

STEP="building the package"
deb=$(CINETROVE_JOBS=${CINETROVE_JOBS:-4} CINETROVE_PACKAGE_BUILD=${CINETROVE_PACKAGE_BUILD:-$SOURCE/build-package} \
  "$SOURCE/scripts/package" 2>"$WORK/package.log" | tail -n 1)
[ -n "$deb" ] && [ -f "$deb" ] || { cat "$WORK/package.log"; fail "scripts/package made no package"; }
case $(basename "$deb") in
  cinetrove_*_amd64.deb) ;;
  *) fail "the package is named $(basename "$deb")" ;;
esac

STEP="the package's contents"
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')
for want in "-rwxr-xr-x ./usr/bin/cinetrove" "-rwxr-xr-x ./usr/libexec/cinetrove/page" \
  "-rw-r--r-- ./usr/share/cinetrove/help_pages.txt" "-rw-r--r-- ./usr/share/cinetrove/help_window.txt" \
  "-rw-r--r-- ./usr/share/cinetrove/sorts.txt" "-rw-r--r-- ./usr/share/cinetrove/settings.default" \
  "-rw-r--r-- ./usr/share/man/man1/cinetrove.1.gz" "-rw-r--r-- ./usr/share/applications/cinetrove.desktop" \
  "-rw-r--r-- ./usr/share/doc/cinetrove/copyright" "-rw-r--r-- ./usr/share/doc/cinetrove/changelog.gz" \
  "-rw-r--r-- ./usr/share/doc/cinetrove/README.md"; do
  grep -qxF -- "$want" <<<"$contents" || fail "the package lacks \"$want\"; it holds:
$contents"
done
grep -q "cinetrove-setup\|cinetrove_tests\|\.a$" <<<"$contents" && fail "the package holds build or test files"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsqlcipher libncursesw libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "the package has no description"
grep -qx "Terminal=true" <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/cinetrove.desktop) \
  || fail "the desktop file does not ask for a terminal"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/cinetrove.1.gz | gzip -dc | grep -q "^\.SH EXIT STATUS" \
  || fail "the manual page has no exit status section"

STEP="unpacking"
root=$WORK/unpacked
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
program=$root/usr/bin/cinetrove
version=$("$program" --version) || fail "the unpacked program's --version failed"
[ "$version" = "cinetrove $(dpkg-deb -f "$deb" Version)" ] || fail "--version says \"$version\""
"$program" --help | grep -q "^Usage: cinetrove" || fail "--help"

STEP="the unpacked program in a terminal"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME"
DATA=$WORK/catalogue
PROGRAM_ERRORS=$WORK/stderr
start_pane "$WORK" "env TERM=tmux-256color HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' \
XDG_DATA_HOME='$XDG_DATA_HOME' PATH=/usr/bin:/bin '$program' --data '$DATA' 2>>'$PROGRAM_ERRORS'"
wait_for "the message about the new identifier" screen_says "A new owner identifier now enciphers this catalogue."
keys Enter Enter Enter
wait_for "the main menu bar" at 2 54 "Utilities"
want=$(awk '$1 == "@page" { on = ($2 == "MainMenu" && $3 == "Choice1"); next } on && !/^[#@]/ { print; exit }' \
  "$SOURCE/delivered/help_pages.txt")
wait_for "the delivered help page of Films" at 23 1 "$want"

# A Title list to the screen: the unpacked page program shows it, found in
# libexec/cinetrove of the unpacked tree (PATH holds no page program).
keys Home Right Right Enter  # the Reports pull-down
wait_for "the Reports pull-down" screen_says "Description List"
keys Home Enter  # Title List
wait_for "the report set-up form" screen_says "Choose Sort Order:"
keys Enter
wait_for "the pick list of sort orders" screen_says "Tape Number, Counter"
keys Home Down Down Down Down Down Enter  # Title, Episode
wait_for "the destination dialog" screen_says "Please choose a destination"
keys Home Right Enter Enter  # Screen
wait_for "the page program" row_says 25 '#CON#.$$$'
row_says 1 "Cinetrove    version 2.5" || fail "the page program does not show the title line"
screen_says "Sorted on: Title, Episode" || fail "the page program does not show the heading"
shown_by=
for pid in $(pgrep -x page); do shown_by="$shown_by $(readlink "/proc/$pid/exe")"; done
grep -qF "$root/usr/libexec/cinetrove/page" <<<"$shown_by" || fail "the page program running is$shown_by"
keys Escape
wait_for "the redirect dialog" screen_says "Redirect Report to Printer or File?"
echo "PASS"
