# Sourced by the CI scripts: `phase <name> <command...>` runs the command, prints how long it
# took (also in phase_seconds), and keeps the figure for `print_phase_times` at the end.
phase_rows=()
phase_seconds=0
phase() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  local took=$((SECONDS - start))
  phase_seconds=$took
  echo "== phase $name: ${took} s"
  phase_rows+=("$(printf '%-16s %6d s' "$name" "$took")")
}
print_phase_times() {
  echo "== wall time of each phase"
  printf '%s\n' "${phase_rows[@]}"
}
