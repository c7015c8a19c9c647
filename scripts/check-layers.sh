#!/usr/bin/env bash
# Fails when a dependency points up the layers.
#
# The layers and what each may use (the same edges as the target_link_libraries lines of
# src/<layer>/CMakeLists.txt; a layer always uses itself):
#
#   base                                  generic infrastructure, no domain meaning
#   model     -> base
#   readers   -> model, base
#   engine    -> model, base
#   maps      -> model, base
#   analyses  -> readers, engine, maps, model, base
#   ui        -> analyses and everything it may use
#   cli       -> analyses and everything it may use
#   app       -> ui and everything it may use
#
# readers, engine and maps are siblings: none of them uses another.
#
# Checked:
#   1. every quoted include in src/, tests/, bench/ and fuzz/ that names a layer
#      ("layer/File.h") against the table. tests/<layer>/ counts as <layer> (each test binary
#      links its own layer); the helpers at the top of tests/ as model; bench/ and fuzz/ as
#      analyses (they link it);
#   2. every quoted include in src/ names its layer, even within the same folder;
#   3. the layers each src/<layer>/CMakeLists.txt links against the table;
#   4. no include loop between the files of one layer (A.cpp includes B.h and B.cpp includes
#      A.h, or longer): a module's files and the ones they include form one graph per layer.
#
# Known breaks that are being removed go in ALLOWED below, one per line, with the reason; delete
# the line with the break.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A USES=(
  [base]=""
  [model]="base"
  [readers]="model base"
  [engine]="model base"
  [maps]="model base"
  [analyses]="readers engine maps model base"
  [ui]="analyses readers engine maps model base"
  [cli]="analyses readers engine maps model base"
  [app]="ui analyses readers engine maps model base"
)

# One entry per line, after a comment line with the reason:
#   link LAYER -> LAYER          a target_link_libraries edge outside the table
#   include FILE -> LAYER/FILE   an include outside the table
#   loop LAYER: MODULE MODULE..  an include loop between these modules of LAYER
ALLOWED="
# The replay window follows the main window's session and its updates; the main window opens
# the replay at a table row. The two windows are built together.
loop ui: Animazion MenuGE
"

# use ENTRY: true when ENTRY is allowed, and marks it as still needed.
declare -A USED=()
use() {
  grep -qxF -- "$1" <<< "$ALLOWED" || return 1
  USED[$1]=1
}

failures=0
fail() {
  echo "check-layers: $*" >&2
  failures=$((failures + 1))
}

may_use() {  # may_use FROM TO
  [ "$1" = "$2" ] && return 0
  [[ " ${USES[$1]} " == *" $2 "* ]]
}

layer_of() {  # sets LAYER to the layer whose rules a file follows, or to nothing
  local f=$1 d=""
  case $f in
    src/*) d=${f#src/}; d=${d%%/*} ;;
    tests/*/*) d=${f#tests/}; d=${d%%/*} ;;
    tests/*) d=model ;;
    bench/* | fuzz/*) d=analyses ;;
  esac
  LAYER=""
  if [ -n "$d" ] && [ -n "${USES[$d]+x}" ]; then LAYER=$d; fi
}

# 1 and 2: includes.
while IFS=: read -r f inc; do
  layer_of "$f"
  layer=$LAYER
  [ -n "$layer" ] || continue
  inc=${inc#*\"}
  inc=${inc%%\"*}
  while [[ $inc == ../* ]]; do inc=${inc#../}; done
  target=${inc%%/*}
  if [ "$target" = "$inc" ] || [ -z "${USES[$target]+x}" ]; then
    case $f in
      src/*) fail "$f: #include \"$inc\" does not name its layer" ;;
    esac
    continue
  fi
  if ! may_use "$layer" "$target"; then
    use "include $f -> $inc" || fail "$f ($layer): #include \"$inc\" points to $target"
  fi
done < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
         xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"')

# 3: link lines.
for dir in src/*/; do
  layer=$(basename "$dir")
  [ -n "${USES[$layer]+x}" ] || continue
  # The words of every target_link_libraries(...) call, which may span lines.
  words=$(tr '\n' ' ' < "$dir/CMakeLists.txt" | grep -oE 'target_link_libraries\([^)]*\)' |
          sed -E 's/^target_link_libraries\(//; s/\)$//' | tr -s ' ' '\n' || true)
  while IFS= read -r w; do
    [ -n "$w" ] && [ -n "${USES[$w]+x}" ] || continue
    [ "$w" = "$layer" ] && continue
    if ! may_use "$layer" "$w"; then
      use "link $layer -> $w" || fail "${dir}CMakeLists.txt: $layer links $w"
    fi
  done <<< "$words"
done

# 4: include loops inside a layer, between modules (a module is File.h with File.cpp).
for dir in src/*/; do
  layer=$(basename "$dir")
  edges=$(for f in "$dir"*.h "$dir"*.cpp; do
            [ -e "$f" ] || continue
            from=$(basename "${f%.*}")
            sed -nE "s|^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$layer/([^\"]+)\.h\".*|\1|p" "$f" |
              while IFS= read -r to; do if [ "$to" != "$from" ]; then echo "$from $to"; fi; done
          done | sort -u)
  [ -n "$edges" ] || continue
  # tsort names the members of each loop it finds on stderr, one per line after the header.
  loops=$(tsort <<< "$edges" 2>&1 > /dev/null | sed -nE 's/^tsort: ([^:]+)$/\1/p' || true)
  if [ -n "$loops" ]; then
    members=$(sort -u <<< "$loops" | tr '\n' ' ' | sed 's/ $//')
    use "loop $layer: $members" || fail "src/$layer: include loop between $members"
  fi
done

# An allowed break that is gone must leave the list, so that it cannot come back unnoticed.
while IFS= read -r entry; do
  [ -z "$entry" ] || [[ $entry == \#* ]] || [ -n "${USED[$entry]+x}" ] || fail "\"$entry\" is allowed but no longer found: remove it from ALLOWED"
done <<< "$ALLOWED"

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures break(s) of the layer order (see the top of $0)" >&2
  exit 1
fi
echo "check-layers: the includes and links follow the layer order"
