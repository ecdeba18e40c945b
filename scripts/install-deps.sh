#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/install-deps.sh            what building and testing need (scripts/test.sh)
#   scripts/install-deps.sh --program  only what building calvorin needs (scripts/run-demo.sh)
set -euo pipefail

packages=(build-essential cmake pkg-config libxml++2.6-dev)
case "${1:-}" in
  --program) ;;
  "") packages+=(libgtest-dev libbenchmark-dev octave liboctave-dev) ;;
  *) echo "usage: $0 [--program]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
