/*
 * Takes screenshots in two halves joined by one static state. While a frame's commands are
 * recorded, a due shot adds a copy of the swapchain image into a mapped buffer and notes the frame
 * number. Once the GPU has run those commands, the write half crops the buffer, turns it into RGB
 * and hands it to the registered writer. The write half may run only after a recording that
 * returned true, since its folder, frame number and pixels come from there.
 */
#include "present/present_shots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "device/vulkan_support.h"
#include "kelprun/env.h"

namespace talvok {

namespace {

struct ShotState {
  bool read = false;
  std::optional<ShotSchedule> schedule;
  u64 frame_seen = ~u64{0};
  int shots_of_frame = 0;
  HostBuffer buffer;
  u64 pending_frame = 0;
  bool pending_second = false;
  VkImage pending_image = VK_NULL_HANDLE;
};
ShotState shots;
VulkanShotWriter shot_writer = nullptr;

u64 read_unsigned(std::string_view text) { return std::strtoull(std::string(text).c_str(), nullptr, 10); }

}  // namespace

// Fields fill from the right: "C:/out:10:20:5" gives folder "C:/out", frames 10 to 20 and step 5,
// while "7:3" gives last 7 and step 3 with an empty folder and first 0.
std::optional<ShotSchedule> parse_shot_schedule(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The last three colons; a missing one falls at the start of the text.
  std::size_t cut[3] = {0, 0, 0};
  bool found[3] = {false, false, false};
  std::size_t end = text.size();
  // The end > 0 test keeps end - 1 from wrapping round when a colon sits at index 0.
  for (int i = 2; i >= 0 && end > 0; --i) {
    const std::size_t colon = text.rfind(':', end - 1);
    if (colon == std::string_view::npos) break;
    cut[i] = colon;
    found[i] = true;
    end = colon;
  }
  auto after = [&](int i) { return found[i] ? cut[i] + 1 : 0; };
  auto field = [&](std::size_t from, std::size_t to) { return from < to ? text.substr(from, to - from) : std::string_view{}; };
  ShotSchedule schedule;
  schedule.folder = std::string(field(0, cut[0]));
  schedule.first = read_unsigned(field(after(0), cut[1]));
  schedule.last = read_unsigned(field(after(1), cut[2]));
  // A missing or non-numeric step parses as 0 and is raised to 1, because record_present_shot
  // divides by it.
  schedule.step = std::max<u64>(read_unsigned(field(after(2), text.size())), 1);
  return schedule;
}

bool record_present_shot(VkCommandBuffer c, u32 image_index) {
  VulkanState& v = vulkan_state();
  if (!shots.read) {
    shots.read = true;
    shots.schedule = parse_shot_schedule(kelprun::env_text("TALVOK_VULKAN_SHOTS"));
  }
  if (!shots.schedule || !v.swapchain_transfer_src) return false;
  const ShotSchedule& s = *shots.schedule;
  const u64 n = vulkan_frame_number();
  if (n != shots.frame_seen) {
    shots.frame_seen = n;
    shots.shots_of_frame = 0;
  }
  // A schedule of 10:20:5 takes frames 10, 15 and 20. The range test comes first, so the unsigned
  // n - s.first cannot wrap.
  if (n < s.first || n > s.last || (n - s.first) % s.step != 0 || shots.shots_of_frame >= 2) return false;
  const u64 bytes = static_cast<u64>(v.swapchain_extent.width) * v.swapchain_extent.height * 4;
  if (shots.buffer.capacity != bytes &&
      !create_exact_host_buffer(shots.buffer, bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, "vkCreateBuffer (screenshot)",
                                "vkAllocateMemory (screenshot)", "vkMapMemory (screenshot)")) {
    return false;
  }
  const VkImage image = v.swapchain_images[image_index];
  // The image must already be in the present layout here, and goes back to it below so that it can
  // still be presented.
  image_barrier(c, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
  VkBufferImageCopy copy{};
  // The zero bufferRowLength means tightly packed rows, which the indexing in write_present_shot
  // relies on.
  copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.imageExtent = {v.swapchain_extent.width, v.swapchain_extent.height, 1};
  vkCmdCopyImageToBuffer(c, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, shots.buffer.buffer, 1, &copy);
  image_barrier(c, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  shots.pending_frame = n;
  shots.pending_second = shots.shots_of_frame == 1;
  ++shots.shots_of_frame;
  return true;
}

void write_present_shot(int dest_x, int dest_y, int dest_w, int dest_h) {
  const VulkanState& v = vulkan_state();
  const int width = static_cast<int>(v.swapchain_extent.width);
  const int height = static_cast<int>(v.swapchain_extent.height);
  // Clips the rectangle to the window: dest_x -10 and dest_w 100 in a window 80 wide leave columns
  // 0 to 79.
  const int x0 = std::max(dest_x, 0), x1 = std::min(dest_x + dest_w, width);
  const int y0 = std::max(dest_y, 0), y1 = std::min(dest_y + dest_h, height);
  if (x1 <= x0 || y1 <= y0 || shot_writer == nullptr) return;
  std::vector<u8> rgb(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 3);
  const auto* source = static_cast<const u8*>(shots.buffer.mapped);
  std::size_t at = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const u8* p = source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      // The buffer's bytes are read as blue, green, red and a fourth that is dropped.
      rgb[at++] = p[2];
      rgb[at++] = p[1];
      rgb[at++] = p[0];
    }
  }
  const char* prefix = v.alt_art && !v.host_screen ? "vsqk_" : v.graphics.graphics ? "enhanced_" : "classic_";
  const std::string name = prefix + std::to_string(shots.pending_frame) + (shots.pending_second ? "_b" : "") + ".png";
  shot_writer((std::filesystem::path(shots.schedule->folder) / name).string(), rgb.data(), x1 - x0, y1 - y0);
}

void vulkan_set_shot_writer(VulkanShotWriter writer) { shot_writer = writer; }

void destroy_present_shot_buffer() { destroy_host_buffer(shots.buffer); }

void reset_present_shots_for_tests() { shots = ShotState{}; }

}  // namespace talvok
