/*
 * Cuts a font down to what a set of notes sounds, without copying its samples. TrimSoundfont first
 * marks from the top down: presets, their zones, the instruments these name, their zones and at
 * last the samples. It then lays out a new font as a row of pieces, writing headers and tables
 * into a buffer and pointing at the original for sample data. Marking has to be finished before
 * anything is numbered or measured. Writer and TrimmedSource share that buffer, so TakeBuilt must
 * run before a sample piece is added, or the pieces would stand in the wrong order.
 */
#include "soundfont_trim.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace plat {
namespace {

// The format wants this many silent points after every sample.
constexpr uint32_t kGuardPoints = 46;

// The cut font: pieces laid end to end, each from the built tables, from the
// original font, or silence.
class TrimmedSource : public ByteSource {
 public:
  // kSilence reads as zeros, and its `from` is not used.
  enum class Kind { kBuilt, kOriginal, kSilence };
  // Each piece starts where the one before it ends, and none is empty; Size and the search in Read
  // count on both.
  struct Piece {
    uint64_t at, size;
    Kind kind;
    uint64_t from;  // into `built` or the original
  };

  explicit TrimmedSource(std::shared_ptr<const ByteSource> original)
      : original_(std::move(original)) {}

  uint64_t Size() const override {
    return pieces_.empty() ? 0 : pieces_.back().at + pieces_.back().size;
  }
  bool Read(uint64_t at, void* into, size_t size) const override {
    if (at > Size() || size > Size() - at) return false;
    auto* out = static_cast<uint8_t*>(into);
    // Finds the first piece starting after `at`, and the loop steps back to the one holding it.
    // With pieces at 0, 100 and 250, offset 120 finds the one at 250 and steps back to 100, with
    // 20 bytes to skip.
    auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), at,
                                  [](uint64_t pos, const Piece& p) { return pos < p.at; });
    for (--piece; size > 0; ++piece) {
      // Not zero for the first piece only: after that `at` has moved to exactly the next piece's
      // start.
      const uint64_t skip = at - piece->at;
      const size_t n = static_cast<size_t>(std::min<uint64_t>(size, piece->size - skip));
      switch (piece->kind) {
        case Kind::kBuilt: std::memcpy(out, built_.data() + piece->from + skip, n); break;
        case Kind::kOriginal:
          if (!original_->Read(piece->from + skip, out, n)) return false;
          break;
        case Kind::kSilence: std::memset(out, 0, n); break;
      }
      out += n;
      at += n;
      size -= n;
    }
    return true;
  }

  // Appends the bytes built so far, since the last call, as a piece.
  void TakeBuilt() {
    // built_taken_ is the end of the bytes that pieces already cover, so a call with nothing new
    // adds no piece.
    if (built_.size() > built_taken_) {
      Add(Kind::kBuilt, built_taken_, built_.size() - built_taken_);
      built_taken_ = built_.size();
    }
  }
  void Add(Kind kind, uint64_t from, uint64_t size) {
    // Size() before the push is the end of the last piece, and so the start of this one.
    if (size > 0) pieces_.push_back({Size(), size, kind, from});
  }
  // Bytes appended here belong to the font only after the next TakeBuilt. Bytes already taken may
  // still be changed in place, as pieces hold offsets, not copies.
  std::vector<uint8_t>& built() { return built_; }

 private:
  std::shared_ptr<const ByteSource> original_;
  std::vector<uint8_t> built_;
  size_t built_taken_ = 0;
  std::vector<Piece> pieces_;
};

// Writing the tables, little-endian.
struct Writer {
  std::vector<uint8_t>& out;
  void U16(uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  void Tag(const char* id) { Bytes(id, 4); }
  // A chunk's id and a size written once its body is complete.
  size_t Open(const char* id) {
    // Returns an offset rather than a pointer, since the vector may move as it grows. The four
    // zero bytes lie just before it, where Close fills them in.
    Tag(id);
    U32(0);
    return out.size();
  }
  void Close(size_t body) {
    // The size is measured before the pad byte: a body of 5 bytes is written as size 5 and takes
    // up 6. Inner chunks must be closed before the outer one, so that it counts them whole.
    const uint32_t size = static_cast<uint32_t>(out.size() - body);
    for (int i = 0; i < 4; ++i) out[body - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    if (size & 1) out.push_back(0);
  }
};

// Both ends belong to the range; the default takes in every MIDI key and velocity.
struct Range {
  uint8_t low = 0, high = 127;
};
struct Note {
  uint8_t key, velocity;
};

// The keys and velocities a zone answers to. The ranges count only where the
// format puts them, first among the zone's generators; one elsewhere is read
// as the whole range, so no zone is dropped that a lenient reader would play.
bool Inside(const sf2::Level& level, size_t zone, Note note) {
  Range keys, velocities;
  size_t at = level.zones[zone].first_generator;
  // The closing zone makes zone + 1 valid for the last real zone too.
  const size_t end = level.zones[zone + 1].first_generator;
  if (at < end && level.generators[at].op == sf2::kKeyRange) {
    // The low byte is the lowest key and the high byte the highest: 0x3C24 means keys 36 to 60.
    keys = {static_cast<uint8_t>(level.generators[at].amount & 0xFF),
            static_cast<uint8_t>(level.generators[at].amount >> 8)};
    // Moves on only past a key range, so a velocity range is found both behind one and in first
    // place.
    ++at;
  }
  if (at < end && level.generators[at].op == sf2::kVelocityRange) {
    velocities = {static_cast<uint8_t>(level.generators[at].amount & 0xFF),
                  static_cast<uint8_t>(level.generators[at].amount >> 8)};
  }
  return note.key >= keys.low && note.key <= keys.high && note.velocity >= velocities.low &&
         note.velocity <= velocities.high;
}

// What a zone refers to below it (its instruments, or its samples).
template <typename Visit>
void ForEachReference(const sf2::Level& level, size_t zone, uint16_t op, Visit visit) {
  for (size_t g = level.zones[zone].first_generator; g < level.zones[zone + 1].first_generator;
       ++g) {
    if (level.generators[g].op == op) visit(level.generators[g].amount);
  }
}

// A zone without a reference is a global one: it only carries settings for the other zones of its
// header, so the marking keeps it whatever the notes are.
bool HasReference(const sf2::Level& level, size_t zone, uint16_t op) {
  bool found = false;
  ForEachReference(level, zone, op, [&](uint16_t) { found = true; });
  return found;
}

// Which headers and zones of one level stay.
struct Kept {
  // One flag for each old record. The closing ones have flags too, but are never marked:
  // WriteLevel makes them anew.
  explicit Kept(const sf2::Level& level)
      : headers(level.headers.size(), false), zones(level.zones.size(), false) {}
  std::vector<bool> headers, zones;
};

// Writes the kept part of a level as its four tables, each reference below
// renumbered through `renumber`.
void WriteLevel(Writer& w, const sf2::Level& level, const Kept& kept, bool presets,
                const char* const ids[4], uint16_t op, const std::vector<uint16_t>& renumber) {
  std::vector<sf2::Zone> zones;
  std::vector<sf2::Generator> generators;
  std::vector<sf2::Modulator> modulators;
  std::vector<sf2::Header> headers;
  for (size_t h = 0; h + 1 < level.headers.size(); ++h) {
    if (!kept.headers[h]) continue;
    sf2::Header header = level.headers[h];
    // The number of zones written so far is where this header's zones begin: after a first header
    // with two kept zones, the next one gets 2. The 16-bit casts lose nothing, as no record is
    // copied twice and the old closing index fitted.
    header.first_zone = static_cast<uint16_t>(zones.size());
    headers.push_back(header);
    for (size_t z = level.headers[h].first_zone; z < level.headers[h + 1].first_zone; ++z) {
      if (!kept.zones[z]) continue;
      zones.push_back({static_cast<uint16_t>(generators.size()),
                       static_cast<uint16_t>(modulators.size())});
      for (size_t g = level.zones[z].first_generator; g < level.zones[z + 1].first_generator;
           ++g) {
        sf2::Generator gen = level.generators[g];
        // A kept zone has had all its references marked as kept, so the number read here is a real
        // one.
        if (gen.op == op) gen.amount = renumber[gen.amount];
        generators.push_back(gen);
      }
      for (size_t m = level.zones[z].first_modulator; m < level.zones[z + 1].first_modulator;
           ++m) {
        modulators.push_back(level.modulators[m]);
      }
    }
  }
  // The closing records point just past the last real ones; a reader needs them to know where the
  // last header's and the last zone's ranges end.
  sf2::Header closing = level.headers.back();
  closing.first_zone = static_cast<uint16_t>(zones.size());
  headers.push_back(closing);
  zones.push_back({static_cast<uint16_t>(generators.size()),
                   static_cast<uint16_t>(modulators.size())});
  generators.push_back({});
  modulators.push_back({});

  size_t body = w.Open(ids[0]);
  for (const sf2::Header& h : headers) {
    w.Bytes(h.name, 20);
    // These fields make the record 38 bytes for a preset against 22 for an instrument, the sizes
    // ReadSoundfontIndex expects.
    if (presets) {
      w.U16(h.program);
      w.U16(h.bank);
    }
    w.U16(h.first_zone);
    if (presets) {
      w.U32(h.library);
      w.U32(h.genre);
      w.U32(h.morphology);
    }
  }
  w.Close(body);
  body = w.Open(ids[1]);
  for (const sf2::Zone& z : zones) {
    w.U16(z.first_generator);
    w.U16(z.first_modulator);
  }
  w.Close(body);
  body = w.Open(ids[2]);
  for (const sf2::Modulator& m : modulators) w.Bytes(m.bytes, sizeof m.bytes);
  w.Close(body);
  body = w.Open(ids[3]);
  for (const sf2::Generator& g : generators) {
    w.U16(g.op);
    w.U16(g.amount);
  }
  w.Close(body);
}

// New numbers for the kept records, in their old order.
std::vector<uint16_t> Renumber(const std::vector<bool>& kept) {
  // Flags no, yes, no, yes give 0, 0, 0, 1. A dropped record reads 0 just like the first kept one,
  // so only kept records may be looked up.
  std::vector<uint16_t> numbers(kept.size(), 0);
  uint16_t next = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) numbers[i] = next++;
  }
  return numbers;
}

uint32_t Clamp32(int64_t v) {
  return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

int FindPreset(const SoundfontIndex& index, MidiPreset wanted) {
  const auto& headers = index.presets.headers;
  auto find = [&](int bank, int program) {
    // The closing record is no preset and is left out. Of two rows with the same bank and program
    // the first wins.
    for (size_t i = 0; i + 1 < headers.size(); ++i) {
      if (headers[i].bank == bank && headers[i].program == program) return static_cast<int>(i);
    }
    return -1;
  };
  // Gives a row of the preset table: the exact preset, else its fallback, else -1.
  const int exact = find(wanted.bank, wanted.program);
  if (exact >= 0) return exact;
  const MidiPreset fallback = FallbackPreset(wanted);
  return find(fallback.bank, fallback.program);
}

std::shared_ptr<const ByteSource> TrimSoundfont(const SoundfontIndex& index,
                                                const std::vector<MidiPreset>& presets,
                                                const std::vector<MidiNote>& notes) {
  const sf2::Level& P = index.presets;
  const sf2::Level& I = index.instruments;
  Kept kept_presets(P), kept_instruments(I);
  std::vector<bool> kept_samples(index.samples.size(), false);

  // The notes each kept preset plays.
  std::vector<std::vector<Note>> played(P.headers.size());
  // A preset listed here stays even if no note uses it, but then only with its zones that name no
  // instrument.
  for (MidiPreset p : presets) {
    const int row = FindPreset(index, p);
    if (row >= 0) kept_presets.headers[row] = true;
  }
  for (const MidiNote& n : notes) {
    const int row = FindPreset(index, n.preset);
    if (row < 0) continue;
    kept_presets.headers[row] = true;
    // Filed under the row found, so presets that fall back to the same row pool their notes.
    played[row].push_back({n.key, n.velocity});
  }

  for (size_t row = 0; row + 1 < P.headers.size(); ++row) {
    if (!kept_presets.headers[row]) continue;
    for (size_t z = P.headers[row].first_zone; z < P.headers[row + 1].first_zone; ++z) {
      // A zone naming no instrument (the preset's global zone) holds no samples.
      if (!HasReference(P, z, sf2::kInstrument)) {
        kept_presets.zones[z] = true;
        continue;
      }
      std::vector<Note> inside;
      // A note must pass both levels. Key 60 is outside a preset zone for keys 0 to 59, so that
      // zone does not bring in its instrument on this note's account.
      for (Note n : played[row]) {
        if (Inside(P, z, n)) inside.push_back(n);
      }
      if (inside.empty()) continue;
      kept_presets.zones[z] = true;
      ForEachReference(P, z, sf2::kInstrument, [&](uint16_t inst) {
        // Several zones may name the same instrument; marks are only ever set, so it keeps what
        // any of them needs.
        kept_instruments.headers[inst] = true;
        for (size_t iz = I.headers[inst].first_zone; iz < I.headers[inst + 1].first_zone; ++iz) {
          const bool global = !HasReference(I, iz, sf2::kSampleId);
          if (global || std::any_of(inside.begin(), inside.end(),
                                    [&](Note n) { return Inside(I, iz, n); })) {
            kept_instruments.zones[iz] = true;
            ForEachReference(I, iz, sf2::kSampleId,
                             [&](uint16_t s) { kept_samples[s] = true; });
          }
        }
      });
    }
  }

  // Holds on to the original source, which has to stay readable as long as the cut font is in use.
  auto font = std::make_shared<TrimmedSource>(index.source);
  Writer w{font->built()};
  // Never closed through the Writer: Close would measure only the built bytes and miss the sample
  // pieces. The size is filled in at the end.
  const size_t riff = w.Open("RIFF");
  w.Tag("sfbk");
  size_t list = w.Open("LIST");
  w.Tag("INFO");
  w.Bytes(index.info.data(), index.info.size());
  w.Close(list);

  // The samples, one after another, each followed by its silent points.
  std::vector<sf2::Sample> samples;
  // Where a kept sample lies in the original, in points; the entries match `samples` one to one,
  // before its closing record is added.
  struct Span {
    uint32_t start, points;
  };
  std::vector<Span> spans;
  uint64_t points = 0;
  const std::vector<uint16_t> sample_numbers = Renumber(kept_samples);
  for (size_t s = 0; s + 1 < index.samples.size(); ++s) {
    if (!kept_samples[s]) continue;
    sf2::Sample sample = index.samples[s];
    // Moves all four positions by the same distance. With 546 points laid out, a sample at 1000 to
    // 1500 shifts by -454 to 546 to 1046, its loop start 1100 becomes 646, and the next sample
    // begins at 546 + 500 + 46 = 1092.
    const int64_t shift = static_cast<int64_t>(points) - sample.start;
    sample.start = Clamp32(sample.start + shift);
    sample.end = Clamp32(sample.end + shift);
    sample.loop_start = Clamp32(sample.loop_start + shift);
    sample.loop_end = Clamp32(sample.loop_end + shift);
    // The other half of a stereo pair may have been dropped; its old number would now name a
    // different sample, so the link becomes 0.
    const bool linked = sample.link + 1u < index.samples.size() && kept_samples[sample.link];
    sample.link = linked ? sample_numbers[sample.link] : 0;
    samples.push_back(sample);
    spans.push_back({index.samples[s].start, index.samples[s].end - index.samples[s].start});
    points += spans.back().points + kGuardPoints;
  }
  samples.push_back(index.samples.back());
  samples.back().start = samples.back().end = 0;
  samples.back().loop_start = samples.back().loop_end = 0;
  // Three bytes a point is the most a font takes. Refusing more than half the 32-bit range keeps
  // the sizes written below from wrapping.
  if (points * 3 > std::numeric_limits<uint32_t>::max() / 2) return nullptr;

  // Worked out beforehand, since sample data never passes through the Writer. For 1092 points with
  // low bytes: sm24 takes 8 + 1092 = 1100, and the list's size is 4 + 8 + 2184 + 1100 = 3296.
  const uint64_t low_bytes = index.has_low_bytes ? 8 + points + (points & 1) : 0;
  w.Tag("LIST");
  w.U32(static_cast<uint32_t>(4 + 8 + 2 * points + low_bytes));
  w.Tag("sdta");
  w.Tag("smpl");
  w.U32(static_cast<uint32_t>(2 * points));
  // The headers written so far must become a piece before the samples that follow them.
  font->TakeBuilt();
  for (const Span& span : spans) {
    // Points become bytes in 64 bits, as twice a 32-bit start may not fit 32.
    font->Add(TrimmedSource::Kind::kOriginal, index.samples_at + 2ull * span.start,
              2ull * span.points);
    font->Add(TrimmedSource::Kind::kSilence, 0, 2 * kGuardPoints);
  }
  if (index.has_low_bytes) {
    w.Tag("sm24");
    w.U32(static_cast<uint32_t>(points));
    font->TakeBuilt();
    for (const Span& span : spans) {
      font->Add(TrimmedSource::Kind::kOriginal, index.low_bytes_at + span.start, span.points);
      font->Add(TrimmedSource::Kind::kSilence, 0, kGuardPoints);
    }
    // The pad byte for an odd number of points; for an even one Add drops the empty piece. smpl is
    // always even and needs none.
    font->Add(TrimmedSource::Kind::kSilence, 0, points & 1);
  }

  list = w.Open("LIST");
  w.Tag("pdta");
  // In the order WriteLevel writes them: headers, zones, modulators, generators.
  static const char* const kPresetTables[4] = {"phdr", "pbag", "pmod", "pgen"};
  static const char* const kInstrumentTables[4] = {"inst", "ibag", "imod", "igen"};
  WriteLevel(w, P, kept_presets, true, kPresetTables, sf2::kInstrument,
             Renumber(kept_instruments.headers));
  // The same numbers as used for the links above, so generators and links agree on each sample.
  WriteLevel(w, I, kept_instruments, false, kInstrumentTables, sf2::kSampleId, sample_numbers);
  const size_t shdr = w.Open("shdr");
  for (const sf2::Sample& s : samples) {
    w.Bytes(s.name, 20);
    w.U32(s.start);
    w.U32(s.end);
    w.U32(s.loop_start);
    w.U32(s.loop_end);
    w.U32(s.rate);
    w.Bytes(&s.pitch, 1);
    w.Bytes(&s.correction, 1);
    w.U16(s.link);
    w.U16(s.type);
  }
  w.Close(shdr);
  w.Close(list);
  // Has to come before Size(), or the tables would be missing from the total.
  font->TakeBuilt();
  // The RIFF size covers everything, sample pieces included.
  const uint64_t total = font->Size();
  // The RIFF size leaves out its own id and size field, 8 bytes.
  if (total - 8 > std::numeric_limits<uint32_t>::max()) return nullptr;
  for (int i = 0; i < 4; ++i) {
    // These bytes were taken long ago, but the piece reads them from the buffer, so the change
    // shows.
    font->built()[riff - 4 + i] = static_cast<uint8_t>((total - 8) >> (8 * i));
  }
  return font;
}

}  // namespace plat
