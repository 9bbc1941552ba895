// The real back end on SDL2: a full-screen window at the desktop resolution
// showing the 640 x 480 picture scaled with black bars, keyboard and mouse,
// presents paced to the refresh rate, and the audio device.
//
// Every game pixel carries the same weight on screen: nearest-pixel alone at
// a fractional scale (2.25 on a 1080-line display) makes pixels 2 or 3 screen
// pixels wide in an uneven pattern. Each game pixel covers its exact share of
// the letterboxed area instead: a screen pixel inside one game pixel shows it
// as it is, one that a boundary crosses mixes the two by the areas on either
// side. The renderer's linear sampling does the mixing, drawn as strips of
// triangles whose texture coordinate stays on a texel's centre and ramps
// across each boundary, one axis per pass. Where the renderer draws no
// textured triangles, the picture goes nearest-pixel to the smallest whole
// multiple that covers the area, then linearly down to it. Where the screen
// holds a whole multiple exactly, one nearest-pixel stage goes straight to it.
#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "device.h"
#include "frame_pacer.h"
#include "key_map.h"
#include "x11_guard.h"

namespace plat {

namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int kAudioRate = 44100;
constexpr int kAudioBufferFrames = 512;
constexpr const char* kShowingDrivers = "x11,wayland,KMSDRM";
// The clear and the present look at the window's events at most this often;
// the frame loop's pump has just looked when its clear comes.
constexpr uint64_t kWindowLookMicros = 1000;
// How long the switched-away pump sleeps between looks at what else may have
// ended the program (a lost window) when no event comes.
constexpr int kInactiveWaitMs = 100;

// The monotonic clock, which counts from system start as the tick count the
// game was written against does.
uint64_t MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void SleepUntil(uint64_t micros) {
  timespec due{};
  due.tv_sec = static_cast<time_t>(micros / 1000000u);
  due.tv_nsec = static_cast<long>(micros % 1000000u) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
}

void AudioTrampoline(void* user, Uint8* stream, int len);

// One corner of the strips along an axis: a screen position and the texture
// coordinate there, both in pixels.
struct Stop {
  float screen;
  float texel;
};

// The corners along one axis where `pixels` screen pixels show `texels`
// texels (no fewer pixels than texels): the texel's centre between the
// boundaries, and a ramp one screen pixel wide centred on each boundary. A
// linear sample at a pixel's centre on the ramp weighs the two texels by the
// pixel's area on either side of the boundary.
void SharpStops(int texels, int pixels, std::vector<Stop>& stops) {
  const double scale = static_cast<double>(pixels) / texels;
  stops.clear();
  stops.push_back({0.0f, 0.5f});
  for (int i = 1; i < texels; ++i) {
    const double boundary = i * scale;
    stops.push_back({static_cast<float>(boundary - 0.5), static_cast<float>(i - 0.5)});
    stops.push_back({static_cast<float>(boundary + 0.5), static_cast<float>(i + 0.5)});
  }
  stops.push_back({static_cast<float>(pixels), static_cast<float>(texels - 0.5)});
}

// Two triangles between each pair of neighbouring corners of a strip whose
// vertices come in pairs, one at either edge.
void StripIndices(int pairs, std::vector<int>& indices) {
  indices.clear();
  for (int k = 0; k + 1 < pairs; ++k) {
    const int a = 2 * k;
    for (const int v : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices.push_back(v);
  }
}

class SdlDevice final : public Device {
 public:
  bool Open(const char* caption) override {
    if (window_ != nullptr) return true;
    // Without a display SDL would settle for its off-screen driver; only a
    // driver that shows something counts, unless the user named one.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named == nullptr || named[0] == '\0') SDL_SetHint(SDL_HINT_VIDEODRIVER, kShowingDrivers);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      SDL_Quit();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // Made as large as the desktop, so it covers the screen also where no
    // window manager acts on the full-screen request.
    SDL_Rect bounds{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
      bounds = {SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth, kScreenHeight};
    }
    window_ = SDL_CreateWindow(caption, bounds.x, bounds.y, bounds.w, bounds.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (window_ != nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      x11_.Watch(window_);
    }
    if (renderer_ == nullptr || !MakeTextures()) {
      Close();
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    int hz = 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0 && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
      hz = mode.refresh_rate;
    }
    SDL_RendererInfo info{};
    const bool driver_waits = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    pacer_.Reset(1000000 / static_cast<uint64_t>(hz > 0 ? hz : kDefaultRefreshHz), driver_waits);
    focus_lost_ = minimised_ = quit_ = false;
    last_look_ = 0;
    // A black picture until the game's first present.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  void Close() override {
    CloseAudio();
    DropTextures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    x11_.Release();
    SDL_Quit();
  }

  void SetCaption(const char* caption) override {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, caption);
  }

  void Present(const uint16_t* pixels) override {
    if (texture_ == nullptr) return;
    // Drawing into a window that is gone can take the driver down with it;
    // the pass keeps its time all the same.
    if (x11_.WindowLost()) {
      SleepUntil(Micros() + pacer_.Period());
      return;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * static_cast<int>(sizeof(uint16_t)));
    if (!DrawSharp()) DrawStaged();
    SDL_RenderPresent(renderer_);
    // Drivers that do not wait for the vertical blank would let the game run
    // flat out; the pacer then holds each pass to the grid of the refresh.
    const uint64_t wake = pacer_.AfterPresent(Micros());
    if (wake != 0) SleepUntil(wake);
  }

  bool Pump(InputState& input) override {
    if (window_ == nullptr) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // The game stands still while it is switched away.
    while (!Ended() && !Active()) {
      if (SDL_WaitEventTimeout(&event, kInactiveWaitMs) == 0) continue;
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
    last_look_ = Micros();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int code = 0; code < count; ++code) {
      const int scan = DirectInputScanCode(code);
      if (scan != 0) input.keys[scan] = keys[code] != 0;
    }
    // The state as of now: a press released again before this pump is not
    // seen, as the game's phases expect of a button read once per pass.
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    input.mouse_buttons = ((buttons & SDL_BUTTON_LMASK) ? 1 : 0) |
                          ((buttons & SDL_BUTTON_RMASK) ? 2 : 0) |
                          ((buttons & SDL_BUTTON_MMASK) ? 4 : 0);
    return Ended();
  }

  // Only what the window itself went through: keys and buttons stay in the
  // queue, and are read as they stand at the next pump.
  void NoticeWindowEvents() override {
    if (window_ == nullptr) return;
    const uint64_t now = Micros();
    if (last_look_ != 0 && now - last_look_ < kWindowLookMicros) return;
    last_look_ = now;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) Handle(event);
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEADDED,
                          SDL_AUDIODEVICEREMOVED) > 0) {
      Handle(event);
    }
  }

  bool Active() override { return window_ == nullptr || !(focus_lost_ || minimised_); }
  const char* VideoDrivers() const override {
    if (window_ != nullptr) return SDL_GetCurrentVideoDriver();
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    return (named != nullptr && named[0] != '\0') ? named : kShowingDrivers;
  }

  uint64_t Micros() override { return MonotonicMicros(); }

  void SleepMs(int ms) override {
    if (ms > 0) SleepUntil(MonotonicMicros() + static_cast<uint64_t>(ms) * 1000u);
  }

  bool OpenAudio(AudioCallback callback, void* user, AudioSpec& obtained) override {
    if (audio_ != 0 || callback == nullptr) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    callback_ = callback;
    callback_user_ = user;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kAudioBufferFrames;
    want.callback = AudioTrampoline;
    want.userdata = this;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    obtained.rate = have.freq;
    obtained.channels = 2;
    audio_removed_ = false;
    last_fill_.store(Micros());
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void CloseAudio() override {
    if (audio_ == 0) return;
    // A callback still to come must not reach a mixer that is gone.
    SDL_LockAudioDevice(audio_);
    callback_ = nullptr;
    SDL_UnlockAudioDevice(audio_);
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_ = 0;
  }

  bool AudioLost() override {
    if (audio_ == 0) return false;
    return audio_removed_ || Micros() - last_fill_.load() > kAudioSilenceMicros;
  }

  void LockAudio() override {
    if (audio_ != 0) SDL_LockAudioDevice(audio_);
  }
  void UnlockAudio() override {
    if (audio_ != 0) SDL_UnlockAudioDevice(audio_);
  }

  void Fill(Uint8* stream, int len) {
    last_fill_.store(Micros());
    if (callback_ == nullptr) {
      SDL_memset(stream, 0, static_cast<size_t>(len));
      return;
    }
    callback_(callback_user_, reinterpret_cast<int16_t*>(stream),
              len / static_cast<int>(2 * sizeof(int16_t)));
  }

 private:
  // The picture by area weights, one axis per pass; false where it is not
  // set up for this size or the renderer turned the triangles down, and then
  // from now on the stages below show it.
  bool DrawSharp() {
    if (band_ == nullptr) return false;
    bool drawn = SDL_SetRenderTarget(renderer_, band_) == 0 &&
                 SDL_RenderGeometry(renderer_, texture_, across_.data(),
                                    static_cast<int>(across_.size()), strip_.data(),
                                    static_cast<int>(6 * (across_.size() / 2 - 1))) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    drawn = drawn && SDL_RenderGeometry(renderer_, band_, down_.data(),
                                        static_cast<int>(down_.size()), strip_.data(),
                                        static_cast<int>(6 * (down_.size() / 2 - 1))) == 0;
    if (!drawn) {
      no_geometry_ = true;
      DropStage();
      Fit();
    }
    return drawn;
  }

  // Nearest-pixel into the whole multiple, where there is one, then fitted
  // to the letterboxed area.
  void DrawStaged() {
    SDL_Texture* shown = texture_;
    if (stage_ != nullptr && SDL_SetRenderTarget(renderer_, stage_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = stage_;
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, shown, nullptr, &place_);
  }

  // The game's picture, uploaded on every present.
  bool MakeTextures() {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (texture_ == nullptr) return false;
    stage_multiple_ = 0;
    Fit();
    return true;
  }

  void DropTextures() {
    DropStage();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

  // Both kinds of intermediate picture.
  void DropStage() {
    if (stage_ != nullptr) SDL_DestroyTexture(stage_);
    stage_ = nullptr;
    stage_multiple_ = 0;
    if (band_ != nullptr) SDL_DestroyTexture(band_);
    band_ = nullptr;
    band_width_ = 0;
  }

  // Places the picture for the renderer's present output size, with black
  // bars, and makes the intermediate picture that size needs. Runs at open,
  // when the window changes size and when the renderer lost its textures,
  // never per frame.
  void Fit() {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
      w = kScreenWidth;
      h = kScreenHeight;
    }
    // The largest 4:3 area the screen holds, rounded to whole pixels.
    if (static_cast<int64_t>(w) * kScreenHeight > static_cast<int64_t>(h) * kScreenWidth) {
      place_.h = h;
      place_.w = static_cast<int>((static_cast<int64_t>(h) * kScreenWidth + kScreenHeight / 2) /
                                  kScreenHeight);
    } else {
      place_.w = w;
      place_.h = static_cast<int>((static_cast<int64_t>(w) * kScreenHeight + kScreenWidth / 2) /
                                  kScreenWidth);
    }
    place_.x = (w - place_.w) / 2;
    place_.y = (h - place_.h) / 2;
    // The smallest whole multiple whose picture covers the area.
    int multiple = 1;
    while (kScreenWidth * multiple < place_.w || kScreenHeight * multiple < place_.h) ++multiple;
    const bool exact = place_.w == kScreenWidth * multiple && place_.h == kScreenHeight * multiple;
    // One stage where the screen holds the multiple exactly (nearest-pixel)
    // or is smaller than the picture (linear); a renderer that cannot draw
    // into a texture shows it nearest-pixel in one stage as well.
    const bool shrink = multiple == 1 && !exact;
    SDL_SetTextureScaleMode(texture_, shrink ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (exact || shrink || !SDL_RenderTargetSupported(renderer_)) {
      DropStage();
      return;
    }
    if (MakeBand()) return;
    if (stage_ != nullptr && stage_multiple_ == multiple) return;
    DropStage();
    stage_ = SDL_CreateTexture(renderer_, StageFormat(), SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * multiple, kScreenHeight * multiple);
    // Without it the picture is still shown, in one nearest-pixel stage.
    if (stage_ == nullptr) return;
    SDL_SetTextureScaleMode(stage_, SDL_ScaleModeLinear);
    stage_multiple_ = multiple;
  }

  // The picture as wide as the letterboxed area and 480 lines high, and the
  // strips of both passes: across into it, then down from it to the area.
  bool MakeBand() {
    if (no_geometry_) return false;
    // The software renderer takes each quad of a strip for a copy of whole
    // texels and mixes nothing.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
      return false;
    }
    if (band_ == nullptr || band_width_ != place_.w) {
      DropStage();
      band_ = SDL_CreateTexture(renderer_, StageFormat(), SDL_TEXTUREACCESS_TARGET, place_.w,
                                kScreenHeight);
      if (band_ == nullptr) return false;
      SDL_SetTextureScaleMode(band_, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(band_, SDL_BLENDMODE_NONE);
      band_width_ = place_.w;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<Stop> stops;
    SharpStops(kScreenWidth, place_.w, stops);
    across_.clear();
    for (const Stop& stop : stops) {
      const float u = stop.texel / kScreenWidth;
      across_.push_back({{stop.screen, 0.0f}, white, {u, 0.0f}});
      across_.push_back({{stop.screen, static_cast<float>(kScreenHeight)}, white, {u, 1.0f}});
    }
    SharpStops(kScreenHeight, place_.h, stops);
    down_.clear();
    const float left = static_cast<float>(place_.x);
    const float right = static_cast<float>(place_.x + place_.w);
    for (const Stop& stop : stops) {
      const float y = static_cast<float>(place_.y) + stop.screen;
      const float v = stop.texel / kScreenHeight;
      down_.push_back({{left, y}, white, {0.0f, v}});
      down_.push_back({{right, y}, white, {1.0f, v}});
    }
    StripIndices(static_cast<int>(across_.size() / 2), strip_);
    return true;
  }

  // The window's own format saves a conversion in the second stage.
  Uint32 StageFormat() const {
    const Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
        SDL_ISPIXELFORMAT_FOURCC(format)) {
      return SDL_PIXELFORMAT_RGB888;
    }
    return format;
  }

  // A quit asked for, or the window gone from under us.
  bool Ended() { return quit_ || x11_.WindowLost(); }

  void Handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      quit_ = true;
    } else if (event.type == SDL_AUDIODEVICEREMOVED) {
      if (event.adevice.iscapture == 0 && event.adevice.which == audio_) audio_removed_ = true;
    } else if (event.type == SDL_RENDER_TARGETS_RESET) {
      // The intermediate picture's memory went with the render targets.
      if (renderer_ != nullptr && texture_ != nullptr) {
        DropStage();
        Fit();
      }
    } else if (event.type == SDL_RENDER_DEVICE_RESET) {
      // Every texture is lost; without a new upload texture nothing shows.
      if (renderer_ != nullptr) {
        DropTextures();
        MakeTextures();
      }
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focus_lost_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        // Some desktops bring a window back with only a focus or show event:
        // a window that has the focus or is shown again is not minimised.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focus_lost_ = false;
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (texture_ != nullptr) Fit();
          break;
        default: break;
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // 640 x 480, as the game drew it
  SDL_Texture* stage_ = nullptr;    // a whole multiple of it, or none
  int stage_multiple_ = 0;
  SDL_Texture* band_ = nullptr;  // scaled across only, or none
  int band_width_ = 0;
  bool no_geometry_ = false;  // the renderer turned textured triangles down
  std::vector<SDL_Vertex> across_;  // the strip of the pass into band_
  std::vector<SDL_Vertex> down_;    // the strip of the pass to the screen
  std::vector<int> strip_;          // the triangles of either strip
  SDL_Rect place_{0, 0, kScreenWidth, kScreenHeight};  // where it shows
  X11Guard x11_;
  FramePacer pacer_;
  uint64_t last_look_ = 0;  // when the window's events were last taken in
  bool focus_lost_ = false;
  bool minimised_ = false;
  bool quit_ = false;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_removed_ = false;
  std::atomic<uint64_t> last_fill_{0};  // when the audio thread last asked for samples
  AudioCallback callback_ = nullptr;
  void* callback_user_ = nullptr;
};

void AudioTrampoline(void* user, Uint8* stream, int len) {
  static_cast<SdlDevice*>(user)->Fill(stream, len);
}

}  // namespace

// The program's device: this back end is what the program links.
Device& ActiveDevice() {
  static SdlDevice device;
  return device;
}

}  // namespace plat

// SDL's video start-up opens a D-Bus connection that libdbus keeps for the
// life of the process (SDL 2.26 cannot shut it down); one allocation, not a
// leak that grows. Read only by the leak checker of the sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
