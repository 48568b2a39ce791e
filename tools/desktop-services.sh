# The process bookkeeping of the headless test desktops, sourced by
# wayland-desktop.sh: pid files in $STATE named after the services of
# $SERVICES (in start order), each checked against its command name in
# $COMMAND, and the accessibility bus with its registry.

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

# The accessibility bus on the session bus of $DBUS_SESSION_BUS_ADDRESS,
# switched on, with its registry started and recorded (services a11ybus and
# registryd).
start_accessibility() {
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
}

# Stops what start recorded, in the reverse order of $SERVICES.
stop_services() {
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
}

status_services() {
  local s rc=0
  for s in "${SERVICES[@]}"; do
    if ours "$s"; then echo "$s: running ($(recorded "$s"))"; else echo "$s: not running"; rc=1; fi
  done
  return $rc
}
