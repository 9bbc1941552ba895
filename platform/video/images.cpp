// The image store: handles are small integers into a table the platform owns,
// each an RGB565 surface with the key colour current at its creation. Also
// the draw target and the key colour.
#include <algorithm>
#include <memory>
#include <vector>

#include "device.h"
#include "image_decode.h"
#include "platform.h"
#include "resource_table.h"
#include "session.h"
#include "surface.h"

namespace plat {

namespace {

constexpr uint16_t kMagenta = Rgb565(255, 0, 255);
// Handle 0 is never given out, so a catalogue slot left at zero draws nothing.
constexpr int kFirstHandle = 1;

Surface MakeBackBuffer() {
  Surface s;
  s.width = kScreenWidth;
  s.height = kScreenHeight;
  s.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  return s;
}

Surface back_buffer = MakeBackBuffer();
std::vector<std::unique_ptr<Surface>> images;
Surface* draw_target = &back_buffer;
uint16_t key_colour = kMagenta;

int Store(Surface&& surface) {
  images.push_back(std::make_unique<Surface>(std::move(surface)));
  return kFirstHandle + static_cast<int>(images.size()) - 1;
}

}  // namespace

void Settle(Surface& s) {
  if (!s.clear_pending) return;
  s.clear_pending = false;
  std::fill(s.pixels.begin(), s.pixels.end(), uint16_t{0});
  s.key_runs.current = false;
}

Surface& BackBuffer() {
  Settle(back_buffer);
  return back_buffer;
}
Surface& DrawTarget() {
  Settle(*draw_target);
  return *draw_target;
}
Surface& DrawTargetAsIs() { return *draw_target; }
uint16_t CurrentKeyColour() { return key_colour; }

Surface* FindImage(int handle) {
  if (handle < kFirstHandle) return nullptr;
  const int index = handle - kFirstHandle;
  if (index >= static_cast<int>(images.size())) return nullptr;
  Surface* image = images[static_cast<size_t>(index)].get();
  Settle(*image);
  return image;
}

void FreeAllImages() {
  images.clear();
  images.shrink_to_fit();
  draw_target = &back_buffer;
  key_colour = kMagenta;
}

}  // namespace plat

int SetDrawTarget(int target) {
  plat::Surface* next = target == kBackBuffer ? &plat::back_buffer : plat::FindImage(target);
  if (next == nullptr) return -1;
  // Whatever was drawn into the target it leaves (text too) may have changed
  // its runs; keyed drawing never uses the runs of the current target.
  plat::draw_target->key_runs.current = false;
  plat::draw_target = next;
  return 0;
}

int SetKeyColour(int r, int g, int b) {
  plat::key_colour = plat::Rgb565(r, g, b);
  return 0;
}

int CreateBlankImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > plat::kMaxImageSide ||
      height > plat::kMaxImageSide) {
    return -1;
  }
  plat::Surface s;
  s.width = width;
  s.height = height;
  s.key = plat::key_colour;
  s.pixels.assign(static_cast<size_t>(width) * height, 0);
  return plat::Store(std::move(s));
}

int LoadImageResource(const char* name, const char* type) {
  unsigned int size = 0;
  const unsigned char* data = plat::FindEmbedded(name, type, &size);
  if (data == nullptr) return -1;
  plat::Surface s;
  s.key = plat::key_colour;
  bool ok = false;
  if (plat::LooksLikeJpeg(data, size)) {
    ok = plat::DecodeJpeg(data, size, s);
  } else if (plat::LooksLikePng(data, size)) {
    ok = plat::DecodePng(data, size, s);
  }
  if (!ok) return -1;
  return plat::Store(std::move(s));
}
