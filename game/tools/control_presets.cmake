# Writes the control-preset table source from its CSV: cmake -DCSV=<csv> -DOUT=<cpp> -P this.
# Each row is the preset's number (0, 1, ... in order) and its ten words.
file(STRINGS ${CSV} rows REGEX "^[0-9]")
set(lines)
set(number 0)
foreach(row IN LISTS rows)
  string(REPLACE "," ";" fields "${row}")
  list(LENGTH fields field_count)
  list(POP_FRONT fields preset)
  if(NOT field_count EQUAL 11 OR NOT preset EQUAL number)
    message(FATAL_ERROR "${CSV}: row '${row}' is not preset ${number} and ten words")
  endif()
  string(JOIN ", " words ${fields})
  list(APPEND lines "    {${words}},")
  math(EXPR number "${number} + 1")
endforeach()
string(JOIN "\n" table ${lines})
set(content "// Written from fighters/control_presets.csv; do not edit.
#include \"fighters/fighter_input.h\"

extern \"C\" const uint32_t kControlPresets[][kControlPresetWords] = {
${table}
};
extern \"C\" const uint32_t kControlPresetCount = ${number};
")
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
write_if_changed(${OUT} "${content}")
