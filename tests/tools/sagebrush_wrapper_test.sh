#!/usr/bin/env bash
# The ./sagebrush wrapper, run against a stand-in cmake: it says when a first build starts, shows a failing
# build's output and exit status, and otherwise runs the program quietly.
set -euo pipefail
wrapper="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$work/tree" "$work/bin"
cp "$wrapper" "$work/tree/sagebrush"
# The stand-in cmake: configuring makes build.ninja; building fails while "$work/broken" exists, else makes a
# program that prints its arguments.
cat >"$work/bin/cmake" <<STANDIN
#!/usr/bin/env bash
if [ "\$1" = "--preset" ]; then
  mkdir -p build/release && touch build/release/build.ninja
  echo "-- Configuring done"
  exit 0
fi
if [ -e "$work/broken" ]; then
  echo "FAILED: src/app/PlayCommand.cpp.o"
  # ninja prints the compiler's messages on stdout
  echo "src/app/PlayCommand.cpp:12:3: error: expected ';' before '}' token"
  exit 1
fi
echo "[1/1] Linking CXX executable src/app/sagebrush"
mkdir -p "$work/tree/build/release/src/app"
printf '#!/usr/bin/env bash\necho "played \$*"\n' >"$work/tree/build/release/src/app/sagebrush"
chmod +x "$work/tree/build/release/src/app/sagebrush"
STANDIN
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH"

# A first build that breaks: the first-build notice, then the compiler's error, and a failing status.
touch "$work/broken"
if "$work/tree/sagebrush" play >"$work/out" 2>"$work/err"; then
  fail "a broken build exited 0"
fi
grep -q "first build" "$work/err" || fail "no first-build notice: $(cat "$work/err")"
grep -q "expected ';'" "$work/err" || fail "the build error is not shown: $(cat "$work/err")"
grep -q "the build failed" "$work/err" || fail "no closing line for the failed build"
[ ! -s "$work/out" ] || fail "stdout is not empty: $(cat "$work/out")"

# Mended: the program runs with its arguments, and the build says nothing.
rm "$work/broken"
"$work/tree/sagebrush" play --levels 2 >"$work/out" 2>"$work/err" || fail "a good build did not run the program"
[ "$(cat "$work/out")" = "played play --levels 2" ] || fail "unexpected output: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "a quiet build printed: $(cat "$work/err")"

# Broken again on a later run: no first-build notice, the error is shown.
touch "$work/broken"
if "$work/tree/sagebrush" play >"$work/out" 2>"$work/err"; then
  fail "a broken rebuild exited 0"
fi
! grep -q "first build" "$work/err" || fail "a later build called itself the first"
grep -q "expected ';'" "$work/err" || fail "the rebuild error is not shown"
echo "wrapper checks passed"
