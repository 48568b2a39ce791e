#!/usr/bin/env bash
# Installs the Debian packages of the groups named (build, test, desktop,
# wayland, package) that are not installed yet, then the npm packages of those
# groups' folders whose lock file changed since they were last installed. Runs
# as root on a fresh Debian 12.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
source "$here/packages.sh"
wanted=()
npm_folders=()
for group in "$@"; do
  case $group in
    build) wanted+=("${BUILD_PACKAGES[@]}"); npm_folders+=("${BUILD_NPM_FOLDERS[@]}") ;;
    test) wanted+=("${TEST_PACKAGES[@]}"); npm_folders+=("${TEST_NPM_FOLDERS[@]}") ;;
    desktop) wanted+=("${DESKTOP_PACKAGES[@]}") ;;
    wayland) wanted+=("${WAYLAND_PACKAGES[@]}") ;;
    package) wanted+=("${PACKAGE_PACKAGES[@]}") ;;
    *) echo "install-deps: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if (( ${#missing[@]} > 0 )); then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi

# npm ci installs exactly what the lock file pins; the copy of the lock file
# it leaves in node_modules tells the next run that nothing changed.
for folder in "${npm_folders[@]}"; do
  stamp=$root/$folder/node_modules/.installed-package-lock.json
  cmp -s "$root/$folder/package-lock.json" "$stamp" 2>/dev/null && continue
  echo "installing the npm packages of $folder" >&2
  (cd "$root/$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$root/$folder/package-lock.json" "$stamp"
done
