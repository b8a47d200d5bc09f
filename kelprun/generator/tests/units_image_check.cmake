# The check before a folder links another folder's recompiled units: it passes only when the
# digest their generated header records is the SHA-256 of this folder's guest executable, and
# names what is missing or differs. -DCHECK=<CheckUnitsImage.cmake> -DOUT=<scratch folder>
set(folder ${OUT}/units_image_check)
file(REMOVE_RECURSE ${folder})
file(WRITE ${folder}/image.elf "the guest executable the units were made from")
file(WRITE ${folder}/other.elf "another build of it")
file(WRITE ${folder}/libunits.a "!<arch>\n")
file(SHA256 ${folder}/image.elf digest)
file(WRITE ${folder}/units_generated.h "\
// Generated from the guest executable; do not edit.
// SHA-256 of the executable these units were made from.
inline constexpr char kExpectedDigest[] = \"${digest}\";
inline constexpr kelprun::u32 kUnitCount = 8;
")
file(WRITE ${folder}/undigested_generated.h "inline constexpr kelprun::u32 kUnitCount = 8;\n")

# Case: image, header, archive, the message it must give (empty: it must pass).
set(cases
  "image.elf|units_generated.h|libunits.a|"
  "other.elf|units_generated.h|libunits.a|was made from another guest executable than .*other.elf \\(SHA-256 ${digest}, this one [0-9a-f]+\\)"
  "image.elf|undigested_generated.h|libunits.a|was made from another guest executable"
  "image.elf|units_generated.h|missing.a|missing.a is missing"
  "missing.elf|units_generated.h|libunits.a|missing.elf is missing")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 image)
  list(GET fields 1 header)
  list(GET fields 2 archive)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 3)
    list(GET fields 3 expected)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DIMAGE=${folder}/${image} -DHEADER=${folder}/${header}
                          -DARCHIVE=${folder}/${archive} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${image} with ${header} was refused: ${errors}")
    endif()
  elseif(result EQUAL 0 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "${image} with ${header} and ${archive} was not refused as expected "
                        "(${expected}): ${errors}")
  endif()
endforeach()
