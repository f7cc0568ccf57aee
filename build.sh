#!/usr/bin/env bash
# Set-up, build, start and test in one place.
#   ./build.sh run    install what is missing, build, start Korvinax
#   ./build.sh test   install what is missing, build, run every test (and the sanitizer run)
#   ./build.sh bench  install what is missing, build, run the benchmarks
# CI=true makes compiler warnings errors.
set -euo pipefail
cd "$(dirname "$0")"

# Debian 12 packages the project builds against.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 zlib1g-dev
  libexiv2-dev libgif-dev libtiff-dev libwmf-dev
  mdbtools-dev fonts-dejavu-core
)

# Outside references the benchmarks compare against.
BENCH_PACKAGES=(libvips-tools)

install_missing() { # [extra packages...]
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installiere fehlende Pakete: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

JOBS=$(nproc)
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

configure_and_build() { # <dir> [cmake args...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DKORVINAX_WERROR=$WERROR "$@"
  cmake --build "$dir" -j "$JOBS"
}

run_tests() { # <dir>
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$JOBS" --timeout 300
}

fuzz_smoke() { # <target> <corpus name>: a short run over the seeds; new inputs go to a scratch folder
  local scratch
  scratch=$(mktemp -d)
  local dict=()
  [ -f "fuzz/$2.dict" ] && dict=(-dict="fuzz/$2.dict")
  local rc=0
  "build-fuzz/fuzz/$1" -runs=2000 "${dict[@]}" "$scratch" "fuzz/corpus/$2" || rc=$?
  rm -rf "$scratch"
  return $rc
}

cmd=${1:-}
case "$cmd" in
  run)
    install_missing
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/shell/korvinax "${@:2}"
    ;;
  test)
    install_missing
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    echo "== Zweiter Lauf der Tests mit AddressSanitizer und UndefinedBehaviorSanitizer"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVINAX_SANITIZE=ON -DKORVINAX_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build-asan
    echo "== Kurzlauf der Fuzz-Ziele (clang, libFuzzer)"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVINAX_WERROR=$WERROR \
      -DKORVINAX_FUZZ=ON -DKORVINAX_BUILD_TESTS=OFF -DKORVINAX_BUILD_BENCH=OFF
    cmake --build build-fuzz -j "$JOBS" --target korvinax_fuzz_ini korvinax_fuzz_exportbild korvinax_fuzz_thumbnail \
      korvinax_fuzz_jet
    fuzz_smoke korvinax_fuzz_ini ini
    fuzz_smoke korvinax_fuzz_thumbnail thumbnail
    fuzz_smoke korvinax_fuzz_exportbild exportbild
    fuzz_smoke korvinax_fuzz_jet jet
    ;;
  bench)
    install_missing "${BENCH_PACKAGES[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ./bench/run build "${@:2}"
    ./bench/run-thumbnails build
    ;;
  *)
    echo "Aufruf: $0 run|test|bench" >&2
    exit 2
    ;;
esac
