#include "diagnostics/frame_captures.h"

#include <bit>
#include <cstdio>
#include <fstream>

#include "kelprun/runtime.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/present_frame.h"

namespace talvok {
namespace {

constexpr u32 kUserMemory = 0x08800000;
constexpr u32 kUserMemoryBytes = 0x1800000;
constexpr u32 kObjectBytes = 8192;
constexpr u32 kSpiritNow = 652;
constexpr u32 kSpiritShown = 656;

// An object address the frame end's object steps accept.
bool object_in_ram(u32 address) { return address >= kUserMemory && address <= 0x09FFDFFFu; }

// The side's fighter object, when its active slot is in use and the object lies in RAM.
std::optional<u32> side_object(const kelprun::GuestMemory& memory, u32 side) {
  const ObjectSlot slot = object_slot(memory, side_active_slot(memory, side));
  if (!slot.in_use || !object_in_ram(slot.object)) return std::nullopt;
  return slot.object;
}

void append_le(std::vector<u8>& out, u64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

}  // namespace

bool screenshot_scheduled(u64 frame) { return gpu_state().captures.screenshots.contains(frame); }

std::string frame_dump_name(u64 frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
  return name;
}

std::vector<u8> picture_rgb(const FramePicture& picture) {
  std::vector<u32> words;
  convert_to_xrgb(picture, words);
  std::vector<u8> rgb(words.size() * 3);
  for (std::size_t i = 0; i < words.size(); ++i) {
    rgb[3 * i] = static_cast<u8>(words[i] >> 16);
    rgb[3 * i + 1] = static_cast<u8>(words[i] >> 8);
    rgb[3 * i + 2] = static_cast<u8>(words[i]);
  }
  return rgb;
}

void frame_dump(kelprun::Runtime& runtime, u32 address, u32 stride, u32 format) {
  GpuState& g = gpu_state();
  FramePicture picture;
  std::vector<u8> rgb;
  {
    const ScopedTime time(g.times.conversion);
    picture = read_framebuffer(runtime, address, stride, static_cast<i32>(format));
    if (picture.pixels == nullptr) return;
    rgb = picture_rgb(picture);
  }
  if (write_png_rgb(g.captures.screenshot_dir / frame_dump_name(g.frame_number), rgb, picture.width, picture.height)) {
    ++g.captures.screenshots_written;
  }
}

void memory_dump_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  const u64 frame = gpu_state().frame_number;
  for (const MemoryDumpEntry& entry : parse_memory_dumps(environment_text("TALVOK_MEMORY_DUMP"))) {
    if (entry.frame != frame) continue;
    std::vector<u8> bytes(kUserMemoryBytes);
    if (runtime.memory.in_range(kUserMemory, kUserMemoryBytes)) runtime.memory.copy_out(kUserMemory, bytes);
    std::ofstream file(entry.path, std::ios::binary | std::ios::trunc);
    const bool written = file && file.write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size())) && file.flush();
    if (written) {
      std::printf("[gpu] frame %llu: user memory written to %s\n", static_cast<unsigned long long>(frame),
                  entry.path.c_str());
    } else {
      std::printf("[gpu] frame %llu: user memory could not be written to %s\n",
                  static_cast<unsigned long long>(frame), entry.path.c_str());
    }
  }
}

void object_log_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  GpuState& g = gpu_state();
  DeveloperSwitches& dev = g.captures.developer;
  if (!dev.object_log) return;
  if (!dev.object_log_all_read) {
    dev.object_log_all = environment_text("TALVOK_DEV_OBJ_LOG_ALL") == "1";
    dev.object_log_all_read = true;
  }
  std::vector<u32> slots;
  if (dev.object_log_all) {
    slots = {0, 1, 2, 3};
  } else {
    slots = {side_active_slot(runtime.memory, 0), side_active_slot(runtime.memory, 1)};
  }
  for (const u32 slot : slots) {
    const ObjectSlot entry = object_slot(runtime.memory, slot);
    if (!entry.in_use || !object_in_ram(entry.object) || !runtime.memory.in_range(entry.object, kObjectBytes)) {
      continue;
    }
    std::vector<u8> record;
    record.reserve(16 + kObjectBytes);
    append_le(record, g.frame_number, 8);
    append_le(record, slot, 4);
    append_le(record, entry.object, 4);
    record.resize(16 + kObjectBytes);
    runtime.memory.copy_out(entry.object, std::span<u8>(record).subspan(16));
    std::fwrite(record.data(), 1, record.size(), dev.object_log.get());
  }
}

void infinite_spirit_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  if (!gpu_state().captures.developer.infinite_spirit || !training_battle_active(runtime.memory)) return;
  for (const u32 side : {0u, 1u}) {
    const std::optional<u32> object = side_object(runtime.memory, side);
    if (!object || !runtime.memory.in_range(*object + kSpiritNow, 8)) continue;
    const float now = std::bit_cast<float>(runtime.memory.load32(*object + kSpiritNow));
    const float shown = std::bit_cast<float>(runtime.memory.load32(*object + kSpiritShown));
    if (now > 0 && now <= 16 && now != shown) runtime.memory.store32(*object + kSpiritShown, std::bit_cast<u32>(now));
  }
}

void fighter_poke_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  for (const FighterPoke& poke : gpu_state().captures.developer.pokes) {
    const std::optional<u32> object = side_object(runtime.memory, poke.side);
    // A poke near the end of an object at the end of RAM would store past it: skipped.
    if (!object || !runtime.memory.in_range(*object + poke.offset, 4)) continue;
    runtime.memory.store32(*object + poke.offset, poke.value);
  }
}

}  // namespace talvok
