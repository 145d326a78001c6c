#!/usr/bin/env bash
# The test command's check of a ctest run, on a small project of its own:
# a run whose tests all pass passes; a run in which a test is skipped, by
# its exit code as a script skips or by its output as GoogleTest does,
# fails and names the test with its reason; a failed test and a run that
# matches no test fail too.
#
#   ctest_none_skipped.sh CHECK
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME script_skip COMMAND sh -c "echo 'skipped: git is not installed'; exit 77")
add_test(NAME googletest_skip COMMAND sh -c [[
  echo '[ RUN      ] LocaleTest.Comma'
  echo 'locale_test.cpp:12: Skipped'
  echo 'the de_DE.UTF-8 locale is missing'
  echo ''
  echo '[  SKIPPED ] LocaleTest.Comma (0 ms)'
]])
add_test(NAME fails COMMAND sh -c "exit 1")
set_tests_properties(passes PROPERTIES LABELS pass)
set_tests_properties(script_skip PROPERTIES LABELS script SKIP_RETURN_CODE 77)
# What gtest_discover_tests sets for each test.
set_tests_properties(googletest_skip PROPERTIES LABELS googletest
                     SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
set_tests_properties(fails PROPERTIES LABELS fail)
EOF
cmake -S "$work" -B "$work/build" >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  exit 1
}

failures=0
# labels; passes (yes or no); what the check prints on stderr
while IFS=';' read -r labels passes expected; do
  code=0
  bash "$check" --test-dir "$work/build" -L "$labels" >"$work/out" 2>"$work/err" || code=$?
  if [ "$passes" = yes ] && [ "$code" -ne 0 ]; then
    echo "FAIL: -L '$labels' failed with code $code:" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  elif [ "$passes" = no ] && [ "$code" -eq 0 ]; then
    echo "FAIL: -L '$labels' passed" >&2
    failures=$((failures + 1))
  elif [ -n "$expected" ] && ! grep -qF -- "$expected" "$work/err"; then
    echo "FAIL: -L '$labels' does not say: $expected" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done <<'EOF'
pass;yes;
script;no;  script_skip: git is not installed
googletest;no;  googletest_skip: the de_DE.UTF-8 locale is missing
pass|googletest;no;  googletest_skip: the de_DE.UTF-8 locale is missing
fail;no;
no such label;no;
EOF
[ "$failures" -eq 0 ] || exit 1
echo "PASS: passing runs pass; skips, by exit code or GoogleTest's output, fail the run with" \
  "their reasons, as do a failed test and a run of no test"
