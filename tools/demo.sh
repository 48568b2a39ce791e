#!/usr/bin/env bash
# The main job, on a fresh Debian 12 as root: build velimar-native, start the
# headless desktop with a GTK window holding a text field, and let the program
# capture that field and insert dictated text into it, proven. Prints the JSON
# exchange and the field's content read back through AT-SPI, and leaves a
# screenshot of the window in build/demo-screenshot.jpg. It builds in its own
# folder (build/demo), so it never changes what the test command builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh build desktop
tools/configure.sh demo
ninja -C build/demo velimar-native
tools/test-desktop.sh start >/dev/null
trap 'tools/test-desktop.sh stop' EXIT
eval "$(tools/test-desktop.sh env)"
/usr/bin/python3 tools/demo.py build/demo/src/native/velimar-native build/demo-screenshot.jpg
