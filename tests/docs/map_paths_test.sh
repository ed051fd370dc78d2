#!/usr/bin/env bash
# Every file or folder that docs/architecture.md names (a path under one of the project's
# top folders; a * matches as in the shell) exists, so the map cannot drift from the code
# unnoticed. Usage: map_paths_test.sh [REPO_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
map=docs/architecture.md
tops='app|bench|cmake|docs|editor|formats|fuzz|platform|richtext|scripts|speller|tests|views'
# A path starts a word (not inside another path such as build/app/...) and loses the
# sentence's full stop or comma at its end.
paths=$(grep -oE "(^|[^[:alnum:]_./-])($tops)/[[:alnum:]_./*-]*" "$map" |
  sed -E 's/^[^[:alpha:]]//; s/[.,]+$//' | sort -u)
[ -n "$paths" ] || { echo "map_paths_test: no paths found in $map" >&2; exit 1; }
missing=0
for p in $paths; do
  if [[ $p == *'*'* ]]; then
    compgen -G "$p" >/dev/null || { echo "$map names $p: nothing matches" >&2; missing=1; }
  elif [ ! -e "$p" ]; then
    echo "$map names $p: no such file or folder" >&2
    missing=1
  fi
done
[ $missing -eq 0 ] && echo "map_paths_test: $(wc -w <<<"$paths") paths, all present"
exit $missing
