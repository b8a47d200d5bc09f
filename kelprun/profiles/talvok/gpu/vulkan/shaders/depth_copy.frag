#version 450
// Brings a multisampled twin's depth back into its single-sample surface: sample 0 of each pixel.
layout(set = 0, binding = 0) uniform sampler2DMS depth_samples;

void main() {
  gl_FragDepth = texelFetch(depth_samples, ivec2(gl_FragCoord.xy), 0).r;
}
