#!/usr/bin/env bash
# Builds the core with AddressSanitizer and UndefinedBehaviorSanitizer, runs the core tests and
# one multiple analysis of a sample folder under them. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_SANITIZE=ON -DLP_BENCH=OFF
TARGETS=(test_base test_model test_readers test_engine test_maps test_analyses test_cli lantern-pilot-cli)
cmake --build build-asan -j "$(nproc)" --target "${TARGETS[@]}"

sanitizer_env
export QT_QPA_PLATFORM=offscreen
for t in "${TARGETS[@]}"; do
  [[ $t == test_* ]] || continue
  echo "== $t (sanitized)"
  ./build-asan/bin/"$t" --gtest_brief=1
done

# The sample data sit beside the repository; LP_SHARED_DATA points elsewhere when needed.
SHARED=${LP_SHARED_DATA:-$PWD/../shared/data}
if [ -d "$SHARED/replications/kestrel" ]; then
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"' EXIT
  cp -r "$SHARED/replications/kestrel" "$WORK/"
  echo "== multiple analysis (sanitized)"
  ./build-asan/bin/lantern-pilot-cli --kestrel "$WORK/kestrel/$(ls "$WORK/kestrel" | head -1)" \
      --network "$SHARED/replications/network.txt" --frequencies multiple > /dev/null 2> "$WORK/cli.err" ||
      { cat "$WORK/cli.err"; exit 1; }
  ls "$WORK/kestrel/Tabelle" | grep -q "Occorrenze"
elif [ "${LP_REQUIRE_SHARED_DATA:-}" = 1 ]; then
  echo "no sample data in $SHARED (LP_REQUIRE_SHARED_DATA=1)" >&2
  exit 1
else
  echo "== no sample data in $SHARED: multiple analysis skipped"
fi
echo "sanitizer run: no reports"
