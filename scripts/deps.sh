# Sourced by scripts/run and scripts/test: installs the Debian packages that
# building and testing need, when they are missing and we may install.
cinetrove_need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  elif command -v sudo >/dev/null 2>&1; then
    echo "Installing with sudo: ${missing[*]}"
    sudo apt-get update -qq || true
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Cinetrove needs these Debian packages: ${missing[*]}" >&2
    echo "Install them (apt-get install ${missing[*]}) and run this again." >&2
    return 1
  fi
}

CINETROVE_BUILD_PACKAGES=(g++ cmake make pkg-config libsqlcipher-dev libncurses-dev libssl-dev libzip-dev libexpat1-dev)
CINETROVE_TEST_PACKAGES=(clang-format libgtest-dev tmux cups cups-client cups-bsd printer-driver-cups-pdf
  libxml2-utils tellico chromium nodejs)
# The benchmarks (scripts/bench): libvterm reads a pty's output back into a screen.
CINETROVE_BENCH_PACKAGES=(libvterm-dev)
# To make the Debian package (scripts/package) and check it.
CINETROVE_PACKAGE_PACKAGES=(dpkg-dev fakeroot lintian)
