#!/usr/bin/env bash
# Starts the real program on the offscreen platform and closes it the way a
# terminal or the session does (SIGTERM), checking what it logs and how it
# ends. Cases:
#   start-close N    start and close N times: status 0, no sanitizer report,
#                    no program thread left at the end
#   no-plugins       an empty plug-ins folder: it starts, logs all eleven
#                    missing services and closes with status 0
#   small-screen     a 1024x768 screen: the message is logged and the program
#                    ends with a non-zero status
#   second-signal P  P, a plug-in whose start holds the GUI thread, is the only
#                    one: a first SIGTERM cannot be taken up, a second one ends
#                    the program at once with a non-zero status
#   one-signal P     the same start, one SIGTERM, then the plug-in lets the
#                    start go on: the program takes the signal up and closes
#                    with status 0, the window layout of an earlier run kept
#   long-open S      a project whose active sequence holds 30,000 visuals:
#                    one SIGTERM S seconds after the start (10 when not given)
#                    closes the program within 30 s with status 0; every file
#                    of the home stays as it was when the close came before the
#                    open ran whole, or is as a whole open's close writes it
# A close is timed from the program's "Closing on signal" line, not from the
# signal: a start on a loaded machine (a sanitizer build beside another build)
# may take most of a minute before the program takes a signal up. The start
# may use the test's own time, PROGRAM_RUNS_LIMIT seconds.
# The program's LED network server must not reach a real network: this runs
# only where loopback is the sole interface (a fresh network namespace).
set -uo pipefail

program=$1
case_name=$2
count=${3:-1}
plugin=${3:-}
delay=${3:-10}
deadline=$((SECONDS + ${PROGRAM_RUNS_LIMIT:-840}))

# A network namespace of its own, or nothing but loopback.
own=$(readlink /proc/self/ns/net 2>/dev/null)
first=$(readlink /proc/1/ns/net 2>/dev/null)
interfaces=$(ip -o link show 2>/dev/null | awk -F': ' '{print $2}' | tr '\n' ' ')
if [ -z "$own" ] || [ -z "$first" ] || [ "$own" = "$first" ]; then
  if [ "$interfaces" != "lo " ]; then
    echo "refusing to start the program outside a network namespace of its own (interfaces: $interfaces);"
    echo "run the tests inside 'unshare -n' (scripts/test.sh does)"
    exit 77
  fi
fi

work=$(mktemp -d /tmp/lumivane-program-XXXXXX)
output=/dev/null
pid=
trap '[ -z "$pid" ] || kill -KILL $pid 2>/dev/null; rm -rf "$work"' EXIT

screen() {  # width height
  printf '{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' "$1" "$2" > "$work/screen.json"
}

fail() {
  echo "FAILED: $*"
  echo "---- output"
  tail -n 80 "$output"
  if [ -n "${log:-}" ] && [ -f "$log" ]; then
    echo "---- log"
    tail -n 40 "$log"
  fi
  exit 1
}

# Starts the program in a fresh home; sets pid, log (the log file) and output
# (standard output and error). Extra environment may be given first.
start_program() {  # [NAME=value...] program
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home"
  # What a user kept from earlier runs, where a case gives it.
  [ ! -d "$work/seed" ] || cp -a "$work/seed/." "$home/"
  log="$home/.local/state/Zandrel/Lumivane/log.txt"
  output="$work/output.txt"
  env HOME="$home" XDG_RUNTIME_DIR="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
    QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$@" > "$output" 2>&1 &
  pid=$!
  started=$SECONDS
}

# Waits while the program runs until the command succeeds, at most the given
# seconds ("limit": as long as the test may) and never past the test's own
# limit; fails when neither comes.
wait_while_running() {  # seconds|limit command...
  local limit=$deadline
  [ "$1" = limit ] || limit=$((SECONDS + $1))
  shift
  [ $limit -le $deadline ] || limit=$deadline
  until "$@"; do
    kill -0 $pid 2>/dev/null || return 0
    [ $SECONDS -lt $limit ] || return 1
    sleep 0.1
  done
}

logged() { grep -qF -- "$1" "$log" 2>/dev/null; }
ended() { ! kill -0 $pid 2>/dev/null; }

# Whether a signal sent to the program is still pending, not yet handed to its
# handler: a second one sent meanwhile would merge with it.
pending() {  # signal number
  local mask
  for mask in $(awk '/^(SigPnd|ShdPnd):/ { print $2 }' /proc/$pid/status 2>/dev/null); do
    (( (0x$mask >> ($1 - 1)) & 1 )) && return 0
  done
  return 1
}
delivered() { ! pending "$1"; }

# Whether the program has its handler for the signal installed: a process
# still being loaded (or not yet the program) would just die of it.
catches() {  # signal number
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' /proc/$pid/status 2>/dev/null)
  [ -n "$mask" ] && (( (0x$mask >> ($1 - 1)) & 1 ))
}

# Ends a program left running and collects its status.
finish() {
  killed=0
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    killed=1
  fi
  wait $pid
  status=$?
}

# Waits for the program's end after its "Closing on signal" line: at most 60 s,
# or as long as its start took up to that line where that was longer. A loaded
# machine (a sanitizer build beside another build) slows the close, leak check
# included, as it slowed the start; a close that hangs still fails.
close_taken_up() {
  wait_while_running limit logged "Closing on signal" \
    || { finish; fail "the program did not take SIGTERM up within the test's time limit"; }
  local allowed=$((SECONDS - started))
  [ $allowed -ge 60 ] || allowed=60
  wait_while_running $allowed ended
  finish
  [ $killed -eq 0 ] || fail "the program did not close within $allowed s of taking SIGTERM up"
}

# Runs the program once and closes it by SIGTERM; sets status.
run_once() {  # program
  start_program "$1"
  # Up when the start-up lines are in the log, however long the start takes.
  wait_while_running limit logged "version: Zandrel Lumivane 1.2" \
    || { finish; fail "the program logged no start-up lines within the test's time limit"; }
  sleep 1
  kill -TERM $pid 2>/dev/null
  close_taken_up
}

# The program and, as its only plug-in, the one that holds the start until
# "$work/block/release" appears.
blocked_tree() {
  [ -f "$plugin" ] || { echo "no blocking plug-in given"; exit 2; }
  mkdir -p "$work/tree/bin" "$work/tree/lib/lumivane/plugins" "$work/block"
  cp "$program" "$work/tree/bin/"
  cp "$plugin" "$work/tree/lib/lumivane/plugins/"
}

# Starts the program of the blocked tree and sends it one SIGTERM while its
# start is held.
start_blocked_and_signal() {
  start_program LUMIVANE_TEST_BLOCK_FOLDER="$work/block" "$work/tree/bin/$(basename "$program")"
  wait_while_running limit test -f "$work/block/blocking" \
    || { finish; fail "the blocking plug-in was not started within the test's time limit"; }
  ended && { finish; fail "the program ended before its start was held (status $status)"; }
  kill -TERM $pid
  wait_while_running 60 delivered 15 || { finish; fail "the first SIGTERM was not handed to the program in 60 s"; }
  # The plug-in holds the GUI thread until released: only the handler has run.
  ended && { finish; fail "the first SIGTERM ended the program at once (status $status)"; }
  logged "Closing on signal" && { finish; fail "the held GUI thread took SIGTERM up"; }
  return 0
}

# A home as an earlier run left it, in "$work/seed", its resources unpacked:
# the settings name the project "Large", whose active sequence holds 30,000
# pattern visuals of a shipped script (about 2 MiB), spread over the eight
# layers.
large_project_seed() {
  local data="$work/seed/.local/share/Zandrel/Lumivane"
  local project="$data/Projects/Large"
  mkdir -p "$project/Sequences" "$data/Videos/01" "$data/Templates" "$work/seed/.config/Lumivane"
  cat > "$work/seed/.config/Lumivane/Settings.xml" <<'SETTINGS'
<?xml version="1.0" ?>
<Application>
    <project>Large</project>
    <fps>40</fps>
    <deployedResourcesVersion>2</deployedResourcesVersion>
    <deployedControlMappingResourcesVersion>3</deployedControlMappingResourcesVersion>
</Application>
SETTINGS
  cat > "$project/Project.xml" <<'PROJECT'
<?xml version="1.0" ?>
<project>
    <active_sequence_name>Large</active_sequence_name>
    <zones />
    <freeze>0</freeze>
    <blackout>0</blackout>
    <selected_effect_enabled>0</selected_effect_enabled>
    <shared_mapping>0</shared_mapping>
</project>
PROJECT
  printf '<device_settings>\n    <custom_device_names />\n    <trellnet_devices />\n</device_settings>\n' \
    > "$project/localSettings.xml"
  awk -v visuals=30000 -v layers=8 'BEGIN {
    print "<?xml version=\"1.0\" ?>"
    print "<Sequence>"
    for (layer = 0; layer < layers; ++layer) {
      printf "<Layer index=\"%d\" enabled=\"1\">\n", layer
      for (i = layer; i < visuals; i += layers)
        printf "<Element name=\"colour-wash.ks\" start=\"%d\" duration=\"4\" type=\"1\" />\n", (i - layer) / layers * 4
      print "</Layer>"
    }
    print "</Sequence>"
  }' > "$project/Sequences/Large.sxml"
}

# What the program changed of the seeded home, wherever in it: every seeded
# file changed, every file or folder added. The program's logs are not the
# user's files and may be added.
home_changes() {
  local file
  (cd "$work/seed" && find . -type f) | while read -r file; do
    cmp -s "$work/seed/$file" "$work/home/$file" || echo "changed: $file"
  done
  diff <(cd "$work/seed" && find . | sort) <(cd "$work/home" && find . | sort) \
    | sed -n 's/^> /added: /p' \
    | grep -vE '^added: \./\.local/state(/Zandrel(/Lumivane(/[^/]+)?)?)?$'
}

check_clean_end() {  # run number
  [ $status -eq 0 ] || fail "run $1 ended with status $status"
  if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer" "$output"; then
    fail "run $1: sanitizer report"
  fi
  grep -q "Closing on signal 15" "$log" || fail "run $1 did not close through its window"
  if grep -q "program threads are still running" "$log"; then
    fail "run $1 left threads behind: $(grep 'threads are still running' "$log")"
  fi
}

case $case_name in
start-close)
  screen 1920 1080
  for run in $(seq 1 "$count"); do
    run_once "$program"
    check_clean_end "$run"
  done
  echo "started and closed $count times"
  ;;
second-signal)
  screen 1920 1080
  blocked_tree
  start_blocked_and_signal
  kill -TERM $pid
  wait_while_running 60 ended
  finish
  [ $killed -eq 0 ] || fail "the second SIGTERM did not end the program within 60 s"
  [ $status -eq $((128 + 15)) ] || fail "the second SIGTERM ended the program with status $status, not $((128 + 15))"
  line="Signal 15 ends the program at once: the close asked for by the signal before has not begun"
  logged "$line" || fail "the log does not say why the program ended"
  grep -qF -- "$line" "$output" || fail "the output does not say why the program ended"
  logged "Closing on signal" && fail "the program took a signal up though its start was held"
  echo "the second SIGTERM ended the held program at once with status $status"
  ;;
one-signal)
  screen 1920 1080
  blocked_tree
  # The window layout kept by an earlier run: a window closed before it was
  # shown holds the form's layout, which must not replace it.
  layout=.config/Zandrel/Lumivane.conf
  mkdir -p "$work/seed/$(dirname $layout)"
  printf '[General]\napplicationMode=2\npmSettingsOutputPreviewSplitter=@ByteArray(kept)\n' > "$work/seed/$layout"
  start_blocked_and_signal
  touch "$work/block/release"
  close_taken_up
  check_clean_end 1
  logged "ends the program at once" && fail "a single signal ended the program at once"
  cmp -s "$work/seed/$layout" "$work/home/$layout" \
    || fail "the close during the start changed the stored window layout: $(cat "$work/home/$layout" 2>&1)"
  echo "the signal that came while the start was held closed the program with status 0"
  ;;
long-open)
  screen 1920 1080
  large_project_seed
  start_program "$program"
  # 30 s, twice for a sanitized program, and as many times more as
  # the machine has runnable tasks per core: a loaded machine slows a close.
  allowed=$((30 * ${PROGRAM_RUNS_SLOWDOWN:-1}))
  load=$(awk '{ printf "%d", $1 / '"$(nproc)"' + 0.999 }' /proc/loadavg)
  [ "$load" -le 1 ] || allowed=$((allowed * load))
  wait_while_running "$delay" ended
  # A loaded machine may still be loading the program then.
  wait_while_running limit catches 15 || { finish; fail "the program installed no SIGTERM handler within the test's time limit"; }
  ended && { finish; fail "the program ended before the signal (status $status)"; }
  kill -TERM $pid
  signalled=$SECONDS
  wait_while_running $allowed ended
  finish
  [ $killed -eq 0 ] || fail "the program did not end within $allowed s of SIGTERM"
  check_clean_end 1
  logged "ends the program at once" && fail "a single signal ended the program at once"
  changes=$(home_changes)
  if logged "The close saves nothing"; then
    [ -z "$changes" ] || fail "the close after a stopped open wrote the user's files: $changes"
    how="stopping its open"
  else
    logged "stopped: the program is closing" \
      && fail "the open was stopped for the close, which did not say that it saves nothing"
    # A machine quick enough to finish the open before the signal closes as
    # after any open: it saves the program's settings, the window's layout and
    # the LED mapping, which this project had none of; the project's own files
    # stay.
    changes=$(printf '%s\n' "$changes" | grep -vxF \
      -e "added: ./.local/share/Zandrel/Lumivane/Projects/Large/Mapping.trn" \
      -e "changed: ./.config/Lumivane/Settings.xml" \
      -e "added: ./.config/Zandrel" -e "added: ./.config/Zandrel/Lumivane.conf")
    [ -z "$changes" ] || fail "the close after a whole open changed the user's files: $changes"
    grep -qF "<project>Large</project>" "$work/home/.config/Lumivane/Settings.xml" \
      || fail "the close after a whole open lost the open project from the settings"
    grep -qx "applicationMode=1" "$work/home/.config/Zandrel/Lumivane.conf" 2>/dev/null \
      || fail "the close after a whole open did not store the window's mode"
    how="after its open"
  fi
  echo "SIGTERM $delay s after the start closed the program $how in $((SECONDS - signalled)) s with status 0"
  ;;
no-plugins)
  screen 1920 1080
  mkdir -p "$work/tree/bin" "$work/tree/lib/lumivane/plugins"
  cp "$program" "$work/tree/bin/"
  run_once "$work/tree/bin/$(basename "$program")"
  check_clean_end 1
  missing=$(grep -c " ERR .*service failed to load\." "$log")
  [ "$missing" -eq 11 ] || fail "$missing missing services logged, not 11"
  for line in "Machine model: " "---------------------------------------------------" \
              "Application with git revision: " "build date: " "version: Zandrel Lumivane 1.2"; do
    grep -qF -- "$line" "$log" || fail "start-up line '$line' missing"
  done
  # The start-up lines come after the services were bound.
  last_missing=$(grep -n "service failed to load\." "$log" | tail -n 1 | cut -d: -f1)
  model_line=$(grep -n "Machine model: " "$log" | cut -d: -f1)
  [ "$model_line" -gt "$last_missing" ] || fail "start-up lines logged before the services were bound"
  echo "started without plug-ins"
  ;;
small-screen)
  screen 1024 768
  run_once "$program"
  grep -q "Application failed to start because the screen resolution is less then the required 1280x768." "$log" \
    || fail "no screen message"
  [ $status -eq 1 ] || fail "a screen too small ended with status $status, not 1"
  grep -q "Closing on signal 15" "$log" || fail "the message did not give way to SIGTERM"
  if grep -qE "AddressSanitizer|runtime error:" "$output"; then fail "sanitizer report"; fi
  echo "refused the small screen with status $status"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
