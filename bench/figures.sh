#!/usr/bin/env bash
# The whole game's figures, as a player's machine sees them: peak memory (the process's own
# VmHWM), frame rate and worst frame while driving in a real window, CPU time per frame over
# all threads (the GL driver's included), start times, and the headless autoplay's speed on
# one core. Medians of BENCH_RUNS runs; the table's rows and columns stay the same from run
# to run so that two runs can be compared line by line.
#
#   bench/figures.sh [CITYBUS [OTHER]]   (default build/release/citybus)
# Given two games, every run plays one and then the other, so that both meet the same
# machine; the table then has the other's figures and the ratio other/first beside them.
#   BENCH_RUNS=3  BENCH_DRIVE=60 (s in a window)  BENCH_MENU=12 (s from start)  BENCH_CPU=1
#   BENCH_HEADLESS_LEVELS=0-39  BENCH_WINDOW=0 (headless rows only)
# A window needs a display: $DISPLAY if set, else a private Xvfb when one is installed.
set -uo pipefail
cd "$(dirname "$0")/.."
BINS=("${1:-build/release/citybus}")
[ $# -ge 2 ] && BINS+=("$2")
RUNS=${BENCH_RUNS:-3}
DRIVE=${BENCH_DRIVE:-60}
MENU=${BENCH_MENU:-12}
CPU=${BENCH_CPU:-1}
LEVELS=${BENCH_HEADLESS_LEVELS:-0-39}
WINDOW=${BENCH_WINDOW:-1}
for b in "${BINS[@]}"; do
  [ -x "$b" ] || { echo "no game at $b: build it first (./citybus.sh build)" >&2; exit 2; }
done
TMP=$(mktemp -d)
XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT

[ "$WINDOW" = 0 ] && unset DISPLAY
if [ "$WINDOW" != 0 ] && [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  exec 3>"$TMP/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$TMP/display" ] && break; sleep 0.1; done
  [ -s "$TMP/display" ] && export DISPLAY=":$(head -1 "$TMP/display")"
fi
export SDL_AUDIODRIVER=dummy

# The figures of one run go to $TMP/<name>.<run> as "key value" lines.
record() { echo "$2 $3" >>"$TMP/$1.$4"; }
timed() {  # timed NAME RUN CMD...: runs CMD, keeps its output and its peak and times
  local name=$1 run=$2; shift 2
  /usr/bin/time -f "peak %M\nwall %e\ncpu %U %S" -o "$TMP/time" "$@" >"$TMP/out" 2>&1
  awk '/^peak/ {print "peak", $2/1024} /^wall/ {print "wall", $2} /^cpu/ {print "cpu", $2+$3}' "$TMP/time" >>"$TMP/$name.$run"
}
scene_line() {  # scene_line INDEX: the last figures line of that scene in $TMP/out
  grep -E "^Scene $1: " "$TMP/out" | tail -1
}

figures() {  # a scene's figures line as key value lines (older games print no "drawn")
  sed -E -n 's/.*\(([0-9.]+) a second(, ([0-9.]+) drawn)?\), worst ([0-9.]+) ms, CPU ([0-9.]+) ms a frame/fps \1\ndrawn \3\nworst \4\ncpuframe \5/p' |
    awk '$1=="drawn" && $2=="" {next} {print} $1=="fps" {f=$2} $1=="cpuframe" {print "cpusec", f*$2/1000}'
}

window_runs() {
  local run=$1 BIN=$2 tag=$3
  [ -n "${DISPLAY:-}" ] || return 0
  # The figures lines are information: a window prints them with --verbose (older games
  # print them anyway and know no such flag).
  local verbose=()
  "$BIN" --help 2>/dev/null | grep -q -- '--verbose' && verbose=(--verbose)
  # The menu as a new player meets it: the splash, then the menu left idle.
  rm -f "$TMP/p.db"*
  timed "${tag}menu" "$run" "$BIN" "${verbose[@]}" --window 1280x720 --prefs "$TMP/p.db" --duration "$MENU"
  sed -n 's/^First frame \([0-9.]*\) s after the process started/start \1/p' "$TMP/out" >>"$TMP/${tag}menu.$run"
  sed -n 's/^Scene 1 drawn \([0-9.]*\) s after its load began/menufirst \1/p' "$TMP/out" | head -1 >>"$TMP/${tag}menu.$run"
  scene_line 1 | figures >>"$TMP/${tag}menu.$run"
  # The process's first level (it also waits for the clips, the city and the 3D shaders) and
  # a level loaded after another, when those are made.
  timed "${tag}load" "$run" "$BIN" "${verbose[@]}" --window 1280x720 --autoplay --watch --levels 0-1 --frame-step 0.1 --duration 60
  sed -n 's/^Scene 2 drawn \([0-9.]*\) s after its load began/levelcold \1/p' "$TMP/out" | sed -n 1p >>"$TMP/${tag}load.$run"
  sed -n 's/^Scene 2 drawn \([0-9.]*\) s after its load began/levelfirst \1/p' "$TMP/out" | sed -n 2p >>"$TMP/${tag}load.$run"
  # Driving the levels in a window, all renderer threads and then two.
  for threads in all 2; do
    local env=()
    [ "$threads" = 2 ] && env=(env LP_NUM_THREADS=2)
    timed "${tag}drive$threads" "$run" "${env[@]}" "$BIN" "${verbose[@]}" --window 1280x720 --autoplay --watch --duration "$DRIVE"
    scene_line 2 | figures >>"$TMP/${tag}drive$threads.$run"
  done
}

headless_runs() {
  local run=$1 BIN=$2 tag=$3
  for step in default 0.04; do
    local flags=()
    [ "$step" = 0.04 ] && flags=(--frame-step 0.04)
    timed "${tag}headless$step" "$run" taskset -c "$CPU" "$BIN" --autoplay --levels "$LEVELS" "${flags[@]}"
    awk '/completed in/ {for (i=1;i<=NF;i++) if ($i=="in") s+=$(i+1)} /failed:/ {for (i=1;i<=NF;i++) if ($i=="(after") s+=$(i+1)}
         / passed, / {print "failed", $3} END {print "game", s}' "$TMP/out" >>"$TMP/${tag}headless$step.$run"
  done
}

for run in $(seq "$RUNS"); do
  for i in "${!BINS[@]}"; do window_runs "$run" "${BINS[$i]}" "b$i"; done
  for i in "${!BINS[@]}"; do headless_runs "$run" "${BINS[$i]}" "b$i"; done
done

# value TAG NAME KEY [DIV] RUN: KEY (or KEY / DIV) of one run
value() {
  local f="$TMP/$1$2.$5"
  [ -f "$f" ] && awk -v k="$3" -v d="$4" '$1==k {v=$2} d!="" && $1==d {w=$2} END {if (v!="") {if (d=="") print v; else if (w>0) print v/w}}' "$f"
}
median() {  # reads numbers, prints median min max
  sort -g | awk '{a[NR]=$1} END {if (NR==0) {print "-\t-\t-"; exit} m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.3g\t%.3g\t%.3g\n", m, a[1], a[NR]}'
}
stat() {  # stat TAG NAME KEY [DIV]: median min max over the runs
  for run in $(seq "$RUNS"); do value "$1" "$2" "$3" "${4:-}" "$run"; done | median
}
ratio() {  # ratio NAME KEY [DIV]: median over the runs of the second game's value over the first's
  for run in $(seq "$RUNS"); do
    a=$(value b0 "$1" "$2" "${3:-}" "$run"); b=$(value b1 "$1" "$2" "${3:-}" "$run")
    [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN {if (a != 0) print b / a}'
  done | median | cut -f1
}
row() {  # row LABEL TARGET NAME KEY [DIV]
  local label=$1 target=$2; shift 2
  IFS=$'\t' read -r med lo hi < <(stat b0 "$@")
  if [ ${#BINS[@]} -eq 2 ]; then
    IFS=$'\t' read -r med2 lo2 hi2 < <(stat b1 "$@")
    printf "%-52s %9s %9s %9s %9s %9s %9s %7s   %s\n" "$label" "$med" "$lo" "$hi" "$med2" "$lo2" "$hi2" "$(ratio "$@")" "$target"
  else
    printf "%-52s %9s %9s %9s   %s\n" "$label" "$med" "$lo" "$hi" "$target"
  fi
}

echo "City Bus figures: $RUNS run(s), $(nproc) cores, display ${DISPLAY:-none}, $(date -u +%F), load $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!BINS[@]}"; do echo "game $((i + 1)): ${BINS[$i]}"; done
if [ ${#BINS[@]} -eq 2 ]; then
  printf "%-52s %9s %9s %9s %9s %9s %9s %7s   %s\n" "figure" "median" "min" "max" "median 2" "min 2" "max 2" "2/1" "target"
else
  printf "%-52s %9s %9s %9s   %s\n" "figure" "median" "min" "max" "target"
fi
row "menu: peak memory (MB)"                              "<= 110" menu peak
row "menu: frames a second"                               "<= 60"  menu fps
row "menu: frames drawn a second"                         "-"      menu drawn
row "menu: CPU per frame, all threads (ms)"               "-"      menu cpuframe
row "menu: CPU time a second, all threads (cores busy)"   "-"      menu cpusec
row "start: process to the splash's first frame (s)"     "<= 0.1" menu start
row "start: menu's first frame after its load (s)"       "<= 0.15" menu menufirst
row "start: level's first frame, first level (s)"         "-"      load levelcold
row "start: level's first frame after its load (s)"      "<= 0.3" load levelfirst
row "driving, window: peak memory (MB)"                   "<= 150" driveall peak
row "driving, window: frames a second"                    ">= 1.5x peer" driveall fps
row "driving, window: worst frame (ms)"                   "<= 33"  driveall worst
row "driving, window: CPU per frame, all threads (ms)"    "<= 40"  driveall cpuframe
row "driving, LP_NUM_THREADS=2: frames a second"         "-"      drive2 fps
row "driving, LP_NUM_THREADS=2: worst frame (ms)"        "-"      drive2 worst
row "driving, LP_NUM_THREADS=2: CPU per frame (ms)"      "-"      drive2 cpuframe
row "headless: peak memory (MB)"                          "-"      headlessdefault peak
row "headless, default step: x real time, one core"      ">= 400" headlessdefault game wall
row "headless, step 0.04: x real time, one core"         ">= 600" headless0.04 game wall
row "headless, default step: levels failed"               "0"      headlessdefault failed
row "headless, step 0.04: levels failed"                  "0"      headless0.04 failed
