#!/usr/bin/env bash
# Builds the .deb and the tarball from a release build folder and checks them:
# the installed layout, the stripped program's size, the .deb's Depends
# installed by apt into a clean Debian 12 root (made once with debootstrap and
# kept in <folder>/packages/root) where the program then runs, and the
# tarball unpacked somewhere else, where the moved program still finds its
# modules and mutes. Needs the test desktop's PulseAudio (PULSE_SERVER).
#
#   tools/check-packages.sh build/release
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(cd "${1:?usage: tools/check-packages.sh BUILD-FOLDER}" && pwd)
work=$folder/packages
max_program_bytes=$((12 * 1000 * 1000))
checks=0
export VELIMAR_LOG=warning  # the start lines of the runs below say nothing the checks do not

say() { echo "[packages] $*"; }
fail() { echo "[packages] FAILED: $*" >&2; exit 1; }
passed() { checks=$((checks + 1)); say "ok: $*"; }

mkdir -p "$work"
(cd "$folder" && cpack -G "DEB;TGZ" -B "$work/out" >"$work/cpack.log" 2>&1) || { tail -20 "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
tarball=$(ls "$work"/out/*.tar.gz)
say "$(basename "$deb"): $(stat -c %s "$deb") bytes; $(basename "$tarball"): $(stat -c %s "$tarball") bytes"

# The layout under the prefix, the same in both.
expected=(bin/velimar-native lib/velimar/libvelimar-desktop.so lib/velimar/libvelimar-pulse.so
  lib/velimar/velimar-clipboard-keeper
  lib/velimar/velimar-wayland-clipboard-keeper
  lib/nodejs/libvitrane/libVitrane.node lib/nodejs/libvitrane/package.json lib/nodejs/libvitrane/index.js
  lib/nodejs/libvitrane/index.d.ts share/doc/velimar/README.md share/doc/velimar/ARCHITECTURE.md
  share/doc/velimar/LINUX.md share/doc/velimar/PROTOCOL.md)
deb_files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./usr/##')
tar_files=$(tar -tzf "$tarball" | cut -d/ -f2-)
for file in "${expected[@]}"; do
  grep -qx "$file" <<<"$deb_files" || fail "the .deb lacks /usr/$file"
  grep -qx "$file" <<<"$tar_files" || fail "the tarball lacks $file"
done
passed "both hold ${expected[*]}"

# The program as shipped (stripped): ICU's data cut to what it uses.
unpacked=$(mktemp -d "$work/moved-XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
tar -xzf "$tarball" -C "$unpacked"
prefix=$(echo "$unpacked"/*)
program_bytes=$(stat -c %s "$prefix/bin/velimar-native")
modules=$prefix/lib/velimar
say "stripped program: $program_bytes bytes, desktop module: $(stat -c %s "$modules/libvelimar-desktop.so") bytes," \
  "audio module: $(stat -c %s "$modules/libvelimar-pulse.so") bytes"
(( program_bytes < max_program_bytes )) || fail "the stripped program has $program_bytes bytes, over $max_program_bytes"
passed "the stripped program is under $max_program_bytes bytes"

# The program loads none of the desktop's libraries at start: the desktop module does.
desktop_libraries='libatspi|libdbus|libX|libxcb|libwayland|libxkbcommon|libpulse|libgobject'
needed=$(readelf -d "$prefix/bin/velimar-native" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
linked=$(grep -E "^($desktop_libraries)" <<<"$needed" || true)
[[ -z $linked ]] || fail "the program itself links $(echo $linked)"
readelf -d "$modules/libvelimar-desktop.so" | grep -q 'Shared library: \[libatspi' ||
  fail "the desktop module links no AT-SPI"
passed "the program links none of the desktop's libraries, the desktop module links them"

# Moved out of the build: it serves, and it still mutes (its modules are found).
status=$(echo '{"id":"1","method":"status","checkAccessibility":false}' | VELIMAR_DESKTOP=sim "$prefix/bin/velimar-native")
[[ $status == '{"id":"1","ok":true,"result":{"inputMonitoring":true,"screen":true,"shortcutListening":false}}' ]] ||
  fail "the unpacked program answered status with: $status"
[[ -n ${PULSE_SERVER:-} ]] || fail "PULSE_SERVER is not set: run under the test desktop"
pactl set-sink-mute @DEFAULT_SINK@ 0
coproc mute { exec "$prefix/bin/velimar-native" --mute-output 2>/dev/null; }
read -r -t 5 first <&"${mute[0]}" || first="(nothing)"
muted=$(pactl get-sink-mute @DEFAULT_SINK@)
exec {mute[1]}>&-
wait "$mute_PID" || fail "the unpacked program in --mute-output ended with $?"
[[ $first == '{"changed":true,"event":"mute","supported":true}' && $muted == "Mute: yes" ]] ||
  fail "the unpacked program did not mute: $first, $muted"
[[ $(pactl get-sink-mute @DEFAULT_SINK@) == "Mute: no" ]] || fail "the unpacked program did not restore the mute"
passed "unpacked elsewhere, it answers status and mutes the default sink until it ends"

# The .deb in a clean Debian 12 root: apt brings exactly what Depends names.
chroot_root=$work/root
if [[ ! -x $chroot_root/usr/bin/apt-get ]]; then
  say "making a clean Debian 12 root with debootstrap (once)"
  rm -rf "$chroot_root"
  debootstrap --variant=minbase bookworm "$chroot_root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
    { umount "$chroot_root/proc" 2>/dev/null || true; tail -5 "$work/debootstrap.log"; fail "debootstrap"; }
fi
# debootstrap leaves /proc mounted inside: nothing here needs it, and a later
# rm -rf of the build folder must not walk into it.
while mountpoint -q "$chroot_root/proc"; do umount "$chroot_root/proc"; done
cp /etc/resolv.conf "$chroot_root/etc/resolv.conf"
cp "$deb" "$chroot_root/tmp/velimar-native.deb"
in_root() { chroot "$chroot_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin VELIMAR_LOG=warning "$@"; }
in_root apt-get purge -y -qq velimar-native >/dev/null 2>&1 || true
in_root apt-get autoremove -y -qq --purge >/dev/null 2>&1
DEBIAN_FRONTEND=noninteractive in_root apt-get update -qq >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/velimar-native.deb \
  >"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt could not install the .deb"; }
say "Depends: $(dpkg-deb -f "$deb" Depends)"
status=$(echo '{"id":"1","method":"status","checkAccessibility":false}' | in_root env VELIMAR_DESKTOP=sim velimar-native)
[[ $status == '{"id":"1","ok":true,"result":{"inputMonitoring":true,"screen":true,"shortcutListening":false}}' ]] ||
  fail "installed, the program answered status with: $status"
mute=$(in_root env VELIMAR_DESKTOP=sim velimar-native --mute-output </dev/null)
[[ $mute == '{"event":"mute","supported":false}' ]] || fail "installed, --mute-output started with: $mute"
# Without a desktop the report fails, but the modules and the libraries they link are there.
report=$(in_root velimar-native --doctor || true)
grep -q '^FAIL  desktop module' <<<"$report" && fail "installed, the desktop module does not load: $report"
grep -q '^ok    audio module: loaded$' <<<"$report" || fail "installed, the audio module does not load: $report"
in_root apt-get purge -y -qq velimar-native >/dev/null 2>&1
in_root apt-get autoremove -y -qq --purge >/dev/null 2>&1
passed "installed by apt in a clean root, it answers status, starts --mute-output and loads its modules"
echo "$checks passed, 0 failed"
