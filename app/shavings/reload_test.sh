#!/bin/sh
# The designer's loop in the real window: a level file saved while the game runs is read again
# at once. The edit breaks the level, so the reloaded scene's load error (naming the file, line
# and column) shows the new text was read, not the one of the start-up.
#   reload_test.sh GAME DATA_DIR WORK_DIR   (under a display: xvfb-run)
set -eu
game=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$data" "$work/data"
"$game" --frames 0 --assets "$work/data" --data-dir "$work/save" >"$work/out" 2>"$work/err" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wait_for() {
  i=0
  while ! grep -q "$1" "$work/err"; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
      echo "reload_test: no \"$1\" in the game's log:" >&2
      cat "$work/err" >&2
      exit 1
    fi
    sleep 0.1
  done
}
wait_for "first frame shown"
printf '[[0,1,7],\n [0,' >"$work/data/levels/Seviye_1.json"
wait_for "Reloaded the data (Seviye_1.json changed)"
wait_for "JSON çözümlenirken hata: $work/data/levels/Seviye_1.json: line 2, column 5: expected an integer"
echo "reload_test: the edited level was read again while the window ran"
