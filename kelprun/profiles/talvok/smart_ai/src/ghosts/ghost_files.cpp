/*
 * Turns a folder of .ghost files into loaded ghosts and finds unused names for new ones. Loading
 * lists the paths, sorts them, reads the head of each file and lets decode_ghost judge it. A
 * folder that cannot be opened gives an empty list, and a file that does not decode is skipped.
 */
#include "ghosts/ghost_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "ghosts/ghost_codec.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// The file's bytes up to the largest ghost; a longer file's tail is never read.
std::vector<kelprun::u8> read_head(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // 20 + 4 * 1200 = 4820 bytes, all that decode_ghost can use.
  std::vector<kelprun::u8> bytes(kGhostHeaderBytes + 4 * kMostGhostWords);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A shorter file fails the read, so the count gives its size; a file that did not open gives 0
  // bytes.
  bytes.resize(in ? bytes.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

std::vector<fs::path> ghost_paths(const fs::path& folder) {
  std::vector<fs::path> paths;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return paths;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (it->path().extension() == ".ghost") paths.push_back(it->path());
  }
  if (error) std::printf("[smart-ai] ghost folder %s: %s\n", folder.string().c_str(), error.message().c_str());
  // Directory order is unspecified; sorting makes the choice of the first 64 repeatable.
  std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return paths;
}

}  // namespace

std::vector<LoadedGhost> read_ghost_folder(const fs::path& folder) {
  std::vector<LoadedGhost> ghosts;
  for (const fs::path& path : ghost_paths(folder)) {
    if (ghosts.size() >= kMostLoadedGhosts) break;
    const std::vector<kelprun::u8> bytes = read_head(path);
    std::optional<GhostFile> file = decode_ghost(bytes);
    if (!file) continue;
    ghosts.push_back({path.stem().string(), file->rate, file->start_distance, std::move(file->words)});
  }
  return ghosts;
}

fs::path free_ghost_path(const fs::path& folder, const std::string& stamp) {
  fs::path path = folder / (stamp + ".ghost");
  std::error_code error;
  // On an error exists returns false, which ends the search with the current name.
  for (int n = 2; fs::exists(path, error); ++n) path = folder / (stamp + "_" + std::to_string(n) + ".ghost");
  return path;
}

}  // namespace talvok
