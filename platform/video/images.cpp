// The image store: handles are small integers into a table the platform owns,
// each an RGB565 surface with the key colour current at its creation. Also
// the draw target and the key colour. A picture resource is checked at load
// and decoded on its first use: the title needs three of the game's sixteen
// pictures, and start-up waits only for what the first frame shows.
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

// A surface, and while it is still undecoded, the embedded picture it is to
// be decoded from (the embedded bytes live as long as the program).
struct StoredImage {
  Surface surface;
  const uint8_t* coded = nullptr;
  size_t coded_size = 0;
  bool png = false;
};

Surface back_buffer = MakeBackBuffer();
std::vector<std::unique_ptr<StoredImage>> images;
Surface* draw_target = &back_buffer;
uint16_t key_colour = kMagenta;

int Store(StoredImage&& image) {
  images.push_back(std::make_unique<StoredImage>(std::move(image)));
  return kFirstHandle + static_cast<int>(images.size()) - 1;
}

// A picture whose data turns out damaged past its header stays empty (no
// pixels, nothing drawn), as a sound that cannot be decoded stays silent.
void Decode(StoredImage& image) {
  if (image.coded == nullptr) return;
  const uint8_t* data = image.coded;
  image.coded = nullptr;
  if (image.png) {
    DecodePng(data, image.coded_size, image.surface);
  } else {
    DecodeJpeg(data, image.coded_size, image.surface);
  }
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
  StoredImage& image = *images[static_cast<size_t>(index)];
  Decode(image);
  Settle(image.surface);
  return &image.surface;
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
  plat::StoredImage image;
  plat::Surface& s = image.surface;
  s.width = width;
  s.height = height;
  s.key = plat::key_colour;
  s.pixels.assign(static_cast<size_t>(width) * height, 0);
  return plat::Store(std::move(image));
}

int LoadImageResource(const char* name, const char* type) {
  unsigned int size = 0;
  const unsigned char* data = plat::FindEmbedded(name, type, &size);
  if (data == nullptr) return -1;
  plat::StoredImage image;
  image.surface.key = plat::key_colour;
  image.png = plat::LooksLikePng(data, size);
  const bool ok = image.png ? plat::ProbePng(data, size) : plat::ProbeJpeg(data, size);
  if (!ok) return -1;
  image.coded = data;
  image.coded_size = size;
  return plat::Store(std::move(image));
}
