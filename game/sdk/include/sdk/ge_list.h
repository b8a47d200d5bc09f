/* Writes GE display lists into a buffer the caller owns. A writer never writes past the
   buffer's end: a command that does not fit is dropped and sets `overflow`, and every later
   command is dropped too. Each call returns where its word was written (for an address, a
   jump or a call: the command's own word after its base word), or null when it was dropped,
   so that a caller can use it as a stall address or retarget it later. */
#ifndef SDK_GE_LIST_H
#define SDK_GE_LIST_H

#include "sdk/types.h"
#include "shared/ge_commands.h"

SDK_EXTERN_C_BEGIN

typedef struct GeListWriter {
  uint32_t* start;
  uint32_t* next;
  uint32_t* end;
  int overflow;
} GeListWriter;

void ge_list_begin(GeListWriter* writer, uint32_t* buffer, size_t words);
/* Words written so far. */
size_t ge_list_size(const GeListWriter* writer);

uint32_t* ge_list_command(GeListWriter* writer, unsigned command, uint32_t argument);
/* The command with the upper 24 bits of `value` as its argument. */
uint32_t* ge_list_float(GeListWriter* writer, unsigned command, float value);
/* A base command with the address's bits 24 to 27, then the command with bits 0 to 23. */
uint32_t* ge_list_address(GeListWriter* writer, unsigned command, uint32_t address);
/* The index command with 0, then one data word (index command + 1) per value. */
uint32_t* ge_list_matrix(GeListWriter* writer, unsigned index_command, const float* values,
                         unsigned count);
uint32_t* ge_list_jump(GeListWriter* writer, uint32_t target);
uint32_t* ge_list_call(GeListWriter* writer, uint32_t target);
uint32_t* ge_list_return(GeListWriter* writer);
uint32_t* ge_list_origin(GeListWriter* writer);
/* The offset command: `value` is kept to its bits 8 to 31. */
uint32_t* ge_list_offset(GeListWriter* writer, uint32_t value);
uint32_t* ge_list_signal(GeListWriter* writer, unsigned behaviour, unsigned data);
uint32_t* ge_list_finish(GeListWriter* writer, unsigned data);
uint32_t* ge_list_end(GeListWriter* writer);
/* FINISH and END; returns the END. */
uint32_t* ge_list_finish_and_end(GeListWriter* writer, unsigned data);
/* The vertex type (register 18) and a primitive of `count` vertices (type GE_PRIM_*). */
uint32_t* ge_list_vertex_type(GeListWriter* writer, uint32_t vertex_type);
uint32_t* ge_list_primitive(GeListWriter* writer, unsigned primitive, unsigned count);
/* Room for `bytes` of data (vertices, indices) inside the list, jumped over; null when it
   does not fit. */
void* ge_list_data(GeListWriter* writer, size_t bytes);
/* Points the jump, call or address command at `at` (and its base word) at `target`. */
void ge_list_retarget(uint32_t* at, uint32_t target);

/* A guest address as a list operand. */
static inline uint32_t ge_address(const void* pointer) { return (uint32_t)(uintptr_t)pointer; }

SDK_EXTERN_C_END

#endif
