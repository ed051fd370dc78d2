# Shared by the scripts that measure the application in a real window (window-figures,
# window-table-keys): starting quibo on a file, its CPU time, typing keys into it.
# Source it after setting quibo (the program's path) and keys (the keys to type).

pid=
home=
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -n "$home" ] && rm -rf "$home"
  pid=
  home=
}
trap stop EXIT

# Starts quibo on a file in a folder of its own (default settings); sets pid and win.
start() {
  home=$(mktemp -d)
  printf '// window-figures\r\n' >"$home/.quibo.ini"
  (cd "$home" && exec "$quibo" "$1") &
  pid=$!
  win=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Vellora' | head -1)
}

hz=$(getconf CLK_TCK)
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# Waits (up to a minute) until the process spends at most a tick of CPU in half a second:
# the file is opened and laid out, or the keys sent are handled.
wait_idle() {
  local before after
  for _ in $(seq 120); do
    before=$(cpu_ticks)
    sleep 0.5
    after=$(cpu_ticks)
    [ $((after - before)) -le 1 ] && return 0
  done
}

# CPU per key: the ticks while typing, less the idle ticks over as long (the caret blinks).
type_keys() {
  local text c0 c1 c2 t0 t1
  text=$(printf 'abcdefghij%.0s' $(seq $((keys / 10))))
  c0=$(cpu_ticks)
  t0=$(date +%s%N)
  xdotool type --delay 15 "$text"
  sleep 1
  c1=$(cpu_ticks)
  t1=$(date +%s%N)
  sleep "$(awk -v n=$((t1 - t0)) 'BEGIN { printf "%.2f", n / 1e9 }')"
  c2=$(cpu_ticks)
  awk -v a=$((c1 - c0)) -v b=$((c2 - c1)) -v n="$keys" -v hz="$hz" \
    'BEGIN { printf "%.3f ms per key (%d keys)\n", (a - b) * 1000 / hz / n, n }'
}
