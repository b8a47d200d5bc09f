#pragma once
#include <vulkan/vulkan.h>

#include <vector>

// The development switch TALVOK_VULKAN_VALIDATE=1: the Khronos validation layer and a debug
// messenger that prints "[vulkan] validation: " lines and counts the errors.
namespace talvok {

bool validation_wanted();
// Adds the layer and the extension to an instance's lists when validation is wanted and the
// layer exists.
void add_validation(std::vector<const char*>& layers, std::vector<const char*>& extensions);
// The messenger for the instance (nothing without validation).
VkDebugUtilsMessengerEXT make_validation_messenger(VkInstance instance);
void destroy_validation_messenger(VkInstance instance, VkDebugUtilsMessengerEXT messenger);
void reset_validation_for_tests();

}  // namespace talvok
