#pragma once
// What ffprobe and the file's boxes say of a video the tests made.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "talvok/capture/process.h"

namespace talvok {

// The streams' codec, size, pixel format, sound rate and channels, frame rate and count, one
// compact line each.
inline std::string probe(const std::filesystem::path& file) {
  const std::filesystem::path out = file.string() + ".probe";
  ChildProcess child;
  const std::string command = "ffprobe -v error -show_entries stream=codec_name,width,height,pix_fmt,sample_rate,channels,"
                              "r_frame_rate,nb_frames -of compact \"$1\" > \"$2\"";
  if (!run_process({"/bin/sh", "-c", command, "sh", file.string(), out.string()}, {}, child, nullptr)) return {};
  int code = 1;
  wait_process(child, -1, code);
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's top-level box names in order.
inline std::vector<std::string> top_boxes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> names;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    const unsigned long long size = static_cast<unsigned long long>(head[0]) << 24 | head[1] << 16 | head[2] << 8 | head[3];
    names.emplace_back(reinterpret_cast<char*>(head + 4), 4);
    if (size < 8) break;
    in.seekg(static_cast<std::streamoff>(size - 8), std::ios::cur);
  }
  return names;
}

// Fast start: the file's index box (moov) comes before its media data (mdat), both there.
inline bool index_before_data(const std::filesystem::path& file) {
  const std::vector<std::string> boxes = top_boxes(file);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  return moov != boxes.end() && mdat != boxes.end() && moov < mdat;
}

}  // namespace talvok
