#!/usr/bin/env bash
# Sourced by the CI scripts: `print_compile_share <folder>...` prints, from each build folder's
# Ninja log, how many host objects it compiled, how many of them were recompiled units
# (generated guest code) and the share of the compile time they took.
print_compile_share() {
  local folder
  for folder in "$@"; do
    [ -f "$folder/.ninja_log" ] || continue
    # The log keeps the last build of each output (start and end in ms, then the output),
    # also of outputs the build no longer has: only the objects the build's C and C++
    # compile rules make count (not the guest compiles nor other steps' outputs).
    ninja -C "$folder" -t targets all | sed -n 's/^\(.*\.o\): C.*_COMPILER__.*/\1/p' |
      awk -v folder="$folder" '
      FILENAME == "-" { current[$0] = 1; next }
      FNR > 1 && ($4 in current) {
        took[$4] = $2 - $1
      }
      END {
        for (output in took) {
          objects++; all += took[output]
          if (output ~ /_units\.dir\/.*_unit_[0-9]+\.cpp\.o$/) { units++; unit_time += took[output] }
        }
        share = all > 0 ? 100 * unit_time / all : 0
        printf "== %s: %d objects compiled in %d s, %d of them recompiled units in %d s (%d %%)\n",
               folder, objects, all / 1000, units, unit_time / 1000, share
      }' - "$folder/.ninja_log"
  done
}
