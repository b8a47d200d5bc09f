// Effect data sets: a texture dictionary and a ".par" definition file loaded together by the
// resource cache (type 0x20). The file is used in place: relocation writes pointers over the
// offsets of its "ptl" and "txg" tables and stores each texture group's texture, once.
#pragma once

#include <stdint.h>

#include "files/tex_dict.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EftpsDef;
struct EftpsTexGroup;

// The resource cache entry's data.
struct EftDataSet {
  TexDict* textures;  // name + "_psp.ttd"
  void* file;         // name + ".par", the section container
  void* ptl;          // the definitions (required)
  void* ref;          // the reference table, or null
  void* txg;          // the texture groups (required)
  uint32_t* extra;    // per-group offset table; null for sets of the resource cache
};
static_assert(sizeof(EftDataSet) == 24);

enum EftPtlLayout : uint16_t {
  kPtlDense = 0,         // indexes 0 .. n-1
  kPtlFirstIndex = 0x40  // 0x40-0x43: indexes f .. f+n-1, an offset of 0 for none
};

// Where each layout's offsets start: kind, slot, count (dense) or kind, slot, first, count.
enum { kPtlDenseTableBytes = 8, kPtlFirstIndexTableBytes = 12 };

inline bool EftPtlFirstIndexLayout(uint16_t layout) { return (layout & ~3u) == kPtlFirstIndex; }

enum EftDefKindBits : uint16_t {
  kDefShapeMask = 0xF,
  kDefFreeParticles = 0x80,
  kDefSharedFrame = 0x100,
  kDefFollow = 0x200,
  kDefLocalMatrix = 0x400,
  kDefGravityIgnoresFrame = 0x800
};

// One "ptl" entry: the emitter and the particles it spawns; its particle program follows.
struct EftpsDef {
  uint16_t kind;
  uint16_t group;
  uint16_t emitter_life;   // frames, 0 = until stopped
  uint16_t particle_life;  // frames
  uint32_t flags;          // particle state flags; bits 22-23 the blend, bit 24 batch bit 2
  float gravity;
  float drag;
  float direction[3];  // its length is the particle speed
  float radius;        // negative: always the full radius
  float spread;        // radians; negative: evenly stepped azimuths
  float rate;          // particles per frame; negative: steady
  float size;
  float shape[3];      // A, B, C
  uint8_t program[];
};
static_assert(sizeof(EftpsDef) == 60);

enum { kTexGroupMaxCells = 16 };

struct EftpsTexGroup {
  uint32_t cells;  // 1-16, the cell layout
  uint32_t env_colour;
  uint8_t unread_8[14];
  uint16_t flagged;  // non-zero: particles and emitters carry state flag 0x10
  void* texture;     // found by name at relocation
};
static_assert(sizeof(EftpsTexGroup) == 28);

// A cell's rectangle {u0, v0, u1, v1} in texture coordinates.
struct EftCell {
  float u0, v0, u1, v1;
};

// Whether every count, offset and record of the set's sections lies inside its section (the
// sizes in the sections' heads), the definitions and groups past their tables, word aligned,
// and the sections apart. A set that does not fit is refused before relocation.
int EftDataSetFits(const EftDataSet* set);
// The size of a section's data, from its head.
uint32_t EftSectionSize(const void* data);
void EftDataRelocate(EftDataSet* set);
// The rectangle of cell `cell` of a group: a count above 16 is 16, and a cell past the
// layout is its last one.
const EftCell* EftCellRect(const EftpsTexGroup* group, uint32_t cell);

SDK_EXTERN_C_END
