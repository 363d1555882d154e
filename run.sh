#!/usr/bin/env bash
# Sets up, builds (Release) and starts the editor on the image given, or, with none, on the demo image kept in
# the user's data folder (made on first use, so edits to it survive rebuilds).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" run
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
# The whole build without tests: the two programs and what an install or the package holds beside them.
cmake --build "$build"
editor="$build/src/platform/qt/tolvane-editor"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display to open the editor on; start it from a desktop session (or under xvfb-run)." >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  exec "$editor" "$1"
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/tolvane-editor"
demo="$data/demo.bin"
if [ ! -f "$demo" ]; then
  mkdir -p "$data"
  # make-demo writes the settings of a first run beside it: the demo's own pictures, both object layers, the
  # World Map's start room, and the tool windows laid out by the editor.
  "$build/tools/cli/tolvane-cli" make-demo "$demo"
fi
exec "$editor" "$demo"
