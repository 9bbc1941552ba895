/*
 * Turns the bytes of a SoundFont 2 into an index: the tables are parsed into memory, the sample
 * data is noted by offset and length only. ReadSoundfontIndex lists the top chunks, opens the LIST
 * ones, then looks up what it needs by id, parses it into records and checks the references
 * between them. Reads go through a ByteSource, so a file and a block of memory are handled alike.
 * The checks lean on their order: lists are known to be non-empty before their closing record is
 * looked at. A required table that is missing or fails its check gives nullopt, never a partial
 * index.
 */
#include "soundfont_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace plat {
namespace {

// Owns the descriptor and closes it, hence no copies: a second owner would close it twice. The
// size is the one taken at opening.
class FileSource : public ByteSource {
 public:
  FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { close(fd_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t at, void* into, size_t size) const override {
    // Two tests instead of one on at + size, which could wrap; once at <= size_ holds, size_ - at
    // cannot.
    if (at > size_ || size > size_ - at) return false;
    auto* out = static_cast<uint8_t*>(into);
    while (size > 0) {
      // pread may deliver less than asked, so the loop goes on where it stopped. It leaves the
      // descriptor's own offset alone.
      const ssize_t got = pread(fd_, out, size, static_cast<off_t>(at));
      // Zero means the file now ends before the noted size; `into` may be partly filled by then.
      if (got <= 0) return false;
      out += got;
      at += static_cast<uint64_t>(got);
      size -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  const int fd_;
  const uint64_t size_;
};

class BytesSource : public ByteSource {
 public:
  explicit BytesSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool Read(uint64_t at, void* into, size_t size) const override {
    if (at > bytes_.size() || size > bytes_.size() - at) return false;
    if (size > 0) std::memcpy(into, bytes_.data() + at, size);
    return true;
  }

 private:
  const std::vector<uint8_t> bytes_;
};

// Record sizes in the file.
constexpr size_t kPresetSize = 38, kInstrumentSize = 22, kZoneSize = 4, kModulatorSize = 10,
                 kGeneratorSize = 4, kSampleSize = 46;
// A table larger than this is no General MIDI font's: refused before it is read.
constexpr uint64_t kMostTableBytes = 64u << 20;

// Bits of a sample's `type`: either one, on any sample but the closing one, makes
// ReadSoundfontIndex refuse the font.
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kCompressedSample = 0x10;

struct Chunk {
  char id[4];
  uint64_t body = 0;  // where its contents start
  uint32_t size = 0;
};

bool Is(const Chunk& c, const char* id) { return std::memcmp(c.id, id, 4) == 0; }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  // The top byte is widened before its shift: as an int, 0x80 or more would run into the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The chunks between `from` and `to`; false if one runs past `to`.
bool ListChunks(const ByteSource& source, uint64_t from, uint64_t to, std::vector<Chunk>& out) {
  while (to - from >= 8) {
    uint8_t head[8];
    if (!source.Read(from, head, 8)) return false;
    Chunk c;
    std::memcpy(c.id, head, 4);
    c.size = U32(head + 4);
    c.body = from + 8;
    // The loop's condition left at least 8 bytes, so c.body is at most `to` and the subtraction
    // cannot wrap.
    if (c.size > to - c.body) return false;
    out.push_back(c);
    // Bodies are padded to an even length: one of 5 bytes is followed by a pad byte that its size
    // does not count.
    from = c.body + c.size + (c.size & 1);
  }
  return true;
}

bool ReadBody(const ByteSource& source, const Chunk& c, std::vector<uint8_t>& out) {
  // The size comes from the file, so it is limited before memory is taken for it.
  if (c.size > kMostTableBytes) return false;
  out.resize(c.size);
  return source.Read(c.body, out.data(), c.size);
}

// A list chunk's form type and its chunks.
bool OpenList(const ByteSource& source, const Chunk& list, char form[4], std::vector<Chunk>& out) {
  if (list.size < 4 || !source.Read(list.body, form, 4)) return false;
  return ListChunks(source, list.body + 4, list.body + list.size, out);
}

template <typename Record, typename Parse>
bool Records(const std::vector<uint8_t>& body, size_t size, Parse parse, std::vector<Record>& out) {
  // A phdr body of 76 bytes gives two records of 38, one preset and the closing one; 77 bytes are
  // refused. After success back() on the list is valid.
  if (body.empty() || body.size() % size != 0) return false;  // at least the closing record
  out.resize(body.size() / size);
  for (size_t i = 0; i < out.size(); ++i) parse(body.data() + i * size, out[i]);
  return true;
}

void ParsePreset(const uint8_t* p, sf2::Header& h) {
  std::memcpy(h.name, p, 20);
  h.program = U16(p + 20);
  h.bank = U16(p + 22);
  h.first_zone = U16(p + 24);
  h.library = U32(p + 26);
  h.genre = U32(p + 30);
  h.morphology = U32(p + 34);
}
void ParseInstrument(const uint8_t* p, sf2::Header& h) {
  std::memcpy(h.name, p, 20);
  h.first_zone = U16(p + 20);
}
void ParseZone(const uint8_t* p, sf2::Zone& z) {
  z.first_generator = U16(p);
  z.first_modulator = U16(p + 2);
}
void ParseModulator(const uint8_t* p, sf2::Modulator& m) { std::memcpy(m.bytes, p, 10); }
void ParseGenerator(const uint8_t* p, sf2::Generator& g) {
  g.op = U16(p);
  g.amount = U16(p + 2);
}
void ParseSample(const uint8_t* p, sf2::Sample& s) {
  std::memcpy(s.name, p, 20);
  s.start = U32(p + 20);
  s.end = U32(p + 24);
  s.loop_start = U32(p + 28);
  s.loop_end = U32(p + 32);
  s.rate = U32(p + 36);
  s.pitch = p[40];
  // The cast restores the sign: the byte 0xFB is -5.
  s.correction = static_cast<int8_t>(p[41]);
  s.link = U16(p + 42);
  s.type = U16(p + 44);
}

// Every header's zones, every zone's generators and modulators, in order and
// in range; every generator naming a record below (`op`) names one that is
// there (the closing record excepted).
bool LevelHangsTogether(const sf2::Level& level, uint16_t op, size_t below) {
  const auto& h = level.headers;
  const auto& z = level.zones;
  for (size_t i = 0; i + 1 < h.size(); ++i) {
    // With starts in order, a header's zones run from its own first_zone up to the next header's,
    // an empty range when the two are equal.
    if (h[i].first_zone > h[i + 1].first_zone) return false;
  }
  // The order has bounded all earlier starts by this one. As it is below z.size(), zone + 1 can be
  // read for every zone in a header's range.
  if (h.back().first_zone >= z.size()) return false;
  for (size_t i = 0; i + 1 < z.size(); ++i) {
    if (z[i].first_generator > z[i + 1].first_generator ||
        z[i].first_modulator > z[i + 1].first_modulator) {
      return false;
    }
  }
  if (z.back().first_generator >= level.generators.size() ||
      z.back().first_modulator >= level.modulators.size()) {
    return false;
  }
  for (const sf2::Generator& g : level.generators) {
    // `below` counts the closing record: with 5 records, an amount of 3 passes and 4, the closing
    // one, is refused.
    if (g.op == op && g.amount + 1u >= below) return false;
  }
  return true;
}

struct Tables {
  // The first chunk of that id wins. The pointer leads into `chunks` and holds only while that
  // vector is unchanged.
  const Chunk* find(const char* id) const {
    for (const Chunk& c : chunks) {
      if (Is(c, id)) return &c;
    }
    return nullptr;
  }
  std::vector<Chunk> chunks;
};

bool ReadLevel(const ByteSource& source, const Tables& pdta, const char* headers,
               const char* zones, const char* modulators, const char* generators,
               bool presets, sf2::Level& level) {
  const Chunk *h = pdta.find(headers), *z = pdta.find(zones), *m = pdta.find(modulators),
              *g = pdta.find(generators);
  if (h == nullptr || z == nullptr || m == nullptr || g == nullptr) return false;
  // One buffer serves the four tables in turn. The chain stops at the first failure and may leave
  // `level` half filled; the caller then drops the index.
  std::vector<uint8_t> body;
  return ReadBody(source, *h, body) &&
         Records(body, presets ? kPresetSize : kInstrumentSize,
                 presets ? ParsePreset : ParseInstrument, level.headers) &&
         ReadBody(source, *z, body) && Records(body, kZoneSize, ParseZone, level.zones) &&
         ReadBody(source, *m, body) &&
         Records(body, kModulatorSize, ParseModulator, level.modulators) &&
         ReadBody(source, *g, body) &&
         Records(body, kGeneratorSize, ParseGenerator, level.generators);
}

}  // namespace

std::shared_ptr<const ByteSource> OpenFileSource(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // Only a regular file has a dependable st_size and can be read at any offset. Until FileSource
  // takes the descriptor over, each way out has to close it.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_shared<FileSource>(fd, static_cast<uint64_t>(st.st_size));
}

std::shared_ptr<const ByteSource> MemorySource(std::vector<uint8_t> bytes) {
  return std::make_shared<BytesSource>(std::move(bytes));
}

std::optional<SoundfontIndex> ReadSoundfontIndex(std::shared_ptr<const ByteSource> source) {
  if (!source) return std::nullopt;
  uint8_t riff[12];
  if (!source->Read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "sfbk", 4) != 0) {
    return std::nullopt;
  }
  // Bytes after the declared end are ignored, and a file shorter than declared is bounded by its
  // real size. The sum is made in 64 bits, as 8 more could wrap a 32-bit size.
  const uint64_t end = std::min<uint64_t>(source->Size(), 8ull + U32(riff + 4));
  std::vector<Chunk> top;
  if (!ListChunks(*source, 12, end, top)) return std::nullopt;

  SoundfontIndex index;
  Tables info, sdta, pdta;
  for (const Chunk& c : top) {
    char form[4];
    std::vector<Chunk> inner;
    // A list that cannot be opened is passed over here; the look-ups below then miss its chunks,
    // unless another list of the same form supplies them.
    if (!Is(c, "LIST") || !OpenList(*source, c, form, inner)) continue;
    if (std::memcmp(form, "INFO", 4) == 0) {
      info.chunks = inner;
      // OpenList has made sure of 4 bytes, so this cannot wrap. The form type stays out of
      // index.info, and TrimSoundfont writes it anew.
      if (c.size - 4 > kMostTableBytes) return std::nullopt;
      index.info.resize(c.size - 4);
      if (!source->Read(c.body + 4, index.info.data(), index.info.size())) return std::nullopt;
    } else if (std::memcmp(form, "sdta", 4) == 0) {
      sdta.chunks = inner;
    } else if (std::memcmp(form, "pdta", 4) == 0) {
      pdta.chunks = inner;
    }
  }

  // Version 2 only: version 3 fonts hold compressed samples.
  const Chunk* version = info.find("ifil");
  uint8_t v[4];
  if (version == nullptr || version->size != 4 || !source->Read(version->body, v, 4) ||
      U16(v) != 2) {
    return std::nullopt;
  }
  const Chunk* smpl = sdta.find("smpl");
  if (smpl == nullptr) return std::nullopt;
  index.samples_at = smpl->body;
  index.sample_points = smpl->size / 2;
  // The low bytes count only if there is one for each point; with a shorter sm24 the font is taken
  // as 16-bit.
  if (const Chunk* sm24 = sdta.find("sm24");
      sm24 != nullptr && sm24->size >= index.sample_points) {
    index.has_low_bytes = true;
    index.low_bytes_at = sm24->body;
  }

  std::vector<uint8_t> body;
  const Chunk* shdr = pdta.find("shdr");
  // Both levels are read before either is checked: the presets' check needs the number of
  // instruments, and both need lists that are not empty.
  if (shdr == nullptr || !ReadBody(*source, *shdr, body) ||
      !Records(body, kSampleSize, ParseSample, index.samples) ||
      !ReadLevel(*source, pdta, "phdr", "pbag", "pmod", "pgen", true, index.presets) ||
      !ReadLevel(*source, pdta, "inst", "ibag", "imod", "igen", false, index.instruments) ||
      !LevelHangsTogether(index.presets, sf2::kInstrument, index.instruments.headers.size()) ||
      !LevelHangsTogether(index.instruments, sf2::kSampleId, index.samples.size())) {
    return std::nullopt;
  }
  // The closing record is left out. start <= end lets TrimSoundfont subtract the two without
  // wrapping.
  for (size_t i = 0; i + 1 < index.samples.size(); ++i) {
    const sf2::Sample& s = index.samples[i];
    if ((s.type & (kRomSample | kCompressedSample)) != 0 || s.start > s.end ||
        s.end > index.sample_points) {
      return std::nullopt;
    }
  }
  // Moved only now, since all reads above go through `source`.
  index.source = std::move(source);
  return index;
}

}  // namespace plat
