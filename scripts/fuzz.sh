#!/usr/bin/env bash
# Runs every fuzz target for SECONDS, side by side: scripts/fuzz.sh BUILD_DIR SECONDS
# Each target starts from its seeds (our own files) and keeps what it finds in BUILD_DIR/corpus/;
# each writes its own log (BUILD_DIR/TARGET.log) and its findings (BUILD_DIR/findings/TARGET-*).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
targets=(fuzz_save fuzz_prefs fuzz_scene fuzz_records fuzz_host)
declare -A seeds=(
  [fuzz_save]="tests/fuzz/seeds/save"
  [fuzz_prefs]="tests/fuzz/seeds/prefs"
  [fuzz_scene]="content/scenes tests/fixtures/cli/scenes tests/fuzz/seeds/scene"
  [fuzz_records]="content/records"
  [fuzz_host]="content/host tests/fixtures/host tests/fuzz/seeds/host"
)
export LSAN_OPTIONS="suppressions=$(pwd)/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$build/findings"
declare -A pids
trap 'kill "${pids[@]}" 2>/dev/null' INT TERM
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  "$build/fuzz/$target" "$corpus" ${seeds[$target]} -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=65536 -dict=tests/fuzz/json.dict -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    >"$build/$target.log" 2>&1 &
  pids[$target]=$!
done
echo "fuzz: ${targets[*]} for ${seconds}s each, side by side"
status=0
for target in "${targets[@]}"; do
  if ! wait "${pids[$target]}"; then
    echo "fuzz: $target found a problem; see $build/$target.log and $build/findings/"
    tail -n 30 "$build/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb" "$build/$target.log" | sed "s/^/fuzz: $target /"
  fi
done
exit $status
