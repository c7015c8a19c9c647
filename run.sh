#!/usr/bin/env bash
# Installs what is missing, builds, and launches the application.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/lantern-pilot "$@"
