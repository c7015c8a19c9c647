#!/usr/bin/env bash
# Submits a pooled multiple analysis of a dataset folder to Slurm: one array task per shard,
# then a merge job that starts only when every shard ended well.
#
#   examples/slurm/analisi-ripartita.sh OUT_FOLDER OPTIONS...
#
# OPTIONS are the lantern-pilot-cli options before the command, as for a local "multiple":
# a trajectory file of the folder (--kestrel FILE, --ssam FILE, ...; the folder's whole list is
# analysed), the network and the settings. The folder, the program and OUT_FOLDER must be on
# storage that every node sees; relative paths are read from the submitting folder.
# Environment: SHARDS (tasks, default 4), CLI (lantern-pilot-cli), PARTIALS (the partial
# results' folder, default OUT_FOLDER.partials), SBATCH_EXTRA (further sbatch options, e.g.
# "--partition=long --time=02:00:00"), MERGE_SBATCH_EXTRA (the merge job's own, e.g.
# "--mem=128G": it holds the pooled value lists).
set -euo pipefail
[ $# -ge 3 ] || { sed -n '2,14p' "$0"; exit 2; }
out=$(realpath -m "$1")
shift
shards=${SHARDS:-4}
cli=$(realpath "$(command -v "${CLI:-lantern-pilot-cli}")")
partials=$(realpath -m "${PARTIALS:-$out.partials}")
here=$(dirname "$(realpath "$0")")
mkdir -p "$partials"

# One task per shard; a task that failed can be resubmitted alone (sbatch --array=K-1 ...):
# it replaces its partial results.
shard_job=$(sbatch --parsable ${SBATCH_EXTRA:-} --array=0-$((shards - 1)) --job-name=lp-shard \
  --output="$partials/shard-%a.log" \
  "$here/shard.sbatch" "$cli" "$shards" "$partials" "$@")
shard_job=${shard_job%%;*}

merge_job=$(sbatch --parsable ${SBATCH_EXTRA:-} ${MERGE_SBATCH_EXTRA:-} --dependency=afterok:"$shard_job" --job-name=lp-merge \
  --output="$partials/merge.log" \
  "$here/merge.sbatch" "$cli" "$partials" "$out")
merge_job=${merge_job%%;*}
echo "shards: job $shard_job (array of $shards), merge: job $merge_job -> $out"
