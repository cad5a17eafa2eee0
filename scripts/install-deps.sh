#!/usr/bin/env bash
# Installs the Debian packages that a job needs, only those that are missing:
#   install-deps.sh          compiler, CMake, Ninja, the core libraries and Qt 6's
#                            GUI module, which decodes images (the demo)
#   install-deps.sh --test   and what the tests, fuzzers and benchmarks need
#   install-deps.sh --gui    and the desktop game's sound libraries
# Options combine. Packages are the distribution's defaults, never one
# compiler's version.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libxml2-dev libssl-dev
  qt6-base-dev qt6-image-formats-plugins
)
test_packages=(
  ccache clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev lua5.4 xvfb xauth x11-apps
  parallel desktop-file-utils shared-mime-info
)
gui_packages=(libsdl2-mixer-dev libvorbis-dev)

usage() { echo "usage: $0 [--test] [--gui]"; }
for arg in "$@"; do
  case "$arg" in
    --test) packages+=("${test_packages[@]}") ;;
    --gui) packages+=("${gui_packages[@]}") ;;
    -h|--help) usage; exit 0 ;;
    *) echo "$0: unknown option: $arg" >&2; usage >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: not root and no sudo; install them by hand" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
