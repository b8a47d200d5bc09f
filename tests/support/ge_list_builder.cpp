/*
 * Encodes GE display-list commands as 32-bit words and appends them to guest memory. The emitters
 * end in put, which stores at next_ and moves it on by four, so call order is list order. An
 * address command takes two adjacent words, base first, and retarget counts on that layout to
 * patch a pair already written. data uses both, laying bytes behind a jump whose target is filled
 * in afterwards.
 */
#include "support/ge_list_builder.h"

#include <bit>

#include "shared/ge_commands.h"

namespace test_support {

using kelprun::u32;

namespace {

// Moves address bits 24 to 27 to argument bits 16 to 19: 0x08A12340 gives 0x080000.
u32 base_word(u32 address) { return GE_COMMAND_WORD(GE_CMD_BASE, (address >> 8) & 0x0F0000); }

}  // namespace

GeListBuilder::GeListBuilder(kelprun::Runtime& runtime, u32 start)
    : runtime_(runtime), start_(start), next_(start) {}

u32 GeListBuilder::put(u32 word) {
  const u32 at = next_;
  runtime_.memory.store32(at, word);
  next_ += 4;
  return at;
}

u32 GeListBuilder::command(u32 command, u32 argument) { return put(GE_COMMAND_WORD(command, argument)); }

u32 GeListBuilder::float_command(u32 command, float value) {
  return put(GE_COMMAND_WORD(command, GE_FLOAT_ARGUMENT(std::bit_cast<u32>(value))));
}

u32 GeListBuilder::address(u32 command, u32 address) {
  put(base_word(address));
  return put(GE_COMMAND_WORD(command, address));
}

u32 GeListBuilder::matrix(u32 index_command, std::span<const float> values) {
  const u32 at = command(index_command, 0);
  for (const float value : values) float_command(index_command + 1, value);
  return at;
}

u32 GeListBuilder::jump(u32 target) { return address(GE_CMD_JUMP, target); }
u32 GeListBuilder::call(u32 target) { return address(GE_CMD_CALL, target); }
u32 GeListBuilder::ret() { return command(GE_CMD_RETURN); }
u32 GeListBuilder::origin() { return command(GE_CMD_ORIGIN); }
u32 GeListBuilder::offset(u32 value) { return command(GE_CMD_OFFSET, value >> 8); }

u32 GeListBuilder::signal(u32 behaviour, u32 data) {
  // Behaviour 0x12 with data 0x3456 gives the argument 0x123456; higher bits of either are
  // dropped.
  return command(GE_CMD_SIGNAL, (behaviour & 0xFF) << 16 | (data & 0xFFFF));
}

u32 GeListBuilder::finish(u32 data) { return command(GE_CMD_FINISH, data & 0xFFFF); }
u32 GeListBuilder::end() { return command(GE_CMD_END); }

u32 GeListBuilder::finish_and_end(u32 data) {
  finish(data);
  return end();
}

u32 GeListBuilder::vertex_type(u32 type) { return command(GE_CMD_VERTEX_TYPE, type); }

u32 GeListBuilder::primitive(u32 type, u32 count) {
  // Type 3 with 6 vertices gives 0x030006; the count has 16 bits, so 65535 is the largest that
  // fits.
  return command(GE_CMD_PRIMITIVE, (type & 7) << 16 | (count & 0xFFFF));
}

u32 GeListBuilder::data(std::span<const kelprun::u8> bytes) {
  // Rounds up to whole words, which keeps the next command aligned: 5 bytes take 2 words.
  const u32 words = static_cast<u32>((bytes.size() + 3) / 4);
  // The end of the block is not known yet, so the jump gets target 0 until retarget below.
  const u32 jump_at = jump(0);
  const u32 block = next_;
  // Reserves the block by moving next_ past it; the zeros also pad the last word.
  for (u32 i = 0; i < words; ++i) put(0);
  if (!bytes.empty()) runtime_.memory.copy_in(block, bytes);
  retarget(jump_at, next_);
  return block;
}

void GeListBuilder::retarget(u32 at, u32 target) {
  const u32 word = runtime_.memory.load32(at);
  runtime_.memory.store32(at - 4, base_word(target));
  // The command stays in the top byte, so a jump remains a jump and a call a call.
  runtime_.memory.store32(at, GE_COMMAND_WORD(word >> 24, target));
}

std::vector<u32> GeListBuilder::words() const {
  std::vector<u32> out;
  for (u32 at = start_; at < next_; at += 4) out.push_back(runtime_.memory.load32(at));
  return out;
}

}  // namespace test_support
