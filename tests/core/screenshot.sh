#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
# Grabs every page of the main window (the data page also with rows and the link check's progress) and the graph window at 800 x 700 under a virtual X display:
#   tests/core/screenshot.sh BUILD_FOLDER [OUTPUT_FOLDER]   (output defaults to /tmp/lintravo-screens)
set -euo pipefail
build=${1:?usage: screenshot.sh BUILD_FOLDER [OUTPUT_FOLDER]}
output=${2:-/tmp/lintravo-screens}
tool="$build/tests/core/main_window/main_window_screenshots"
[[ -x $tool ]] || { echo "build $tool first" >&2; exit 1; }
mkdir -p "$output"

# -displayfd lets Xvfb pick a free display number and tell us which.
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 50); do [[ -s $fd_file ]] && break; sleep 0.1; done
display=$(head -n1 "$fd_file")
[[ -n $display ]] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$tool" "$output"
