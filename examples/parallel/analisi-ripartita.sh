#!/usr/bin/env bash
# A pooled multiple analysis of a dataset folder with GNU parallel, on this machine or on
# several hosts, then the merge.
#
#   examples/parallel/analisi-ripartita.sh OUT_FOLDER OPTIONS...
#
# Environment: SHARDS (default: the number of cores), CLI (lantern-pilot-cli), PARTIALS
# (default OUT_FOLDER.partials), HOSTS (GNU parallel's --sshlogin list, e.g. "4/ws1,4/ws2,:";
# the folder, the program and PARTIALS must then have the same path on every host).
set -euo pipefail
[ $# -ge 3 ] || { sed -n '2,9p' "$0"; exit 2; }
out=$(realpath -m "$1")
shift
shards=${SHARDS:-$(nproc)}
cli=$(realpath "$(command -v "${CLI:-lantern-pilot-cli}")")
partials=$(realpath -m "${PARTIALS:-$out.partials}")
mkdir -p "$partials"

remote=()
[ -n "${HOSTS:-}" ] && remote=(--sshlogin "$HOSTS")
# Status 3 (files skipped, recorded in the partial results) is a finished shard.
printf -v settings ' %q' "$@"
seq 1 "$shards" | parallel --halt now,fail=1 --joblog "$partials/jobs.log" "${remote[@]}" \
  "$(printf '%q' "$cli") --quiet$settings multiple --shard {}/$shards \
   --partial $(printf '%q' "$partials") || [ \$? -eq 3 ]"
# A failed shard can be run again alone (same command, --shard K/N): it replaces its files.
rc=0
"$cli" --quiet merge --partial "$partials" --out "$out" || rc=$?
[ "$rc" -eq 0 ] || [ "$rc" -eq 3 ] || exit "$rc"
echo "merged into $out"
