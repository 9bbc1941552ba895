// The JPEG and PNG loaders on pictures written here with libjpeg and libpng,
// whole and damaged, pictures past the decoders' budget, and the image
// resources looked up by name and type.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "heap_count.h"
#include "image_decode.h"
#include "platform.h"
#include "resource_table.h"
#include "surface.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds small JPEG and PNG files in memory from a function of x and y, some with altered headers
// or damaged bytes, and gives them to plat::DecodeJpeg and plat::DecodePng. Good files must come
// back with the right size and RGB565 colours, and bad ones must fail without filling the surface.
// The budget tests also count heap requests, so that a file of a few hundred bytes cannot ask for
// gigabytes before it is refused. The resource tests go through LoadImageResource and its handles
// instead.
struct Rgba {
  uint8_t r, g, b, a;
};
using PixelFn = Rgba (*)(int x, int y);

// Red and green above, blue and white below, split at 32. A picture of 16 x 16 therefore lies
// wholly in the red part.
Rgba Quadrants(int x, int y) {
  // Flat areas, so the lossy JPEG keeps their colours closely.
  if (y < 32) return x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
  return x < 32 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
}

enum class Scans {
  kBaseline,
  kProgressive,       // libjpeg's usual script: ten scans for colour
  kEveryCoefficient,  // one scan per coefficient and component: 190
};

// Compresses into memory that libjpeg allocates and enlarges as needed, then copies it out and
// frees it. A greyscale file takes the red value alone as its brightness, so the green and blue
// quadrants turn black. Errors go to libjpeg's standard handler, which ends the process.
Bytes WriteJpeg(int w, int h, PixelFn pixel, bool grey = false,
                Scans scans = Scans::kBaseline) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // No chroma subsampling, as in the game's pictures.
  for (int c = 0; c < info.num_components; ++c) {
    // Full resolution for each component keeps colours from bleeding between neighbouring pixels.
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (scans == Scans::kProgressive) jpeg_simple_progression(&info);
  std::vector<jpeg_scan_info> script;
  if (scans == Scans::kEveryCoefficient) {
    // A progressive file sends the DC coefficients in scans of their own, and here one scan
    // carries them for all components. The zeroed fields mean coefficient 0 at full precision.
    jpeg_scan_info dc{};
    dc.comps_in_scan = info.num_components;
    for (int c = 0; c < info.num_components; ++c) dc.component_index[c] = c;
    script.push_back(dc);
    for (int c = 0; c < info.num_components; ++c) {
      // The AC coefficients may not share a scan between components, so each of the 63 gets its
      // own per component: 1 + 3 * 63 = 190 scans for colour, 1 + 63 = 64 for greyscale.
      for (int k = 1; k < DCTSIZE2; ++k) script.push_back({1, {c}, k, k, 0, 0});
    }
    // libjpeg keeps the pointer, not a copy, so the script has to live, unchanged, until
    // compression has finished.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  while (info.next_scanline < info.image_height) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < w; ++x) {
      Rgba p = pixel(x, y);
      if (grey) {
        row[static_cast<size_t>(x)] = p.r;
      } else {
        row[static_cast<size_t>(x) * 3] = p.r;
        row[static_cast<size_t>(x) * 3 + 1] = p.g;
        row[static_cast<size_t>(x) * 3 + 2] = p.b;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The size and the pointer are final once jpeg_finish_compress has run, and the buffer is the
  // caller's to free.
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// libpng's default flush expects a FILE behind the I/O pointer, but here that pointer is a Bytes
// vector, so an empty function is given instead.
void NoFlush(png_structp) {}

// color_type one of PNG_COLOR_TYPE_*; depth 8 or 16 (16 only for RGB/RGBA).
Bytes WritePng(int w, int h, PixelFn pixel, int color_type, int depth = 8,
               bool interlaced = false) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth,
               color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The order matches the index worked out for each pixel below: +1 for the right half and +2 for
  // the lower half. The pixel (40, 10) gets index 1, green. A palette file therefore shows the
  // quadrants whatever pixel function is passed.
  png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  const int channels = color_type == PNG_COLOR_TYPE_RGBA   ? 4
                       : color_type == PNG_COLOR_TYPE_RGB  ? 3
                                                           : 1;
  const int bytes_per_sample = depth / 8;
  std::vector<uint8_t> image(static_cast<size_t>(w) * h * channels * bytes_per_sample);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = image.data() + static_cast<size_t>(y) * w * channels * bytes_per_sample;
    // The row pointers point into one buffer that is not resized afterwards. libpng takes the
    // whole picture at once because an interlaced file needs several passes over it.
    rows[static_cast<size_t>(y)] = row;
    for (int x = 0; x < w; ++x) {
      Rgba p = pixel(x, y);
      uint8_t samples[4] = {p.r, p.g, p.b, p.a};
      if (color_type == PNG_COLOR_TYPE_PALETTE) {
        samples[0] = static_cast<uint8_t>((y < 32 ? 0 : 2) + (x < 32 ? 0 : 1));
      }
      for (int c = 0; c < channels; ++c) {
        for (int b = 0; b < bytes_per_sample; ++b) {
          // For 16-bit samples the same byte is written twice: 200 becomes 0xC8C8. Byte order then
          // makes no difference, and keeping the high byte gives 200 back.
          row[(x * channels + c) * bytes_per_sample + b] = samples[c];
        }
      }
    }
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The same JPEG declaring another size in its frame header.
Bytes WithJpegSize(Bytes jpeg, int w, int h) {
  // Steps from marker to marker after the two opening bytes. A segment's length is big-endian and
  // counts its own two bytes but not the marker's, hence the 2 added to it.
  for (size_t at = 2; at + 9 < jpeg.size() && jpeg[at] == 0xFF;
       at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
    // 0xC0 starts a baseline frame and 0xC2 a progressive one. After the marker, length and
    // precision byte comes the height, then the width, in 16 bits each, so 65500 still fits.
    if (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2) {
      jpeg[at + 5] = static_cast<uint8_t>(h >> 8);
      jpeg[at + 6] = static_cast<uint8_t>(h);
      jpeg[at + 7] = static_cast<uint8_t>(w >> 8);
      jpeg[at + 8] = static_cast<uint8_t>(w);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFF;
  while (n-- > 0) {
    c ^= *p++;
    // One bit at a time, low bit first: 0u - (c & 1) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void PutBig32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The same PNG declaring another size in its header (signature, then the
// header chunk: length, type, width, height, ..., checksum).
Bytes WithPngSize(Bytes png, int w, int h) {
  PutBig32(&png[16], static_cast<uint32_t>(w));
  PutBig32(&png[20], static_cast<uint32_t>(h));
  // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, and is stored
  // right after them at 29. With the old checksum the file could be refused as damaged before its
  // size was considered.
  PutBig32(&png[29], Crc32(&png[12], 17));
  return png;
}

// A PNG with a compressed-text chunk after its header that declares
// `declared` bytes, of which the file holds only a few before the image data.
Bytes WithTextChunk(Bytes png, uint32_t declared) {
  Bytes chunk(8 + 16, 0);
  PutBig32(&chunk[0], declared);
  std::memcpy(&chunk[4], "zTXt", 4);
  std::memcpy(&chunk[8], "Comment", 7);
  // The header chunk ends at 8 + 4 + 4 + 13 + 4 = 33. The inserted chunk has 16 bytes of data and
  // no checksum, so a larger declared length runs on into the chunks that follow.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

// Expands the packed colour with zero low bits, so a perfect 255 comes back as 248 in red and blue
// and 252 in green. The margin of 16 covers that loss and the JPEG's own.
bool Close565(uint16_t got, Rgba want) {
  int r = (got >> 11) << 3, g = ((got >> 5) & 0x3F) << 2, b = (got & 0x1F) << 3;
  return std::abs(r - want.r) <= 16 && std::abs(g - want.g) <= 16 && std::abs(b - want.b) <= 16;
}

TEST(JpegLoader, DecodesToRgb565) {
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "greyscale" : "colour");
    Bytes jpeg = WriteJpeg(64, 64, Quadrants, grey);
    plat::Surface s;
    ASSERT_TRUE(plat::DecodeJpeg(jpeg.data(), jpeg.size(), s));
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 64);
    ASSERT_EQ(s.pixels.size(), 64u * 64u);
    // The points lie well inside the quadrants, away from the edges at 32 where JPEG blurs one
    // colour into the next.
    for (int y : {4, 50}) {
      for (int x : {4, 50}) {
        Rgba want = Quadrants(x, y);
        if (grey) want.g = want.b = want.r;
        EXPECT_TRUE(Close565(s.Row(y)[x], want)) << x << ", " << y << ": " << s.Row(y)[x];
      }
    }
  }
}

TEST(PngLoader, EveryFormatDecodesToTheSameRgb565) {
  struct Case {
    const char* name;
    int color_type, depth;
    bool interlaced;
  } cases[] = {
      {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false},
      {"RGB 8", PNG_COLOR_TYPE_RGB, 8, false},
      {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"RGBA interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes png = WritePng(64, 64, Quadrants, c.color_type, c.depth, c.interlaced);
    plat::Surface s;
    ASSERT_TRUE(plat::DecodePng(png.data(), png.size(), s));
    ASSERT_EQ(s.width, 64);
    ASSERT_EQ(s.height, 64);
    for (int y = 0; y < 64; y += 7) {
      for (int x = 0; x < 64; x += 7) {
        Rgba p = Quadrants(x, y);
        ASSERT_EQ(s.Row(y)[x], plat::Rgb565(p.r, p.g, p.b)) << x << ", " << y;
      }
    }
  }
}

TEST(PngLoader, PixelsThatAreNotOpaqueBecomeTheKeyColour) {
  Bytes png = WritePng(4, 1, [](int x, int) {
    const Rgba row[4] = {{10, 200, 30, 255}, {10, 200, 30, 0}, {10, 200, 30, 127},
                         {10, 200, 30, 128}};
    return row[x];
  }, PNG_COLOR_TYPE_RGBA);
  plat::Surface s;
  // The caller sets the key before decoding, and the decoder writes that value for see-through
  // pixels. The limit lies between 127 and 128: alpha 127 gives the key, while 128 keeps the
  // colour.
  s.key = plat::Rgb565(0, 255, 0);
  ASSERT_TRUE(plat::DecodePng(png.data(), png.size(), s));
  const uint16_t colour = plat::Rgb565(10, 200, 30);
  EXPECT_EQ(s.Row(0)[0], colour);
  EXPECT_EQ(s.Row(0)[1], s.key);
  EXPECT_EQ(s.Row(0)[2], s.key);
  EXPECT_EQ(s.Row(0)[3], colour);
}

// Damaged copies of a good picture, each of which must fail whole.
std::vector<std::pair<const char*, Bytes>> Damaged(const Bytes& good, size_t body) {
  std::vector<std::pair<const char*, Bytes>> out;
  out.push_back({"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)});
  out.push_back({"last two bytes missing", Bytes(good.begin(), good.end() - 2)});
  out.push_back({"header only", Bytes(good.begin(), good.begin() + 20)});
  out.push_back({"signature only", Bytes(good.begin(), good.begin() + 8)});
  // Keeps the first `body` bytes and replaces the rest, at the same total length, with a fixed
  // byte sequence, so a failure can be repeated exactly.
  Bytes garbage(good.begin(), good.begin() + static_cast<long>(body));
  for (size_t i = body; i < good.size(); ++i) garbage.push_back(static_cast<uint8_t>(i * 131 + 7));
  out.push_back({"garbage after the header", garbage});
  return out;
}

TEST(JpegLoader, DamagedDataFails) {
  Bytes good = WriteJpeg(64, 64, Quadrants);
  std::vector<std::pair<const char*, Bytes>> cases = Damaged(good, 3);
  // JPEG carries no checksum: damage is only seen where it breaks the syntax.
  Bytes no_height = good;
  for (size_t i = 0; i + 5 < no_height.size(); ++i) {
    if (no_height[i] == 0xFF && no_height[i + 1] == 0xC0) {
      // The height is the two bytes after the marker, length and precision.
      no_height[i + 5] = no_height[i + 6] = 0;
      break;
    }
  }
  cases.push_back({"frame of height 0", no_height});
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    plat::Surface s;
    // A mark to show that a failed decode leaves the surface's size alone as well as its pixels.
    s.width = 7;
    EXPECT_FALSE(plat::DecodeJpeg(bytes.data(), bytes.size(), s));
    EXPECT_EQ(s.width, 7);
    EXPECT_TRUE(s.pixels.empty());
  }
}

TEST(PngLoader, DamagedDataFails) {
  Bytes good = WritePng(64, 64, Quadrants, PNG_COLOR_TYPE_RGBA);
  std::vector<std::pair<const char*, Bytes>> cases = Damaged(good, 8);
  Bytes flipped = good;
  // XOR with a value other than zero changes each of the sixteen bytes, so the damage cannot
  // cancel out by chance.
  for (size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i) flipped[i] ^= 0x5A;
  cases.push_back({"bytes flipped in the image data", flipped});
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    plat::Surface s;
    EXPECT_FALSE(plat::DecodePng(bytes.data(), bytes.size(), s));
    EXPECT_TRUE(s.pixels.empty());
  }
}

TEST(ImageLoaders, EveryTruncationFails) {
  const Bytes jpeg = WriteJpeg(64, 64, Quadrants);
  const Bytes png = WritePng(64, 64, Quadrants, PNG_COLOR_TYPE_RGB);
  // Starts with an empty input and stops short of the full length, so each prefix tried is
  // incomplete. Steps of 13 visit many different places within the segments without trying every
  // length.
  for (size_t n = 0; n < jpeg.size(); n += 13) {
    plat::Surface s;
    ASSERT_FALSE(plat::DecodeJpeg(jpeg.data(), n, s)) << n << " of " << jpeg.size();
  }
  for (size_t n = 0; n < png.size(); n += 13) {
    plat::Surface s;
    ASSERT_FALSE(plat::DecodePng(png.data(), n, s)) << n << " of " << png.size();
  }
}

TEST(ImageResources, MissingOrNonImageResourcesGiveMinusOne) {
  EXPECT_EQ(LoadImageResource("NO_SUCH", "PNG"), -1);
  EXPECT_EQ(LoadImageResource(nullptr, "PNG"), -1);
  EXPECT_EQ(LoadImageResource("BACK1", nullptr), -1);
  EXPECT_EQ(LoadImageResource("BACK1", "PNG"), -1);  // the name under another type
  EXPECT_EQ(LoadImageResource("ENDING", "TEXT"), -1);
}

TEST(ImageResources, TheGamesPicturesLoadWithTheirSizesAndTheKeyColour) {
  struct Case {
    const char* name;
    const char* type;
    int width, height;
  } cases[] = {
      {"BACK1", "JPEG", 640, 480}, {"BACK6", "JPEG", 640, 480}, {"LOGO", "JPEG", 640, 480},
      {"TITLE", "JPEG", 640, 480}, {"CHARA1", "PNG", 600, 780}, {"CHARA7", "PNG", 600, 780},
      {"CHIKARA", "PNG", 250, 62},
  };
  SetKeyColour(255, 0, 255);
  int loaded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A picture that is not built in is passed over instead of failing; if none was found, the
    // test reports itself skipped at the end.
    if (plat::FindEmbedded(c.name, c.type, nullptr) == nullptr) continue;
    int handle = LoadImageResource(c.name, c.type);
    ASSERT_NE(handle, -1);
    const plat::Surface* s = plat::FindImage(handle);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    EXPECT_EQ(s->key, plat::Rgb565(255, 0, 255));
    ++loaded;
  }
  // Comes before the skip, because GTEST_SKIP returns from the test and would leave the images
  // allocated.
  ShutdownPlatform();
  if (loaded == 0) GTEST_SKIP() << "the picture resources are not generated yet";
}

}  // namespace

namespace {

// Red and green repeat every 256 pixels because the coordinates are cut to a byte. Neighbouring
// pixels differ, unlike in the flat quadrants, which gives the encoders real detail to store.
Rgba Gradient(int x, int y) {
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255};
}

// Less than this is the libraries' own bookkeeping; a picture's buffers,
// even the smallest refused one, are megabytes.
constexpr uint64_t kBookkeepingBytes = 256 * 1024;

TEST(PictureBudget, PicturesPastTheBudgetAreRefusedBeforeAnythingIsAllocated) {
  const Bytes small_progressive = WriteJpeg(16, 16, Quadrants, false, Scans::kProgressive);
  const Bytes small_baseline = WriteJpeg(16, 16, Quadrants);
  const Bytes small_png = WritePng(16, 16, Quadrants, PNG_COLOR_TYPE_RGBA);
  // The side and the pixel count each one step past the budget.
  const int wide = plat::kMaxPictureSide + 1;
  // The division gives the number of full rows of 1280 pixels within the budget, and one more row
  // takes the picture past it.
  const int tall = static_cast<int>(plat::kMaxPicturePixels / 1280) + 1;
  struct Case {
    const char* name;
    Bytes bytes;
    bool png;
  } cases[] = {
      // Its whole-image coefficient buffers would take about 25 GB.
      {"progressive JPEG of 65500 x 65500", WithJpegSize(small_progressive, 65500, 65500), false},
      {"baseline JPEG of 65500 x 65500", WithJpegSize(small_baseline, 65500, 65500), false},
      {"progressive JPEG a column too wide", WithJpegSize(small_progressive, wide, 16), false},
      {"progressive JPEG a row past the pixels", WithJpegSize(small_progressive, 1280, tall), false},
      {"PNG of 65500 x 65500", WithPngSize(small_png, 65500, 65500), true},
      {"PNG a column too wide", WithPngSize(small_png, wide, 16), true},
      {"PNG a row past the pixels", WithPngSize(small_png, 1280, tall), true},
      // The library would set aside the whole declared text before reading it.
      {"PNG with a text chunk of 1 GB", WithTextChunk(small_png, 1u << 30), true},
      {"PNG with a text chunk past its data", WithTextChunk(small_png, 4096), true},
  };
  // Confirms that the file itself is tiny, so any large request could come only from the size it
  // declares.
  ASSERT_LT(cases[0].bytes.size(), 1000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Surface s;
    // Starts as true, so the check below passes only if a decoder really returned false.
    bool ok = true;
    const uint64_t bytes = heap::UseOf([&] {
      ok = c.png ? plat::DecodePng(c.bytes.data(), c.bytes.size(), s)
                 : plat::DecodeJpeg(c.bytes.data(), c.bytes.size(), s);
    }).requested;
    EXPECT_FALSE(ok);
    EXPECT_LT(bytes, kBookkeepingBytes);
  }
  // The count sees the decoders' allocations: an accepted picture of the
  // same few bytes costs its pixels at least.
  plat::Surface s;
  // Without this check the limit above would also hold if the counter missed the decoders'
  // requests. A 16 x 16 picture needs at least 16 * 16 * 2 = 512 bytes for its pixels.
  const uint64_t bytes = heap::UseOf([&] {
    EXPECT_TRUE(plat::DecodeJpeg(small_progressive.data(), small_progressive.size(), s));
  }).requested;
  EXPECT_GE(bytes, 16u * 16u * sizeof(uint16_t));
}

TEST(PictureBudget, PicturesAtTheBudgetDecode) {
  const int tall = static_cast<int>(plat::kMaxPicturePixels / 1280);
  // As many rows as the pixel budget allows at the greatest width, so this picture reaches both
  // limits together, up to the division's remainder.
  const int flat = static_cast<int>(plat::kMaxPicturePixels / plat::kMaxPictureSide);
  struct Case {
    const char* name;
    Bytes bytes;
    bool png;
    int width, height;
  } cases[] = {
      {"progressive JPEG", WriteJpeg(1280, tall, Gradient, false, Scans::kProgressive), false,
       1280, tall},
      {"progressive JPEG of the widest side",
       WriteJpeg(plat::kMaxPictureSide, flat, Gradient, false, Scans::kProgressive), false,
       plat::kMaxPictureSide, flat},
      {"interlaced PNG", WritePng(1280, tall, Gradient, PNG_COLOR_TYPE_RGBA, 16, true), true,
       1280, tall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Surface s;
    ASSERT_TRUE(c.png ? plat::DecodePng(c.bytes.data(), c.bytes.size(), s)
                      : plat::DecodeJpeg(c.bytes.data(), c.bytes.size(), s));
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
  }
}

TEST(PictureBudget, AProgressiveJpegOfTooManyScansIsRefused) {
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "greyscale" : "colour");
    const Bytes usual = WriteJpeg(64, 64, Quadrants, grey, Scans::kProgressive);
    const Bytes many = WriteJpeg(64, 64, Quadrants, grey, Scans::kEveryCoefficient);
    plat::Surface s;
    EXPECT_TRUE(plat::DecodeJpeg(usual.data(), usual.size(), s));
    // Greyscale has one DC and 63 AC scans, within the bound.
    EXPECT_EQ(plat::DecodeJpeg(many.data(), many.size(), s), grey);
  }
}

}  // namespace
