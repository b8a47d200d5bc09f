/*
 * Reads OBJ text into an indexed mesh. Lines are taken one at a time: v, vt and vn fill lists
 * private to the reader, and an f line turns its corners into mesh vertices and a fan of
 * triangles. Corners that name the same position, texture coordinate and normal share one vertex.
 * A face can name only what stands above it in the text. On failure the error text is set and the
 * mesh may hold part of the model.
 */
#include "talvok/mesh_pack/obj_reader.h"

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "kelprun/saturating_numbers.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "text/c_number.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u32;

// The largest OBJ file read.
constexpr std::size_t kObjFileLimit = std::size_t{512} << 20;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The white-space-separated tokens of one line, in order.
class Tokens {
 public:
  explicit Tokens(std::string_view line) : rest_(line) {}
  std::optional<std::string_view> next() {
    std::size_t i = 0;
    while (i < rest_.size() && is_space(rest_[i])) ++i;
    // rest_ is left alone here, so further calls on a used-up line keep giving nothing;
    // append_numbers relies on that.
    if (i == rest_.size()) return std::nullopt;
    std::size_t j = i;
    while (j < rest_.size() && !is_space(rest_[j])) ++j;
    const std::string_view token = rest_.substr(i, j - i);
    rest_ = rest_.substr(j);
    return token;
  }

 private:
  std::string_view rest_;
};

// A number token as strtod reads it from its start; 0 when it holds none.
float token_number(std::optional<std::string_view> token) {
  if (!token) return 0.0f;
  // The token is a view into the line with no NUL after it, so strtod gets a copy.
  const std::string copy(*token);
  std::size_t taken = 0;
  const double value = c_locale_strtod(copy.c_str(), taken);
  return taken == 0 ? 0.0f : static_cast<float>(value);
}

// A list grows by the full count, with 0 for missing numbers ("v 1 2" stores 1, 2, 0), so that its
// size stays a multiple of the stride face_vertex divides by.
void append_numbers(Tokens& tokens, int count, std::vector<float>& list) {
  for (int i = 0; i < count; ++i) list.push_back(token_number(tokens.next()));
}

class ObjReader {
 public:
  explicit ObjReader(MeshPackMesh& mesh) : mesh_(mesh) {}

  bool read(std::string_view text, std::string& error) {
    while (!text.empty()) {
      Tokens tokens(take_line(text));
      const std::optional<std::string_view> statement = tokens.next();
      if (!statement) continue;
      if (*statement == "v") {
        append_numbers(tokens, 3, positions_);
      } else if (*statement == "vt") {
        append_numbers(tokens, 2, texcoords_);
      } else if (*statement == "vn") {
        append_numbers(tokens, 3, normals_);
      } else if (*statement == "f" && !read_face(tokens)) {
        error = "has a face with a bad index";
        return false;
      }
    }
    mesh_.has_normals = all_normals_;
    mesh_.has_texcoords = all_texcoords_;
    if (mesh_.indices.empty()) {
      error = "has no faces";
      return false;
    }
    return true;
  }

 private:
  using Triple = std::tuple<i64, i64, i64>;

  bool read_face(Tokens& tokens) {
    std::vector<u32> face;
    while (const std::optional<std::string_view> token = tokens.next()) {
      const std::optional<u32> vertex = face_vertex(*token);
      if (!vertex) return false;
      face.push_back(*vertex);
    }
    if (face.size() < 3) return false;
    // Corners 0, 1, 2, 3 give the triangles 0 1 2 and 0 2 3.
    for (std::size_t i = 1; i + 1 < face.size(); ++i) mesh_.indices.insert(mesh_.indices.end(), {face[0], face[i], face[i + 1]});
    return true;
  }

  // A face number as the file writes it (negative counts back from the list read so far),
  // resolved in 64 bits so that no value wraps into range.
  static i64 resolve(std::string_view part, std::size_t listed) {
    // An empty part gives 0, the mark for absent, since file numbers start at 1. With 4 listed, -1
    // resolves to 4 and -4 to 1.
    if (part.empty()) return 0;
    const i64 n = kelprun::read_decimal(part);
    return n < 0 ? n + static_cast<i64>(listed) + 1 : n;
  }

  std::optional<u32> face_vertex(std::string_view token) {
    std::string_view parts[3];
    // "3//5" gives "3", "" and "5"; "7" leaves the last two parts empty.
    for (int k = 0; k < 3; ++k) {
      const std::size_t slash = token.find('/');
      parts[k] = token.substr(0, slash);
      if (slash == std::string_view::npos) break;
      token = token.substr(slash + 1);
    }
    const i64 p = resolve(parts[0], positions_.size() / 3);
    const i64 t = resolve(parts[1], texcoords_.size() / 2);
    const i64 n = resolve(parts[2], normals_.size() / 3);
    if (p < 1 || p > static_cast<i64>(positions_.size() / 3)) return std::nullopt;
    if (t < 0 || t > static_cast<i64>(texcoords_.size() / 2)) return std::nullopt;
    if (n < 0 || n > static_cast<i64>(normals_.size() / 3)) return std::nullopt;
    // The vertex count is read before anything is appended, so it is the index the new vertex will
    // have. try_emplace leaves a known triple's entry as it was.
    const auto [it, added] = vertices_.try_emplace(Triple{p, t, n}, static_cast<u32>(mesh_.vertex_count()));
    if (!added) return it->second;
    const float* position = &positions_[(p - 1) * 3];
    mesh_.positions.insert(mesh_.positions.end(), position, position + 3);
    // Zeros stand in for a missing texture coordinate or normal so that the three arrays stay in
    // step; one such vertex clears the flag for the whole mesh.
    if (t == 0) {
      mesh_.texcoords.insert(mesh_.texcoords.end(), {0.0f, 0.0f});
      all_texcoords_ = false;
    } else {
      // V is flipped: 0.25 in the file becomes 0.75.
      mesh_.texcoords.insert(mesh_.texcoords.end(), {texcoords_[(t - 1) * 2], 1.0f - texcoords_[(t - 1) * 2 + 1]});
    }
    if (n == 0) {
      mesh_.normals.insert(mesh_.normals.end(), {0.0f, 0.0f, 0.0f});
      all_normals_ = false;
    } else {
      const float* normal = &normals_[(n - 1) * 3];
      mesh_.normals.insert(mesh_.normals.end(), normal, normal + 3);
    }
    return it->second;
  }

  MeshPackMesh& mesh_;
  std::vector<float> positions_, texcoords_, normals_;
  std::map<Triple, u32> vertices_;
  bool all_normals_ = true;
  bool all_texcoords_ = true;
};

}  // namespace

bool read_obj_text(std::string_view text, MeshPackMesh& mesh, std::string& error) {
  return ObjReader(mesh).read(text, error);
}

bool load_obj(const std::filesystem::path& path, MeshPackMesh& mesh, std::string& error) {
  const std::optional<std::string> text = read_mod_file(path, kObjFileLimit);
  if (!text) {
    error = "cannot be opened";
    return false;
  }
  return read_obj_text(*text, mesh, error);
}

}  // namespace talvok
