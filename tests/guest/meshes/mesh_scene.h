/* The mesh scene's vertices and places, for the program and its test. Every value is exact
   through "%.7g" (sixteenths and simple fractions), so that a strip's dump read back as its
   replacement gives the very same floats. */
#ifndef MESH_SCENE_H
#define MESH_SCENE_H

#include <stdint.h>

#define MESH_FRAMEBUFFER 0x04000000u /* 480 x 272 5551, stride 512 */
#define MESH_STRIDE 512
#define MESH_FRAMES 4

/* A lit arm vertex: two bone weights (each vertex 1.0 to one bone), a normal, a position. */
typedef struct {
  float weights[2];
  float nx, ny, nz;
  float x, y, z;
} MeshArmVertex;

/* A stage vertex: texture coordinates, a colour, a position. */
typedef struct {
  float u, v;
  uint32_t colour;
  float x, y, z;
} MeshStageVertex;

/* An effect vertex: one bone weight, a colour, a position; no normal. */
typedef struct {
  float weight;
  uint32_t colour;
  float x, y, z;
} MeshEffectVertex;

#define MESH_ARM_TYPE ((3u << 9) | (1u << 14) | (3u << 5) | (3u << 7) | (2u << 11))
#define MESH_STAGE_TYPE (3u | (7u << 2) | (3u << 7))
#define MESH_EFFECT_TYPE ((3u << 9) | (7u << 2) | (3u << 7))
#define MESH_ARM_VERTICES 8 /* each part: a strip of 8, by 16-bit indices */

/* Vertex i of an arm part starting at x0 and weighted to `bone`. */
static inline MeshArmVertex mesh_arm_vertex(unsigned i, float x0, unsigned bone) {
  MeshArmVertex v;
  v.weights[0] = bone == 0 ? 1.0f : 0.0f;
  v.weights[1] = bone == 1 ? 1.0f : 0.0f;
  v.nx = 0.0f;
  v.ny = (i & 1u) ? 0.6f : -0.6f;
  v.nz = 0.8f;
  v.x = x0 + 0.125f * (float)(i / 2u);
  v.y = (i & 1u) ? 0.0625f : -0.0625f;
  v.z = 0.25f;
  return v;
}

#define MESH_UPPER_X0 (-0.5f)
#define MESH_FORE_X0 0.0f

/* The stage quad's four corners, a strip behind the arm. */
static inline MeshStageVertex mesh_stage_vertex(unsigned i) {
  MeshStageVertex v;
  v.u = (i & 1u) ? 1.0f : 0.0f;
  v.v = (i & 2u) ? 1.0f : 0.0f;
  v.colour = 0xFFFFFFFFu;
  v.x = (i & 1u) ? 0.75f : -0.75f;
  v.y = (i & 2u) ? -0.75f : 0.75f;
  v.z = 0.5f;
  return v;
}

/* The effect fan: a small diamond at the forearm's end, on bone 1 (centre, then its rim). */
static inline MeshEffectVertex mesh_effect_vertex(unsigned i) {
  static const float xs[5] = {0.5f, 0.5f, 0.5625f, 0.5f, 0.4375f};
  static const float ys[5] = {0.0f, -0.125f, 0.0f, 0.125f, 0.0f};
  MeshEffectVertex v;
  v.weight = 1.0f;
  v.colour = 0xC000C0FFu;
  v.x = xs[i];
  v.y = ys[i];
  v.z = 0.125f;
  return v;
}
#define MESH_EFFECT_VERTICES 5

/* The 16 x 16 stage texture, 8888. */
static inline uint32_t mesh_stage_texel(unsigned x, unsigned y) {
  return ((x / 4 + y / 4) & 1u) ? 0xFF306040u : 0xFF80A0C0u;
}

/* The forearm's turn in frame f (1 to MESH_FRAMES): cos and sin, and the elbow it turns at. */
static inline void mesh_forearm_turn(unsigned f, float* c, float* s) {
  static const float cs[5][2] = {{1.0f, 0.0f}, {0.96f, 0.28f}, {0.8f, 0.6f}, {0.6f, 0.8f}, {0.28f, 0.96f}};
  *c = cs[f % 5][0];
  *s = cs[f % 5][1];
}

#endif
