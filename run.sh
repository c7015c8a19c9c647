#!/usr/bin/env bash
# Installs what is missing, builds, and launches the application.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
# Until the user has picked folders of their own, the file dialogs open in the example study.
export LANTERN_PILOT_START_DIR="${LANTERN_PILOT_START_DIR:-$PWD/examples}"
exec ./build/bin/lantern-pilot "$@"
