#!/usr/bin/env bash
# Runs one fuzz target for a while, starting from its regression inputs.
#
#   fuzz/run.sh TARGET SECONDS [FUZZER]
#
# TARGET is markup, command_line, jokes_file, message_file, usage_record,
# key_decoder or key_input; FUZZER defaults to build-fuzz/fuzz/kelpo_fuzz_TARGET. New
# inputs go to a scratch corpus (build-fuzz/fuzz-corpus/TARGET), kept between
# runs; a crashing input is written to build-fuzz/fuzz-findings/ and the run
# fails. Copy such an input to fuzz/regressions/TARGET/ once its fault is fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: fuzz/run.sh TARGET SECONDS [FUZZER]}
seconds=${2:?usage: fuzz/run.sh TARGET SECONDS [FUZZER]}
fuzzer=${3:-$here/../build-fuzz/fuzz/kelpo_fuzz_$target}
work=$(dirname "$fuzzer")/..
corpus=$work/fuzz-corpus/$target
findings=$work/fuzz-findings
mkdir -p "$corpus" "$findings"
# The kept inputs seed the run; a fresh clone may have none for a target.
inputs=("$corpus")
[ -d "$here/regressions/$target" ] && inputs+=("$here/regressions/$target")
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$findings/$target-" \
  "${inputs[@]}"
