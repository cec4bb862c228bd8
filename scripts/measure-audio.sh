#!/usr/bin/env bash
# Renders every clip of the clip table to BUILD/audio/NAME.wav, the way the game's mixer
# plays it, and measures each with sox: peak, RMS and length. Fails when a clip is silent,
# clipped, or not as long as its record says, or when the music is not about as loud as
# the effects (their mean RMS within 6 dB).
#   measure-audio.sh [BUILD] [NAME...]
set -euo pipefail
build=${1:-build}
shift || true
out="$build/audio"
mkdir -p "$out"
"$build/voviv_render_audio" --out "$out" "$@" > "$out/clips.tsv"

printf '%-28s %-6s %8s %8s %9s %9s  %s\n' clip kind peak rms_dB length record verdict
bad=0
while IFS=$'\t' read -r name kind record; do
  stat=$(sox "$out/$name.wav" -n stat 2>&1)
  peak=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")
  rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stat")
  length=$(awk '/^Length \(seconds\)/ {print $3}' <<<"$stat")
  verdict=$(awk -v p="$peak" -v r="$rms" -v l="$length" -v e="$record" 'BEGIN {
    v = "ok"
    if (r < 0.002) v = "SILENT"
    else if (p >= 0.999) v = "CLIPPED"
    else if (l - e > 0.001 || e - l > 0.001) v = "LENGTH"
    print v }')
  db=$(awk -v r="$rms" 'BEGIN { printf "%.1f", (r > 0 ? 20 * log(r) / log(10) : -200) }')
  printf '%-28s %-6s %8.4f %8s %9.4f %9.4f  %s\n' "$name" "$kind" "$peak" "$db" "$length" "$record" "$verdict"
  [ "$verdict" = ok ] || bad=$((bad + 1))
  echo "$kind $db" >> "$out/loudness.txt.tmp"
done < "$out/clips.tsv"

mv "$out/loudness.txt.tmp" "$out/loudness.txt"
read -r music effects <<<"$(awk '$1 == "score" {m += $2; nm++} $1 == "effect" {e += $2; ne++}
  END {printf "%.1f %.1f", nm ? m / nm : 0, ne ? e / ne : 0}' "$out/loudness.txt")"
echo "mean RMS: music $music dB, effects $effects dB"
if awk -v m="$music" -v e="$effects" 'BEGIN {d = m - e; exit !(d > 6 || d < -6)}'; then
  echo "measure-audio: the music and the effects differ by more than 6 dB"
  bad=$((bad + 1))
fi
if [ "$bad" -gt 0 ]; then
  echo "measure-audio: $bad problem(s)"
  exit 1
fi
echo "measure-audio: every clip sounds, none clips, each as long as its record"
