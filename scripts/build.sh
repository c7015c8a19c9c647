#!/usr/bin/env bash
# Configures and builds (Release) into build/; executables land in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
configure build -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build -j "$(nproc)"
