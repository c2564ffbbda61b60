# The end-to-end scripts' checks: fail says what went wrong and counts it;
# a script ends by looking at failures, so that every check runs and every
# failure is told, not only the first.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
