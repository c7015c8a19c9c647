#!/usr/bin/env bash
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
# One shard of the pooled analysis: array task i analyses shard i+1 of N.
# Arguments: CLI N PARTIALS OPTIONS...
set -euo pipefail
cli=$1 shards=$2 partials=$3
shift 3
# Status 3: some files of the shard failed to load; they are recorded as skipped and the
# merge reports them, so the task still counts as done.
rc=0
"$cli" --quiet "$@" multiple --shard "$((SLURM_ARRAY_TASK_ID + 1))/$shards" \
  --partial "$partials" || rc=$?
[ "$rc" -eq 0 ] || [ "$rc" -eq 3 ] || exit "$rc"
