// Checks the embedded pictures and the credits text against what the game
// relies on: baseline 640 x 480 colour JPEGs, opaque RGBA sheets on exact
// magenta with art that stays inside its cells, and the credits' line format.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "resource_table.h"
#include "surface.h"

namespace {

struct Bytes {
  const unsigned char* data = nullptr;
  unsigned int size = 0;
};

// The size comes back through the pointer. A caller that reads the bytes directly checks `data`
// for null first.
Bytes Find(const char* name, const char* type) {
  Bytes b;
  b.data = plat::FindEmbedded(name, type, &b.size);
  return b;
}

int Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) {
  // The top byte is widened before its shift because a value of 0x80 or more, shifted by 24 as an
  // int, would reach the sign bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// ---- JPEG --------------------------------------------------------------------

struct FrameHeader {
  // It stays -1 when no frame header is found or the header is cut short, so the comparison with
  // 0xC0 fails.
  int marker = -1;  // 0xC0 for baseline
  int precision = 0, width = 0, height = 0, components = 0;
};

// The first start-of-frame segment, walking the marker segments from SOI.
FrameHeader ReadFrameHeader(Bytes b) {
  FrameHeader f;
  if (b.size < 4 || b.data[0] != 0xFF || b.data[1] != 0xD8) return f;
  unsigned int i = 2;
  // Marker and length take four bytes, so both can be read whenever the body is entered.
  while (i + 4 <= b.size && b.data[i] == 0xFF) {
    int marker = b.data[i + 1];
    int length = Be16(b.data + i + 2);
    // 0xC4, 0xC8 and 0xCC sit inside the start-of-frame range but mark Huffman tables, a reserved
    // extension and arithmetic conditioning.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC;
    if (sof) {
      // The fields read below end at offset 9: marker 2 bytes, length 2, precision 1, height 2,
      // width 2, components 1.
      if (i + 10 > b.size) return f;
      f.marker = marker;
      f.precision = b.data[i + 4];
      f.height = Be16(b.data + i + 5);
      f.width = Be16(b.data + i + 7);
      f.components = b.data[i + 9];
      return f;
    }
    // The length counts its own two bytes but not the marker's. A segment at 2 with length 16 puts
    // the next marker at 20. Even a length of 0 moves on by 2, so the walk ends.
    i += 2 + static_cast<unsigned int>(length);
  }
  return f;
}

const char* const kJpegNames[] = {"BACK1", "BACK2", "BACK3", "BACK4",
                                  "BACK5", "BACK6", "LOGO",  "TITLE"};

TEST(AssetPictures, JpegsAreBaselineColour640x480) {
  for (const char* name : kJpegNames) {
    SCOPED_TRACE(name);
    Bytes b = Find(name, "JPEG");
    ASSERT_NE(b.data, nullptr);
    FrameHeader f = ReadFrameHeader(b);
    EXPECT_EQ(f.marker, 0xC0) << "not a baseline (SOF0) frame";
    EXPECT_EQ(f.precision, 8);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 480);
    EXPECT_EQ(f.components, 3);
  }
}

// ---- PNG ---------------------------------------------------------------------

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colour_type = -1, interlace = -1;
};

Header ReadIhdr(Bytes b) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Header h;
  // 33 bytes are the signature (8), the chunk's length and type (4 + 4), its 13 bytes of data and
  // its checksum (4). The data therefore starts at 16. A failed check returns defaults that match
  // no expected sheet.
  if (b.size < 33 || std::memcmp(b.data, kSignature, 8) != 0 ||
      std::memcmp(b.data + 12, "IHDR", 4) != 0) {
    return h;
  }
  h.width = Be32(b.data + 16);
  h.height = Be32(b.data + 20);
  h.depth = b.data[24];
  h.colour_type = b.data[25];
  h.interlace = b.data[28];
  return h;
}

struct Rgba {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // 4 bytes a pixel
  // There is no bounds check: x and y must lie inside the decoded picture.
  const unsigned char* At(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
  bool IsKey(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  }
};

// Decodes through libpng's simplified API, independently of the platform's decoder. On failure
// width and height stay 0, which the caller's size assertions catch before any pixel is read.
Rgba Decode(Bytes b) {
  Rgba out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, b.data, b.size)) return out;
  // The format has to be set before PNG_IMAGE_SIZE, which derives the buffer size from it: 600 x
  // 780 x 4 = 1,872,000 bytes for a CHARA sheet.
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, the layout `At` computes its offsets for.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    out.pixels.clear();
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

struct SheetCase {
  const char* name;
  int width, height;
  // The grid need not match the sheet exactly: CHIKARA's four cells of 63 span 252 columns of a
  // 250-wide picture, and its 60-high row leaves two rows over.
  int cell_w, cell_h;  // the grid of cells the game cuts the sheet into
  int cells_x, cells_y;
};

const SheetCase kSheets[] = {
    {"CHARA1", 600, 780, 200, 390, 3, 2}, {"CHARA2", 600, 780, 200, 390, 3, 2},
    {"CHARA3", 600, 780, 200, 390, 3, 2}, {"CHARA4", 600, 780, 200, 390, 3, 2},
    {"CHARA5", 600, 780, 200, 390, 3, 2}, {"CHARA6", 600, 780, 200, 390, 3, 2},
    {"CHARA7", 600, 780, 200, 390, 3, 2}, {"CHIKARA", 250, 62, 63, 60, 4, 1},
};

TEST(AssetPictures, PngHeadersAreOpaqueRgbaOfTheRightSize) {
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(c.name);
    Bytes b = Find(c.name, "PNG");
    ASSERT_NE(b.data, nullptr);
    Header h = ReadIhdr(b);
    EXPECT_EQ(h.width, static_cast<uint32_t>(c.width));
    EXPECT_EQ(h.height, static_cast<uint32_t>(c.height));
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colour_type, 6) << "not RGBA";
    EXPECT_EQ(h.interlace, 0);
  }
}

// The 16-bit screen keys on RGB565 magenta, so an art pixel that only nearly
// matches would vanish too (and shows as a pink fringe where it doesn't).
bool NearlyKey(const unsigned char* p) {
  // For example, (250, 2, 250) packs to 0xF81F, the same as the key, and would vanish, while (210,
  // 40, 210) packs to 0xD15A and would be drawn pink. Exact magenta is excluded because it is the
  // background.
  return p[0] >= 200 && p[1] <= 60 && p[2] >= 200 && !(p[0] == 255 && p[1] == 0 && p[2] == 255);
}

TEST(AssetPictures, SheetsAreOpaqueOnExactMagentaWithArtInsideEachCell) {
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(c.name);
    Rgba img = Decode(Find(c.name, "PNG"));
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    int translucent = 0, nearly_key = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        // Stricter than DecodePng, which takes alpha of 128 and up as opaque.
        if (img.At(x, y)[3] != 255) ++translucent;
        if (NearlyKey(img.At(x, y))) ++nearly_key;
      }
    }
    EXPECT_EQ(translucent, 0);
    EXPECT_EQ(nearly_key, 0);
    // Every cell holds art, and its outermost ring is background, so no
    // figure or icon spills into a neighbour's cell.
    for (int cy = 0; cy < c.cells_y; ++cy) {
      for (int cx = 0; cx < c.cells_x; ++cx) {
        SCOPED_TRACE("cell " + std::to_string(cx) + "," + std::to_string(cy));
        int x0 = cx * c.cell_w, y0 = cy * c.cell_h;
        // Both bounds are inclusive. The clip matters for CHIKARA's last cell: x0 = 189, 189 + 63
        // = 252 is cut to 250, and x1 = 249, so its ring is the picture's real edge.
        int x1 = std::min(x0 + c.cell_w, img.width) - 1, y1 = y0 + c.cell_h - 1;
        int art = 0, ring_art = 0;
        for (int y = y0; y <= y1; ++y) {
          for (int x = x0; x <= x1; ++x) {
            if (img.IsKey(x, y)) continue;
            ++art;
            if (x == x0 || x == x1 || y == y0 || y == y1) ++ring_art;
          }
        }
        // About a tenth of the cell must be art: over 7741 pixels for a 200 x 390 cell.
        EXPECT_GT(art, (x1 - x0) * (y1 - y0) / 10);
        EXPECT_EQ(ring_art, 0);
      }
    }
    // Rows below the cells (CHIKARA's 60 and 61) are never shown: background.
    for (int y = c.cells_y * c.cell_h; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) EXPECT_TRUE(img.IsKey(x, y)) << x << "," << y;
    }
  }
}

// Once the platform decodes pictures, it must agree on size and key colour.
TEST(AssetPictures, PlatformDecodesSheetsWithTheKeyBackground) {
  // Must precede the loads, since an image takes the key colour current when it is loaded.
  SetKeyColour(255, 0, 255);
  int probe = LoadImageResource("CHARA1", "PNG");
  if (probe < 0) GTEST_SKIP() << "the platform's image loader is not in yet";
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(c.name);
    int handle = LoadImageResource(c.name, "PNG");
    // Loading only checks the header; this call does the decoding. A refused load gives -1, which
    // comes back as nullptr.
    const plat::Surface* s = plat::FindImage(handle);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    EXPECT_EQ(s->Row(0)[0], plat::Rgb565(255, 0, 255));
    EXPECT_EQ(s->Row(s->height - 1)[s->width - 1], plat::Rgb565(255, 0, 255));
  }
  for (const char* name : kJpegNames) {
    SCOPED_TRACE(name);
    const plat::Surface* s = plat::FindImage(LoadImageResource(name, "JPEG"));
    ASSERT_NE(s, nullptr);
    // A picture damaged past its header still yields a surface, but one of width 0, so the size
    // checks also prove the decoding succeeded.
    EXPECT_EQ(s->width, 640);
    EXPECT_EQ(s->height, 480);
  }
}

// ---- The credits text ----------------------------------------------------------

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

TEST(AssetCredits, SeventySevenCrLfLinesThenTheEndMark) {
  Bytes b = Find("ENDING", "TEXT");
  ASSERT_NE(b.data, nullptr);
  ASSERT_GT(b.size, 0u);
  EXPECT_EQ(b.size, 695u);
  EXPECT_EQ(b.data[b.size - 1], '@') << "the end mark is the very last byte";

  std::vector<std::string> lines;
  std::string line;
  unsigned int i = 0;
  while (i < b.size) {
    // '@' ends the text only at the start of a line. Its code, 0x40, is also a valid trail byte,
    // as in the ideographic space 0x81 0x40, so one inside a line must not stop the scan.
    if (line.empty() && b.data[i] == '@') break;
    if (b.data[i] == '\r' && i + 1 < b.size && b.data[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      i += 2;
      continue;
    }
    EXPECT_NE(b.data[i], '\r') << "lone CR in line " << lines.size();
    EXPECT_NE(b.data[i], '\n') << "lone LF in line " << lines.size();
    line.push_back(static_cast<char>(b.data[i]));
    ++i;
  }
  EXPECT_EQ(i, b.size - 1) << "text after the end mark, or an early one";
  // Text before the end mark without a closing CR LF would be left over here.
  EXPECT_TRUE(line.empty());
  ASSERT_EQ(lines.size(), 77u);

  EXPECT_EQ(lines[0], "\x83\x4E\x83\x8A\x83\x41\x81\x5B\x81\x49");  // クリアー！
  int empty = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE("line " + std::to_string(n));
    if (lines[n].empty()) ++empty;
    EXPECT_LE(lines[n].size(), 32u) << "wider than the screen at size 32";
    // Whole characters only: a lead byte always has its trail byte.
    for (size_t k = 0; k < lines[n].size(); ++k) {
      if (IsLeadByte(static_cast<unsigned char>(lines[n][k]))) {
        ASSERT_LT(k + 1, lines[n].size());
        ++k;
      }
    }
  }
  EXPECT_EQ(empty, 45);

  const std::string& last = lines.back();
  int ideographic_spaces = 0;
  for (size_t k = 0; k < last.size(); ++k) {
    if (!IsLeadByte(static_cast<unsigned char>(last[k]))) continue;
    // Reading k + 1 stays inside the line: the loop above has already asserted that each lead byte
    // has a trail byte.
    if (last[k] == '\x81' && last[k + 1] == '\x40') ++ideographic_spaces;
    ++k;
  }
  EXPECT_EQ(ideographic_spaces, 3);
}

}  // namespace
