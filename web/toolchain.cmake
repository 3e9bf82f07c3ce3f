# CMake toolchain for the web build: Debian's emscripten plus the libraries that
# web/build-deps.sh built from Debian's sources (default build/web-deps/prefix, or the
# folder in the environment's CITYBUS_WEB_DEPS, as for the script, plus /prefix).
#   cmake -S DIR -B build/web -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake
# pkg_check_modules(sdl2 / sqlite3 / bullet), find_package(Bullet), find_package(SDL2),
# find_package(nlohmann_json) and find_package(glm) then find the web builds, never the host's.
# It also sets what the game's C++ needs of this compiler (below).

if(DEFINED ENV{CITYBUS_WEB_DEPS})
  set(CITYBUS_WEB_DEPS_PREFIX "$ENV{CITYBUS_WEB_DEPS}/prefix")
else()
  get_filename_component(CITYBUS_WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" ABSOLUTE)
endif()
if(NOT EXISTS "${CITYBUS_WEB_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${CITYBUS_WEB_DEPS_PREFIX}: run web/build-deps.sh first")
endif()

find_program(CITYBUS_EM_CONFIG em-config)
if(NOT CITYBUS_EM_CONFIG)
  message(FATAL_ERROR "em-config not found: install Debian's emscripten package (web/build-deps.sh does)")
endif()
execute_process(COMMAND "${CITYBUS_EM_CONFIG}" EMSCRIPTEN_ROOT
  OUTPUT_VARIABLE CITYBUS_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${CITYBUS_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

list(APPEND CMAKE_FIND_ROOT_PATH "${CITYBUS_WEB_DEPS_PREFIX}")
# Only the prefix's .pc files: the host's would hand the cross build x86 libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${CITYBUS_WEB_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# emcc's optimiser runs on node at link time and needs Debian's JavaScript modules; the link
# runs from the build tool, after this file's environment is gone.
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The game's C++20 on this compiler: coroutines through the coroutines TS header of its libc++
# (web/compat), a use clang 14 warns of as deprecated; and exceptions that can be caught,
# which emcc leaves off unless asked, at compile and at link time.
string(APPEND CMAKE_CXX_FLAGS_INIT
  " -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")
