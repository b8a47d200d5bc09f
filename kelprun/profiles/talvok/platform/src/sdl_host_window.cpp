#include "talvok/platform/sdl_host_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>

#include <atomic>

#include "talvok/input/key_table.h"
#include "talvok/platform/sdl_keys.h"

namespace talvok::platform {
namespace {

// How long a switch to or from full screen may take to reach its new size.
constexpr Uint32 kResizeWaitMs = 1000;
// Checks 5 ms apart that must all see the new size.
constexpr int kSteadyChecks = 4;

class SdlHostWindow : public HostWindow {
 public:
  ~SdlHostWindow() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (vulkan_loaded_) SDL_Vulkan_UnloadLibrary();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool start(std::string& error) override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The click that brings the window forward counts like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The Vulkan presenter may draw from the present thread: Xlib must be thread-safe, which
    // this SDL makes it on its own (its X11 start calls XInitThreads; it has no hint for it).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    started_ = true;
    vulkan_loaded_ = SDL_Vulkan_LoadLibrary(nullptr) == 0;
    return true;
  }

  WindowSize usable_display_size() const override {
    SDL_Rect area{};
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0) return {};
    return {area.w, area.h};
  }

  bool create(const std::string& title, int width, int height, std::string& error) override {
    const Uint32 vulkan = vulkan_loaded_ ? SDL_WINDOW_VULKAN : 0;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_SHOWN | vulkan);
    if (window_ != nullptr) make_renderer();
    if (renderer_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    framed_ = {width, height};
    note_drawable_size();
    return true;
  }

  void poll_events(std::vector<WindowEvent>& events) override {
    note_drawable_size();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      feed_input_event(event, key_table());
      if (event.type == SDL_QUIT) {
        events.push_back({WindowEvent::Kind::close});
      } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        events.push_back({WindowEvent::Kind::left_click, event.button.x, event.button.y, event.button.clicks});
      } else if (event.type == SDL_MOUSEMOTION) {
        events.push_back({WindowEvent::Kind::pointer_moved, event.motion.x, event.motion.y});
      } else if (event.type == SDL_MOUSEWHEEL) {
        const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (steps != 0) events.push_back({WindowEvent::Kind::wheel, 0, 0, 0, steps});
      } else if (event.type == SDL_TEXTINPUT) {
        WindowEvent typed{WindowEvent::Kind::text};
        typed.text = event.text.text;
        events.push_back(std::move(typed));
      } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.push_back({WindowEvent::Kind::close});
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) events.push_back({WindowEvent::Kind::pointer_left});
      }
    }
    note_drawable_size();
  }

  bool has_focus() const override {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  // Full screen is the window without its frame, moved and sized to cover the display (panels
  // too), with or without a window manager; back in its frame it takes its size and place
  // again. Waits, bounded, until the window keeps the size of its new state, so that what
  // follows (the viewport, the log line, the next picture) sees it: a size the window system
  // reports late for the old state (a new window's first) is put right again.
  void set_fullscreen(bool on) override {
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds);
    if (on) SDL_GetWindowPosition(window_, &framed_x_, &framed_y_);
    SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
    const WindowSize wanted = on ? WindowSize{bounds.w, bounds.h} : framed_;
    const int x = on ? bounds.x : framed_x_;
    const int y = on ? bounds.y : framed_y_;
    const Uint32 start = SDL_GetTicks();
    int steady = 0;
    while (steady < kSteadyChecks && SDL_GetTicks() - start < kResizeWaitMs) {
      const WindowSize now = client_size();
      if (now.width == wanted.width && now.height == wanted.height) {
        ++steady;
      } else {
        steady = 0;
        SDL_SetWindowSize(window_, wanted.width, wanted.height);
        SDL_SetWindowPosition(window_, x, y);
      }
      SDL_Delay(5);
      SDL_PumpEvents();
    }
    if (on) SDL_RaiseWindow(window_);
    note_drawable_size();
  }

  WindowSize client_size() const override {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
  }

  void present(const kelprun::u32* pixels, int width, int height, const WindowRect& viewport,
               ScaleFilter filter) override {
    if (renderer_ == nullptr) return;  // Vulkan has the window
    if (texture_ == nullptr || width != texture_size_.width || height != texture_size_.height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      texture_size_ = {width, height};
      if (texture_ == nullptr) return;
    }
    SDL_SetTextureScaleMode(texture_, filter == ScaleFilter::linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture_, nullptr, pixels, width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect target{viewport.left, viewport.top, viewport.right - viewport.left, viewport.bottom - viewport.top};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  std::string clipboard_text() const override {
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
  }

  void error_box(const std::string& caption, const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_);
  }

  std::vector<std::string> vulkan_instance_extensions() override {
    std::vector<std::string> names;
    unsigned count = 0;
    if (window_ == nullptr || !vulkan_loaded_ || !SDL_Vulkan_GetInstanceExtensions(window_, &count, nullptr)) {
      return names;
    }
    std::vector<const char*> list(count);
    SDL_Vulkan_GetInstanceExtensions(window_, &count, list.data());
    names.assign(list.begin(), list.begin() + count);
    return names;
  }

  bool create_vulkan_surface(void* instance, kelprun::u64& surface, std::string& error) override {
    VkSurfaceKHR made{};
    if (window_ == nullptr || !SDL_Vulkan_CreateSurface(window_, static_cast<VkInstance>(instance), &made)) {
      error = SDL_GetError();
      return false;
    }
    surface = reinterpret_cast<kelprun::u64>(made);
    return true;
  }

  WindowSize vulkan_drawable_size() const override {
    const kelprun::u64 packed = drawable_.load(std::memory_order_acquire);
    return {static_cast<int>(packed >> 32), static_cast<int>(packed & 0xFFFFFFFF)};
  }

  void hand_to_vulkan(bool vulkan_on) override {
    if (vulkan_on) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
      texture_ = nullptr;
      renderer_ = nullptr;
    } else if (renderer_ == nullptr && window_ != nullptr) {
      make_renderer();
    }
  }

 private:
  // A window made for Vulkan keeps SDL's software renderer on the window system's own
  // framebuffer: the GPU renderers (and a framebuffer made by one) would make the window again
  // without its Vulkan flag.
  void make_renderer() {
    const bool vulkan = (SDL_GetWindowFlags(window_) & SDL_WINDOW_VULKAN) != 0;
    if (vulkan) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, vulkan ? SDL_RENDERER_SOFTWARE : 0);
    texture_size_ = {};
  }

  // Main thread only: the size the present thread's swapchain follows.
  void note_drawable_size() {
    if (window_ == nullptr) return;
    int width = 0;
    int height = 0;
    if (vulkan_loaded_) {
      SDL_Vulkan_GetDrawableSize(window_, &width, &height);
    } else {
      SDL_GetWindowSize(window_, &width, &height);
    }
    drawable_.store(static_cast<kelprun::u64>(static_cast<kelprun::u32>(width)) << 32 | static_cast<kelprun::u32>(height),
                    std::memory_order_release);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  WindowSize texture_size_;
  WindowSize framed_;
  int framed_x_ = SDL_WINDOWPOS_UNDEFINED;
  int framed_y_ = SDL_WINDOWPOS_UNDEFINED;
  bool started_ = false;
  bool vulkan_loaded_ = false;
  std::atomic<kelprun::u64> drawable_{0};
};

}  // namespace

std::unique_ptr<HostWindow> make_sdl_host_window() { return std::make_unique<SdlHostWindow>(); }

bool show_error_box_without_window(const std::string& caption, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace talvok::platform
