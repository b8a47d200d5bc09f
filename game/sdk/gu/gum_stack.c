/* The graphics library's matrix stacks (sdk/gum.h). */
#include "gu_context.h"
#include "sdk/gum.h"
#include "sdk/math.h"

/* Keeps one matrix stack per mode, each a slice of a single buffer supplied by the caller, and
   sends changed tops to the display list. gum_init must run first, since it sets up the slices;
   gum_matrix_mode then picks the stack that loads, multiplications, pushes and pops act on. The
   projection and view builders end in gum_mult_matrix, so they combine with the current top
   instead of replacing it. Changes only set a bit in dirty, and gum_update later writes the marked
   matrices out through gu_context.writer. */
typedef struct GumStack {
  SdkMat4* base;
  int count;
  int depth;
} GumStack;

static GumStack stacks[GUM_MODES];
static int current_mode;
static unsigned dirty; /* bit (1 << mode) for a current matrix not yet in a list */

/* Null when the selected mode was given no room, which turns loads and multiplications into
   no-ops. */
static SdkMat4* current(void) {
  GumStack* stack = &stacks[current_mode];
  return stack->count > 0 ? &stack->base[stack->depth] : 0;
}

/* The buffer is kept, not copied: it must outlive the stacks and hold the sum of the positive
   counts. */
void gum_init(SdkMat4* buffer, const int counts[GUM_MODES]) {
  SdkMat4* next = buffer;
  for (int mode = 0; mode < GUM_MODES; ++mode) {
    GumStack* stack = &stacks[mode];
    stack->base = next;
    stack->count = counts[mode] > 0 ? counts[mode] : 0;
    stack->depth = 0;
    if (stack->count > 0) sdk_mat4_identity(&stack->base[0]);
    next += stack->count;
  }
  current_mode = GUM_PROJECTION;
  /* Every mode starts marked, so the first gum_update sends matrices even if nothing was loaded. */
  dirty = (1u << GUM_MODES) - 1;
}

void gum_matrix_mode(int mode) {
  if (mode >= 0 && mode < GUM_MODES) current_mode = mode;
}

void gum_load_matrix(const SdkMat4* matrix) {
  SdkMat4* top = current();
  if (top == 0) return;
  *top = *matrix;
  dirty |= 1u << current_mode;
}

void gum_load_identity(void) {
  SdkMat4 unit;
  sdk_mat4_identity(&unit);
  gum_load_matrix(&unit);
}

void gum_mult_matrix(const SdkMat4* matrix) {
  SdkMat4* top = current();
  if (top == 0) return;
  /* The top is both an operand and the destination, so sdk_mat4_mul has to accept that overlap. */
  sdk_mat4_mul(top, matrix, top);
  dirty |= 1u << current_mode;
}

/* Opposite planes must differ, or a division by zero results. With near_z 1 and far_z 3 the depth
   terms are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1. */
void gum_frustum(float left, float right, float bottom, float top, float near_z, float far_z) {
  const float width = right - left, height = top - bottom, depth = far_z - near_z;
  const SdkMat4 frustum = {
      {{2.0f * near_z / width, 0, 0, 0},
       {0, 2.0f * near_z / height, 0, 0},
       {(right + left) / width, (top + bottom) / height, -(far_z + near_z) / depth, -1.0f},
       {0, 0, -2.0f * far_z * near_z / depth, 0}}};
  gum_mult_matrix(&frustum);
}

void gum_make_perspective(SdkMat4* out, float fovy, float aspect, float near_z, float far_z) {
  /* The angle is in radians, and zero would make the sine below a zero divisor. */
  const float half = fovy / 2.0f;
  const float cotangent = cosf(half) / sinf(half);
  /* Near minus far, the reverse of gum_frustum, hence the opposite signs in the depth terms. */
  const float depth = near_z - far_z;
  const SdkMat4 perspective = {{{cotangent / aspect, 0, 0, 0},
                                {0, cotangent, 0, 0},
                                {0, 0, (far_z + near_z) / depth, -1.0f},
                                {0, 0, 2.0f * far_z * near_z / depth, 0}}};
  *out = perspective;
}

void gum_perspective(float fovy, float aspect, float near_z, float far_z) {
  SdkMat4 perspective;
  gum_make_perspective(&perspective, fovy, aspect, near_z, far_z);
  gum_mult_matrix(&perspective);
}

void gum_make_look_at(SdkMat4* out, const SdkVec3* eye, const SdkVec3* centre, const SdkVec3* up) {
  SdkVec3 forward, right, true_up;
  sdk_vec3_sub(&forward, centre, eye);
  sdk_vec3_normalize(&forward, &forward);
  /* up need not be perpendicular to the line of sight but must not be parallel to it, or this
     product is zero and gives no direction. */
  sdk_vec3_cross(&right, &forward, up);
  sdk_vec3_normalize(&right, &right);
  sdk_vec3_cross(&true_up, &right, &forward);
  const SdkMat4 view = {{{right.x, true_up.x, -forward.x, 0},
                         {right.y, true_up.y, -forward.y, 0},
                         {right.z, true_up.z, -forward.z, 0},
                         {-sdk_vec3_dot(&right, eye), -sdk_vec3_dot(&true_up, eye),
                          sdk_vec3_dot(&forward, eye), 1.0f}}};
  *out = view;
}

void gum_look_at(const SdkVec3* eye, const SdkVec3* centre, const SdkVec3* up) {
  SdkMat4 view;
  gum_make_look_at(&view, eye, centre, up);
  gum_mult_matrix(&view);
}

int gum_push_matrix(void) {
  GumStack* stack = &stacks[current_mode];
  /* A count of 2 allows one push; the next returns -1 and changes nothing. */
  if (stack->depth + 1 >= stack->count) return -1;
  stack->base[stack->depth + 1] = stack->base[stack->depth];
  /* No dirty bit is needed, as the new top equals the old one. */
  ++stack->depth;
  return 0;
}

int gum_pop_matrix(void) {
  GumStack* stack = &stacks[current_mode];
  if (stack->depth == 0) return -1;
  --stack->depth;
  /* The uncovered matrix may differ from the one last sent. */
  dirty |= 1u << current_mode;
  return 0;
}

void gum_get_matrix(int mode, SdkMat4* out) {
  if (mode < 0 || mode >= GUM_MODES || stacks[mode].count == 0) {
    sdk_mat4_identity(out);
    return;
  }
  *out = stacks[mode].base[stacks[mode].depth];
}

/* Forces a matrix to be sent again although its value has not changed. */
void gum_rewrite(int mode) {
  if (mode >= 0 && mode < GUM_MODES) dirty |= 1u << mode;
}

static void put_affine(unsigned index_command, const SdkMat4* matrix) {
  float values[12];
  gu_affine_values(matrix, values);
  ge_list_matrix(&gu_context.writer, index_command, values, 12);
}

void gum_update(void) {
  SdkMat4 matrix;
  if (dirty & (1u << GUM_PROJECTION)) {
    gum_get_matrix(GUM_PROJECTION, &matrix);
    ge_list_matrix(&gu_context.writer, GE_CMD_PROJECTION_MATRIX_INDEX, &matrix.rows[0].x, 16);
  }
  if (dirty & (1u << GUM_VIEW)) {
    gum_get_matrix(GUM_VIEW, &matrix);
    put_affine(GE_CMD_VIEW_MATRIX_INDEX, &matrix);
  }
  if (dirty & (1u << GUM_MODEL)) {
    gum_get_matrix(GUM_MODEL, &matrix);
    put_affine(GE_CMD_WORLD_MATRIX_INDEX, &matrix);
  }
  /* The texture bit is kept because no branch above sends that matrix. */
  dirty &= 1u << GUM_TEXTURE;
}
