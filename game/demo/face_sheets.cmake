# Each fighter's face sheets in the colours of its model: chr/<code>/0099.ttd (eyes) and
# 0098.ttd (mouths) in its own package (disc_packs.csv).
foreach(code colours IN ZIP_LISTS demo_fighters demo_fighter_colours)
  separate_arguments(colours)
  add_custom_command(OUTPUT ${demo_out}/eyes_${code}.ttd ${demo_out}/mouths_${code}.ttd
    COMMAND make_demo_content faces ${colours} ${demo_out}/eyes_${code}.ttd ${demo_out}/mouths_${code}.ttd
    DEPENDS make_demo_content
    COMMENT "Writing the demo's face sheets of ${code}" VERBATIM)
  list(APPEND demo_files ${demo_out}/eyes_${code}.ttd ${demo_out}/mouths_${code}.ttd)
endforeach()

# The sheets read back as the model viewer reads them, for every fighter's colours.
add_executable(talvok_demo_face_sheets_tests tests/face_sheets_test.cpp)
target_link_libraries(talvok_demo_face_sheets_tests PRIVATE talvok_demo_writers talvok_viewer GTest::gtest_main)
string(REPLACE ";" "," demo_fighter_colour_pairs "${demo_fighter_colours}")
target_compile_definitions(talvok_demo_face_sheets_tests PRIVATE DEMO_FIGHTER_COLOURS="${demo_fighter_colour_pairs}")
gtest_discover_tests(talvok_demo_face_sheets_tests DISCOVERY_TIMEOUT 60)
