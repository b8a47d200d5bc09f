/* The scene of the GE draw program, shared by the program (which writes it into display lists)
   and its test (which computes the records it must give). Every float keeps to the upper 24
   bits that a GE command carries. */
#ifndef GE_DRAWS_H
#define GE_DRAWS_H

#include <stdint.h>

/* Colour target at the start of video memory (8888, stride 512), depth buffer after it. */
#define GE_DRAWS_FRAMEBUFFER_WIDTH 512u
#define GE_DRAWS_DEPTH_ADDRESS 0x88000u

static const float ge_draws_world[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0, 0};
static const float ge_draws_view[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -0.25f, -3};
/* Near plane 1, far plane 5. */
static const float ge_draws_projection[16] = {1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.5f, -1, 0, 0, -2.5f, 0};
static const float ge_draws_bones[2][12] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0},
    {0, 1, 0, -1, 0, 0, 0, 0, 1, -0.25f, 0, 0.5f},
};
static const float ge_draws_viewport_scale[3] = {240, -136, 16384};
static const float ge_draws_viewport_centre[3] = {2048, 2048, 16384};
static const uint32_t ge_draws_screen_offset[2] = {1808, 1912}; /* sixteenths of a pixel */

/* Lighting of the strip: a directional light and a point light, colours as 0xBBGGRR. */
static const float ge_draws_light_direction[3] = {0, 0.5f, 1};
static const float ge_draws_point_light[3] = {1, 2, 3};
static const float ge_draws_point_attenuation[3] = {0.5f, 0.25f, 0.125f};
static const uint32_t ge_draws_light_ambient[2] = {0x102030, 0x080808};
static const uint32_t ge_draws_light_diffuse[2] = {0xC0C0C0, 0x4080FF};
static const uint32_t ge_draws_material_emissive = 0x05000A;
static const uint32_t ge_draws_material_ambient = 0x3C3228;
static const uint32_t ge_draws_material_alpha = 200;
static const uint32_t ge_draws_material_diffuse = 0xA0B4C8;
static const uint32_t ge_draws_ambient_light = 0x404040;
static const uint32_t ge_draws_ambient_alpha = 255;

/* The indexed, lit, skinned strip: two 8-bit weights, an 8-bit normal, a 16-bit position and
   16-bit indices. */
#define GE_DRAWS_STRIP_TYPE ((1u << 9) | (1u << 14) | (1u << 5) | (2u << 7) | (2u << 11))
#define GE_DRAWS_STRIP_VERTICES 5
#define GE_DRAWS_STRIP_INDICES 6
typedef struct {
  uint8_t weights[2];
  int8_t normal[3];
  uint8_t pad;
  int16_t position[3];
} GeDrawsStripVertex;
static const GeDrawsStripVertex ge_draws_strip[GE_DRAWS_STRIP_VERTICES] = {
    {{128, 0}, {0, 0, 127}, 0, {-16384, -8192, 0}},
    {{96, 32}, {0, 90, 90}, 0, {16384, -8192, 4096}},
    {{64, 64}, {90, 0, 90}, 0, {-16384, 8192, -4096}},
    {{32, 96}, {-127, 0, 0}, 0, {16384, 12288, 0}},
    {{0, 128}, {0, -127, 0}, 0, {0, 0, 8192}},
};
static const uint16_t ge_draws_strip_indices[GE_DRAWS_STRIP_INDICES] = {0, 1, 2, 3, 4, 1};

/* A fan of five float vertices with 5650 colours, lighting off. */
#define GE_DRAWS_FAN_TYPE ((4u << 2) | (3u << 7))
#define GE_DRAWS_FAN_VERTICES 5
typedef struct {
  uint16_t colour;
  uint16_t pad;
  float position[3];
} GeDrawsFanVertex;
static const GeDrawsFanVertex ge_draws_fan[GE_DRAWS_FAN_VERTICES] = {
    {0xF800, 0, {0, 0, 0}},      {0x07E0, 0, {0.5f, 0, 0.25f}}, {0x001F, 0, {0.5f, 0.5f, 0}},
    {0xFFFF, 0, {0, 0.75f, -0.5f}}, {0x1234, 0, {-0.5f, 0.25f, 0}},
};

/* Through-mode rectangles: 16-bit texture coordinates, an 8888 colour, a 16-bit position. */
#define GE_DRAWS_RECTANGLE_TYPE ((2u << 0) | (7u << 2) | (2u << 7) | (1u << 23))
#define GE_DRAWS_RECTANGLE_VERTICES 4
typedef struct {
  uint16_t uv[2];
  uint32_t colour;
  int16_t position[3];
  uint16_t pad;
} GeDrawsRectangleVertex;
static const GeDrawsRectangleVertex ge_draws_rectangles[GE_DRAWS_RECTANGLE_VERTICES] = {
    {{0, 0}, 0xFF102030u, {10, 20, 100}, 0},
    {{64, 32}, 0x80405060u, {74, 52, 100}, 0},
    {{8, 8}, 0xFFFFFFFFu, {-5, -7, -1}, 0}, /* z reads as the unsigned 65535 */
    {{16, 16}, 0x01020304u, {300, 200, 0}, 0},
};

/* Float triangles without colour: one across the near plane (its first vertex behind it) and
   one wound so that culling removes it. */
#define GE_DRAWS_TRIANGLE_TYPE (3u << 7)
static const float ge_draws_near_triangle[3][3] = {{0, 0, 2.5f}, {0.5f, 0, 0}, {0, 0.5f, -1}};
static const float ge_draws_culled_triangle[3][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};

#endif
