#!/usr/bin/env bash
# Makes docs/images/editor.png, the README's picture: builds the editor (as run.sh does), opens it on a fresh demo
# image on a virtual X server and grabs its main window.
#   tools/screenshot.sh [OUT.png]      (default: docs/images/editor.png)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/docs/images/editor.png}")"
"$here/setup.sh" screenshot
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target tolvane-editor tolvane-cli

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/cli/tolvane-cli" make-demo "$work/demo.bin" >/dev/null
# Under the virtual server the editor starts as on a first run beside the demo, in a screen large enough for its
# laid-out tool windows; the grab waits until the window is there and then a moment for its first paint.
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  "$1" "$2" & editor=$!
  for _ in $(seq 100); do
    xwininfo -name "Tolvane Editor" >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 2
  import -window "Tolvane Editor" "$3"
  kill "$editor"
' grab "$build/src/platform/qt/tolvane-editor" "$work/demo.bin" "$out"
echo "wrote $out"
