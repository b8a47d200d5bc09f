#pragma once
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/asset_writer/motion_writer.h"

// The writer-made files of the motion and keyframe tests, also the fuzzers' seeds.
namespace motion_test {

// Motions 5 and 7 (6 absent): translation, linear rotation, 40-byte scale and a track of a
// negative node; then a single scale track.
talvok::asset_writer::MotBankSpec sample_bank();
// One record of node 3: nine translation keys two apart, no scale keys, and rotation keys of
// which two share a time.
talvok::asset_writer::BamFileSpec sample_bam(bool short_keys);
// Two groups; the second's item 1 has keys on components 0, 1 and 3.
talvok::asset_writer::ComponentFileSpec sample_components(bool short_keys);

}  // namespace motion_test
