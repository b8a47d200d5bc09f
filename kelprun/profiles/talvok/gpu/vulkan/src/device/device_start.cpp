/*
 * Brings the renderer's Vulkan objects up in dependency order and takes them down again. Each step
 * reads what earlier steps left in the shared VulkanState and writes its own handles there: the
 * instance, then the surface, the physical device and queue family, and the logical device with
 * its queue and command pool. The swapchain side and the pipelines come last. A null window means
 * running without a surface, and the steps that need one are then skipped. A failed step ends the
 * start at once, and what was already made stays in the state for destroy_vulkan_device.
 */
#include "device/device_start.h"

#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_pipeline.h"
#include "device/device_choice.h"
#include "device/injected_failure.h"
#include "device/validation.h"
#include "device/vulkan_support.h"
#include "native/native_pipelines.h"
#include "present/present_resources.h"
#include "talvok/platform/host_window.h"

namespace talvok {

namespace {

bool create_instance(platform::HostWindow* window) {
  VulkanState& v = vulkan_state();
  VkApplicationInfo application{VK_STRUCTURE_TYPE_APPLICATION_INFO};
  application.pApplicationName = "TalvokNative";
  application.apiVersion = VK_API_VERSION_1_1;
  std::vector<std::string> window_extensions;
  if (window != nullptr) window_extensions = window->vulkan_instance_extensions();
  std::vector<const char*> extensions;
  // These pointers refer into window_extensions, which therefore has to stay alive and unchanged
  // until vkCreateInstance has returned.
  for (const std::string& name : window_extensions) extensions.push_back(name.c_str());
  std::vector<const char*> layers;
  // Validation appends to both lists, so it must run before their sizes and data pointers are
  // copied into the create info.
  add_validation(layers, extensions);
  VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  info.pApplicationInfo = &application;
  info.enabledExtensionCount = static_cast<u32>(extensions.size());
  info.ppEnabledExtensionNames = extensions.data();
  info.enabledLayerCount = static_cast<u32>(layers.size());
  info.ppEnabledLayerNames = layers.data();
  const VkResult result =
      vulkan_call("vkCreateInstance", [&] { return vkCreateInstance(&info, nullptr, &v.instance); });
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateInstance", result);
  // A null messenger is no failure: the instance works without one.
  v.messenger = make_validation_messenger(v.instance);
  return true;
}

bool create_window_surface(platform::HostWindow& window) {
  VulkanState& v = vulkan_state();
  u64 surface = 0;
  std::string error;
  if (!window.create_vulkan_surface(v.instance, surface, error)) {
    // The window answers with a bool and not a VkResult, so a fixed code goes into the report.
    return report_vulkan_failure("SDL_Vulkan_CreateSurface", VK_ERROR_INITIALIZATION_FAILED);
  }
  v.surface = reinterpret_cast<VkSurfaceKHR>(surface);
  return true;
}

// The families of one device as the choice sees them.
std::vector<QueueFamilyChoice> family_choices(VkPhysicalDevice device) {
  const VulkanState& v = vulkan_state();
  u32 count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
  std::vector<QueueFamilyChoice> choices(count);
  for (u32 i = 0; i < count; ++i) {
    choices[i].graphics = (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0;
    // Without a surface the query is skipped and this value stands, so a graphics family alone is
    // enough to make the device usable.
    VkBool32 present = VK_TRUE;
    if (v.surface != VK_NULL_HANDLE) vkGetPhysicalDeviceSurfaceSupportKHR(device, i, v.surface, &present);
    choices[i].can_present = present == VK_TRUE;
  }
  return choices;
}

bool choose_physical_device() {
  VulkanState& v = vulkan_state();
  u32 count = 0;
  vkEnumeratePhysicalDevices(v.instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(v.instance, &count, devices.data());
  // Entry i describes devices[i], so the index that choose_device returns serves both lists.
  std::vector<DeviceChoice> choices(count);
  for (u32 i = 0; i < count; ++i) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(devices[i], &properties);
    choices[i] = {properties.deviceType, family_choices(devices[i])};
  }
  const int chosen = choose_device(choices);
  // This also covers a machine with no Vulkan device at all: the list is empty and the choice
  // answers -1.
  if (chosen < 0) {
    std::printf("[vulkan] no device can draw to the window\n");
    return false;
  }
  v.physical_device = devices[static_cast<std::size_t>(chosen)];
  // The chosen device has passed this same test inside choose_device, so the result can't be -1
  // and the cast to unsigned holds.
  v.queue_family = static_cast<u32>(choose_queue_family(choices[static_cast<std::size_t>(chosen)].families));
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(v.physical_device, &properties);
  v.device_name = properties.deviceName;
  return true;
}

bool create_logical_device(bool with_window) {
  VulkanState& v = vulkan_state();
  VkPhysicalDeviceFeatures supported;
  vkGetPhysicalDeviceFeatures(v.physical_device, &supported);
  VkPhysicalDeviceFeatures features{};
  // Only features the device reports are switched on, since vkCreateDevice fails when asked for
  // one it lacks. The state records what was granted: depth_clamp as a flag, and the anisotropy
  // limit, which keeps its previous value when the feature is missing.
  features.depthClamp = supported.depthClamp;
  features.samplerAnisotropy = supported.samplerAnisotropy;
  v.depth_clamp = supported.depthClamp == VK_TRUE;
  if (supported.samplerAnisotropy == VK_TRUE) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(v.physical_device, &properties);
    v.device_max_anisotropy = properties.limits.maxSamplerAnisotropy;
  }
  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
  queue.queueFamilyIndex = v.queue_family;
  // One queue does both drawing and presenting, which is why a family has to offer both to be
  // chosen.
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  const char* swapchain = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
  VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
  info.queueCreateInfoCount = 1;
  info.pQueueCreateInfos = &queue;
  info.enabledExtensionCount = with_window ? 1 : 0;
  info.ppEnabledExtensionNames = with_window ? &swapchain : nullptr;
  info.pEnabledFeatures = &features;
  VkResult result =
      vulkan_call("vkCreateDevice", [&] { return vkCreateDevice(v.physical_device, &info, nullptr, &v.device); });
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDevice", result);
  vkGetDeviceQueue(v.device, v.queue_family, 0, &v.queue);
  VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
  // With this flag a command buffer can be reset and recorded again on its own, without resetting
  // the whole pool.
  pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  pool.queueFamilyIndex = v.queue_family;
  result = vulkan_call("vkCreateCommandPool",
                       [&] { return vkCreateCommandPool(v.device, &pool, nullptr, &v.command_pool); });
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateCommandPool", result);
  return true;
}

}  // namespace

// The order is fixed: the surface is made on the instance, the device choice asks which families
// can present to that surface, and the swapchain and pipelines need the logical device.
bool create_vulkan_device(platform::HostWindow* window) {
  VulkanState& v = vulkan_state();
  v.window = window;
  if (!create_instance(window)) return false;
  if (window != nullptr && !create_window_surface(*window)) return false;
  if (!choose_physical_device() || !create_logical_device(window != nullptr)) return false;
  if (window != nullptr) {
    // The window's own renderer goes before the swapchain is made on it.
    window->hand_to_vulkan(true);
    // Set before the next step can fail, so the state shows that the window was handed over even
    // when the start ends there.
    v.window_handed = true;
    if (!create_vulkan_resources()) return false;
  }
  return create_2d_pipeline() && create_native_pipelines();
}

// Works on a start that stopped half way, because each handle is tested before use. The device,
// surface and instance handles aren't cleared here, so the state must be reset before this runs a
// second time.
void destroy_vulkan_device() {
  VulkanState& v = vulkan_state();
  if (v.device != VK_NULL_HANDLE) {
    // Objects still in use by the queue must not be destroyed, so all submitted work has to finish
    // first.
    vkDeviceWaitIdle(v.device);
    destroy_native_resources();
    destroy_batch_resources();
    destroy_present_resources();
    // The pool and whatever else was made on the device must go before the device; the queue is
    // released along with it.
    if (v.command_pool != VK_NULL_HANDLE) vkDestroyCommandPool(v.device, v.command_pool, nullptr);
    vkDestroyDevice(v.device, nullptr);
  }
  // Outside the device test, so that a start which failed before the device existed still releases
  // its surface and instance.
  if (v.surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(v.instance, v.surface, nullptr);
  if (v.instance != VK_NULL_HANDLE) {
    // The messenger belongs to the instance and its destroy function is looked up through it, so
    // it goes first.
    destroy_validation_messenger(v.instance, v.messenger);
    vkDestroyInstance(v.instance, nullptr);
  }
}

}  // namespace talvok
