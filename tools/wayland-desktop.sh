#!/usr/bin/env bash
# A headless Wayland desktop for the Wayland backend's tests: sway on its
# headless backend with the pixman renderer, run as an unprivileged user
# (sway refuses root) that this script creates, with Xwayland open to root's
# clients, a D-Bus session bus and the AT-SPI bus and registry of its own, and
# one persistent virtual keyboard (the test tool velimar-test-keyboard) that
# gives the seat its keyboard and types the tests' keys like a person would.
#
#   wayland-desktop.sh start    installs what is missing, starts what is not running, prints the environment
#   wayland-desktop.sh env      prints the export lines: eval "$(tools/wayland-desktop.sh env)"
#   wayland-desktop.sh status
#   wayland-desktop.sh stop     stops only the processes that start recorded
#
# State (pid files, logs, sockets, the runtime folder) lives in
# $VELIMAR_WAYLAND_STATE (default /tmp/velimar-wayland). The keyboard tool is
# taken from $VELIMAR_TEST_KEYBOARD_BIN, default build/release/tests/velimar-test-keyboard.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
STATE=${VELIMAR_WAYLAND_STATE:-/tmp/velimar-wayland}
USER_NAME=velimar-wayland
KEYBOARD_BIN=${VELIMAR_TEST_KEYBOARD_BIN:-$here/../build/release/tests/velimar-test-keyboard}
SERVICES=(sway dbus a11ybus registryd keyboard)   # start order; stop goes backwards
declare -A COMMAND=([sway]=sway [dbus]=dbus-daemon [a11ybus]=at-spi-bus-laun
                    [registryd]=at-spi2-registr [keyboard]=velimar-test-ke)

say() { echo "[wayland] $*" >&2; }
source "$here/desktop-services.sh"

# sway wants a user with a passwd entry (Xwayland's xhost rule needs it too).
ensure_user() {
  id -u "$USER_NAME" >/dev/null 2>&1 && return 0
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$USER_NAME"
}

start() {
  local s up=1
  for s in "${SERVICES[@]}"; do ours "$s" || up=0; done
  if (( up )) && [[ -f $STATE/env ]]; then cat "$STATE/env"; return 0; fi
  [[ -d $STATE ]] && stop
  "$here/install-deps.sh" desktop wayland || { say "package install failed"; return 1; }
  [[ -x $KEYBOARD_BIN ]] || { say "no keyboard tool at $KEYBOARD_BIN: build it first (ninja -C build/release velimar-test-keyboard)"; return 1; }
  ensure_user || { say "cannot create the user $USER_NAME"; return 1; }
  local uid gid; uid=$(id -u "$USER_NAME"); gid=$(id -g "$USER_NAME")
  mkdir -p "$STATE" && chmod 755 "$STATE"
  rm -rf "$STATE/run" && mkdir -m 700 "$STATE/run" && chown "$uid:$gid" "$STATE/run"

  # The session's own variables, written by sway's first child once Xwayland lets root in.
  cat >"$STATE/sway.config" <<CONFIG
xwayland force
output HEADLESS-1 resolution 1920x1200 position 0 0
exec sh -c 'xhost +si:localuser:root >/dev/null 2>&1 && printf "%s\n%s\n%s\n" "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$SWAYSOCK" >"\$XDG_RUNTIME_DIR/session.tmp" && mv "\$XDG_RUNTIME_DIR/session.tmp" "\$XDG_RUNTIME_DIR/session"'
CONFIG
  chmod 644 "$STATE/sway.config"
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LANG=C.UTF-8 XDG_RUNTIME_DIR="$STATE/run" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid="$uid" --regid="$gid" --clear-groups sway -c "$STATE/sway.config" >"$STATE/sway.log" 2>&1 &
  echo $! >"$STATE/sway.pid"
  wait_until 15 test -s "$STATE/run/session" || { say "sway did not start: $(tail -2 "$STATE/sway.log")"; return 1; }
  local wayland display swaysock
  { read -r wayland; read -r display; read -r swaysock; } <"$STATE/run/session"
  export XDG_RUNTIME_DIR=$STATE/run WAYLAND_DISPLAY=$wayland DISPLAY=$display SWAYSOCK=$swaysock LANG=C.UTF-8
  # Another desktop's buses (the X11 test desktop's, when the test command
  # started it first) must not be taken for ours.
  unset NO_AT_BRIDGE AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

  # XDG_RUNTIME_DIR belongs to the compositor's user, which the bus would complain of.
  env -u XDG_RUNTIME_DIR dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 >"$STATE/dbus.out" || return 1
  local bus; bus=$(sed -n 1p "$STATE/dbus.out"); sed -n 2p "$STATE/dbus.out" >"$STATE/dbus.pid"
  export DBUS_SESSION_BUS_ADDRESS=$bus

  start_accessibility || return 1
  local a11y; a11y=$(a11y_bus)

  # Until a keyboard exists the seat has none, and windows get no key focus.
  rm -f "$STATE/keyboard.sock"
  "$KEYBOARD_BIN" "$STATE/keyboard.sock" >"$STATE/keyboard.log" 2>&1 &
  echo $! >"$STATE/keyboard.pid"
  wait_until 10 test -S "$STATE/keyboard.sock" || { say "the test keyboard did not start: $(tail -2 "$STATE/keyboard.log")"; return 1; }

  cat >"$STATE/env" <<ENV
export WAYLAND_DISPLAY=$wayland
export DISPLAY=$display
export SWAYSOCK=$swaysock
export XDG_RUNTIME_DIR=$STATE/run
export DBUS_SESSION_BUS_ADDRESS='$bus'
export AT_SPI_BUS_ADDRESS='$a11y'
export VELIMAR_TEST_KEYBOARD=$STATE/keyboard.sock
export LANG=C.UTF-8
export ACCESSIBILITY_ENABLED=1
unset NO_AT_BRIDGE
ENV
  say "up on $wayland (Xwayland $display)"
  cat "$STATE/env"
}

stop() {
  stop_services
  rm -f "$STATE/env" "$STATE/keyboard.sock"
  rm -rf "$STATE/run"
}

case ${1:-start} in
  start) start ;;
  stop) stop ;;
  status) status_services ;;
  env) cat "$STATE/env" ;;
  *) echo "usage: $0 start|env|status|stop" >&2; exit 2 ;;
esac
