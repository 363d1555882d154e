#!/usr/bin/env bash
# Sets up, builds (Release) and starts the editor on the image given, or, with none, on the demo image kept in
# the user's data folder (made on first use, so edits to it survive rebuilds).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" run
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target tolvane-editor tolvane-cli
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
  "$build/tools/cli/tolvane-cli" make-demo "$demo"
  # The demo's settings file starts empty: the editor lays its tool windows out itself. It opens in the World
  # Map's start room (0x77) rather than in the empty corner room 0.
  printf '\167' | dd of="$data/tolme.dat" bs=1 seek=311 conv=notrunc status=none
  # Its pictures come from the demo's own graphics, with both object layers shown: option bytes 0, 1 and 4 (the
  # three sheets from the image) and 6, 7 (the layers), at offset 55 + byte.
  for byte in 0 1 4 6 7; do
    printf '\001' | dd of="$data/tolme.dat" bs=1 seek=$((55 + byte)) conv=notrunc status=none
  done
fi
exec "$editor" "$demo"
