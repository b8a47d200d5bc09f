// The test scripts that talvok_add_seq_programs assembled into C arrays.
#pragma once

#define SEQ_SCRIPT(name)                                \
  extern "C" const unsigned char seq_##name[];          \
  extern "C" const unsigned seq_##name##_size

#define SEQ_LABEL(name, label) extern "C" const unsigned seq_##name##_at_##label

// A copy in writable memory (SeqInit writes the resource word of the header).
#define SEQ_COPY(name, buffer) memcpy(buffer, seq_##name, seq_##name##_size)
