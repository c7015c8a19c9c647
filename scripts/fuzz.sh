#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (LP_FUZZ_SECONDS,
# 20 s by default) from a seed corpus of the test fixtures. The inputs kept in
# tests/fixtures/fuzz/<target>/ run first as regression cases. Any crash, sanitizer report,
# leak or hang fails; the input is left in build-fuzz/artifacts/ to be kept as a fixture.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${LP_FUZZ_SECONDS:-20}
CXX=$(command -v clang++-14 || command -v clang++)
. scripts/common.sh
configure build-fuzz -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_FUZZ=ON -DLP_TESTS=OFF -DLP_BENCH=OFF
TARGETS=(Kestrel Ssam Trj Rete Zone Frequenze)
cmake --build build-fuzz -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

sanitizer_env
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export TMPDIR="$WORK"
mkdir -p build-fuzz/artifacts
F=tests/fixtures
seeds() {
  case $1 in
    Kestrel) ls $F/kestrel_*.txt $F/ssam_esempio_convertita.txt ;;
    Ssam) ls $F/ssam_*.csv ;;
    Trj) ls $F/trj/[lb]e_*.trj $F/malformed/t_*.trj ;;
    Rete) ls $F/rete.txt $F/malformed/rete_* ;;
    Zone) ls $F/malformed/zone_* ;;
    Frequenze) ls $F/malformed/freq_* ;;
  esac
}
for t in "${TARGETS[@]}"; do
  bin=./build-fuzz/bin/fuzz_$t
  if [ -d "$F/fuzz/$t" ]; then
    echo "== fuzz_$t: regression inputs"
    "$bin" "$F"/fuzz/"$t"/* > "$WORK/$t.log" 2>&1 || { cat "$WORK/$t.log"; exit 1; }
  fi
  mkdir -p "$WORK/corpus_$t" "$WORK/seeds_$t"
  cp $(seeds "$t") "$WORK/seeds_$t/"
  echo "== fuzz_$t: ${SECONDS_EACH} s"
  if ! "$bin" -max_total_time="$SECONDS_EACH" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build-fuzz/artifacts/$t-" -print_final_stats=1 \
       "$WORK/corpus_$t" "$WORK/seeds_$t" > "$WORK/$t.log" 2>&1; then
    tail -60 "$WORK/$t.log"
    echo "fuzz_$t failed; the input is in build-fuzz/artifacts/"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|cov:" "$WORK/$t.log" | tail -2
done
echo "fuzz run: no crash"
