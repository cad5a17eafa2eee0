#!/usr/bin/env bash
# Installs what is missing, builds Tarnwick optimised in build/ and runs the
# main job on the sample robots (examples/tournament.ll):
#   - with a usable display (DISPLAY or WAYLAND_DISPLAY set and answering), the
#     game opens on the tournament and plays it animated, with sound, until
#     you close the window;
#   - without one (or with --unattended), `tarnwick /t` plays it unattended
#     and the score log it wrote is shown.
# Either way the run keeps its settings and logs in build/demo/, away from the
# user's own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

unattended=0
for arg in "$@"; do
  case "$arg" in
    --unattended) unattended=1 ;;
    -h|--help) echo "usage: $0 [--unattended]"; exit 0 ;;
    *) echo "$0: unknown option: $arg" >&2; echo "usage: $0 [--unattended]" >&2; exit 2 ;;
  esac
done

# Whether the display named in the environment answers: a Wayland socket, a
# local X socket, or an X server's TCP port.
display_usable() {
  if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [[ -S $socket ]] && return 0
  fi
  if [[ -n "${DISPLAY:-}" ]]; then
    local host=${DISPLAY%:*} number=${DISPLAY##*:}
    number=${number%%.*}
    [[ $number =~ ^[0-9]+$ ]] || return 1
    if [[ -z $host || $host == unix ]]; then
      [[ -S /tmp/.X11-unix/X$number ]] && return 0
    else
      timeout 3 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null && return 0
    fi
  fi
  return 1
}

interactive=0
if ((unattended == 0)) && display_usable; then interactive=1; fi

if ((interactive)); then
  "$root/scripts/install-deps.sh" --gui
  desktop=(-DTARNWICK_DESKTOP=ON)
else
  "$root/scripts/install-deps.sh"
  desktop=()
fi

# The optimised tree serves the demo and the benchmarks; the tests live in the
# checking build (scripts/test.sh).
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DTARNWICK_TESTS=OFF "${desktop[@]}"
cmake --build "$root/build" -j "$jobs" --target tarnwick tarnwick-tool

robots=("$root"/examples/robots/*.prg)
"$root/build/tarnwick-tool" check "${robots[@]}"
echo "demo: ${#robots[@]} sample robots compile: ${robots[*]##*/}"

demo="$root/build/demo"
mkdir -p "$demo"
list="$root/examples/tournament.ll"
export XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data"
if ((interactive)); then
  # The interactive preset, the match running as soon as it is open.
  echo "demo: tarnwick $list /i /pm 0 (close the window to end)"
  exec "$root/build/tarnwick" "$list" /i /pm 0
fi
echo "demo: tarnwick $list /t (score log $demo/scores.txt)"
"$root/build/tarnwick" "$list" /t /lo 1 /lf "$demo/scores.txt" /slo 1 /slf "$demo/stats.txt"
cat "$demo/scores.txt"
