#!/usr/bin/env bash
# Whole-game figures: start-up (first frame, title drawn, title accepting a click) beside a bare SDL window, the headless
# playthrough and how it grows with sorties, and the resident memory of the windowed game.
set -euo pipefail
build=${1:-build}
zarvok="$build/app/zarvok"
bare="$build/bench/zk_bare_window"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
ms() { date +%s%N | cut -b1-13; }


# A save that starts on the title (the opening already seen).
printf 'launch\nwait 1\nkill\nset pref Status_isOpening false\n' > "$tmp/prep.zs"
"$zarvok" run "$tmp/prep.zs" --save-dir "$tmp/save" >/dev/null

cat > "$tmp/window.sh" <<INNER
#!/usr/bin/env bash
ms() { date +%s%N | cut -b1-13; }
# Start-up in three figures from exec (best of 5 each): the first frame presented, the title drawn
# (start button shown, the loading cover gone), the first frame in which a click reaches the start
# button. The game prints the wall clock of each moment (ZARVOK_STARTUP_TIMES).
best_first=999999; best_title=999999; best_click=999999; best_bare=999999
for i in 1 2 3 4 5; do
  t0=\$(ms)
  out=\$(ZARVOK_STARTUP_TIMES=1 timeout 60 "$zarvok" --save-dir "$tmp/save" --mute --verbose --quit-after-frames 150 2>&1 >/dev/null)
  t1=\$(ms); "$bare"; t2=\$(ms)
  at() { printf '%s\\n' "\$out" | sed -n "s/^startup: \$1 at \\([0-9]*\\) ms\$/\\1/p" | head -1; }
  f=\$((\$(at "first frame presented") - t0)); t=\$((\$(at "title drawn") - t0)); c=\$((\$(at "title accepting a click") - t0))
  b=\$((t2 - t1))
  renderer=\$(printf '%s\\n' "\$out" | sed -n 's/^info: renderer: //p' | head -1)
  [ \$f -lt \$best_first ] && best_first=\$f
  [ \$t -lt \$best_title ] && best_title=\$t
  [ \$c -lt \$best_click ] && best_click=\$c
  [ \$b -lt \$best_bare ] && best_bare=\$b
done
echo "renderer: \$renderer"
awk -v g=\$best_first -v b=\$best_bare 'BEGIN { printf "start-up to the first presented frame: %d ms (bare SDL window: %d ms, %.2fx; best of 5)\\n", g, b, g / b }'
echo "start-up to the title drawn: \${best_title} ms"
echo "start-up to the title accepting a click: \${best_click} ms (\$((best_click - best_first - 1000)) ms past the first frame and the loading cover's own second)"
"$zarvok" --save-dir "$tmp/save" --mute --quit-after-frames 600 >/dev/null 2>&1 &
pid=\$!
( sleep 60; kill \$pid 2>/dev/null ) >/dev/null 2>&1 &
watchdog=\$!
sleep 6
rss=\$(awk '/VmRSS/ {print \$2}' /proc/\$pid/status)
hwm=\$(awk '/VmHWM/ {print \$2}' /proc/\$pid/status)
wait \$pid || true
kill \$watchdog 2>/dev/null || true
echo "resident memory of the windowed game on the title: \$((rss / 1024)) MiB (peak \$((hwm / 1024)) MiB; renderer: \$renderer)"
INNER
chmod +x "$tmp/window.sh"
timeout 300 xvfb-run -a -s "-screen 0 1080x1920x24" "$tmp/window.sh"

# Resident memory of the whole game drawn in a real window by the window's own renderer (every
# third frame drawn and presented): on the title, in battle, the peak, and growth over the session.
if [ -x "$build/bench/zk_window_memory" ]; then
  timeout 900 xvfb-run -a -s "-screen 0 1080x1920x24" "$build/bench/zk_window_memory" \
    tests/scenarios/playthrough.zs --every 3
fi

# The headless playthrough: the whole game, its cuts at 25, 50 and 100 sorties and the whole game
# by a casual player (no videos, shop or shares), each in a fresh save folder; time per script and per sortie (the player's own count of results reached).
for script in tests/scenarios/playthrough_sorties_25.zs tests/scenarios/playthrough_sorties_50.zs \
              tests/scenarios/playthrough_sorties_100.zs tests/scenarios/playthrough.zs \
              tests/scenarios/playthrough_casual.zs; do
  [ -f "$script" ] || continue
  name=$(basename "$script" .zs)
  t0=$(ms)
  out=$("$zarvok" run "$script" --save-dir "$tmp/pt-$name")
  t1=$(ms)
  sorties=$(printf '%s\n' "$out" | sed -n 's/^play: \([0-9]*\) sorties.*/\1/p' | tail -1)
  frames=$(printf '%s\n' "$out" | sed -n 's/^play: [0-9]* sorties.* \([0-9]*\) frames$/\1/p' | tail -1)
  ms_total=$((t1 - t0))
  if [ -n "$sorties" ] && [ "$sorties" -gt 0 ]; then
    per=$(awk -v t="$ms_total" -v n="$sorties" 'BEGIN { printf "%.1f", t / n }')
    echo "headless $name: $ms_total ms, $sorties sorties, $frames frames, $per ms per sortie"
    case $name in
      playthrough_sorties_25) t25=$ms_total ;;
      playthrough_sorties_100) t100=$ms_total ;;
    esac
  else
    echo "headless $name: $ms_total ms"
  fi
done
# Growth: what each further sortie costs once the game is up (start-up and fonts excluded).
if [ -n "${t25:-}" ] && [ -n "${t100:-}" ]; then
  awk -v a="$t25" -v b="$t100" 'BEGIN { printf "headless playthrough growth: %.1f ms per further sortie (25 -> 100 sorties)\n", (b - a) / 75 }'
fi
