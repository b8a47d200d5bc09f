/* The scene of the GU texture program, shared by the program and its test: a 16 x 8 4-bit
   texture through a 16-colour 5551 table, drawn 1:1 twice with replace, once through an index
   array and once straight from its vertices. */
#ifndef GU_TEXTURE_CALLS_H
#define GU_TEXTURE_CALLS_H

#include <stdint.h>

#define GU_TEXTURE_WIDTH 16u
#define GU_TEXTURE_HEIGHT 8u
#define GU_TEXTURE_BUFFER_WIDTH 32u
/* The straight draw's left edge; the indexed one starts at 0. */
#define GU_TEXTURE_SECOND_X 32u

/* Texel (x, y): its index into the colour table. */
static inline uint32_t gu_texture_index(uint32_t x, uint32_t y) { return (x + 3u * y) & 15u; }
/* Entry i of the 5551 table (alpha set). */
static inline uint16_t gu_texture_colour(uint32_t i) {
  return (uint16_t)(0x8000u | (i * 2u) | (31u - i) << 5 | (i * 7u & 31u) << 10);
}
/* Byte i of the 8888 table loaded first (four blocks), partly overwritten by the 5551 one. */
static inline uint8_t gu_texture_wide_byte(uint32_t i) { return (uint8_t)(i * 5u + 1u); }

/* What the program reports, word by word. */
enum GuTextureReport {
  kGuReportTexels,       /* level 0's address */
  kGuReportSmallTexels,  /* level 1's address */
  kGuReportWideTable,
  kGuReportTable,
  kGuReportVertices,     /* the straight draw's vertices */
  kGuReportIndexedVertices,
  kGuReportIndices,
  kGuReportListBytes,
  kGuReportWords
};

#endif
