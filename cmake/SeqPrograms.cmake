include_guard(GLOBAL)

# talvok_add_seq_programs(<out_var> [FORMS <csv>...] [EFFECT_FORMS <csv>...] SOURCES <script>...)
#   Assembles each script with seq_asm at build time into <name>.seq, <name>.lst and <name>.c
#   (the bytes as `seq_<name>`, with `seq_<name>_size` and each named program's offset
#   `seq_<name>_<program>`) in the current binary folder, and sets <out_var> to the C files,
#   ready to be a guest program's sources. EFFECT_FORMS serve the scripts' `.effect` programs.
function(talvok_add_seq_programs out_var)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FORMS;EFFECT_FORMS;SOURCES")
  set(form_args)
  set(form_files)
  foreach(forms IN LISTS ARG_FORMS)
    get_filename_component(forms ${forms} ABSOLUTE)
    list(APPEND form_args --forms ${forms})
    list(APPEND form_files ${forms})
  endforeach()
  foreach(forms IN LISTS ARG_EFFECT_FORMS)
    get_filename_component(forms ${forms} ABSOLUTE)
    list(APPEND form_args --effect-forms ${forms})
    list(APPEND form_files ${forms})
  endforeach()
  set(c_files)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
      OUTPUT ${out}.seq ${out}.lst ${out}.c
      COMMAND seq_asm ${source} ${form_args} -o ${out}.seq --listing ${out}.lst
              --c-array ${out}.c --name seq_${name}
      DEPENDS seq_asm ${source} ${form_files}
      COMMENT "Assembling script ${name}"
      VERBATIM)
    list(APPEND c_files ${out}.c)
  endforeach()
  set(${out_var} ${c_files} PARENT_SCOPE)
endfunction()
