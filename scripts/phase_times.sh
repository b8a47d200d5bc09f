# Sourced by the CI scripts: `phase <name> <command...>` runs the command, prints how long it
# took in wall time (also in phase_seconds) and in processor time of the commands it ran (on a
# shared machine the second over the core count estimates the wall time on idle cores), and
# keeps both for `print_phase_times` at the end.
phase_rows=()
phase_seconds=0
phase_times_file=$(mktemp)
phase_running=
# On a failing exit the log ends with the phase that failed and, when the sourcing script
# defines phase_failure_report, what it says of the failure: a phase's own output can be
# followed by a second job's long log.
phase_exit() {
  local status=$1
  rm -f "$phase_times_file"
  [ "$status" -ne 0 ] || return 0
  [ -z "$phase_running" ] || echo "== phase $phase_running failed (exit $status)"
  if declare -F phase_failure_report >/dev/null; then phase_failure_report; fi
}
trap 'phase_exit $?' EXIT
# Processor seconds (user + system) of this shell's finished child processes so far, in
# phase_cpu. `times` runs in this shell (not a subshell) to see its children.
children_cpu_seconds() {
  times >"$phase_times_file"
  phase_cpu=$(tail -n 1 "$phase_times_file" | awk '{ total = 0
    for (i = 1; i <= NF; ++i) { split($i, part, "m"); total += part[1] * 60 + part[2] }
    printf "%d\n", total }')
}
phase() {
  local name=$1
  shift
  local start=$SECONDS cpu_start
  children_cpu_seconds
  cpu_start=$phase_cpu
  phase_running=$name
  # Under `set -e` a failing command ends the script here. A caller that wants the status of
  # a single command runs the phase under `set +e` and reads $?: testing the call with || or
  # if would also turn off `set -e` inside functions run as phases.
  "$@"
  local status=$?
  phase_running=
  children_cpu_seconds
  local took=$((SECONDS - start)) cpu=$((phase_cpu - cpu_start))
  phase_seconds=$took
  echo "== phase $name: ${took} s wall, ${cpu} s processor"
  phase_rows+=("$(printf '%-16s %6d s wall %7d s processor' "$name" "$took" "$cpu")")
  return $status
}
print_phase_times() {
  echo "== wall and processor time of each phase (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
  printf '%s\n' "${phase_rows[@]}"
}
