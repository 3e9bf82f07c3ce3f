#!/usr/bin/env bash
# Builds the libraries the web page links, with Debian's emscripten, from Debian's own source
# packages (fetched with apt-get source through a private list folder: the machine's apt
# configuration is left as it is). Result: a prefix with include/, lib/ and lib/pkgconfig/
# that web/toolchain.cmake points CMake at.
#   web/build-deps.sh [--out DIR] [--jobs N] [--rebuild NAME|all] [--no-install] [--browser]
# DIR defaults to build/web-deps. A library already built by the same recipe and compiler is
# skipped, so a second run takes about a second. NAME: sdl2 bullet sqlite3 stb headers.
# --browser also installs Debian's chromium, which the browser tests drive.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${CITYBUS_WEB_DEPS:-$root/build/web-deps}
jobs=${CITYBUS_JOBS:-$(nproc 2>/dev/null || echo 2)}
rebuild=""
install=1
browser=0
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --rebuild) rebuild=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    --browser) browser=1; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "build-deps: unknown argument: $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix=$out/prefix

# Debian's emcc runs its optimiser on node and needs Debian's JavaScript modules (acorn),
# which a node installed from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its tools on Debian's own python: a python3 found first on PATH may be a version manager's
# shim that costs a tenth of a second at each of the thousands of emcc calls.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

PACKAGES=(emscripten cmake make tcl dpkg-dev xz-utils debian-archive-keyring
  libstb-dev nlohmann-json3-dev libglm-dev)

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "build-deps: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

log() { echo "build-deps: $*"; }

# Runs a build step with its output in a log; on failure shows the end of the log.
run_logged() {
  local name=$1; shift
  mkdir -p "$out/logs"
  if ! "$@" >>"$out/logs/$name.log" 2>&1; then
    tail -30 "$out/logs/$name.log" >&2
    echo "build-deps: $name failed (log: $out/logs/$name.log)" >&2
    exit 1
  fi
}

emcc_version() { emcc --version | head -1; }

# A stamp holds the recipe a library was built with; a matching stamp means nothing to do.
stamp_ok() {
  local name=$1 key=$2
  [ "$rebuild" = all ] || [ "$rebuild" = "$name" ] && return 1
  [ -f "$out/stamps/$name" ] && [ "$(head -1 "$out/stamps/$name")" = "$key" ]
}
write_stamp() {
  mkdir -p "$out/stamps"
  printf '%s\n%s\n' "$2" "$3" >"$out/stamps/$1"
}

# --- Debian sources through a private apt list folder -------------------------------------

apt_dir=$out/apt
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root)
apt_ready=0

# deb-src entries for the same Debian archives (and suites) the machine installs from.
write_source_list() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "build-deps: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
  local entries
  entries=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' \
      'Target-Of: deb' 'Created-By: Packages' 'Component: main' "Codename: $codename" |
    sort -u)
  [ -n "$entries" ] || { echo "build-deps: the machine's apt sources list no Debian '$codename' main" >&2; exit 1; }
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial"
  local uri suite
  : >"$apt_dir/parts/src.sources"
  while read -r uri suite; do
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
      "$uri" "$suite" >>"$apt_dir/parts/src.sources"
  done <<<"$entries"
}

apt_prepare() {
  [ $apt_ready -eq 1 ] && return 0
  write_source_list
  log "updating the private source lists"
  run_logged apt apt-get "${APT_OPTS[@]}" update
  apt_ready=1
}

# Fetches and unpacks a source package (with Debian's patches applied) into $src_dir.
fetch_source() {
  local pkg=$1 dsc ver dir
  apt_prepare
  mkdir -p "$out/src"
  # Asked from an empty folder: apt leaves out of the list what the folder already holds.
  local empty
  empty=$(mktemp -d)
  dsc=$(cd "$empty" && apt-get "${APT_OPTS[@]}" source --download-only --print-uris "$pkg" 2>/dev/null |
    awk '{print $2}' | grep '\.dsc$' | head -1) || true
  rmdir "$empty"
  [ -n "$dsc" ] || { echo "build-deps: apt-get source found no package '$pkg'" >&2; exit 1; }
  (cd "$out/src" && run_logged "fetch-$pkg" apt-get "${APT_OPTS[@]}" source --download-only "$pkg")
  ver=${dsc%.dsc}
  dir=$out/src/$ver
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.tmp"
    run_logged "fetch-$pkg" dpkg-source -x "$out/src/$dsc" "$dir.tmp"
    mv "$dir.tmp" "$dir"
  fi
  src_dir=$dir
}

# pkg-config files that do not name the prefix's absolute path survive a moved checkout.
relocate_pc() {
  local pc
  for pc in "$@"; do
    sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$pc"
  done
}

# --- the libraries -------------------------------------------------------------------------

# Builds and installs a source package that builds with CMake. Arguments: our name (also
# that of its .pc file), Debian's source package, the recipe key, a step to run after the
# install (or :), then the CMake flags.
build_cmake_library() {
  local name=$1 pkg=$2 key=$3 after=$4
  shift 4
  stamp_ok "$name" "$key" && { log "$name up to date"; return 0; }
  local t0=$SECONDS
  fetch_source "$pkg"
  rm -rf "$out/build/$name" "$out/logs/$name.log"
  run_logged "$name" emcmake cmake -S "$src_dir" -B "$out/build/$name" "$@" -DCMAKE_INSTALL_PREFIX="$prefix"
  run_logged "$name" cmake --build "$out/build/$name" -j "$jobs"
  run_logged "$name" cmake --install "$out/build/$name"
  "$after"
  relocate_pc "$prefix/lib/pkgconfig/$name.pc"
  write_stamp "$name" "$key" "$(basename "$src_dir")"
  log "$name built in $((SECONDS - t0)) s"
}

SDL2_FLAGS=(-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  -DSDL_PTHREADS=OFF)
# SDL's JavaScript calls two of emcc's library helpers that a link leaves out unless asked
# (without them audio fails at run time). They go to emcc from a file: a '$' in a link flag
# does not survive CMake's Makefile link scripts. A consumer that sets this emcc setting
# itself replaces the list, so it must name these two as well.
SDL2_JS_DEPS=('$autoResumeAudioContext' '$dynCall')
sdl2_js_deps() {
  printf '%s\n' "${SDL2_JS_DEPS[@]}" >"$prefix/lib/sdl2-js-deps.txt"
  sed -i -e 's|^Libs: .*|& -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${libdir}/sdl2-js-deps.txt|' \
    "$prefix/lib/pkgconfig/sdl2.pc"
}
build_sdl2() {
  build_cmake_library sdl2 libsdl2 "sdl2 $(emcc_version) ${SDL2_FLAGS[*]} ${SDL2_JS_DEPS[*]}" sdl2_js_deps \
    "${SDL2_FLAGS[@]}"
}

# Single precision, as Debian's libbullet-dev that the desktop build links.
BULLET_FLAGS=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF
  -DBULLET2_MULTITHREADING=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF
  -DINSTALL_LIBS=ON)
build_bullet() {
  build_cmake_library bullet bullet "bullet $(emcc_version) ${BULLET_FLAGS[*]}" : "${BULLET_FLAGS[@]}"
}

# No threads in the page, and nothing to load extensions from.
SQLITE_DEFS=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0)
build_sqlite3() {
  local key="sqlite3 $(emcc_version) -O2 ${SQLITE_DEFS[*]}"
  stamp_ok sqlite3 "$key" && { log "sqlite3 up to date"; return 0; }
  local t0=$SECONDS src b=$out/build/sqlite3
  fetch_source sqlite3
  src=$src_dir
  rm -rf "$b" "$out/logs/sqlite3.log"
  mkdir -p "$b"
  # Debian ships the full tree: the single-file amalgamation is generated by its tcl tools.
  (cd "$b" && run_logged sqlite3 "$src/configure" --disable-tcl --disable-readline &&
    run_logged sqlite3 make sqlite3.c)
  run_logged sqlite3 emcc -O2 "${SQLITE_DEFS[@]}" -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  run_logged sqlite3 emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/"
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$b/sqlite3.h")
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (web build)
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
  write_stamp sqlite3 "$key" "$(basename "$src")"
  log "sqlite3 built in $((SECONDS - t0)) s"
}

# The desktop links Debian's libstb, which carries the implementations; the page compiles
# them from the same headers (rect_pack before truetype, which otherwise declares its own).
STB_PARTS=(rect_pack image image_write truetype)
build_stb() {
  local key="stb $(emcc_version) $(dpkg-query -W -f='${Version}' libstb-dev) ${STB_PARTS[*]}"
  stamp_ok stb "$key" && { log "stb up to date"; return 0; }
  local b=$out/build/stb part
  rm -rf "$b" "$out/logs/stb.log"
  mkdir -p "$b" "$prefix/lib" "$prefix/include/stb"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  : >"$b/stb.c"
  for part in "${STB_PARTS[@]}"; do
    printf '#define STB_%s_IMPLEMENTATION\n#include <stb_%s.h>\n' "${part^^}" "$part" >>"$b/stb.c"
  done
  # Third-party code: its warnings are not ours to fix.
  run_logged stb emcc -O2 -w -I"$prefix/include/stb" -c "$b/stb.c" -o "$b/stb.o"
  rm -f "$prefix/lib/libstb.a"
  run_logged stb emar rcs "$prefix/lib/libstb.a" "$b/stb.o"
  write_stamp stb "$key" "libstb-dev $(dpkg-query -W -f='${Version}' libstb-dev)"
  log "stb built"
}

# Header-only libraries are the same for every target: copied from Debian's packages so that
# the cross build, which must not search the host's /usr, finds them in the prefix.
build_headers() {
  local key="headers $(dpkg-query -W -f='${Version} ' nlohmann-json3-dev libglm-dev)"
  stamp_ok headers "$key" && { log "headers up to date"; return 0; }
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  rm -rf "$prefix/include/nlohmann" "$prefix/include/glm" \
    "$prefix/share/cmake/nlohmann_json" "$prefix/share/cmake/glm"
  cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/glm "$prefix/share/cmake/"
  write_stamp headers "$key" "$key"
  log "headers copied"
}

# --- main ----------------------------------------------------------------------------------

[ $browser -eq 1 ] && PACKAGES+=(chromium)
[ $install -eq 1 ] && install_packages
command -v emcc >/dev/null || { echo "build-deps: emcc not found (package emscripten)" >&2; exit 1; }
t_all=$SECONDS
build_headers
build_stb
build_sqlite3
build_bullet
build_sdl2
log "done in $((SECONDS - t_all)) s with $jobs jobs; prefix $prefix"
(cd "$prefix/lib" && du -k ./*.a | awk '{printf "build-deps:   %6d KiB %s\n", $1, substr($2, 3)}')
