#!/usr/bin/env bash
# Runs examples/slurm on a one-node Slurm cluster started here, on a copy of the sample
# replications, and checks that the merged folder equals a local pooled run's "Tabelle".
# Installs Debian's slurm-wlm and munge when missing; starts munged, slurmctld and slurmd as
# root with a configuration in a temporary folder; stops them (by their process ids) and
# removes the folder on every exit path. Every wait has a time limit.
# Environment: CLI (default build/bin/lantern-pilot-cli), LP_SHARED_DATA (sample data; the
# study in examples/roundabout when it is missing),
# SHARDS (array tasks, default 2), SLURM_LOCAL_TIMEOUT (seconds for the jobs, default 600).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cli=$(realpath "${CLI:-build/bin/lantern-pilot-cli}")
# The sample replications; without them, the same study kept in examples/.
data=$(realpath -m "${LP_SHARED_DATA:-$root/../shared/data}")/replications
[ -d "$data/kestrel" ] || data=$root/examples/roundabout
shards=${SHARDS:-2}
job_timeout=${SLURM_LOCAL_TIMEOUT:-600}
started=$(date +%s)

say() { echo "slurm-local: $*"; }
fail() { echo "slurm-local: FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "must run as root (slurmd starts jobs as their user)"
[ -x "$cli" ] || fail "no $cli: build lantern-pilot-cli first"
[ -d "$data/kestrel" ] || fail "no sample replications at $data"

missing=()
for p in slurm-wlm munge; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  timeout 900 apt-get update -qq
  DEBIAN_FRONTEND=noninteractive timeout 900 apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

work=$(mktemp -d /tmp/lp-slurm.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  # Jobs still queued or running are cancelled while the daemons can still end them (their
  # step daemons would outlive slurmd otherwise).
  if [ -n "${SLURM_CONF:-}" ] && [ ${#pids[@]} -gt 1 ]; then
    scancel --quiet --user=root 2>/dev/null || true
    for _ in $(seq 1 30); do
      [ -z "$(timeout 5 squeue -h -o %i 2>/dev/null)" ] && break
      sleep 1
    done
  fi
  # Newest first: the node, then the controller, then munge.
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill -TERM "${pids[k]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$rc" -ne 0 ]; then
    for log in "$work"/*.log "$work"/merged.partials/*.log; do
      [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done >&2
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# wait_for SECONDS WHAT COMMAND...: polls until COMMAND succeeds.
wait_for() {
  local limit=$(($(date +%s) + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$(date +%s)" -lt "$limit" ] || fail "timed out waiting for $what"
    sleep 1
  done
}

# munge with its own key and socket, in the foreground so that its pid is ours.
mkdir -p "$work/munge" "$work/state" "$work/spool"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
munged -F --force --key-file="$work/munge/munge.key" --socket="$work/munge/munge.sock" \
  --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
  --log-file="$work/munged.log" > "$work/munged.out.log" 2>&1 &
pids+=($!)
wait_for 20 "munged" test -S "$work/munge/munge.sock"

host=$(hostname -s)
port=$((20000 + RANDOM % 20000))
export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" <<CONF
ClusterName=lplocal
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.sock
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
MinJobAge=600
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=lp Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -D -i -f "$SLURM_CONF" > "$work/slurmctld.out.log" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" > "$work/slurmd.out.log" 2>&1 &
pids+=($!)
node_idle() { [ "$(sinfo -h -n "$host" -o %t 2>/dev/null)" = idle ]; }
wait_for 60 "the node to become idle" node_idle
say "one-node cluster up ($(nproc) cores) after $(($(date +%s) - started)) s"

# The same copy of the replications twice: one for the local run, one for the cluster.
settings=(--network "$data/network.txt" --show-table --frequencies)
for d in local cluster; do
  mkdir -p "$work/$d"
  cp "$data"/kestrel/*.txt "$work/$d/"
done
first=$(cd "$work/local" && ls | head -n 1)
rc=0
"$cli" --quiet --kestrel "$work/local/$first" "${settings[@]}" multiple > /dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "local pooled run ended with status $rc"

out=$(cd "$work" && SHARDS=$shards CLI="$cli" "$root/examples/slurm/analisi-ripartita.sh" "$work/merged" \
  --kestrel "$work/cluster/$first" "${settings[@]}")
say "$out"
merge_job=$(sed -n 's/.*merge: job \([0-9]*\).*/\1/p' <<< "$out")
[ -n "$merge_job" ] || fail "no merge job id in: $out"
job_state() { scontrol show job "$1" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p'; }
merge_ended() {
  case "$(job_state "$merge_job")" in
    COMPLETED) return 0 ;;
    PENDING | RUNNING | CONFIGURING | COMPLETING) return 1 ;;
    *) fail "merge job $merge_job: $(scontrol show job "$merge_job" | grep -o 'JobState=[^ ]*\|Reason=[^ ]*' | tr '\n' ' ')" ;;
  esac
}
wait_for "$job_timeout" "the merge job" merge_ended

# Every file byte for byte; the summary's elapsed-time line is wall-clock time, compared
# with its value blanked.
mask() { sed 's/^\(Tempo impiegato:\t\).*/\1hh:mm:ss/' "$1"; }
[ "$(cd "$work/local/Tabelle" && ls)" = "$(cd "$work/merged" && ls)" ] || {
  diff <(cd "$work/local/Tabelle" && ls) <(cd "$work/merged" && ls) >&2 || true
  fail "the merged folder holds other files than the local run's"
}
count=0
while IFS= read -r name; do
  if ! cmp -s "$work/local/Tabelle/$name" "$work/merged/$name"; then
    case "$name" in
      "Valori medi "*) cmp -s <(mask "$work/local/Tabelle/$name") <(mask "$work/merged/$name") ||
        fail "$name differs" ;;
      *) fail "$name differs" ;;
    esac
  fi
  count=$((count + 1))
done < <(cd "$work/local/Tabelle" && ls)
say "PASSED: $count files equal after $shards shards and a merge on Slurm ($(($(date +%s) - started)) s)"
