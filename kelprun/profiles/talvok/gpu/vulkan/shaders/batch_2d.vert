#version 450
// The 2D path's vertices: one instance per primitive, a 4-vertex strip over its box.

layout(push_constant) uniform State {
  ivec2 size;
  int flags;
  int tex_function;
  int env;
  int alpha_function;
  int alpha_reference;
  int alpha_mask;
  int blend_source;
  int blend_destination;
  int blend_equation;
  int fixed_a;
  int fixed_b;
  int texture_width;
  int texture_height;
} state;

struct Primitive {
  vec4 uv0;
  vec4 uv1;
  vec4 ca;
  vec4 cb;
  vec4 cc;
  ivec4 box;
  ivec4 flat_color;
  ivec4 kind;
};

layout(std430, set = 0, binding = 1) readonly buffer Primitives { Primitive primitives[]; };

layout(location = 0) flat out int index;

void main() {
  const ivec4 box = primitives[gl_InstanceIndex].box;
  const int x = (gl_VertexIndex & 1) != 0 ? box.z + 1 : box.x;
  const int y = (gl_VertexIndex & 2) != 0 ? box.w + 1 : box.y;
  gl_Position = vec4(vec2(x, y) / vec2(state.size) * 2.0 - 1.0, 0.0, 1.0);
  index = gl_InstanceIndex;
}
