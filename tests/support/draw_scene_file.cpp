/*
 * Reads a text scene into textures, states and draw records, then prepares copies of them for
 * given host buffers. load_draw_scene hands each line to the Parser method named by its first
 * word. Names are resolved at the line that uses them, so a texture must come before its states
 * and a state before its records. aim_draw_scene later fills in the texel pointers and targets;
 * the pointers lead into the DrawSceneFile, which must outlive the aimed scene.
 */
#include "support/draw_scene_file.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/png_reader.h"

namespace test_support {
namespace {

using talvok::DrawState;

using FieldSetter = std::function<void(DrawState&, int)>;

// FIELD(flags, clear) becomes the key "clear" with a setter that converts the int to the type of
// s.flags.clear and stores it there.
#define FIELD(group, name) {#name, [](DrawState& s, int v) { s.group.name = static_cast<decltype(s.group.name)>(v); }}

// The keys leave out the group, so a field name must be unique across all groups: the map keeps
// only the first entry of a repeated key.
const std::map<std::string, FieldSetter>& field_setters() {
  static const std::map<std::string, FieldSetter> setters = {
      FIELD(flags, clear), FIELD(flags, textured), FIELD(flags, perspective), FIELD(flags, alpha_test),
      FIELD(flags, depth_test), FIELD(flags, depth_write), FIELD(flags, blend), FIELD(flags, write_rgb),
      FIELD(flags, write_alpha), FIELD(flags, flat), FIELD(function, texture_function),
      FIELD(function, texture_alpha), FIELD(function, colour_double), FIELD(function, env_r),
      FIELD(function, env_g), FIELD(function, env_b), FIELD(tests, alpha_function), FIELD(tests, alpha_reference),
      FIELD(tests, alpha_mask), FIELD(tests, depth_function), FIELD(tests, blend_source),
      FIELD(tests, blend_destination), FIELD(tests, blend_equation), FIELD(tests, fix_a_r), FIELD(tests, fix_a_g),
      FIELD(tests, fix_a_b), FIELD(tests, fix_b_r), FIELD(tests, fix_b_g), FIELD(tests, fix_b_b),
      FIELD(texture, clamp_u), FIELD(texture, clamp_v), FIELD(texture, bilinear),
  };
  return setters;
}

#undef FIELD

// Succeeds only when the whole text is one number: "12" passes, "12px" and an empty text fail.
bool read_int(const std::string& text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Carries what later lines need from earlier ones. texture_sizes exists because scene.texels holds
// a flat pixel list without its width, and state_index turns a state's name into its position in
// scene.states.
struct Parser {
  const std::filesystem::path folder;
  DrawSceneFile scene;
  std::map<std::string, kelprun::u32> state_index;
  std::map<std::string, std::pair<int, int>> texture_sizes;

  bool target(std::istringstream& in, std::string& error) {
    std::string pair;
    while (in >> pair) {
      const std::size_t eq = pair.find('=');
      int value = 0;
      // The comma expression stores the message in `error` and then returns false; the other
      // methods report the same way.
      if (eq == std::string::npos || !read_int(pair.substr(eq + 1), value)) return error = "bad target " + pair, false;
      const std::string key = pair.substr(0, eq);
      if (key == "width") scene.width = value;
      else if (key == "height") scene.height = value;
      else if (key == "format") scene.format = value;
      else return error = "unknown target field " + key, false;
    }
    return true;
  }

  bool texture(std::istringstream& in, std::string& error) {
    std::string name, file;
    if (!(in >> name >> file)) return error = "texture needs a name and a file", false;
    const auto picture = read_png_rgba(folder / file);
    if (!picture) return error = "cannot read " + file, false;
    std::vector<kelprun::u32>& texels = scene.texels[name];
    texels.resize(picture->pixels.size() / 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
      const kelprun::u8* p = picture->pixels.data() + i * 4;
      // Packs the bytes with red lowest: 10 20 30 FF in hexadecimal becomes 0xFF302010. Alpha is
      // made unsigned first because a value of 0x80 or more would shift into the sign bit of an
      // int.
      texels[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<kelprun::u32>(p[3]) << 24;
    }
    texture_sizes[name] = {picture->width, picture->height};
    return true;
  }

  bool state(std::istringstream& in, std::string& error) {
    std::string name, pair;
    if (!(in >> name)) return error = "state needs a name", false;
    DrawState s;
    std::string texture_name;
    while (in >> pair) {
      const std::size_t eq = pair.find('=');
      if (eq == std::string::npos) return error = "bad state field " + pair, false;
      const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
      // The value here is a name and not a number, so it bypasses the setters. Only the size is
      // copied now; the name is kept so that the texels can be bound when the scene is aimed.
      if (key == "texture") {
        const auto size = texture_sizes.find(value);
        if (size == texture_sizes.end()) return error = "unknown texture " + value, false;
        texture_name = value;
        s.texture.texture_width = size->second.first;
        s.texture.texture_height = size->second.second;
        continue;
      }
      const auto setter = field_setters().find(key);
      int number = 0;
      if (setter == field_setters().end() || !read_int(value, number)) return error = "bad state field " + pair, false;
      setter->second(s, number);
    }
    // The index is taken before the push, so it is the new state's position. state_textures grows
    // in step, with an empty name for a state without a texture. When a name is used again, later
    // records get the newer state and earlier ones keep theirs.
    state_index[name] = static_cast<kelprun::u32>(scene.states.size());
    scene.states.push_back(s);
    scene.state_textures.push_back(texture_name);
    return true;
  }

  bool record(std::istringstream& in, std::string& error) {
    std::string name, kind;
    if (!(in >> name >> kind)) return error = "record needs a state and a kind", false;
    const auto state = state_index.find(name);
    if (state == state_index.end()) return error = "unknown state " + name, false;
    talvok::DrawRecord r;
    r.state_index = state->second;
    r.rectangle = kind == "rectangle";
    if (!r.rectangle && kind != "triangle") return error = "unknown record kind " + kind, false;
    // A rectangle reads two vertices, so its third keeps this q; a triangle overwrites it.
    r.vertices[2].q = 1;
    for (int i = 0; i < (r.rectangle ? 2 : 3); ++i) {
      talvok::DrawVertex& v = r.vertices[i];
      if (!(in >> v.x >> v.y >> v.z >> v.q >> v.u >> v.v >> v.r >> v.g >> v.b >> v.a)) {
        return error = "a record vertex needs ten numbers", false;
      }
    }
    scene.draws.append(r);
    return true;
  }

};

}  // namespace

std::optional<DrawSceneFile> load_draw_scene(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path);
  // Holds the open failure at first, then serves as the buffer the parser methods write their
  // reasons to.
  std::string message = "cannot open " + path.string();
  if (!file) {
    if (error != nullptr) *error = message;
    return std::nullopt;
  }
  Parser parser{path.parent_path(), {}, {}, {}};
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines are
    // skipped below but still counted, so the reported number matches the file.
    const std::size_t hash = line.find('#');
    std::istringstream in(line.substr(0, hash));
    std::string word;
    if (!(in >> word)) continue;
    bool ok = false;
    if (word == "target") ok = parser.target(in, message);
    else if (word == "texture") ok = parser.texture(in, message);
    else if (word == "state") ok = parser.state(in, message);
    else if (word == "record") ok = parser.record(in, message);
    else message = "unknown line kind " + word;
    if (!ok) {
      if (error != nullptr) *error = path.filename().string() + ":" + std::to_string(number) + ": " + message;
      return std::nullopt;
    }
  }
  return std::move(parser.scene);
}

// The scene is left unchanged, so it can be aimed again at other buffers or another scale. A 480 x
// 272 scene at scale 2 gets a stride of 960, 544 rows and a scissor from (0, 0) to (959, 543),
// both corners included.
AimedScene aim_draw_scene(const DrawSceneFile& scene, kelprun::u8* colour, kelprun::u16* depth, int scale) {
  AimedScene out;
  const int width = scene.width * scale, height = scene.height * scale;
  for (std::size_t i = 0; i < scene.states.size(); ++i) {
    DrawState s = scene.states[i];
    // States beyond the end of state_textures count as untextured. A name missing from
    // scene.texels makes at() throw.
    const std::string name = i < scene.state_textures.size() ? scene.state_textures[i] : "";
    if (!name.empty()) s.texture.texels = scene.texels.at(name).data();
    s.target.colour = colour;
    s.target.depth = depth;
    s.target.colour_stride = s.target.depth_stride = static_cast<kelprun::u32>(width);
    s.target.format = scene.format;
    s.target.rows = height;
    s.scissor = {0, 0, width - 1, height - 1};
    out.states.push_back(s);
  }
  // Each record is copied by value and only x and y are scaled; depth, q, texture coordinates and
  // colours stay as written.
  for (talvok::DrawRecord r : scene.draws) {
    for (auto& v : r.vertices) {
      v.x *= static_cast<float>(scale);
      v.y *= static_cast<float>(scale);
    }
    out.draws.append(r);
  }
  return out;
}

}  // namespace test_support
