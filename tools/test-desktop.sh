#!/usr/bin/env bash
# A headless desktop for the end-to-end tests and the demo: Xvfb, openbox
# (EWMH), a D-Bus session bus, the AT-SPI bus and registry with accessibility
# switched on, and PulseAudio with two null sinks.
#
#   test-desktop.sh start    installs what is missing, starts what is not running, prints the environment
#   test-desktop.sh env      prints the export lines: eval "$(tools/test-desktop.sh env)"
#   test-desktop.sh status
#   test-desktop.sh stop     stops only the processes that start recorded
#
# State (pid files, logs, sockets) lives in $VELIMAR_DESKTOP_STATE (default /tmp/velimar-desktop).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
STATE=${VELIMAR_DESKTOP_STATE:-/tmp/velimar-desktop}
SCREEN=${VELIMAR_DESKTOP_SCREEN:-1920x1200x24}
SERVICES=(xvfb openbox dbus a11ybus registryd pulse)   # start order; stop goes backwards
declare -A COMMAND=([xvfb]=Xvfb [openbox]=openbox [dbus]=dbus-daemon [a11ybus]=at-spi-bus-laun
                    [registryd]=at-spi2-registr [pulse]=pulseaudio)

say() { echo "[desktop] $*" >&2; }
# Alive and not a zombie: PID 1 here does not always reap orphans.
alive() { [[ -n ${1:-} && -r /proc/$1/stat && $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
recorded() { cat "$STATE/$1.pid" 2>/dev/null; }
# The recorded process is still the one we started (pids get reused).
ours() { local pid; pid=$(recorded "$1"); alive "$pid" && [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "${COMMAND[$1]}" ]]; }
wait_until() { # wait_until SECONDS COMMAND...   polls every 50 ms
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 )); shift
  until "$@" >/dev/null 2>&1; do (( $(date +%s%N) > deadline )) && return 1; sleep 0.05; done
}
a11y_bus() { gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/"; }

start() {
  local s up=1
  for s in "${SERVICES[@]}"; do ours "$s" || up=0; done
  if (( up )) && [[ -f $STATE/env ]]; then cat "$STATE/env"; return 0; fi
  [[ -d $STATE ]] && stop
  "$here/install-deps.sh" desktop || { say "package install failed"; return 1; }
  mkdir -p "$STATE/run" && chmod 700 "$STATE/run"
  export XDG_RUNTIME_DIR=$STATE/run LANG=C.UTF-8
  unset NO_AT_BRIDGE

  # Xvfb picks a free display and writes its number when it is ready.
  rm -f "$STATE/displayfd"
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp -ac 3>"$STATE/displayfd" >"$STATE/xvfb.log" 2>&1 &
  echo $! >"$STATE/xvfb.pid"
  wait_until 10 test -s "$STATE/displayfd" || { say "Xvfb did not start: $(tail -2 "$STATE/xvfb.log")"; return 1; }
  local display; display=:$(tr -dc 0-9 <"$STATE/displayfd"); export DISPLAY=$display

  openbox --sm-disable >"$STATE/openbox.log" 2>&1 &
  echo $! >"$STATE/openbox.pid"
  wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || { say "openbox did not start"; return 1; }

  dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 >"$STATE/dbus.out" || return 1
  local bus; bus=$(sed -n 1p "$STATE/dbus.out"); sed -n 2p "$STATE/dbus.out" >"$STATE/dbus.pid"
  export DBUS_SESSION_BUS_ADDRESS=$bus

  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$STATE/a11ybus.log" 2>&1 &
  echo $! >"$STATE/a11ybus.pid"
  wait_until 10 a11y_bus || { say "the accessibility bus did not start"; return 1; }
  local a11y; a11y=$(a11y_bus)
  gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
    org.a11y.Status IsEnabled '<true>' >/dev/null
  # The registry is activated on the accessibility bus and outlives it: start it now and record it.
  wait_until 10 gdbus call -a "$a11y" -d org.a11y.atspi.Registry -o /org/a11y/atspi/accessible/root \
    -m org.a11y.atspi.Accessible.GetChildren || { say "the accessibility registry did not start"; return 1; }
  gdbus call -a "$a11y" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.atspi.Registry | grep -o '[0-9]\+' | tail -1 >"$STATE/registryd.pid"

  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no --log-target=stderr \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=null_a sink_properties=device.description=NullA" \
    --load="module-null-sink sink_name=null_b sink_properties=device.description=NullB" \
    >"$STATE/pulse.log" 2>&1 &
  echo $! >"$STATE/pulse.pid"
  export PULSE_SERVER=unix:$STATE/run/pulse/native
  wait_until 10 pactl info || { say "pulseaudio did not start: $(tail -2 "$STATE/pulse.log")"; return 1; }
  pactl set-default-sink null_a

  cat >"$STATE/env" <<ENV
export DISPLAY=$display
export DBUS_SESSION_BUS_ADDRESS='$bus'
export AT_SPI_BUS_ADDRESS='$a11y'
export XDG_RUNTIME_DIR=$STATE/run
export PULSE_SERVER=unix:$STATE/run/pulse/native
export LANG=C.UTF-8
export ACCESSIBILITY_ENABLED=1
unset NO_AT_BRIDGE
ENV
  say "up on $display"
  cat "$STATE/env"
}

stop() {
  local i s pid n
  for (( i=${#SERVICES[@]}-1; i>=0; i-- )); do
    s=${SERVICES[i]}
    if ours "$s"; then
      pid=$(recorded "$s")
      kill -TERM "$pid" 2>/dev/null
      for n in $(seq 40); do alive "$pid" || break; sleep 0.05; done
      alive "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    rm -f "$STATE/$s.pid"
  done
  rm -f "$STATE/env" "$STATE/displayfd"
}

status() {
  local s rc=0
  for s in "${SERVICES[@]}"; do
    if ours "$s"; then echo "$s: running ($(recorded "$s"))"; else echo "$s: not running"; rc=1; fi
  done
  return $rc
}

case ${1:-start} in
  start) start ;;
  stop) stop ;;
  status) status ;;
  env) cat "$STATE/env" ;;
  *) echo "usage: $0 start|env|status|stop" >&2; exit 2 ;;
esac
