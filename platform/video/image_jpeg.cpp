// JPEG resources through libjpeg, read from memory. libjpeg reports errors by
// calling error_exit, which jumps back here; warnings (a truncated stream
// among them) count as failures too, so a damaged picture never half-loads.
// A picture past the budget is refused from its header, before libjpeg makes
// its buffers, and libjpeg's memory and a progressive picture's scans are
// bounded besides.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "image_decode.h"

namespace plat {

namespace {

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;  // counted, never printed
}

void OutputMessage(j_common_ptr) {}

// A progressive picture keeps the coefficients of the whole image while its
// scans arrive: at the budget and without subsampling, two bytes for each of
// three components of each pixel, about 7 MiB. Twice that is room enough;
// libjpeg fails with an error rather than go past it.
constexpr long kJpegMemoryLimit = 16L << 20;
// Encoders write about ten scans; each one costs a pass over the picture,
// so a stream of thousands of tiny scans would take minutes.
constexpr long kMaxJpegScans = 64;

void CountScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) ErrorExit(info);
}

// Everything the decoding touches lives here, outside the frame that calls
// setjmp, so nothing is left in an indeterminate state by the jump.
struct JpegJob {
  const uint8_t* data;
  size_t size;
  jpeg_decompress_struct info;
  ErrorManager error;
  jpeg_progress_mgr progress;
  std::vector<uint8_t> row;
  Surface image;
  bool header_only = false;  // stop once the header has been read and checked
};

bool Run(JpegJob& job) {
  job.info.err = jpeg_std_error(&job.error.mgr);
  job.error.mgr.error_exit = ErrorExit;
  job.error.mgr.emit_message = EmitMessage;
  job.error.mgr.output_message = OutputMessage;
  if (setjmp(job.error.jump) != 0) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  jpeg_create_decompress(&job.info);
  job.info.mem->max_memory_to_use = kJpegMemoryLimit;
  job.progress.progress_monitor = CountScans;
  job.info.progress = &job.progress;
  jpeg_mem_src(&job.info, job.data, static_cast<unsigned long>(job.size));
  if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK ||
      !PictureFits(job.info.image_width, job.info.image_height)) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  if (job.header_only) {
    jpeg_destroy_decompress(&job.info);
    return true;
  }
  job.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&job.info);
  const int width = static_cast<int>(job.info.output_width);
  const int height = static_cast<int>(job.info.output_height);
  if (!PictureFits(job.info.output_width, job.info.output_height) ||
      job.info.output_components != 3) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  job.row.resize(static_cast<size_t>(width) * 3);
  job.image.width = width;
  job.image.height = height;
  job.image.pixels.resize(static_cast<size_t>(width) * height);
  while (job.info.output_scanline < job.info.output_height) {
    const int y = static_cast<int>(job.info.output_scanline);
    JSAMPROW rows[1] = {job.row.data()};
    if (jpeg_read_scanlines(&job.info, rows, 1) != 1) break;
    uint16_t* out = job.image.Row(y);
    const uint8_t* in = job.row.data();
    for (int x = 0; x < width; ++x, in += 3) out[x] = Rgb565(in[0], in[1], in[2]);
  }
  const bool whole = job.info.output_scanline == job.info.output_height;
  if (whole) jpeg_finish_decompress(&job.info);
  const bool clean = whole && job.error.mgr.num_warnings == 0;
  jpeg_destroy_decompress(&job.info);
  return clean;
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ProbeJpeg(const uint8_t* data, size_t size) {
  if (data == nullptr || !LooksLikeJpeg(data, size)) return false;
  JpegJob job{};
  job.data = data;
  job.size = size;
  job.header_only = true;
  return Run(job);
}

bool DecodeJpeg(const uint8_t* data, size_t size, Surface& out) {
  if (data == nullptr || !LooksLikeJpeg(data, size)) return false;
  JpegJob job{};
  job.data = data;
  job.size = size;
  if (!Run(job)) return false;
  out.width = job.image.width;
  out.height = job.image.height;
  out.pixels = std::move(job.image.pixels);
  return true;
}

}  // namespace plat
