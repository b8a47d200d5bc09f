# cmake -DIMAGE=<guest executable> -DHEADER=<units' generated header> -DARCHIVE=<units' library>
#       -P CheckUnitsImage.cmake
# Fails unless the recompiled units in ARCHIVE were made from IMAGE: their generated header
# records the SHA-256 of the executable the generator read. Units run against another image
# would jump into code that is not there.
foreach(file IN ITEMS ${IMAGE} ${HEADER} ${ARCHIVE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Recompiled units: ${file} is missing; build the folder the units come "
                        "from (KELPRUN_RECOMPILED_UNITS_FROM) first")
  endif()
endforeach()
file(SHA256 ${IMAGE} digest)
file(STRINGS ${HEADER} recorded REGEX "kExpectedDigest\\[\\] = \"[0-9a-f]+\"")
string(REGEX MATCH "\"([0-9a-f]+)\"" quoted "${recorded}")
set(made_from "${CMAKE_MATCH_1}")
if(NOT digest STREQUAL made_from)
  message(FATAL_ERROR "Recompiled units: ${ARCHIVE} was made from another guest executable "
                      "than ${IMAGE} (SHA-256 ${made_from}, this one ${digest}); rebuild the "
                      "folder the units come from (KELPRUN_RECOMPILED_UNITS_FROM) from the same "
                      "sources")
endif()
