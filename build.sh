#!/usr/bin/env bash
# Set-up, build, start and test in one place.
#   ./build.sh run    install what is missing, build the program (not the tests and benchmarks),
#                     start Korvinax
#   ./build.sh test   install what is missing, check the formatting, build with AddressSanitizer and
#                     UndefinedBehaviorSanitizer and run every test and the fuzz smoke runs there, then
#                     the thread tests under ThreadSanitizer and the memory-limit tests unsanitised
#   ./build.sh bench  install what is missing, build, run the benchmarks
# CI=true makes compiler warnings errors and missing sample files test failures, and runs each test
# program as a few shards.
# KORVINAX_SKIP_FORMAT=1 skips the format check (for timing runs on an unformatted tree; CI never sets it).
set -euo pipefail
cd "$(dirname "$0")"

# Debian 12 packages the project builds against.
PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config clang libclang-rt-14-dev clang-format git
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 zlib1g-dev
  libexiv2-dev exiv2 libgif-dev libimagequant-dev libjpeg-dev libtiff-dev libwmf-dev libemf2svg-dev qt6-svg-dev
  mdbtools-dev fonts-dejavu-core fonts-liberation2
  libx11-dev libxfixes-dev
  xvfb xauth xdotool xclip
  imagemagick libimage-exiftool-perl libtiff-tools poppler-utils icoutils
  chromium-headless-shell
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev qt6-multimedia-dev pulseaudio pulseaudio-utils ffmpeg
  libmp3lame-dev
  dbus-daemon
  libglib2.0-bin gsettings-desktop-schemas
  libhunspell-dev hunspell-de-de
  libsane1 libsane-dev
  libssl3 libssl-dev
)

# Outside references the benchmarks compare against.
BENCH_PACKAGES=(libvips-tools libvips-dev libmagickcore-6.q16-dev libjpeg-turbo-progs hunspell lame sane-utils x11-apps curl openssl)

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

# Every build is compiled by clang: its sanitizer builds take half the time of GCC's and its optimised
# build a fifth less, the fuzz targets need it, and CI then checks the compiler users build with.
# CC/CXX set from outside still choose (a build folder keeps the compiler it was configured with).
export CC=${CC:-clang} CXX=${CXX:-clang++}

JOBS=$(nproc)
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
# CI runs each test program of the normal build as a few shards (see tests/CMakeLists.txt).
SHARDED=OFF
[ "${CI:-}" = "true" ] && SHARDED=ON

# Compiler cache. Paths below the source folder are hashed relative to it, so fresh clones (CI)
# share the cache; the precompiled headers need the sloppiness, and clang's compiled header is hashed
# through the checksum file the build writes beside it (cmake/PchSumme.cmake). CI builds' debug info may
# name another clone's build folder, so CI leaves the working folder out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
[ "${CI:-}" = "true" ] && export CCACHE_NOHASHDIR=true
# Qt's resource compiler writes each file's modification time into its output, and a fresh clone's
# files are all new: a fixed time keeps the generated sources, and so the cache, the same.
export QT_RCC_SOURCE_DATE_OVERRIDE=${QT_RCC_SOURCE_DATE_OVERRIDE:-1}

# Every build of this script compiles in unity batches with line tables only: a cold build takes a
# third of the time of one file at a time with full debug information, and stack traces and profiles
# still name file and line. KORVINAX_UNITY=OFF builds file by file (quicker after a one-file change).
UNITY=${KORVINAX_UNITY:-ON}

configure() { # <dir> [cmake args...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DKORVINAX_WERROR=$WERROR -DKORVINAX_UNITY="$UNITY" -DKORVINAX_DEBUG_INFO=line "$@"
}

configure_and_build() { # <dir> [cmake args...]
  configure "$@"
  cmake --build "$1" -j "$JOBS"
}

run_tests() { # <dir> [ctest args...]
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$JOBS" --timeout 300 "${@:2}"
}

# Each stage of the test run says how long it took, so slow stages show in CI's log.
stage_name=""
stage_start=$SECONDS
stage() { # <name>: ends the running stage and starts the next ("" ends the last one)
  [ -n "$stage_name" ] && echo "== $stage_name: $((SECONDS - stage_start)) s"
  stage_name=$1
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}

# Every tracked C/C++ source must match .clang-format exactly.
check_format() {
  if [ "${KORVINAX_SKIP_FORMAT:-}" = "1" ]; then
    echo "Formatprüfung übersprungen (KORVINAX_SKIP_FORMAT=1)."
    return 0
  fi
  local files=() bad=()
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.c' '*.cpp' '*.inc')
  if [ ${#files[@]} -eq 0 ]; then
    echo "Formatprüfung: keine Quelldateien gefunden (git ls-files; ist dies ein Git-Klon?)." >&2
    exit 1
  fi
  # One clang-format process for all files (starting it per file costs ten times as long); the
  # names of the files that are off come from its diagnostics.
  local out rc=0
  out=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run -Werror 2>&1) || rc=$?
  [ $rc -eq 0 ] && return 0
  mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error):' <<<"$out" | cut -d: -f1 | sort -u)
  echo "Formatprüfung fehlgeschlagen: ${#bad[@]} Dateien sind nicht nach .clang-format formatiert." >&2
  [ ${#bad[@]} -gt 0 ] && printf '  %s\n' "${bad[@]}" >&2
  echo "Die ersten Meldungen von clang-format:" >&2
  head -n 20 <<<"$out" >&2
  echo "Formatieren mit: clang-format -i <Datei> (clang-format aus Debian 12)." >&2
  exit 1
}

# CI's clone is thrown away after the run, and its disk is not large: a sanitizer build folder that
# has done its work goes before the next one is built. Local folders stay for incremental builds.
drop_after_ci() { # <dir>
  [ "${CI:-}" = "true" ] && rm -rf "$1"
  return 0
}

# The fuzz targets' short runs over their seeds, as many at once as there are cores; new inputs go to
# scratch folders. A failing run's output is printed; the others' only say that they passed.
FUZZ_TARGETS=(ini thumbnail exportbild austauschpaar jet krd sqlite loader thumbnailblob wave tob dbhtml holvenar
  iconbibliothek)
fuzz_smoke_all() {
  local logs rc=0
  logs=$(mktemp -d)
  # shellcheck disable=SC2016
  printf '%s\n' "${FUZZ_TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c '
    scratch=$(mktemp -d); dict=(); [ -f "fuzz/$1.dict" ] && dict=(-dict="fuzz/$1.dict")
    rc=0; "build-asan/fuzz/korvinax_fuzz_$1" -runs=2000 "${dict[@]}" "$scratch" "fuzz/corpus/$1" >"$2/$1.log" 2>&1 || rc=$?
    rm -rf "$scratch"
    if [ $rc -ne 0 ]; then cat "$2/$1.log"; echo "Kurzlauf korvinax_fuzz_$1 fehlgeschlagen ($rc)." >&2; exit 1; fi
    echo "korvinax_fuzz_$1 bestanden"' _ {} "$logs" || rc=$?
  rm -rf "$logs"
  return $rc
}

# The thread-test build and the unsanitised build of the memory-limit tests compile while the sanitizer
# tests run, at the lowest priority: those tests spend much of their time waiting (timers, sound, other
# programs, locks), and the compiler takes the cores they leave; its output is shown when it is waited for.
build_beside() {
  local start=$SECONDS
  # GCC's ThreadSanitizer: clang's (14, and 16 too) fails its own check in the child when Qt starts a
  # program through clone() while workers run, and GCC compiles this build as fast.
  CC=gcc CXX=g++ configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DKORVINAX_SANITIZE=thread -DKORVINAX_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$JOBS" --target korvinax_tsan_tests
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVINAX_SHARDED_TESTS="$SHARDED"
  cmake --build build -j "$JOBS" --target korvinax_core_tests korvinax_platform_tests
  echo "Die Bauten daneben waren nach $((SECONDS - start)) s fertig."
}

cmd=${1:-}
case "$cmd" in
  run)
    install_missing
    # Only what the program needs: the program with its libraries, resources and helper
    # programs (the metafile helper comes in as a dependency); the tests and benchmarks are
    # left for ./build.sh test and bench.
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    echo "Bauschritte für Korvinax: $(ninja -C build -n korvinax | grep -c '^\[')"
    cmake --build build -j "$JOBS" --target korvinax
    exec ./build/shell/korvinax "${@:2}"
    ;;
  test)
    install_missing
    stage "Formatprüfung (clang-format)"
    check_format
    # One build runs every test: the libraries, the program, all test programs and the fuzz targets,
    # under AddressSanitizer and UndefinedBehaviorSanitizer. A second optimised build of the same code
    # would find nothing more and took a third of the run.
    stage "Bauen mit AddressSanitizer und UndefinedBehaviorSanitizer (build-asan/)"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVINAX_SANITIZE=ON -DKORVINAX_BUILD_BENCH=OFF \
      -DKORVINAX_SHARDED_TESTS="$SHARDED"
    beside_log=$(mktemp)
    setsid nice -n 19 ./build.sh beside >"$beside_log" 2>&1 &
    beside_pid=$!
    # A failing stage must not leave the builds beside it running.
    trap 'kill -- -"$beside_pid" 2>/dev/null || true' EXIT
    stage "Tests mit AddressSanitizer und UndefinedBehaviorSanitizer (daneben bauen build-tsan/ und build/)"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" run_tests build-asan
    stage "Kurzlauf der Fuzz-Ziele (libFuzzer, aus build-asan/)"
    fuzz_smoke_all
    stage "Bauen der Tests unter ThreadSanitizer (build-tsan/) und ohne Sanitizer (build/): Rest"
    beside_rc=0
    wait "$beside_pid" || beside_rc=$?
    trap - EXIT
    cat "$beside_log"
    rm -f "$beside_log"
    if [ $beside_rc -ne 0 ]; then
      echo "Bauen von build-tsan/ oder build/ fehlgeschlagen (Ausgabe oben)." >&2
      exit $beside_rc
    fi
    drop_after_ci build-asan
    stage "Tests mit Threads unter ThreadSanitizer (Label tsan)"
    # Tests that run outside programs (ffmpeg, exiv2) fork while workers run; the child only execs, so
    # ThreadSanitizer is told not to end it for the threads it cannot follow into the new program.
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions="$PWD/tests/tsan.supp" \
      run_tests build-tsan -L tsan
    drop_after_ci build-tsan
    # What a sanitizer's allocator cannot show: address-space limits and the C library's heap settings.
    # Those cases skip themselves under a sanitizer and run here, in the optimised build users run; the
    # rest of the two programs ran above already.
    stage "Tests ohne Sanitizer (Label ohne_sanitizer)"
    run_tests build -L ohne_sanitizer
    stage ""
    ;;
  beside)
    # Only for the test run above (it starts this in the background).
    build_beside
    ;;
  bench)
    install_missing "${BENCH_PACKAGES[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # Both steps run whatever the other gave; the run fails with the first failure's status.
    rc=0
    ./bench/run build "${@:2}" || rc=$?
    rc_thumbnails=0
    ./bench/run-thumbnails build || rc_thumbnails=$?
    [ "$rc" -ne 0 ] || rc=$rc_thumbnails
    exit "$rc"
    ;;
  *)
    echo "Aufruf: $0 run|test|bench" >&2
    exit 2
    ;;
esac
