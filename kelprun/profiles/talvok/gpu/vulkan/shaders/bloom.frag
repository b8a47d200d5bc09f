#version 450
// One pass of the bloom at 240 x 136: the bright pass keeps what stands clearly above its
// surroundings, the blur passes spread it along a step with five linear taps.
layout(push_constant) uniform Pass {
  ivec2 size;
  int bright;
  int swap;
  vec2 step;
  float threshold;
} pass;

layout(set = 0, binding = 0) uniform sampler2D source;

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;

vec3 tap(vec2 p) {
  vec3 c = texture(source, p / vec2(textureSize(source, 0))).rgb;
  return pass.swap != 0 ? c.bgr : c;
}

float largest(vec3 c) { return max(c.r, max(c.g, c.b)); }

void main() {
  vec2 at = uv * vec2(pass.size);
  if (pass.bright != 0) {
    vec2 f = pass.step;
    vec3 middle = (tap(at + f * vec2(-0.25, -0.25)) + tap(at + f * vec2(0.25, -0.25)) +
                   tap(at + f * vec2(-0.25, 0.25)) + tap(at + f * vec2(0.25, 0.25))) / 4.0;
    vec3 around = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
      float a = float(i) * 0.785398;
      around += tap(at + f * vec2(cos(a), sin(a)) * 5.0);
    }
    around /= 8.0;
    float peak = largest(middle);
    float level = max(pass.threshold, largest(around) + 0.25);
    colour = vec4(middle * smoothstep(level, level + 0.12, peak), 1.0);
  } else {
    vec2 s = pass.step;
    colour = vec4(0.227027 * tap(at) + 0.3162162 * (tap(at + 1.3846154 * s) + tap(at - 1.3846154 * s)) +
                      0.0702703 * (tap(at + 3.2307692 * s) + tap(at - 3.2307692 * s)),
                  1.0);
  }
}
