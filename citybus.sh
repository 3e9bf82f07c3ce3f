#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what the build needs, builds, and
# plays the game or runs the tests.
#   ./citybus.sh play [game flags]   build (release) and play; headless autoplay demo without a display
#   ./citybus.sh test [ctest flags]  build with AddressSanitizer + UBSan and run every test, then
#                                    play the forty levels with the release build, then build
#                                    the page and run its tests in headless Chromium
#   ./citybus.sh bench [micro]       build (release) and print the game's figures table
#                                    (bench/figures.sh); "micro" runs the code benchmarks
#   ./citybus.sh fuzz [SECONDS]      build the fuzz targets with clang and run each SECONDS (60)
#   ./citybus.sh build [release|test|ubsan]
#   ./citybus.sh deb                 build the Debian package in build/deb
#   ./citybus.sh web [--host ADDR] [--port N] [--no-serve]
#                                    build the game as a page in build/web and serve it
#                                    (127.0.0.1:8080 unless told otherwise)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config ccache libsdl2-dev libepoxy-dev libbullet-dev libglm-dev
  libstb-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 mesa-utils)

# clang and its runtime: the undefined-behaviour checks GCC leaves out, and libFuzzer.
CLANG_PACKAGES=(clang libclang-rt-14-dev)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# CITYBUS_JOBS caps the build and test parallelism (several checkouts building at once).
jobs() { echo "${CITYBUS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# A whole test run (both sanitizer trees, release, page, fuzzers) takes about 4 GB under build/.
# Said up front, because a full disk otherwise shows up minutes later as a failed link.
warn_disk() {
  local need_gb=$1 free_kb
  mkdir -p build
  free_kb=$(df -Pk build 2>/dev/null | awk 'NR==2 {print $4}')
  [ -n "$free_kb" ] || return 0
  if [ "$free_kb" -lt $((need_gb * 1024 * 1024)) ]; then
    echo "citybus.sh: warning: only $((free_kb / 1024)) MB free for build/; this needs about $need_gb GB" >&2
  fi
}

build() {
  local kind=$1 dir flags
  case "$kind" in
    release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release -DCITYBUS_SANITIZE=OFF -DCITYBUS_LEVEL_TESTS=ON) ;;
    test) dir=build/test; flags=(-DCMAKE_BUILD_TYPE=Debug -DCITYBUS_SANITIZE=ON -DCITYBUS_BENCH=OFF) ;;
    ubsan) dir=build/ubsan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITYBUS_UBSAN=ON -DCITYBUS_BENCH=OFF
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    fuzz) dir=build/fuzz; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITYBUS_FUZZ=ON -DCITYBUS_BENCH=OFF
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
  esac
  cmake -S . -B "$dir" "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$(jobs)" ${2:+--target "$2"}
}

# The page: the web libraries from Debian's sources (cached in build/web-deps), then the game
# with the web toolchain, Release, into build/web (its CMake tree is build/web-tree).
build_web() {
  web/build-deps.sh --browser
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  [ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
  cmake -S . -B build/web-tree -DCMAKE_TOOLCHAIN_FILE="$PWD/web/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCITYBUS_WEB_OUT="$PWD/build/web" >/dev/null
  cmake --build build/web-tree -j "$(jobs)"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_packages
    build release
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
      exec build/release/citybus "$@"
    else
      echo "No display found: running the autoplay demo headless."
      exec build/release/citybus --demo "$@"
    fi
    ;;
  test)
    warn_disk 4
    install_packages "${CLANG_PACKAGES[@]}"
    build test
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
    ctest --test-dir build/test --output-on-failure -j "$(jobs)" "$@"
    # clang checks what GCC's sanitizer leaves out: float-to-int conversions that overflow.
    build ubsan
    ctest --test-dir build/ubsan --output-on-failure -j "$(jobs)" "$@"
    # The forty levels are played by the optimised game: under the sanitizers they take too long.
    build release citybus
    ctest --test-dir build/release -L levels --output-on-failure -j "$(jobs)"
    # The page in headless Chromium: one Release build, its libraries cached in build/web-deps.
    build_web
    ctest --test-dir build/web-tree -L web --output-on-failure
    ;;
  bench)
    install_packages
    build release
    if [ "${1:-}" = micro ]; then
      for b in build/release/bench/*_bench; do "$b"; done
    else
      exec bench/figures.sh build/release/citybus
    fi
    ;;
  deb)
    install_packages
    cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DCITYBUS_BENCH=OFF -DCITYBUS_LEVEL_TESTS=OFF \
      -DCITYBUS_HARDENING=ON -DCITYBUS_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    # Only what the package holds: the tests are not built for it.
    cmake --build build/deb -j "$(jobs)" --target citybus citybus_share
    (cd build/deb && cpack -G DEB)
    ;;
  fuzz)
    install_packages "${CLANG_PACKAGES[@]}"
    build fuzz
    seconds=${1:-60}
    for t in scenario_line store_open link_settings; do
      corpus=build/fuzz/corpus/$t
      mkdir -p "$corpus"
      [ -d "fuzz/seeds/$t" ] && cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
      log=build/fuzz/$t.log
      echo "fuzzing $t for $seconds s"
      if ! build/fuzz/fuzz/${t}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        tail -60 "$log"
        echo "fuzz target $t failed (log: $log)"
        exit 1
      fi
      grep -E "^stat::(number_of_executed_units|new_units_added)" "$log" || true
    done
    ;;
  build)
    case "${1:-release}" in ubsan|fuzz) install_packages "${CLANG_PACKAGES[@]}" ;; *) install_packages ;; esac
    build "${1:-release}"
    ;;
  web)
    host=127.0.0.1 port=8080 serve=1
    while [ $# -gt 0 ]; do
      case "$1" in
        --host) host=${2:?--host needs an address}; shift 2 ;;
        --port) port=${2:?--port needs a number}; shift 2 ;;
        --no-serve) serve=0; shift ;;
        *) echo "usage: ./citybus.sh web [--host ADDR] [--port N] [--no-serve]" >&2; exit 2 ;;
      esac
    done
    build_web
    [ "$serve" = 1 ] || exit 0
    echo "City Bus is served at http://$host:$port/ (Ctrl+C stops it)"
    exec python3 -m http.server --bind "$host" --directory build/web "$port"
    ;;
  *)
    echo "usage: ./citybus.sh play|test|bench|fuzz|build|deb|web" >&2
    exit 2
    ;;
esac
