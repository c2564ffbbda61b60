# The profile both profiling benchmarks print. Sourced, then:
#
#   profile_top PID WORK
#
# records 20 s of the running KELPO.EXE PID (self time, 4000 samples a
# second) into WORK/perf.data and prints the sample count and the twelve top
# lines by library and function. KELPO.EXE replaces its own file when it
# counts the start, so its addresses are named from WORK/KELPO.symbols, the
# copy of the program taken before it ran. Needs linux-perf.
profile_top() {
  local pid=$1 work=$2 samples
  perf record -F 4000 -p "$pid" -o "$work/perf.data" -- sleep 20 >/dev/null 2>&1
  samples=$(perf script -i "$work/perf.data" -F ip 2>/dev/null | wc -l)
  awk -v n="$samples" 'BEGIN { printf "%d samples, %.2f%% of a core\n", n, 100 * n / (4000 * 20) }'
  perf report -i "$work/perf.data" --no-children --stdio --sort dso,sym 2>/dev/null | grep -E "^ +[0-9]" |
    while read -r percent dso rest; do
      symbol=${rest##*\] }
      if [[ "$dso" == KELPO.EXE* ]]; then
        symbol=$(addr2line -f -C -e "$work/KELPO.symbols" "$(grep -o '0x[0-9a-f]*' <<<"$rest" | tail -1)" | head -1)
        symbol=${symbol%%(*}
        dso=KELPO.EXE
      fi
      echo "${percent%\%} $dso $symbol"
    done | awk '{ p = $1; $1 = ""; s[$0] += p } END { for (k in s) printf "%6.2f%% %s\n", s[k], k }' | sort -rn | head -12
}
