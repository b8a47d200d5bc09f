// The two vertex layouts effect geometry is built from in the display list: textured
// {u, v, colour, x, y, z} and plain {colour, x, y, z}, with their GE vertex types.
#pragma once

#include <stdint.h>

#include "sdk/vector.h"
#include "shared/ge_commands.h"

struct EftTexVertex {
  float u, v;
  uint32_t colour;
  SdkVec3 p;
};
static_assert(sizeof(EftTexVertex) == 24);

struct EftColourVertex {
  uint32_t colour;
  SdkVec3 p;
};
static_assert(sizeof(EftColourVertex) == 16);

constexpr uint32_t kEftColourVertexType = GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F;
constexpr uint32_t kEftTexVertexType = kEftColourVertexType | GE_VERTEX_TEXTURE_32F;

// The colour word with its alpha byte times a strength, truncated.
inline uint32_t EftAlphaTimes(uint32_t colour, float strength) {
  return (colour & 0xFFFFFF) | static_cast<uint32_t>(static_cast<float>(colour >> 24) * strength) << 24;
}

// A colour float as its byte: truncated and masked, not clamped (a value no integer holds is 0).
inline uint32_t EftColourByte(float c) {
  if (!(c > -2147483648.0f && c < 2147483648.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(c)) & 0xFF;
}
