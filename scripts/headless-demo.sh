#!/usr/bin/env bash
# Shows the program's main job on a virtual X server (Xvfb), as a user would
# do it: starts the program, waits for its main window, presses the build
# button, waits for the two gear parts and their assembly, takes screenshots
# of the splash, the form and the finished build, and of the CAD program's
# windows of the assembly and of gear 1, and closes the program: its close
# button, then the CAD windows, which keep it running until they are closed.
# Fails when a file or a screenshot is missing or the program does not end;
# a build that fails is noticed at once: its tip is saved as failed.png and
# its line printed.
#
# Usage: scripts/headless-demo.sh [PROGRAM [OUTPUT_FOLDER]]
#   PROGRAM        default build/release/bin/gearapp
#   OUTPUT_FOLDER  default build/demo: the program's working folder (the
#                  assembly is saved there) and the screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM="$(realpath "${1:-build/release/bin/gearapp}")"
OUT="${2:-build/demo}"
mkdir -p "$OUT"
OUT="$(realpath "$OUT")"
PROGRAM_DIR="$(dirname "$PROGRAM")"

# Where the program puts things: the parts next to itself, the assembly in
# the folder it was started from.
PART1="$PROGRAM_DIR/高精度齿轮1.SLDPRT"
PART2="$PROGRAM_DIR/高精度齿轮2.SLDPRT"
ASSEMBLY="$OUT/齿轮无侧隙装配体.SLDASM"
SHOTS=("$OUT/splash.png" "$OUT/form.png" "$OUT/built.png")

# Window-relative points of the main window's skin (1024 x 576): the title
# bar's close button, and the status bar (x y width height) where a finished
# build says where it saved.
CLOSE_BUTTON=(1001 22)
STATUS_BAR=(30 528 964 48)
# Tab's way to the build button "绘制齿轮零件" in a fresh window: the title
# bar's two buttons, the sixteen stops of the parameters, then the button.
TABS_TO_BUILD=19

for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "headless demo: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$PROGRAM" ] || { echo "headless demo: no program at $PROGRAM" >&2; exit 1; }

XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "headless demo failed: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# The build button is pressed with keys alone: the window takes the
# keyboard, Tab goes to the button, Return presses it.
press_build_from_keyboard() {
  xdotool windowfocus "$1"
  sleep 0.5
  xdotool key --delay 80 --repeat "$TABS_TO_BUILD" Tab
  xdotool key Return
}

# Whether the status bar in the screenshot $2 of window $1 differs from the
# form's before the build: the note of where the files were saved shows.
status_bar_changed() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local crop="${STATUS_BAR[2]}x${STATUS_BAR[3]}+$((X + STATUS_BAR[0]))+$((Y + STATUS_BAR[1]))"
  local differing
  differing=$(compare -metric AE "${SHOTS[1]}[$crop]" "$2[$crop]" null: 2>&1 || true)
  [ "${differing%% *}" -gt 0 ] 2>/dev/null
}

# The finished build's screenshot, taken again with the main window on top
# until the note shows (the last stage reports just after its file is saved).
shot_with_note() {
  xdotool windowraise "$1"
  sleep 0.3
  shot "${SHOTS[2]}" && status_bar_changed "$1" "${SHOTS[2]}"
}

# A display number that nothing uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for 20 xdotool getdisplaygeometry || fail "the virtual X server did not start (see $OUT/xvfb.log)"

started="$OUT/.started"
touch "$started"
sleep 1  # files saved from now on are newer than the mark

(cd "$OUT" && exec "$PROGRAM") >"$OUT/gearapp.log" 2>&1 &
APP_PID=$!

shot() { import -window root "$1" && [ -s "$1" ]; }

# ---- The CAD program's windows ------------------------------------------
# The CAD program shows each open document in a window titled with the
# document's title; the user controls it, so its windows outlive the main
# window and the program ends once the user has closed them too.
CAD_SHOTS=("$OUT/cad-assembly.png" "$OUT/cad-gear1.png")
CAD_TITLES=("齿轮无侧隙装配体" "高精度齿轮1" "高精度齿轮2")

cad_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
cad_window_shown() { [ -n "$(cad_window "$1")" ]; }

# Raises the window over the others and saves what it shows.
window_shot() {
  xdotool windowraise "$1"
  sleep 1  # it repaints what the others covered
  import -window "$1" "$2" && [ -s "$2" ]
}

# After the build: the assembly's window (both gears in mesh) and gear 1's;
# then the main window on top again, for its close button.
shoot_cad_windows() {
  wait_for 30 cad_window_shown "${CAD_TITLES[0]}" || fail "no CAD window of the assembly"
  wait_for 30 cad_window_shown "${CAD_TITLES[1]}" || fail "no CAD window of gear 1"
  sleep 2  # the windows catch up with the last steps of the build
  window_shot "$(cad_window "${CAD_TITLES[0]}")" "${CAD_SHOTS[0]}" || fail "no screenshot of the assembly's window"
  window_shot "$(cad_window "${CAD_TITLES[1]}")" "${CAD_SHOTS[1]}" || fail "no screenshot of gear 1's window"
  xdotool windowraise "$1"
  sleep 0.5
}

# Once the main window has gone the program still runs for the CAD windows;
# the user closes them as the window system closes a window (WM_DELETE_WINDOW).
close_cad_windows() {
  main_window_gone() { ! xdotool search --onlyvisible --name '^TOLP$' >/dev/null 2>&1; }
  wait_for 30 main_window_gone || fail "the main window did not close"
  sleep 1
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while the CAD windows were still open"
  local ids=() t id
  for t in "${CAD_TITLES[@]}"; do
    id="$(cad_window "$t")"
    [ -n "$id" ] && ids+=("$id")
  done
  [ "${#ids[@]}" -gt 0 ] || fail "no CAD window was left open"
  python3 scripts/x11-close-window.py "${ids[@]}" || fail "the CAD windows could not be closed"
}

wait_for 60 xdotool search --onlyvisible --name '^SplashWnd$' || fail "no splash window"
sleep 1
shot "${SHOTS[0]}" || fail "no screenshot of the splash"

wait_for 60 xdotool search --onlyvisible --name '^TOLP$' || fail "no main window"
main_window="$(xdotool search --onlyvisible --name '^TOLP$' | head -n 1)"
sleep 1
shot "${SHOTS[1]}" || fail "no screenshot of the form"

press_build_from_keyboard "$main_window"
saved() { for f in "$PART1" "$PART2" "$ASSEMBLY"; do [ "$f" -nt "$started" ] || return 1; done; }
# A failed stage shows its line in the tip panel and prints it on stderr as
# "gearapp: <line>"; the build ends there.
failure_line() { grep -m 1 '^gearapp: ' "$OUT/gearapp.log" | sed 's/^gearapp: //'; }
ended_or_failed() { saved || [ -n "$(failure_line)" ]; }
wait_for 300 ended_or_failed || fail "the parts and the assembly were not all saved"
if [ -n "$(failure_line)" ]; then
  sleep 1  # the tip panel is painted
  shot "$OUT/failed.png" || true
  fail "the build failed, the tip panel says: $(failure_line) (screenshot $OUT/failed.png)"
fi
sleep 1
shot "${SHOTS[2]}" || fail "no screenshot of the finished build"
wait_for 20 shot_with_note "$main_window" ||
  fail "the status bar does not say where the build saved its files (see ${SHOTS[2]})"
shoot_cad_windows "$main_window"

xdotool mousemove --window "$main_window" "${CLOSE_BUTTON[@]}" click 1
close_cad_windows
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
wait_for 60 ended || fail "the program did not end after its close button and its CAD windows"
code=0
wait "$APP_PID" || code=$?
APP_PID=""
[ "$code" -eq 0 ] || fail "the program ended with exit code $code (see $OUT/gearapp.log)"

for f in "${SHOTS[@]}" "${CAD_SHOTS[@]}"; do [ -s "$f" ] || fail "screenshot $f is missing"; done
rm -f "$started"
echo "The program built both gears and their assembly on a virtual display."
echo "  gear parts:  $PART1"
echo "               $PART2"
echo "  assembly:    $ASSEMBLY"
echo "  screenshots: ${SHOTS[*]}"
echo "               ${CAD_SHOTS[*]}"
