/*
 * Switches the validation layer on when the environment asks for it and routes its messages to the
 * log. add_validation has to run before the instance is created and make_validation_messenger
 * after it; the messenger then calls on_message, which feeds the error count that
 * vulkan_validation_errors reports. Where the layer or the messenger can't be had, the start goes
 * on without it.
 */
#include "device/validation.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

#include "kelprun/env.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

constexpr const char* kLayer = "VK_LAYER_KHRONOS_validation";
std::optional<bool> wanted;  // read once per process
// Atomic because the callback runs on whichever thread made the Vulkan call.
std::atomic<u64> errors{0};

VKAPI_ATTR VkBool32 VKAPI_CALL on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                          VkDebugUtilsMessageTypeFlagsEXT, const VkDebugUtilsMessengerCallbackDataEXT* data,
                                          void*) {
  // Warnings are printed as well but not counted.
  if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0) ++errors;
  std::printf("[vulkan] validation: %s\n", data->pMessage != nullptr ? data->pMessage : "");
  std::fflush(stdout);
  // False lets the Vulkan call that caused the message go on; true would ask the layer to abort
  // it.
  return VK_FALSE;
}

bool layer_present() {
  u32 count = 0;
  vkEnumerateInstanceLayerProperties(&count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  vkEnumerateInstanceLayerProperties(&count, layers.data());
  for (const VkLayerProperties& layer : layers) {
    if (std::strcmp(layer.layerName, kLayer) == 0) return true;
  }
  return false;
}

}  // namespace

bool validation_wanted() {
  if (!wanted) wanted = kelprun::env_text("TALVOK_VULKAN_VALIDATE").starts_with('1');
  return *wanted;
}

void add_validation(std::vector<const char*>& layers, std::vector<const char*>& extensions) {
  if (!validation_wanted()) return;
  // Naming a layer that isn't installed would make vkCreateInstance fail, so its absence is only
  // printed.
  if (!layer_present()) {
    std::printf("[vulkan] validation: %s is not installed\n", kLayer);
    return;
  }
  layers.push_back(kLayer);
  extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
}

VkDebugUtilsMessengerEXT make_validation_messenger(VkInstance instance) {
  if (!validation_wanted()) return VK_NULL_HANDLE;
  // An extension function has to be looked up at run time. The lookup gives null when the
  // extension wasn't enabled, as happens when add_validation found no layer.
  auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
      vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
  if (create == nullptr) return VK_NULL_HANDLE;
  VkDebugUtilsMessengerCreateInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
  info.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
  info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
  info.pfnUserCallback = on_message;
  VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
  if (create(instance, &info, nullptr, &messenger) != VK_SUCCESS) return VK_NULL_HANDLE;
  return messenger;
}

void destroy_validation_messenger(VkInstance instance, VkDebugUtilsMessengerEXT messenger) {
  // Covers every case in which make_validation_messenger returned nothing.
  if (messenger == VK_NULL_HANDLE) return;
  auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
      vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
  if (destroy != nullptr) destroy(instance, messenger, nullptr);
}

u64 vulkan_validation_errors() { return errors; }

void reset_validation_for_tests() {
  // The next validation_wanted reads the environment again; an existing instance and its messenger
  // stay as they are.
  wanted.reset();
  errors = 0;
}

}  // namespace talvok
