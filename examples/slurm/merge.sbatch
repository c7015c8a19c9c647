#!/usr/bin/env bash
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
# Merges every shard's partial results into the pooled output folder.
# Arguments: CLI PARTIALS OUT_FOLDER
set -euo pipefail
rc=0
"$1" --quiet merge --partial "$2" --out "$3" || rc=$?
[ "$rc" -eq 0 ] || [ "$rc" -eq 3 ] || exit "$rc"
