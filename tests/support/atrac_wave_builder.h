#pragma once
#include <vector>

#include "kelprun/types.h"
#include "talvok/sound_writer/atrac_wave_writer.h"

// The sound writer's ATRAC WAVE files and ATRAC3 frames under the tests' names, and the
// frames of the test decoder.
namespace test_support {

using talvok::sound_writer::atrac3_frame;
using talvok::sound_writer::atrac_wave_data_offset;
using talvok::sound_writer::AtracWaveSpec;
using talvok::sound_writer::build_atrac_wave;
using talvok::sound_writer::kWaveAtrac3;
using talvok::sound_writer::kWaveAtrac3plus;
using talvok::sound_writer::WaveLoop;

// Frames of the test decoder: `bytes` long, their index in the first four bytes.
std::vector<std::vector<kelprun::u8>> indexed_frames(kelprun::u32 count, kelprun::u32 bytes);

}  // namespace test_support
