#!/usr/bin/env bash
# Installs from Debian's packages what is missing for one purpose:
#   setup.sh run    what building and running the editor, tolvane-cli and the Python module need (run.sh)
#   setup.sh test   that, and the test tools as well (test.sh): clang and its sanitizer runtimes, GoogleTest,
#                   Google Benchmark, Tiled, strace, Xvfb with the XTest headers (the pointer benchmark), pytest,
#                   and lintian with dpkg-dev for the package test
#   setup.sh screenshot   what running the editor needs, with Xvfb, xwininfo and ImageMagick to grab its window
#                   (tools/screenshot.sh)
set -euo pipefail
purpose="${1:-test}"
packages=(cmake ninja-build g++ qt6-base-dev zlib1g-dev libpng-dev pybind11-dev python3-dev)
case "$purpose" in
  run) ;;
  test) packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev tiled strace xvfb xauth
                   libxtst-dev lintian dpkg-dev python3-pytest) ;;
  screenshot) packages+=(xvfb xauth x11-utils imagemagick) ;;
  *) echo "usage: setup.sh run|test|screenshot" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
