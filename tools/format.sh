#!/usr/bin/env bash
# Lays out every C++ file of the project by .clang-format.
#
#   tools/format.sh           rewrite the files in place
#   tools/format.sh --check   change nothing; list what is not laid out and fail
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
dirs=(src tools tests fuzz bench packaging)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${dirs[@]/%//*.cpp}" "${dirs[@]/%//*.h}")
else
  mapfile -t files < <(find "${dirs[@]}" -name '*.cpp' -o -name '*.h' | sort)
fi

case "${1:-}" in
  "") printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i ;;
  --check)
    bad=()
    for f in "${files[@]}"; do
      "$clang_format" "$f" | cmp -s - "$f" || bad+=("$f")
    done
    [ ${#bad[@]} -eq 0 ] && exit 0
    echo "Not laid out as .clang-format says (tools/format.sh fixes them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
    ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
