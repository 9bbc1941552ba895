// Writes the fuzzers' generated seeds: small pictures, sounds, tunes and
// texts in every form the decoders read (progressive and arithmetic JPEG,
// PNG of every colour type, depth and interlacing, WAVE of every encoding,
// MIDI of every format and time division), so that each fuzzer starts deep
// inside the libraries instead of at the forms our own assets happen to use.
// Each seed is decoded by our own code as it is written; one it refuses
// stops the run, unless it is meant to be refused.
// Usage: make_seeds CORPUS_DIR (seeds go to CORPUS_DIR/<fuzzer>/gen-*)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <iconv.h>
#include <jpeglib.h>
#include <png.h>
#include <sndfile.h>

#include "image_decode.h"
#include "midi_file.h"
#include "soundfont_fixture.h"
#include "wave_decode.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string corpus;
int failures = 0;

void Save(const char* fuzzer, const std::string& name, const Bytes& bytes) {
  const std::string path = corpus + "/" + fuzzer + "/gen-" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void Expect(bool ok, const std::string& name) {
  if (ok) return;
  std::fprintf(stderr, "make_seeds: our decoder does not take %s as it should\n", name.c_str());
  ++failures;
}

// ---- JPEG

struct JpegForm {
  const char* name;
  bool grey = false;
  int subsampling = 1;  // 2: chroma halved both ways
  bool progressive = false;
  bool arithmetic = false;
  bool optimized = false;
  int restart_rows = 0;
};

Bytes WriteJpeg(const JpegForm& form, int w, int h) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = form.grey ? 1 : 3;
  info.in_color_space = form.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 80, TRUE);
  if (!form.grey) {
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = form.subsampling;
  }
  if (form.progressive) jpeg_simple_progression(&info);
  info.arith_code = form.arithmetic;
  info.optimize_coding = form.optimized;
  info.restart_in_rows = form.restart_rows;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row.data() + x * info.input_components;
      p[0] = static_cast<uint8_t>(x * 255 / w);
      if (!form.grey) {
        p[1] = static_cast<uint8_t>(y * 255 / h);
        p[2] = static_cast<uint8_t>((x / 4 + y / 4) % 2 ? 220 : 30);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// A JPEG's frame header changed to declare another size.
Bytes WithJpegSize(Bytes jpeg, int w, int h) {
  for (size_t at = 2; at + 9 < jpeg.size() && jpeg[at] == 0xFF;
       at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
    if (jpeg[at + 1] >= 0xC0 && jpeg[at + 1] <= 0xCA && jpeg[at + 1] != 0xC4 &&
        jpeg[at + 1] != 0xC8) {
      const uint8_t size[4] = {static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                               static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
      std::memcpy(&jpeg[at + 5], size, 4);
      break;
    }
  }
  return jpeg;
}

void JpegSeeds() {
  const JpegForm forms[] = {
      {"baseline-444"},
      {"baseline-420", false, 2},
      {"grey", true},
      {"progressive-444", false, 1, true},
      {"progressive-420", false, 2, true},
      {"progressive-grey", true, 1, true},
      {"arithmetic", false, 2, false, true},
      {"arithmetic-progressive", false, 1, true, true},
      {"optimized", false, 1, false, false, true},
      {"restarts", false, 2, false, false, false, 1},
      {"progressive-restarts", false, 1, true, false, false, 1},
  };
  for (const JpegForm& form : forms) {
    // Sides that are not whole blocks, so the edge blocks are partial.
    const Bytes bytes = WriteJpeg(form, 37, 21);
    plat::Surface s;
    Expect(plat::DecodeJpeg(bytes.data(), bytes.size(), s), form.name);
    Save("jpeg_fuzzer", std::string(form.name) + ".jpg", bytes);
  }
  // Past the budget, to be refused from the header.
  const Bytes huge = WithJpegSize(WriteJpeg(forms[3], 16, 16), 65500, 65500);
  plat::Surface s;
  Expect(!plat::DecodeJpeg(huge.data(), huge.size(), s), "the 65500 x 65500 JPEG");
  Save("jpeg_fuzzer", "progressive-65500.jpg", huge);
}

// ---- PNG

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

int Channels(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGBA:
      return 4;
    default:
      return 1;
  }
}

Bytes WritePng(int color_type, int depth, bool interlaced, bool transparency, bool extras) {
  const int w = 13, h = 11;  // odd, so that every interlace pass is partial
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, w, h, depth, color_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int levels = 1 << std::min(depth, 8);
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    for (int i = 0; i < levels; ++i) {
      palette[i] = {static_cast<png_byte>(i * 255 / (levels - 1)), static_cast<png_byte>(i * 7),
                    static_cast<png_byte>(255 - i)};
    }
    png_set_PLTE(png, info, palette, levels);
  }
  if (transparency) {
    png_byte alpha[2] = {0, 128};
    png_color_16 key{};
    key.gray = 1;
    key.red = key.green = key.blue = 1;
    png_set_tRNS(png, info, alpha, color_type == PNG_COLOR_TYPE_PALETTE ? 2 : 0,
                 color_type == PNG_COLOR_TYPE_PALETTE ? nullptr : &key);
  }
  if (extras) {
    png_set_gAMA(png, info, 0.45455);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("fuzz seed");
    png_set_text(png, info, &text, 1);
  }
  png_write_info(png, info);
  const int channels = Channels(color_type);
  const size_t row_bytes = (static_cast<size_t>(w) * channels * depth + 7) / 8;
  std::vector<uint8_t> image(row_bytes * h);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) {
    rows[y] = image.data() + row_bytes * y;
    // Any bits will do: the palette has an entry for every index.
    for (size_t i = 0; i < row_bytes; ++i) rows[y][i] = static_cast<uint8_t>(i * 37 + y * 11);
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void PngSeeds() {
  struct Form {
    const char* name;
    int color_type;
    int depths[5];
  } forms[] = {
      {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
      {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
      {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
      {"rgba", PNG_COLOR_TYPE_RGBA, {8, 16}},
      {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
  };
  for (const Form& form : forms) {
    for (int depth : form.depths) {
      if (depth == 0) break;
      for (bool interlaced : {false, true}) {
        const bool keyed = form.color_type == PNG_COLOR_TYPE_PALETTE ||
                           form.color_type == PNG_COLOR_TYPE_GRAY ||
                           form.color_type == PNG_COLOR_TYPE_RGB;
        for (bool transparency : {false, keyed}) {
          const std::string name = std::string(form.name) + "-" + std::to_string(depth) +
                                   (interlaced ? "-interlaced" : "") +
                                   (transparency ? "-trns" : "");
          const Bytes bytes =
              WritePng(form.color_type, depth, interlaced, transparency, depth == 8);
          plat::Surface s;
          Expect(plat::DecodePng(bytes.data(), bytes.size(), s), name);
          Save("png_fuzzer", name + ".png", bytes);
          if (!keyed) break;
        }
      }
    }
  }
}

// ---- WAVE

std::vector<short> Tone(int rate, int channels) {
  const int frames = rate / 8;  // an eighth of a second
  std::vector<short> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    for (int c = 0; c < channels; ++c) {
      samples[static_cast<size_t>(i) * channels + c] =
          static_cast<short>(12000 * std::sin(2 * M_PI * (440 + 300 * c) * t * (1 + t)));
    }
  }
  return samples;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the tone through libsndfile into a file and gives back its bytes.
Bytes Encode(int format, int rate, int channels) {
  const std::string path = corpus + "/.encoding";
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return {};
  const std::vector<short> tone = Tone(rate, channels);
  sf_writef_short(file, tone.data(), static_cast<sf_count_t>(tone.size() / channels));
  sf_close(file);
  Bytes bytes = ReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

// libsndfile writes MPEG Layer-3 only as a bare stream; this wraps one in a
// RIFF WAVE as Windows' codec writes it (format tag 0x55 and a "fact" chunk).
Bytes Mp3InWave(int rate) {
  const Bytes stream = Encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, 1);
  if (stream.empty()) return {};
  const uint32_t kbps = 32;
  Bytes fmt;
  Put16(fmt, 0x55);  // MPEG Layer-3
  Put16(fmt, 1);
  Put32(fmt, static_cast<uint32_t>(rate));
  Put32(fmt, kbps * 1000 / 8);
  Put16(fmt, 1);                                               // block align
  Put16(fmt, 0);                                               // bits per sample
  Put16(fmt, 12);                                              // extra bytes:
  Put16(fmt, 1);                                               // MPEGLAYER3_ID_MPEG
  Put32(fmt, 2);                                               // MPEGLAYER3_FLAG_PADDING_OFF
  Put16(fmt, static_cast<uint32_t>(72 * kbps * 1000 / rate));  // frame bytes
  Put16(fmt, 1);                                               // frames per block
  Put16(fmt, 0);                                               // codec delay
  Bytes fact;
  Put32(fact, static_cast<uint32_t>(rate / 8));
  Bytes body = {'W', 'A', 'V', 'E'};
  PutChunk(body, "fmt ", fmt);
  PutChunk(body, "fact", fact);
  PutChunk(body, "data", stream);
  Bytes out = {'R', 'I', 'F', 'F'};
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void WaveSeeds() {
  struct Form {
    const char* name;
    int encoding;
    int rate, channels;
  } forms[] = {
      {"u8-8000", SF_FORMAT_PCM_U8, 8000, 1},
      {"u8-22050-stereo", SF_FORMAT_PCM_U8, 22050, 2},
      {"s16-44100", SF_FORMAT_PCM_16, 44100, 1},
      {"s16-22050-stereo", SF_FORMAT_PCM_16, 22050, 2},
      {"s24-11025", SF_FORMAT_PCM_24, 11025, 1},
      {"float-8000", SF_FORMAT_FLOAT, 8000, 1},
      {"gsm-44100", SF_FORMAT_GSM610, 44100, 1},
      {"gsm-22050", SF_FORMAT_GSM610, 22050, 1},
      {"gsm-8000", SF_FORMAT_GSM610, 8000, 1},
      {"ima-adpcm-22050", SF_FORMAT_IMA_ADPCM, 22050, 1},
      {"ms-adpcm-11025-stereo", SF_FORMAT_MS_ADPCM, 11025, 2},
      {"ulaw-8000", SF_FORMAT_ULAW, 8000, 1},
      {"alaw-8000", SF_FORMAT_ALAW, 8000, 1},
  };
  for (const Form& form : forms) {
    const Bytes bytes = Encode(SF_FORMAT_WAV | form.encoding, form.rate, form.channels);
    Expect(plat::DecodeWave(bytes.data(), bytes.size(), 44100).has_value(), form.name);
    Save("wave_fuzzer", std::string(form.name) + ".wav", bytes);
  }
  for (int rate : {22050, 11025}) {
    const std::string name = "mp3-" + std::to_string(rate);
    const Bytes bytes = Mp3InWave(rate);
    Expect(plat::DecodeWave(bytes.data(), bytes.size(), 44100).has_value(), name);
    Save("wave_fuzzer", name + ".wav", bytes);
  }
}

// ---- MIDI

void PutBig(Bytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutVlq(Bytes& out, uint32_t v) {
  uint8_t groups[4];
  int n = 0;
  do {
    groups[n++] = v & 0x7F;
    v >>= 7;
  } while (v != 0 && n < 4);
  while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

// Track bodies as (delta, bytes) pairs; bytes without a status byte run on
// the last one.
struct Track {
  Bytes body;
  Track& At(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    PutVlq(body, delta);
    body.insert(body.end(), bytes);
    return *this;
  }
  Track& Meta(uint32_t delta, uint8_t type, const std::string& data) {
    PutVlq(body, delta);
    body.push_back(0xFF);
    body.push_back(type);
    PutVlq(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    return *this;
  }
  Track& Sysex(uint32_t delta, uint8_t status, const Bytes& data) {
    PutVlq(body, delta);
    body.push_back(status);
    PutVlq(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    return *this;
  }
  Track& End() { return Meta(0, 0x2F, ""); }
};

Bytes Smf(int format, uint16_t division, const std::vector<Track>& tracks, int extra_header = 0,
          bool foreign_chunk = false) {
  Bytes out = {'M', 'T', 'h', 'd'};
  PutBig(out, 6 + extra_header, 4);
  PutBig(out, format, 2);
  PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBig(out, division, 2);
  out.insert(out.end(), extra_header, 0);
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (foreign_chunk && i == 1) {
      out.insert(out.end(), {'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3});
    }
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBig(out, static_cast<uint32_t>(tracks[i].body.size()), 4);
    out.insert(out.end(), tracks[i].body.begin(), tracks[i].body.end());
  }
  return out;
}

std::string Tempo(uint32_t micros_per_quarter) {
  return {static_cast<char>(micros_per_quarter >> 16), static_cast<char>(micros_per_quarter >> 8),
          static_cast<char>(micros_per_quarter)};
}

// A phrase on one channel: bank and program, notes in running status, ended
// by note-ons of velocity 0, and the other channel messages once each.
Track Phrase(uint8_t channel) {
  Track t;
  t.At(0, {static_cast<uint8_t>(0xB0 | channel), 0, 1})
      .At(0, {32, 0})
      .At(0, {static_cast<uint8_t>(0xC0 | channel), 19})
      .At(0, {static_cast<uint8_t>(0x90 | channel), 60, 100})
      .At(0, {64, 90})
      .At(240, {60, 0})
      .At(0, {64, 0})
      .At(0, {static_cast<uint8_t>(0xE0 | channel), 0, 0x50})
      .At(0, {static_cast<uint8_t>(0xD0 | channel), 40})
      .At(0, {static_cast<uint8_t>(0xA0 | channel), 62, 30})
      .At(0, {static_cast<uint8_t>(0x80 | channel), 62, 0})
      .At(20000, {static_cast<uint8_t>(0x90 | channel), 67, 80})
      .At(480, {static_cast<uint8_t>(0x80 | channel), 67, 64});
  return t;
}

void MidiSeeds() {
  Track conductor;
  conductor.Meta(0, 0x03, "conductor")
      .Meta(0, 0x58, std::string("\x04\x02\x18\x08", 4))
      .Meta(0, 0x59, std::string("\x00\x00", 2))
      .Meta(0, 0x51, Tempo(500000))
      .Meta(960, 0x51, Tempo(300000))
      .Meta(0, 0x7F, "\x43\x7B\x01")
      .End();
  Track with_sysex = Phrase(0);
  with_sysex
      .Sysex(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})   // General MIDI on
      .Sysex(0, 0xF0, {0x43, 0x10, 0x4C})               // split: first part
      .Sysex(10, 0xF7, {0x00, 0x00, 0x7E, 0x00, 0xF7})  // and the rest
      .Sysex(0, 0xF7, {0xF8})                           // an escape
      .End();
  Track drums = Phrase(9);
  drums.End();
  Track single = Phrase(3);
  single.Meta(0, 0x51, Tempo(400000)).Meta(0, 0x01, "text").End();
  Track late = Phrase(3);
  late.Meta(0x200000, 0x01, "a delta of four bytes").End();
  struct Seed {
    const char* name;
    Bytes bytes;
  } seeds[] = {
      {"format0.mid", Smf(0, 480, {single})},
      {"format0-late.mid", Smf(0, 480, {late})},
      {"format1.mid", Smf(1, 480, {conductor, with_sysex, drums})},
      {"format2.mid", Smf(2, 96, {single, drums})},
      {"smpte-25.mid", Smf(1, 0xE728, {conductor, single})},  // 25 fps x 40
      {"smpte-2997.mid", Smf(0, 0xE350, {single})},           // 29.97 fps x 80
      {"smpte-24.mid", Smf(0, 0xE804, {single})},             // 24 fps x 4
      {"smpte-30.mid", Smf(0, 0xE264, {drums})},              // 30 fps x 100
      {"long-header.mid", Smf(1, 192, {conductor, drums}, 4, true)},
  };
  for (const Seed& seed : seeds) {
    Expect(plat::ParseMidiFile(seed.bytes.data(), seed.bytes.size()).has_value(), seed.name);
    Save("midi_fuzzer", seed.name, seed.bytes);
  }
}

// ---- Shift-JIS text

// The text fuzzer's input: one byte of text size and target, one each of
// x and y, then the text.
void TextSeeds() {
  const char* texts[] = {
      "倒しました！", "やられました。", "まさお",  "ＭＳ 明朝", "HP 1234 / 9999",
      "①②③Ⅰ㈱№",      "纊褜鍈",         "～－∥￢", "ｶﾀｶﾅ ﾊﾝｶｸ", "漢字と かな と ASCII",
  };
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    Expect(false, "CP932 through iconv");
    return;
  }
  int n = 0;
  for (const char* text : texts) {
    char out[256];
    char* in_ptr = const_cast<char*>(text);
    char* out_ptr = out;
    size_t in_left = std::strlen(text), out_left = sizeof out;
    const bool whole = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1);
    Expect(whole && in_left == 0, text);
    Bytes bytes = {static_cast<uint8_t>(n), static_cast<uint8_t>(n * 13),
                   static_cast<uint8_t>(n * 7)};
    bytes.insert(bytes.end(), out, out_ptr);
    Save("text_fuzzer", "text-" + std::to_string(n++), bytes);
  }
  iconv_close(cd);
  // Bytes that are no character: a lead byte cut off, a lead before a byte
  // that cannot trail, bytes that lead nothing, a NUL inside.
  const Bytes odd[] = {
      {1, 0, 0, 'A', 0x82},
      {2, 0xF0, 0x10, 0x82, 0x20, 0x82, 0xA0},
      {3, 0x40, 0x80, 0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x7F},
      {4, 0x00, 0x00, 0x88, 0x9F, 0x00, 0x88, 0x9F},
  };
  for (const Bytes& bytes : odd) Save("text_fuzzer", "odd-" + std::to_string(n++), bytes);
}

// ---- Soundfont: the tests' small font whole, and cut to one note.

void SoundfontSeeds() {
  const plat::SoundfontIndex tiny = fixture::TinySoundfont();
  const Bytes whole = fixture::WholeFontBytes(tiny);
  Expect(plat::ReadSoundfontIndex(plat::MemorySource(whole)).has_value(), "the small soundfont");
  Save("soundfont_fuzzer", "tiny.sf2", whole);
  const auto one = plat::TrimSoundfont(tiny, {}, {{{0, 0}, 40, 100}});
  Bytes cut(one->Size());
  one->Read(0, cut.data(), cut.size());
  Save("soundfont_fuzzer", "one-note.sf2", cut);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_DIR\n");
    return 2;
  }
  corpus = argv[1];
  JpegSeeds();
  PngSeeds();
  WaveSeeds();
  MidiSeeds();
  TextSeeds();
  SoundfontSeeds();
  return failures == 0 ? 0 : 1;
}
