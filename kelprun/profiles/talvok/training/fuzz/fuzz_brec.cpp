// The .brec reader on any bytes; what it reads is written and read again to the same recording
// and the same bytes.
#include <cstddef>
#include <cstdint>

#include "talvok/training/battle_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::BattleRecording first;
  if (!talvok::decode_battle_recording({data, size}, first)) return 0;
  const std::string written = talvok::encode_battle_recording(first);
  talvok::BattleRecording second;
  if (!talvok::decode_battle_recording({reinterpret_cast<const std::uint8_t*>(written.data()), written.size()}, second)) {
    __builtin_trap();
  }
  if (second.records != first.records || second.samples != first.samples || second.kind != first.kind ||
      second.ticks != first.ticks || second.rate != first.rate || second.index != first.index) {
    __builtin_trap();
  }
  if (talvok::encode_battle_recording(second) != written) __builtin_trap();
  return 0;
}
