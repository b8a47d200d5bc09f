/* The graphics library's lights and skinning matrices as list commands (sdk/gu.h). */
#include "gu_context.h"

enum { kBoneMatrices = 8, kBoneWords = 12 };

/* The top byte of the colour is its alpha, which has a command of its own. */
void gu_ambient(uint32_t colour) {
  gu_command(GE_CMD_AMBIENT_COLOUR, colour & 0xFFFFFFu);
  gu_command(GE_CMD_AMBIENT_ALPHA, colour >> 24);
}

static int is_light(int light) { return light >= 0 && light < GU_LIGHT_COUNT; }

/* Sends the kind and the vector; a light number out of range sends nothing. Each light has three
   registers in a row, so the x of light 2 is at POSITION_X + 6. */
void gu_light(int light, int type, int components, const SdkVec3* vector) {
  if (!is_light(light)) return;
  const unsigned n = (unsigned)light;
  /* The GE's light kind: 0 diffuse alone, 1 diffuse and specular. */
  const uint32_t kind = (components & GU_SPECULAR) != 0 ? 1u : 0u;
  gu_command(GE_CMD_LIGHT0_TYPE + n, ((uint32_t)type & 3u) << 8 | kind);
  GeListWriter* writer = &gu_context.writer;
  ge_list_float(writer, GE_CMD_LIGHT0_POSITION_X + 3 * n, vector->x);
  ge_list_float(writer, GE_CMD_LIGHT0_POSITION_X + 3 * n + 1, vector->y);
  ge_list_float(writer, GE_CMD_LIGHT0_POSITION_X + 3 * n + 2, vector->z);
}

void gu_light_color(int light, int component, uint32_t colour) {
  if (!is_light(light)) return;
  unsigned part;
  switch (component) {
    case GU_AMBIENT: part = 0; break;
    case GU_DIFFUSE: part = 1; break;
    case GU_SPECULAR: part = 2; break;
    default: return;
  }
  /* Three colour registers a light, in the order of `part`: the diffuse colour of light 1 is at
     +4. The alpha byte is dropped. */
  gu_command(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * (unsigned)light + part, colour & 0xFFFFFFu);
}

void gu_light_att(int light, float constant, float linear, float quadratic) {
  if (!is_light(light)) return;
  const unsigned n = (unsigned)light;
  GeListWriter* writer = &gu_context.writer;
  ge_list_float(writer, GE_CMD_LIGHT0_ATTENUATION_0 + 3 * n, constant);
  ge_list_float(writer, GE_CMD_LIGHT0_ATTENUATION_0 + 3 * n + 1, linear);
  ge_list_float(writer, GE_CMD_LIGHT0_ATTENUATION_0 + 3 * n + 2, quadratic);
}

/* Loads one of the eight skinning matrices; other indices are ignored. */
void gu_bone_matrix(int index, const SdkMat4* matrix) {
  if (index < 0 || index >= kBoneMatrices) return;
  float values[kBoneWords];
  gu_affine_values(matrix, values);
  GeListWriter* writer = &gu_context.writer;
  /* The index counts values, not matrices: matrix 3 starts at 36. Null means the list is full, so
     the values are skipped. */
  if (ge_list_command(writer, GE_CMD_BONE_MATRIX_INDEX, (uint32_t)(kBoneWords * index)) == 0) return;
  /* The same command repeats, as the GE moves its matrix index on after each value. */
  for (int i = 0; i < kBoneWords; ++i) ge_list_float(writer, GE_CMD_BONE_MATRIX_DATA, values[i]);
}
