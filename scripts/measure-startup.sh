#!/bin/sh
# Start-up figures: the program against a bare Qt window of the same kinds of
# controls, and against a bare Qt window of the main window's own design
# (bench/bare_designed_window: its controls, texts, fonts and place, nothing
# of the program's own),
# interleaved round by round in one run of the shared start-up probe (private
# Xvfb + openbox), reduced to paired ratios by startup_stats.py.
#
# Usage: scripts/measure-startup.sh [options] [ROUNDS]     (default 30 rounds)
#   --one-core[=CPU]  run the probe, its X server, the window manager and both
#                     programs pinned to one core (taskset; CPU 0 by default)
#   --cpus=LIST       the same on a set of processors (taskset -c LIST)
#   --busy=CPU        keep a busy loop running on processor CPU for the whole
#                     run (one of --cpus, to take one processor's time away)
#   --gnome           a GNOME-like session: Qt picks Debian's GTK3 platform
#                     theme plugin (qt6-gtk-platformtheme) for both programs
#   --also LABEL=CMD  measure one more command in the same rounds (e.g. another
#                     build of the program); repeatable
#   --no-build        use build/quiz/multiplication-drill and
#                     build/bench/bare_designed_window as they are
# Needs: scripts/install-deps.sh test; the probe itself lives in ../shared/tools
# or in $STARTUP_TOOLS. Raw rows: $STARTUP_OUT/startup*.json (build/startup by
# default); the probe's own output: startup.txt there.
set -eu
cd "$(dirname "$0")/.."
runs=30
pin=""
busy=""
gnome=""
build=1
also=""
while [ $# -gt 0 ]; do
    case "$1" in
    --one-core) pin=0 ;;
    --one-core=*) pin="${1#--one-core=}" ;;
    --cpus=*) pin="${1#--cpus=}" ;;
    --busy=*) busy="${1#--busy=}" ;;
    --gnome) gnome=1 ;;
    --also) also="$also
$2"; shift ;;
    --no-build) build="" ;;
    [0-9]*) runs="$1" ;;
    *) echo "usage: $0 [--one-core[=CPU]] [--cpus=LIST] [--busy=CPU] [--gnome] [--also LABEL=CMD] [--no-build] [ROUNDS]" >&2; exit 2 ;;
    esac
    shift
done
tools="${STARTUP_TOOLS:-$(cd .. && pwd)/shared/tools}"
out="${STARTUP_OUT:-build/startup}"
# The probe is given each command by its whole path.
case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac
[ -x "$tools/startup-probe" ] || { echo "start-up probe not found in $tools" >&2; exit 2; }

if [ -n "$build" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target multiplication-drill bare_designed_window >/dev/null
fi
mkdir -p "$out"
[ -x "$out/baseline-qt" ] || "$tools/build-baselines.sh" "$out" >/dev/null

# Qt's generic Unix theme chooses the platform theme from the desktop's name:
# on GNOME (and other GTK desktops) it asks for "gtk3" first, which is the
# plugin of qt6-gtk-platformtheme, and both programs load it. The same
# variables for both programs.
envs=""
conditions="openbox on Xvfb"
if [ -n "$gnome" ]; then
    [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
        ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 ||
        { echo "--gnome needs qt6-gtk-platformtheme: scripts/install-deps.sh test" >&2; exit 2; }
    envs="env XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome"
    conditions="$conditions, GNOME-like session (GTK3 platform theme)"
fi
taskset=""
cores=""
if [ -n "$pin" ]; then
    taskset="taskset -c $pin"
    cores=$(taskset -c "$pin" nproc)
    conditions="$conditions, everything pinned to CPU $pin"
fi
if [ -n "$busy" ]; then
    taskset -c "$busy" sh -c 'while :; do :; done' &
    spinner=$!
    trap 'kill "$spinner"' EXIT INT TERM
    conditions="$conditions, a busy loop on CPU $busy"
fi
conditions="$conditions, load at start $(cut -d' ' -f1-3 /proc/loadavg)"

# Every round runs each command once, one after the other. Half of the rounds
# run them in the opposite order, so that no command always follows the same
# one (the X server and the window manager may still be busy with the
# previous window).
set -- "qt=$envs $out/baseline-qt" "drill=$envs $(pwd)/build/quiz/multiplication-drill" \
    "design=$envs $(pwd)/build/bench/bare_designed_window"
if [ -n "$also" ]; then
    old_ifs=$IFS
    IFS='
'
    for extra in $also; do
        set -- "$@" "${extra%%=*}=$envs ${extra#*=}"
    done
    IFS=$old_ifs
fi
forward=""
backward=""
for command in "$@"; do
    forward="$forward
$command"
    backward="$command
$backward"
done
first=$(((runs + 1) / 2))
second=$((runs - first))

probe() { # ROUNDS JSON COMMANDS (one a line)
    old_ifs=$IFS
    IFS='
'
    # shellcheck disable=SC2046 # one -c argument per line
    set -- "$1" "$2" $(printf '%s\n' "$3" | sed '/^$/d; s/^/-c\n/')
    IFS=$old_ifs
    rounds=$1 json=$2
    shift 2
    # shellcheck disable=SC2086 # $taskset is a command prefix or nothing
    $taskset "$tools/startup-probe" --wm -n "$rounds" --settle-ms 1600 --close delete \
        "$@" --json "$json" >>"$out/startup.txt" 2>&1
}

: >"$out/startup.txt"
rm -f "$out/startup.json" "$out/startup-reversed.json"
probe "$first" "$out/startup.json" "$forward"
jsons="$out/startup.json"
if [ "$second" -gt 0 ]; then
    probe "$second" "$out/startup-reversed.json" "$backward"
    jsons="$jsons $out/startup-reversed.json"
fi
# shellcheck disable=SC2086 # two file names without spaces
python3 scripts/startup_stats.py $jsons --conditions "$conditions, $runs rounds, half of them in reverse order" \
    ${cores:+--cores "$cores"} | tee "$out/startup-ratios.txt"
# The same rounds against the bare window of the main window's design: what
# the program adds to what its layout costs any Qt program.
echo "against the bare window of the same design:"
# shellcheck disable=SC2086
python3 scripts/startup_stats.py $jsons --baseline design \
    --conditions "$conditions, $runs rounds, half of them in reverse order" \
    ${cores:+--cores "$cores"} | tee "$out/startup-ratios-design.txt"
