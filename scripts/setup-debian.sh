#!/bin/sh
# Installs whichever Debian packages of the named lists in deps/ are missing (as root or through
# sudo): scripts/setup-debian.sh [LIST...], a LIST being play, test, web, balance or package
# (deps/LIST.txt); without one, play, test and web (what scripts/test.sh and the browser build
# need).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
lists="$*"
[ -n "$lists" ] || lists="play test web"
wanted=""
for list in $lists; do
  file="$here/deps/$list.txt"
  if [ ! -f "$file" ]; then
    echo "setup-debian.sh: no package list deps/$list.txt (lists: play test web balance package)" >&2
    exit 2
  fi
  wanted="$wanted $(grep -v '^\s*#' "$file" | tr -s ' \n' ' ')"
done
missing=""
for p in $(echo "$wanted" | tr ' ' '\n' | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
