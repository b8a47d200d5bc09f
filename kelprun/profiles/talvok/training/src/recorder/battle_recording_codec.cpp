/*
 * Turns a battle recording into bytes and back, and finds its records by tick and slot. The layout
 * is a magic, little-endian header words, fixed-size records, then a counted list of controller
 * samples. Decoding also takes the older magic, whose header has no rate word. Decoded records go
 * through add, so the lookup index is rebuilt on loading.
 */
#include <cstring>
#include <string_view>

#include "talvok/training/battle_recording.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// The explicit length keeps the trailing zero byte, which would otherwise end the string early.
constexpr std::string_view kMagic2{"TKREC2\n\0", 8};
constexpr std::string_view kMagic1{"TKREC1\n\0", 8};
constexpr u32 kBattleRateFlag = 0x100;
constexpr u32 kMostRecords = 4000000;
constexpr std::size_t kRecordBytes = 12 + kFighterInputBytes;
constexpr std::size_t kSampleBytes = 8;

void put32(std::string& out, u32 value) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(value >> (8 * b)));
}

// Reads little-endian words off the front of the bytes.
struct Reader {
  std::span<const kelprun::u8> bytes;
  std::size_t at = 0;
  std::size_t left() const { return bytes.size() - at; }
  bool word(u32& value) {
    // Too few bytes leave both the value and the position unchanged.
    if (left() < 4) return false;
    value = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
    at += 4;
    return true;
  }
};

u64 key_of(RecordingKind kind, u32 tick, u32 slot) {
  // A battle keeps four slots per tick, while other kinds fold the slot to its low bit: tick 5,
  // slot 3 gives 23 in a battle and 21 otherwise. Battle slots must stay below 4, or they run into
  // the next tick's keys.
  return static_cast<u64>(tick) * 4 + (kind == RecordingKind::battle ? slot : slot & 1);
}

}  // namespace

void BattleRecording::add(const FighterStateRecord& record) {
  // The index is taken before the push, so it is the new record's place. A repeated key points to
  // the newest record, though the older one stays in the list.
  index[key_of(kind, record.tick, record.slot)] = records.size();
  records.push_back(record);
}

const FighterStateRecord* BattleRecording::find(u32 tick, u32 slot) const {
  const auto found = index.find(key_of(kind, tick, slot));
  // The pointer refers into the records, so adding more can invalidate it.
  return found == index.end() ? nullptr : &records[found->second];
}

std::string encode_battle_recording(const BattleRecording& recording) {
  std::string out(kMagic2);
  const bool battle = recording.kind == RecordingKind::battle;
  put32(out, static_cast<u32>(recording.kind));
  put32(out, recording.ticks);
  put32(out, static_cast<u32>(recording.records.size()));
  // A battle at rate 60 is stored as 0x100 + 60 = 316.
  put32(out, recording.rate + (battle ? kBattleRateFlag : 0));
  for (const FighterStateRecord& record : recording.records) {
    put32(out, record.tick);
    put32(out, record.slot);
    put32(out, record.check_word);
    out.append(reinterpret_cast<const char*>(record.input.data()), record.input.size());
  }
  put32(out, static_cast<u32>(recording.samples.size()));
  for (const ControllerSample& sample : recording.samples) {
    put32(out, sample.buttons);
    out.push_back(static_cast<char>(sample.x));
    out.push_back(static_cast<char>(sample.y));
    // Two zero bytes pad each sample to the eight that the decoder steps over.
    out.append(2, '\0');
  }
  return out;
}

bool decode_battle_recording(std::span<const kelprun::u8> bytes, BattleRecording& recording) {
  if (bytes.size() < kMagic2.size()) return false;
  const std::string_view magic(reinterpret_cast<const char*>(bytes.data()), kMagic2.size());
  if (magic != kMagic2 && magic != kMagic1) return false;
  Reader in{bytes, kMagic2.size()};
  u32 kind = 0, ticks = 0, count = 0, rate_word = 30;
  if (!in.word(kind) || !in.word(ticks) || !in.word(count) || (magic == kMagic2 && !in.word(rate_word))) return false;
  // A bad header leaves the caller's recording alone; a failure after this point leaves it partly
  // filled.
  recording = BattleRecording{};
  recording.kind = static_cast<RecordingKind>(kind);
  recording.ticks = ticks;
  recording.rate = rate_word == 60 || rate_word == 60 + kBattleRateFlag ? 60 : 30;
  // Kind 1 without the flag still gets a rate, but one marked as not known.
  recording.rate_known = kind != 1 || (rate_word & kBattleRateFlag) != 0;
  // The count is checked against the bytes left before memory is reserved. This also guarantees
  // that the reads and the copy in the loop stay inside the input.
  if (count > kMostRecords || count > in.left() / kRecordBytes) return false;
  recording.records.reserve(count);
  for (u32 i = 0; i < count; ++i) {
    FighterStateRecord record;
    in.word(record.tick);
    in.word(record.slot);
    in.word(record.check_word);
    std::memcpy(record.input.data(), bytes.data() + in.at, kFighterInputBytes);
    in.at += kFighterInputBytes;
    recording.add(record);
  }
  u32 samples = 0;
  // A missing or oversized sample count still succeeds, with the records alone.
  if (!in.word(samples) || samples > kMostRecords) return true;  // no samples
  // A plausible count without enough bytes behind it is a failure, unlike a missing count.
  if (samples > in.left() / kSampleBytes) return false;
  recording.samples.resize(samples);
  for (ControllerSample& sample : recording.samples) {
    in.word(sample.buttons);
    sample.x = bytes[in.at];
    sample.y = bytes[in.at + 1];
    in.at += kSampleBytes - 4;
  }
  return true;
}

}  // namespace talvok
