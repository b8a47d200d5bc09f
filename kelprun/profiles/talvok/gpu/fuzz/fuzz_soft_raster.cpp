// Draws a draw list made of the input: a header (thread count, render scale, target format,
// strides), states as the draw-state builder can make them, and records of raw floats (NaN,
// infinities and huge values included). Every buffer has exactly its stated size, so a read
// or write past one is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/span_paths.h"

namespace {

using kelprun::u32;
using kelprun::u8;

// Builds draw states and records from the input bytes and renders them in software. Input deals
// the bytes out in order: the header sizes the Buffers, then read_state fills each state, and the
// entry point adds the target and scales the scissor before the records are read. The states come
// first because a record picks its state by index. No picture is checked; the run only has to
// finish without a fault.
class Input {
 public:
  Input(const u8* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // Gives 0 past the end, so a short input still makes whole states and records.
  u8 byte() { return at_ < size_ ? data_[at_++] : 0; }
  u32 word() {
    u32 w = 0;
    // Low byte first: bytes 01 02 00 00 give 513.
    for (int i = 0; i < 4; ++i) w |= u32{byte()} << (8 * i);
    return w;
  }
  float real() {
    const u32 w = word();
    float f;
    std::memcpy(&f, &w, 4);
    return f;
  }

 private:
  const u8* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Buffers {
  std::vector<u8> colour;
  std::vector<kelprun::u16> depth;
  std::vector<u32> texels;
};

talvok::DrawState read_state(Input& in, Buffers& b) {
  talvok::DrawState s;
  const u8 flags = in.byte();
  const u8 more = in.byte();
  s.flags.clear = flags & 1;
  s.flags.textured = (flags >> 1) & 1;
  s.flags.perspective = (flags >> 2) & 1;
  s.flags.alpha_test = (flags >> 3) & 1;
  s.flags.depth_test = (flags >> 4) & 1;
  s.flags.depth_write = (flags >> 5) & 1;
  s.flags.blend = (flags >> 6) & 1;
  s.flags.flat = (flags >> 7) & 1;
  s.flags.write_rgb = more & 1;
  s.flags.write_alpha = (more >> 1) & 1;
  s.function.texture_alpha = (more >> 2) & 1;
  s.function.colour_double = (more >> 3) & 1;
  s.texture.clamp_u = (more >> 4) & 1;
  s.texture.clamp_v = (more >> 5) & 1;
  s.texture.bilinear = s.flags.textured && ((more >> 6) & 1);
  s.function.texture_function = in.byte() & 7;
  s.function.env_r = in.byte(), s.function.env_g = in.byte(), s.function.env_b = in.byte();
  s.tests.alpha_function = in.byte() & 7;
  s.tests.alpha_mask = in.byte();
  // The mask must be read first, as the state holds the reference already masked: input 0x3C under
  // mask 0x0F gives 0x0C.
  s.tests.alpha_reference = in.byte() & s.tests.alpha_mask;
  s.tests.depth_function = in.byte() & 7;
  const u8 blend = in.byte();
  s.tests.blend_source = blend & 15;
  s.tests.blend_destination = blend >> 4;
  s.tests.blend_equation = in.byte() & 7;
  s.tests.fix_a_r = in.byte(), s.tests.fix_a_g = in.byte(), s.tests.fix_a_b = in.byte();
  s.tests.fix_b_r = in.byte(), s.tests.fix_b_g = in.byte(), s.tests.fix_b_b = in.byte();
  // Scissor as the builder bounds it.
  const u32 scissor = in.word();
  s.scissor.scissor_left = static_cast<int>(scissor & 0x3FF);
  s.scissor.scissor_top = static_cast<int>((scissor >> 10) & 0x3FF);
  // Right and bottom are capped but left and top can reach 1023, so empty scissors occur.
  s.scissor.scissor_right = std::min<int>(static_cast<int>((scissor >> 20) & 0x3FF), 479);
  s.scissor.scissor_bottom = std::min<int>(static_cast<int>(in.word() & 0x3FF), 271);
  if (s.flags.textured) {
    // Sizes run from 1 to 64, so the largest texture just fills the 64 x 64 texels.
    const int log_w = in.byte() % 7, log_h = in.byte() % 7;
    s.texture.texture_width = 1 << log_w;
    s.texture.texture_height = 1 << log_h;
    if (b.texels.size() < static_cast<std::size_t>(s.texture.texture_width * s.texture.texture_height)) {
      s.flags.textured = 0;
    } else {
      // Placed at the end of the texels, so that a read past the last one leaves the vector: 8 x 4
      // starts at 4096 - 32 = 4064.
      s.texture.texels = b.texels.data() + (b.texels.size() - static_cast<std::size_t>(s.texture.texture_width * s.texture.texture_height));
    }
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const u8 header = in.byte();
  const int threads = (header & 1) != 0 ? 4 : 1;
  // Shares its bits with the fields below: header 0x1B gives 4 threads, scale 1 + 13 % 3 = 2 and
  // format 3.
  const int scale = 1 + (header >> 1) % 3;
  const int format = (header >> 3) & 3;
  const bool no_colour = ((header >> 5) & 7) == 7;
  // Byte 128 gives 512 and byte 129 wraps to 0, which leaves the buffer empty and the target null.
  const u32 colour_stride = (u32{in.byte()} * 4) % 516;  // up to 512, a multiple of 4
  const u32 depth_stride = (u32{in.byte()} * 4) % 516;
  const int rows = 272 * scale;

  // Sized before any state is made, because the states keep raw pointers into these vectors; a
  // later resize could leave them dangling.
  Buffers b;
  b.colour.resize(static_cast<std::size_t>(colour_stride) * scale * static_cast<std::size_t>(rows) * (format == 3 ? 4 : 2));
  b.depth.resize(static_cast<std::size_t>(depth_stride) * scale * static_cast<std::size_t>(rows));
  b.texels.resize(64 * 64);
  for (std::size_t i = 0; i < b.texels.size(); ++i) b.texels[i] = static_cast<u32>(i * 2654435761u);

  static const talvok::SpanPaths paths = talvok::choose_span_paths(talvok::probe_cpu_features(), "", "", "");
  std::vector<talvok::DrawState> states;
  const int state_count = 1 + in.byte() % 8;
  for (int i = 0; i < state_count; ++i) {
    talvok::DrawState s = read_state(in, b);
    s.target.format = format;
    s.target.rows = rows;
    s.target.colour = no_colour || b.colour.empty() ? nullptr : b.colour.data();
    s.target.colour_stride = colour_stride * static_cast<u32>(scale);
    s.target.depth = b.depth.empty() ? nullptr : b.depth.data();
    s.target.depth_stride = depth_stride * static_cast<u32>(scale);
    // Keeps drawing inside the colour row; a stride of 0 gives right edge -1, an empty scissor.
    s.scissor.scissor_right = std::min<int>(s.scissor.scissor_right, static_cast<int>(colour_stride) - 1);
    if (scale > 1) {
      s.scissor.scissor_left *= scale;
      s.scissor.scissor_top *= scale;
      // The edge is inclusive, so it scales by the pixel after it: 479 at scale 2 becomes 959, and
      // -1 stays -1.
      s.scissor.scissor_right = scale * (s.scissor.scissor_right + 1) - 1;
      s.scissor.scissor_bottom = scale * (s.scissor.scissor_bottom + 1) - 1;
    }
    if (s.flags.clear) {
      s.flags.textured = s.flags.alpha_test = s.flags.depth_test = s.flags.blend = 0;
      s.texture.bilinear = 0;
    }
    talvok::set_span_flags(s, paths);
    states.push_back(s);
  }
  talvok::DrawList draws;
  // A record takes 121 bytes, one for the kind and 40 for each vertex; a cut-off last one is
  // filled up with zeros.
  while (!in.empty() && draws.size() < 64) {
    talvok::DrawRecord r;
    const u8 kind = in.byte();
    r.state_index = kind % static_cast<u32>(state_count);
    r.rectangle = (kind >> 7) & 1;
    for (auto& v : r.vertices) {
      v.x = in.real(), v.y = in.real(), v.z = in.real(), v.q = in.real();
      v.u = in.real(), v.v = in.real();
      v.r = in.real(), v.g = in.real(), v.b = in.real(), v.a = in.real();
    }
    draws.append(r);
  }
  // The calling thread counts as one, so the pool is restarted only when the wanted count changes
  // between inputs.
  if (talvok::render_pool().running_threads() + 1 != static_cast<std::size_t>(threads)) {
    talvok::render_pool().start(threads);
  }
  talvok::RasterStatistics statistics;
  talvok::soft_render_draws(draws, states, statistics);
  return 0;
}
