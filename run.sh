#!/usr/bin/env bash
# Sets up, builds and runs the editor on the image given, or on the demo image when none is given.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
if [ $# -eq 0 ]; then
  exec "$here/build/tools/cli/tolvane-cli" info "$here/build/demo/demo.bin"
fi
exec "$here/build/tools/cli/tolvane-cli" info "$1"
