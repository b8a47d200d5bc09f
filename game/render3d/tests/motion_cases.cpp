/*
 * Hand-written samples small enough to check by eye, each mixing ordinary keys with edge cases.
 * Every call builds a fresh spec, so a test may alter its copy freely.
 */
#include "motion_cases.h"

namespace motion_test {

using namespace talvok::asset_writer;

MotBankSpec sample_bank() {
  MotTrackSpec translation{0x1, 0, {0.0f, 0.5f, 1.0f}, {{{10, -20, 30, 1}}, {{12.5f, 0, -7, 0}}, {{3, 3, 3, 3}}}};
  MotTrackSpec rotation{0x2000004, 1, {0.0f, 1.0f}, {{{0, 1, 0, 90}}, {{0, 1, 0, -45}}}};
  MotTrackSpec wide{0x4000002, 2, {0.25f}, {{{1, 2, 3, 4}}}};
  MotTrackSpec unbound{0x1, -1, {0.0f, 0.75f}, {{{5, 6, 7, 8}}, {{9, 10, 11, 12}}}};
  MotMotionSpec first{true, 0.2f, 1.0f, {translation, rotation, wide, unbound}};
  MotMotionSpec second{true, 0.0f, 2.0f, {MotTrackSpec{0x2, 0, {0.0f}, {{{1, 1, 1, 0}}}}}};
  // The empty middle motion still takes a table slot, so the third motion keeps index 2.
  return {5, 0, {first, MotMotionSpec{false}, second}};
}

BamFileSpec sample_bam(bool short_keys) {
  BamRecordSpec record;
  record.node = 3;
  for (int k = 0; k < 9; ++k) record.channels[0].push_back({2.0f * k, {{1.0f * k, -2.0f * k, 0.5f}}});
  // Channel 1 stays empty. The two keys at time 4 hold 2 and 3, so a search's choice between them
  // shows in the value.
  record.channels[2] = {{0, {{1, 1, 1}}}, {4, {{2, 2, 2}}}, {4, {{3, 3, 3}}}, {8, {{5, 5, 5}}}};
  return {short_keys, 0, {record}};
}

ComponentFileSpec sample_components(bool short_keys) {
  ComponentItemSpec item;
  item[0] = {{0.5f, 0.25f}, {1.0f, 0.5f}, {2.0f, 1.0f}};
  item[1] = {{1.0f, 0.75f}, {3.0f, 0.25f}};
  item[3] = {{0.0f, 1.0f}};
  return {short_keys, 0, {{ComponentItemSpec{}}, {ComponentItemSpec{}, item}}};
}

}  // namespace motion_test
