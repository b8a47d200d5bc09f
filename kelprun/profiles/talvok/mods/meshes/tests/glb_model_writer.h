#pragma once
// Pieces of a glTF model for the glTF library to write as a GLB file.
#include <tiny_gltf.h>

#include <cstring>
#include <vector>

namespace talvok::test {

// Appends the bytes as one buffer view (with its stride) and returns the view's index.
inline int add_view(tinygltf::Model& model, const std::vector<unsigned char>& bytes, int stride = 0) {
  if (model.buffers.empty()) model.buffers.emplace_back();
  std::vector<unsigned char>& data = model.buffers[0].data;
  while (data.size() % 4 != 0) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = bytes.size();
  view.byteStride = stride;
  data.insert(data.end(), bytes.begin(), bytes.end());
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

template <typename T>
std::vector<unsigned char> bytes_of(const std::vector<T>& values) {
  std::vector<unsigned char> out(values.size() * sizeof(T));
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

inline int add_accessor(tinygltf::Model& model, int view, int component, int type, std::size_t count,
                        std::size_t offset = 0, bool normalized = false) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.componentType = component;
  accessor.type = type;
  accessor.count = count;
  accessor.byteOffset = offset;
  accessor.normalized = normalized;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace talvok::test
