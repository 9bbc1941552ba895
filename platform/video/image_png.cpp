// PNG resources through libpng, read from memory by our own read function.
// Every format is brought to 8-bit RGBA; alpha only decides opaque or not,
// and the pixels that are not become the image's key colour. A picture past
// the budget is refused from its header before its rows are allocated, and
// a chunk that runs past the file or past the chunk budget before libpng
// sees it.
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "image_decode.h"

namespace plat {

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->size - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

// No chunk of ours but the picture data is larger than a few kilobytes; a
// text or profile chunk past this is refused, as is a file of many chunks.
constexpr png_alloc_size_t kMaxChunkBytes = 256 * 1024;
constexpr png_uint_32 kMaxAncillaryChunks = 64;

// Every chunk up to the end marker lies inside the file, and none but the
// image data is past the chunk budget. libpng sets aside a text chunk's whole
// declared length before it reads a byte of it, whatever its own limits say,
// so a file of a few bytes could have it reserve gigabytes.
bool ChunksFit(const uint8_t* data, size_t size) {
  for (size_t at = 8; size - at >= 8;) {
    const uint32_t length = static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 |
                            data[at + 2] << 8 | data[at + 3];
    const uint8_t* type = data + at + 4;
    if (length > size - at - 8 || size - at - 8 - length < 4) return false;
    if (std::memcmp(type, "IDAT", 4) != 0 && length > kMaxChunkBytes) return false;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + static_cast<size_t>(length);
  }
  return true;
}

void Warning(png_structp, png_const_charp) {}
[[noreturn]] void Error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// Everything the decoding touches lives here, outside the frame that calls
// setjmp, so nothing is left in an indeterminate state by the jump.
struct PngJob {
  Reader reader;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  Surface image;
  bool header_only = false;  // stop once the header has been read and checked
};

bool Run(PngJob& job) {
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
  if (job.png == nullptr) return false;
  job.info = png_create_info_struct(job.png);
  if (job.info == nullptr) {
    png_destroy_read_struct(&job.png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(job.png)) != 0) {
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return false;
  }
  png_set_user_limits(job.png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(job.png, kMaxChunkBytes);
  png_set_chunk_cache_max(job.png, kMaxAncillaryChunks);
  png_set_read_fn(job.png, &job.reader, ReadBytes);
  png_read_info(job.png, job.info);
  const png_uint_32 declared_width = png_get_image_width(job.png, job.info);
  const png_uint_32 declared_height = png_get_image_height(job.png, job.info);
  if (!PictureFits(declared_width, declared_height)) png_error(job.png, "too large");
  if (job.header_only) {
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return true;
  }
  const int width = static_cast<int>(declared_width);
  const int height = static_cast<int>(declared_height);
  png_set_expand(job.png);
  png_set_strip_16(job.png);
  png_set_gray_to_rgb(job.png);
  png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  if (png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * 4) {
    png_error(job.png, "unexpected layout");
  }
  job.rgba.resize(static_cast<size_t>(width) * height * 4);
  job.rows.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    job.rows[static_cast<size_t>(y)] = job.rgba.data() + static_cast<size_t>(y) * width * 4;
  }
  png_read_image(job.png, job.rows.data());
  png_read_end(job.png, nullptr);
  png_destroy_read_struct(&job.png, &job.info, nullptr);

  job.image.width = width;
  job.image.height = height;
  job.image.pixels.resize(static_cast<size_t>(width) * height);
  const uint8_t* in = job.rgba.data();
  for (uint16_t& px : job.image.pixels) {
    px = in[3] >= 128 ? Rgb565(in[0], in[1], in[2]) : job.image.key;
    in += 4;
  }
  return true;
}

}  // namespace

bool LooksLikePng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool ProbePng(const uint8_t* data, size_t size) {
  if (data == nullptr || !LooksLikePng(data, size) || !ChunksFit(data, size)) return false;
  PngJob job;
  job.reader = {data, size, 0};
  job.header_only = true;
  return Run(job);
}

bool DecodePng(const uint8_t* data, size_t size, Surface& out) {
  if (data == nullptr || !LooksLikePng(data, size) || !ChunksFit(data, size)) return false;
  PngJob job;
  job.reader = {data, size, 0};
  job.image.key = out.key;
  if (!Run(job)) return false;
  out.width = job.image.width;
  out.height = job.image.height;
  out.pixels = std::move(job.image.pixels);
  return true;
}

}  // namespace plat
