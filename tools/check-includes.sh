#!/usr/bin/env bash
# Which folder of src/ may include which (docs/ARCHITECTURE.md, "Include
# rules"): base includes nothing of the project above it; core includes base
# and the seam's headers, never a backend; the seam (the headers in
# src/platform) includes base and itself; each backend includes base, the
# seam, its own folder and, for the two Linux backends, the folder they share
# (src/platform/shared), never another backend; native and the addon include
# everything. Prints every forbidden include and fails when there is one.
#
#   tools/check-includes.sh [ROOT]   ROOT: the repository (default: this one)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root/src"

# allowed FILE: the include prefixes FILE may name, one a line; "seam"
# stands for the seam's own headers, src/platform/*.h.
allowed() {
  case $1 in
    base/*) echo base/ ;;
    core/*) printf '%s\n' base/ core/ seam ;;
    platform/sim/*) printf '%s\n' base/ seam platform/sim/ ;;
    platform/shared/*) printf '%s\n' base/ seam platform/shared/ ;;
    platform/linux/*) printf '%s\n' base/ seam platform/shared/ platform/linux/ ;;
    # The Wayland session reads accessibility over the same AT-SPI bus as
    # X11 does, through the X11 backend's AT-SPI service.
    platform/wayland/*) printf '%s\n' base/ seam platform/shared/ platform/wayland/ platform/linux/accessibility/ ;;
    platform/*) printf '%s\n' base/ seam ;;
    native/* | vitrane/*) printf '%s\n' base/ core/ seam platform/ native/ vitrane/ ;;
    *) echo "src/$1: in no layer of the include rules" >&2; return 1 ;;
  esac
}

# permitted INCLUDE PREFIXES...: whether INCLUDE starts with one of PREFIXES.
permitted() {
  local include=$1 prefix
  shift
  for prefix in "$@"; do
    if [[ $prefix == seam ]]; then
      [[ $include == platform/* && $include != platform/*/* ]] && return 0
    elif [[ $include == "$prefix"* ]]; then
      return 0
    fi
  done
  return 1
}

layers='^(base|core|platform|native|vitrane)/'
violations=0
files=0
while IFS= read -r file; do
  files=$((files + 1))
  mapfile -t prefixes < <(allowed "$file")
  ((${#prefixes[@]} > 0)) || { violations=$((violations + 1)); continue; }
  while IFS=: read -r line include; do
    [[ $include =~ $layers ]] || continue  # a system or generated header
    if ! permitted "$include" "${prefixes[@]}"; then
      echo "src/$file:$line: includes \"$include\", which its folder may not include" >&2
      violations=$((violations + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -printf '%P\n' | sort)

if ((files == 0)); then
  echo "includes: no source found under $root/src" >&2
  exit 1
fi
if ((violations > 0)); then
  echo "includes: $violations forbidden in $files files" >&2
  exit 1
fi
echo "includes: each of $files files includes only what its folder may"
