/* The display-list writer (sdk/ge_list.h). */
#include "sdk/ge_list.h"

#include "sdk/string.h"

/* The BASE argument takes address bits 24 to 27 in its bits 16 to 19: 0x08812340 gives 0x080000. */
static uint32_t base_word(uint32_t address) {
  return GE_COMMAND_WORD(GE_CMD_BASE, (address >> 8) & 0x0F0000u);
}

static uint32_t float_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

/* Returns where the word went, or null when it did not fit. Once the overflow flag is set each
   later word is refused too, so the list holds no gap. */
static uint32_t* put(GeListWriter* writer, uint32_t word) {
  if (writer->overflow || writer->next == writer->end) {
    writer->overflow = 1;
    return 0;
  }
  *writer->next = word;
  return writer->next++;
}

/* Room for `words` more words; sets the overflow flag when there is none. */
static int room(GeListWriter* writer, size_t words) {
  /* The flag is tested first, so a short command cannot slip in after a longer one failed. */
  if (!writer->overflow && (size_t)(writer->end - writer->next) >= words) return 1;
  writer->overflow = 1;
  return 0;
}

void ge_list_begin(GeListWriter* writer, uint32_t* buffer, size_t words) {
  writer->start = buffer;
  writer->next = buffer;
  writer->end = buffer + words;
  writer->overflow = 0;
}

/* Counts words, not bytes. */
size_t ge_list_size(const GeListWriter* writer) { return (size_t)(writer->next - writer->start); }

uint32_t* ge_list_command(GeListWriter* writer, unsigned command, uint32_t argument) {
  return put(writer, GE_COMMAND_WORD(command, argument));
}

uint32_t* ge_list_float(GeListWriter* writer, unsigned command, float value) {
  return put(writer, GE_COMMAND_WORD(command, GE_FLOAT_ARGUMENT(float_bits(value))));
}

/* Writes both words or neither. The returned pointer is the command's, with its BASE word just
   before it; ge_list_retarget relies on that. */
uint32_t* ge_list_address(GeListWriter* writer, unsigned command, uint32_t address) {
  if (!room(writer, 2)) return 0;
  put(writer, base_word(address));
  return put(writer, GE_COMMAND_WORD(command, address));
}

/* The data command must be the one numbered right after index_command. Room for the index word and
   all values is checked first, so a matrix is never left half written. */
uint32_t* ge_list_matrix(GeListWriter* writer, unsigned index_command, const float* values,
                         unsigned count) {
  if (!room(writer, (size_t)count + 1)) return 0;
  uint32_t* at = ge_list_command(writer, index_command, 0);
  for (unsigned i = 0; i < count; ++i) ge_list_float(writer, index_command + 1, values[i]);
  return at;
}

uint32_t* ge_list_jump(GeListWriter* writer, uint32_t target) {
  return ge_list_address(writer, GE_CMD_JUMP, target);
}

uint32_t* ge_list_call(GeListWriter* writer, uint32_t target) {
  return ge_list_address(writer, GE_CMD_CALL, target);
}

uint32_t* ge_list_return(GeListWriter* writer) { return ge_list_command(writer, GE_CMD_RETURN, 0); }

uint32_t* ge_list_origin(GeListWriter* writer) { return ge_list_command(writer, GE_CMD_ORIGIN, 0); }

/* The low eight bits of the value are lost, so it should be a multiple of 256. */
uint32_t* ge_list_offset(GeListWriter* writer, uint32_t value) {
  return ge_list_command(writer, GE_CMD_OFFSET, value >> 8);
}

uint32_t* ge_list_signal(GeListWriter* writer, unsigned behaviour, unsigned data) {
  return ge_list_command(writer, GE_CMD_SIGNAL, (behaviour & 0xFFu) << 16 | (data & 0xFFFFu));
}

uint32_t* ge_list_finish(GeListWriter* writer, unsigned data) {
  return ge_list_command(writer, GE_CMD_FINISH, data & 0xFFFFu);
}

uint32_t* ge_list_end(GeListWriter* writer) { return ge_list_command(writer, GE_CMD_END, 0); }

uint32_t* ge_list_finish_and_end(GeListWriter* writer, unsigned data) {
  if (!room(writer, 2)) return 0;
  ge_list_finish(writer, data);
  return ge_list_end(writer);
}

uint32_t* ge_list_vertex_type(GeListWriter* writer, uint32_t vertex_type) {
  return ge_list_command(writer, GE_CMD_VERTEX_TYPE, vertex_type);
}

uint32_t* ge_list_primitive(GeListWriter* writer, unsigned primitive, unsigned count) {
  return ge_list_command(writer, GE_CMD_PRIMITIVE, (primitive & 7u) << 16 | (count & 0xFFFFu));
}

/* Reserves zeroed space inside the list itself, behind a jump that keeps the GE from running the
   data as commands. Sizes round up to whole words: 5 bytes take 2 words, plus 2 for the jump.
   Returns null when all of it does not fit. */
void* ge_list_data(GeListWriter* writer, size_t bytes) {
  const size_t words = (bytes + 3) / 4;
  if (writer->overflow || (size_t)(writer->end - writer->next) < 2 ||
      (size_t)(writer->end - writer->next) - 2 < words) {
    writer->overflow = 1;
    return 0;
  }
  /* The target is not known yet; 0 stands in until the block's end is. */
  uint32_t* jump = ge_list_jump(writer, 0);
  uint32_t* block = writer->next;
  memset(block, 0, words * 4);
  writer->next += words;
  ge_list_retarget(jump, ge_address(writer->next));
  return block;
}

/* `at` must be a word returned by ge_list_address or a function built on it, as the word before it
   is overwritten. The command byte is kept and only the address changes. */
void ge_list_retarget(uint32_t* at, uint32_t target) {
  at[-1] = base_word(target);
  *at = GE_COMMAND_WORD(*at >> 24, target);
}
