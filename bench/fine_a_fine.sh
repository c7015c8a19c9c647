#!/usr/bin/env bash
# End-to-end figures of the command line on SUMO traffic, as ratios taken in one run:
#   1. `single` with the network on a 5 x 5 grid against the time SUMO's SSM device adds to
#      the simulation of the same traffic;
#   2. `single` with the network on a 10 x 10 grid: microseconds per row, CPU time / wall time;
#   3. what --show-table adds to that run;
#   4. the load (`info`) against `wc -l` on the same warm file, and its peak memory against
#      the bytes of the loaded records;
#   5. with build/bin/bench_run: the indexed run at 200 vehicles against the literal scan.
#
# usage: bench/fine_a_fine.sh [--out DIR] [--cli PATH] [--reps N] [--tools DIR]
#   --out DIR    generated traffic and logs (default /tmp/lantern_bench/e2e); made once, reused
#   --cli PATH   the command line to measure (default build/bin/lantern-pilot-cli)
#   --reps N     repetitions of every timing (default 3); each figure is the median
#   --tools DIR  the SUMO test-data tools (default ../shared/tools beside the project)
#   --no-engine  leave out figure 5
#   --before PATH  also measure another build of the command line (an earlier revision) in the
#                  same repetitions, and print its figures beside
# Needs Debian's `sumo` (netgenerate, netconvert) and /usr/bin/time (package `time`).
# Timings on a shared machine vary: every ratio is taken from runs made one right after the
# other, and the repetitions are printed so that the spread can be read.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
OUT=/tmp/lantern_bench/e2e
CLI="$ROOT/build/bin/lantern-pilot-cli"
REPS=3
TOOLS="$ROOT/../shared/tools"
ENGINE=1
PRIMA=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) OUT="$2"; shift 2;;
    --cli) CLI="$2"; shift 2;;
    --reps) REPS="$2"; shift 2;;
    --tools) TOOLS="$2"; shift 2;;
    --no-engine) ENGINE=0; shift;;
    --before) PRIMA="$2"; shift 2;;
    -h|--help) sed -n '2,21p' "$0"; exit 0;;
    *) echo "unknown option $1" >&2; exit 2;;
  esac
done
[ -x "$CLI" ] || { echo "no command line at $CLI: build the lantern-pilot-cli target" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
command -v sumo >/dev/null || { echo "sumo is missing (apt-get install sumo)" >&2; exit 1; }
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

# ---- traffic: 600 recorded seconds at 0.5 s after 300 s of warm-up, as generate_large.sh makes it
genera() {  # NAME GRID DEMAND
  local name=$1 grid=$2 demand=$3
  [ -s "$OUT/$name/kestrel/$name.txt" ] && return
  echo "generating $name ($grid x $grid grid, $demand veh/h)..." >&2
  "$TOOLS/generate_large.sh" "$OUT/$name" --grid "$grid" --demand "$demand" --duration 600 --step 0.5 \
    --name "$name" > "$OUT/$name.log" 2>&1
}
genera g5 5 3000
genera g10 10 12000

# The SSM figure needs the SUMO network and routes of the 5 x 5 traffic, which generate_large.sh
# does not keep: the same scenario (same seeds, same demand) is built again into a work folder.
SUMO_WORK="$OUT/g5_sumo"
if [ ! -s "$SUMO_WORK/routes.rou.xml" ]; then
  echo "building the SUMO files of g5 for the SSM timing..." >&2
  python3 "$TOOLS/make_scenario.py" --kind grid --name g5 --out "$OUT/g5_rifatto" \
    --geom "nx=5,ny=5,xlen=150,ylen=150,lanes=2,attach=100" --net-seed 1 --seeds 1 --step 0.5 \
    --warmup 300 --duration 600 --demand 3000 --stream --no-ssm --no-check --workdir "$SUMO_WORK" \
    > "$OUT/g5_sumo.log" 2>&1
  cmp -s "$OUT/g5_rifatto/kestrel/g5.txt" "$OUT/g5/kestrel/g5.txt" ||
    echo "warning: the rebuilt g5 traffic differs from the generated one" >&2
fi
SUMO=(sumo --xml-validation never --xml-validation.net never -n net.net.xml -r routes.rou.xml --seed 1
      --step-length 0.5 --begin 0 --end 900 --no-step-log --duration-log.disable --time-to-teleport 300)
SSM=(--device.ssm.probability 1 --device.ssm.deterministic --device.ssm.measures "TTC DRAC PET"
     --device.ssm.thresholds "3.0 3.0 2.0" --device.ssm.range 50 --device.ssm.extratime 5
     --device.ssm.trajectories false --device.ssm.file "$OUT/ssm.xml")

# ---- one timed run: "wall user sys maxrss_kB" on the last line of $OUT/tempo
misura() {
  /usr/bin/time -f "%e %U %S %M" -o "$OUT/tempo" "$@" > "$OUT/stdout" 2> "$OUT/stderr" ||
    { echo "failed: $*" >&2; cat "$OUT/stderr" >&2; exit 1; }
  tail -n 1 "$OUT/tempo"
}

G5="$OUT/g5/kestrel/g5.txt"; N5="$OUT/g5/network.txt"
G10="$OUT/g10/kestrel/g10.txt"; N10="$OUT/g10/network.txt"
cat "$G5" "$G10" > /dev/null  # warm files
RIGHE10=$(( $(wc -l < "$G10") - 3 ))
RIGHE5=$(( $(wc -l < "$G5") - 3 ))
echo "g5: $RIGHE5 rows; g10: $RIGHE10 rows; machine load: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"

RISULTATI="$OUT/misure.txt"
: > "$RISULTATI"
for ((k = 1; k <= REPS; k++)); do
  echo "repetition $k/$REPS..." >&2
  (cd "$SUMO_WORK" && echo "sumo $(misura "${SUMO[@]}")") >> "$RISULTATI"
  (cd "$SUMO_WORK" && echo "sumo_ssm $(misura "${SUMO[@]}" "${SSM[@]}")") >> "$RISULTATI"
  echo "wc10 $(misura wc -l "$G10")" >> "$RISULTATI"
  for versione in "" ${PRIMA:+_prima}; do
    cli="$CLI"; [ -z "$versione" ] || cli="$PRIMA"
    echo "single5$versione $(misura "$cli" --quiet --kestrel "$G5" --network "$N5" single)" >> "$RISULTATI"
    echo "single10$versione $(misura "$cli" --quiet --kestrel "$G10" --network "$N10" single)" >> "$RISULTATI"
    echo "single10_table$versione $(misura "$cli" --quiet --show-table --kestrel "$G10" --network "$N10" single)" >> "$RISULTATI"
    echo "info10$versione $(misura "$cli" --quiet --kestrel "$G10" info)" >> "$RISULTATI"
  done
  echo "load $(cut -d' ' -f1 /proc/loadavg) 0 0 0" >> "$RISULTATI"
done

ENGINE_JSON=""
if [ "$ENGINE" = 1 ] && [ -x "$ROOT/build/bin/bench_run" ]; then
  ENGINE_JSON="$OUT/bench_run.json"
  "$ROOT/build/bin/bench_run" --benchmark_filter='BM_Run/vehicles:200/threads:(-1|0)/network:0' \
    --benchmark_min_time=0.5 --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_format=json > "$ENGINE_JSON" 2> /dev/null
fi

python3 - "$RISULTATI" "$RIGHE10" "${ENGINE_JSON:-}" <<'PY'
import json, statistics, sys
righe = {}
for line in open(sys.argv[1]):
    nome, wall, user, sys_, rss = line.split()
    righe.setdefault(nome, []).append((float(wall), float(user) + float(sys_), int(rss)))
rows10 = int(sys.argv[2])
runs = range(len(righe["sumo"]))
med = lambda nome, i: statistics.median(v[i] for v in righe[nome])
W = lambda nome, k: righe[nome][k][0]
C = lambda nome, k: righe[nome][k][1]
def figura(f):
    """The median over the repetitions of a ratio taken within each, and every repetition's."""
    valori = [f(k) for k in runs]
    return "%.2f (runs: %s)" % (statistics.median(valori), " ".join("%.2f" % v for v in valori))

print("\nmedians of %d runs (wall s / CPU s = user + system / peak MB):" % len(runs))
for nome in righe:
    if nome == "load":
        continue
    print("  %-20s %7.3f %7.3f %8.1f" % (nome, med(nome, 0), med(nome, 1), med(nome, 2) / 1024))
print("load average at the end of each repetition: %s" % " ".join("%.1f" % v[0] for v in righe["load"]))
print("On a busy machine wall-clock time includes waiting for a core: read the CPU figures too.")

sizeof_voce = 472
for versione in ("", "_prima"):
    if "single5" + versione not in righe:
        continue
    v = versione
    print("\n%s" % ("this build" if not v else "the build given with --before"))
    print("1. single on g5 / what the SSM device adds to the SUMO run (target <= 0.25)")
    print("   wall: %s" % figura(lambda k: W("single5" + v, k) / (W("sumo_ssm", k) - W("sumo", k))))
    print("   CPU:  %s" % figura(lambda k: C("single5" + v, k) / (C("sumo_ssm", k) - C("sumo", k))))
    print("2. single on g10, microseconds per row (target <= 1.5)")
    print("   wall: %s" % figura(lambda k: W("single10" + v, k) / rows10 * 1e6))
    print("   CPU:  %s" % figura(lambda k: C("single10" + v, k) / rows10 * 1e6))
    print("   CPU / wall (target >= 1.6): %s" % figura(lambda k: C("single10" + v, k) / W("single10" + v, k)))
    print("3. what --show-table adds, % (target <= 30)")
    print("   wall: %s" % figura(lambda k: 100 * (W("single10_table" + v, k) / W("single10" + v, k) - 1)))
    print("   CPU:  %s" % figura(lambda k: 100 * (C("single10_table" + v, k) / C("single10" + v, k) - 1)))
    print("4. load (info) speed / wc -l speed on the warm file (target >= 0.10)")
    print("   wall: %s" % figura(lambda k: W("wc10", k) / W("info10" + v, k)))
    print("   CPU:  %s" % figura(lambda k: C("wc10", k) / C("info10" + v, k)))
    print("   peak memory / bytes of the records (%d rows x %d B; target <= 1.5): %s"
          % (rows10, sizeof_voce, figura(lambda k: righe["info10" + v][k][2] * 1024 / (rows10 * sizeof_voce))))
if len(sys.argv) > 3 and sys.argv[3]:
    b = {x["name"]: x for x in json.load(open(sys.argv[3]))["benchmarks"] if x.get("aggregate_name") == "median"}
    lett = next(v for k, v in b.items() if "threads:-1" in k)["real_time"]
    ind = next(v for k, v in b.items() if "threads:0" in k)["real_time"]
    print("5. run at 200 vehicles, literal / indexed on both cores: %.1fx (target >= 20)" % (lett / ind))
else:
    print("5. not measured: build with -DLP_BENCH=ON for build/bin/bench_run")
PY
