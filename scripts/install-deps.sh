#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those
# that are missing. With --gui it also installs the libraries of the desktop
# front end (Qt, image decoding, sound).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  zlib1g-dev libxml2-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lua5.4 clang libclang-rt-14-dev
  qt6-base-dev qt6-image-formats-plugins
)
gui_packages=(qt6-base-dev libfreeimage-dev libsdl2-mixer-dev)

for arg in "$@"; do
  case "$arg" in
    --gui) packages+=("${gui_packages[@]}") ;;
    -h|--help) echo "usage: $0 [--gui]"; exit 0 ;;
    *) echo "$0: unknown option: $arg" >&2; echo "usage: $0 [--gui]" >&2; exit 2 ;;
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
