#!/bin/sh
# Fuzzes one target for a fixed time: run.sh BINARY WORK SECONDS SEED_DIR...
# BUBBLES_FUZZ_SECONDS in the environment overrides SECONDS. New inputs are kept in WORK/corpus
# (the seeds stay as they are); a crashing input is written to WORK/artifacts/.
set -eu
bin=$1 work=$2 secs=${BUBBLES_FUZZ_SECONDS:-$3}
shift 3
mkdir -p "$work/corpus" "$work/artifacts"
exec "$bin" -max_total_time="$secs" -timeout=25 -rss_limit_mb=3072 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$@"
