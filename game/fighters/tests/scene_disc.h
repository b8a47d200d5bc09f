#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_run.h"

// The battle harness's test disc and its booted runs: the disc's common pack holds the two
// body models, the 200-triangle room and the packages of characters 1 and 2 (scripts that
// hold), with the game's data.
namespace fighter_assets {

// `packages`: the packages of characters 1 and 2 when given, else scripts that hold.
std::string two_fighter_disc(const std::string& characters_csv, const std::vector<std::string>& packages = {});

// A scene program run on the booted kernel over that disc with the drawing services, the
// controller driven by `input_script` (TALVOK_INPUT_SCRIPT) and the disc's services; `set`
// writes the program's words before it starts, `inspect` sees the Runtime after it stopped.
test_support::RecompiledRun run_two_fighter_scene(const test_support::RecompiledProgram& program,
                                                  const std::string& characters_csv, const std::string& input_script,
                                                  const std::function<void(kelprun::Runtime&)>& set,
                                                  const std::function<void(kelprun::Runtime&)>& inspect,
                                                  const std::vector<std::string>& packages = {});

// The guest's RAM hashed into `hashes` before each vertical-blank wait is served.
void hash_at_every_vblank(kelprun::Runtime& runtime, std::vector<kelprun::u64>& hashes);

// Up to `limit` of the scene's `count` frame records, copied out of the guest from `address`.
template <typename Record>
std::vector<Record> copy_records(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 count,
                                 kelprun::u32 limit) {
  std::vector<Record> out(count < limit ? count : limit);
  runtime.memory.copy_out(address, {reinterpret_cast<kelprun::u8*>(out.data()), out.size() * sizeof(Record)});
  return out;
}

// The frame the scene drew, read from the buffer whose index the guest left in the word at
// `buffer_word` (none when that index is negative).
std::vector<kelprun::u32> drawn_picture(kelprun::Runtime& runtime, kelprun::u32 buffer_word);

// A scene program's first result word is 1 once its set-up went through.
bool scene_started(const test_support::RecompiledRun& run);

}  // namespace fighter_assets
