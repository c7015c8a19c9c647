#!/usr/bin/env bash
# Builds the core with AddressSanitizer and UndefinedBehaviorSanitizer, runs the core tests and
# one multiple analysis of a sample folder under them. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
LAUNCHER=()
command -v ccache > /dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_SANITIZE=ON -DLP_BENCH=OFF "${LAUNCHER[@]}" > /dev/null
TARGETS=(test_model test_readers test_engine test_maps test_analyses test_cli lantern-pilot-cli)
cmake --build build-asan -j "$(nproc)" --target "${TARGETS[@]}"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
for t in "${TARGETS[@]}"; do
  [[ $t == test_* ]] || continue
  echo "== $t (sanitized)"
  ./build-asan/bin/"$t" --gtest_brief=1
done

DATA="$PWD/../shared/data/replications/kestrel"
if [ -d "$DATA" ]; then
  WORK=$(mktemp -d)
  cp -r "$DATA" "$WORK/"
  echo "== multiple analysis (sanitized)"
  ./build-asan/bin/lantern-pilot-cli --kestrel "$WORK/kestrel/$(ls "$WORK/kestrel" | head -1)" \
      --network "$PWD/../shared/data/replications/network.txt" --frequencies multiple > /dev/null
  ls "$WORK/kestrel/Tabelle" > /dev/null
  rm -rf "$WORK"
fi
echo "sanitizer run: no reports"
