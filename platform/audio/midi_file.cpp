// Reads a Standard MIDI File (format 0, 1 or 2, every track played together)
// from memory. Every read is bounds-checked: a damaged file gives nullopt.
#include "midi_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
// Longer tunes are refused as damaged: no tune of the game is near this, and
// times stay far from overflowing when they are turned into sample frames.
constexpr int64_t kLongestTuneMicros = 3600ll * 1000000;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ >= end_; }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  bool Byte(uint8_t& out) {
    if (p_ >= end_) return false;
    out = *p_++;
    return true;
  }
  bool Peek(uint8_t& out) const {
    if (p_ >= end_) return false;
    out = *p_;
    return true;
  }
  bool Big(int bytes, uint32_t& out) {
    if (Left() < static_cast<size_t>(bytes)) return false;
    out = 0;
    for (int i = 0; i < bytes; ++i) out = (out << 8) | *p_++;
    return true;
  }
  // A variable-length quantity: at most four bytes, seven bits each.
  bool Vlq(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      out = (out << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool Take(size_t n, const uint8_t*& out) {
    if (Left() < n) return false;
    out = p_;
    p_ += n;
    return true;
  }
  bool Tag(const char* four) {
    if (Left() < 4 || std::memcmp(p_, four, 4) != 0) return false;
    p_ += 4;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

struct TickEvent {
  uint64_t tick;
  MidiEvent event;
};

struct TempoChange {
  uint64_t tick;
  uint32_t micros_per_quarter;
};

// Data bytes of a channel message by its high nibble.
int DataBytes(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Reads one track's events; false when the track is malformed. `end_tick`
// receives the tick of its end.
bool ReadTrack(Reader track, std::vector<TickEvent>& events,
               std::vector<TempoChange>& tempos, std::vector<uint8_t>& sysex,
               uint64_t& end_tick) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!track.Done()) {
    uint32_t delta;
    if (!track.Vlq(delta)) return false;
    tick += delta;
    uint8_t status;
    if (!track.Peek(status)) return false;
    if (status & 0x80) {
      track.Byte(status);
    } else if (running != 0) {
      status = running;
    } else {
      return false;  // a data byte with no status to run on
    }

    if (status == 0xFF) {
      running = 0;
      uint8_t type;
      uint32_t length;
      const uint8_t* body;
      if (!track.Byte(type) || !track.Vlq(length) || !track.Take(length, body)) {
        return false;
      }
      if (type == 0x2F) break;  // end of track
      if (type == 0x51 && length == 3) {
        const uint32_t tempo = (uint32_t{body[0]} << 16) | (body[1] << 8) | body[2];
        if (tempo > 0) tempos.push_back({tick, tempo});
      }
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t length;
      const uint8_t* body;
      if (!track.Vlq(length) || !track.Take(length, body)) return false;
      // Only complete F0 messages go to the synthesizer; F7 escapes and
      // split messages are rare and safe to leave out.
      if (status == 0xF0 && length >= 1 && body[length - 1] == 0xF7) {
        TickEvent e{tick, {}};
        e.event.status = 0xF0;
        e.event.sysex_at = static_cast<uint32_t>(sysex.size());
        e.event.sysex_size = length - 1;
        sysex.insert(sysex.end(), body, body + length - 1);
        events.push_back(e);
      }
      continue;
    }
    if (status >= 0xF0) return false;  // system real-time bytes do not belong in a file

    running = status;
    TickEvent e{tick, {}};
    e.event.status = status;
    if (!track.Byte(e.event.data1) || (e.event.data1 & 0x80)) return false;
    if (DataBytes(status) == 2 &&
        (!track.Byte(e.event.data2) || (e.event.data2 & 0x80))) {
      return false;
    }
    events.push_back(e);
  }
  end_tick = tick;
  return true;
}

// Converts ticks to microseconds through the tempo map.
class TickClock {
 public:
  TickClock(uint16_t division, std::vector<TempoChange> tempos)
      : tempos_(std::move(tempos)) {
    if (division & 0x8000) {
      // SMPTE time: frames per second (29 meaning 29.97) times ticks per frame.
      const int fps = -static_cast<int8_t>(division >> 8);
      const double rate = fps == 29 ? 29.97 : fps;
      const int ticks_per_frame = division & 0xFF;
      if (ticks_per_frame > 0) smpte_micros_per_tick_ = 1e6 / (rate * ticks_per_frame);
    } else {
      ticks_per_quarter_ = division;
    }
    std::stable_sort(tempos_.begin(), tempos_.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  }
  bool Valid() const { return smpte_micros_per_tick_ > 0 || ticks_per_quarter_ > 0; }

  // Ticks must be asked for in rising order: the clock walks the tempo map
  // once for the whole tune. Times past the longest tune come out just past it.
  int64_t Micros(uint64_t tick) {
    if (smpte_micros_per_tick_ > 0) {
      return Rounded(static_cast<double>(tick) * smpte_micros_per_tick_);
    }
    while (next_ < tempos_.size() && tempos_[next_].tick < tick) {
      micros_ += static_cast<double>(tempos_[next_].tick - at_) * tempo_ / ticks_per_quarter_;
      at_ = tempos_[next_].tick;
      tempo_ = tempos_[next_].micros_per_quarter;
      ++next_;
    }
    const double micros =
        micros_ + static_cast<double>(tick - at_) * tempo_ / ticks_per_quarter_;
    return Rounded(micros);
  }

 private:
  static int64_t Rounded(double micros) {
    return static_cast<int64_t>(std::min(micros, kLongestTuneMicros + 1.0) + 0.5);
  }

  std::vector<TempoChange> tempos_;
  double smpte_micros_per_tick_ = 0;
  uint32_t ticks_per_quarter_ = 0;
  size_t next_ = 0;   // the first tempo change not yet passed
  uint64_t at_ = 0;   // the tick of the last change passed
  double micros_ = 0;  // and its time
  uint32_t tempo_ = kDefaultTempo;
};

// The (bank, program) pairs the tune's channels play with, and the notes each
// one plays.
void ListInstruments(MidiSong& song) {
  int bank[16] = {};
  int program[16] = {};
  bool listed[16] = {};
  auto preset_of = [&](int channel) {
    return MidiPreset{channel == kDrumChannel ? kDrumBank : bank[channel], program[channel]};
  };
  auto list = [&](int channel) {
    if (listed[channel]) return;
    listed[channel] = true;
    const MidiPreset preset = preset_of(channel);
    if (std::find(song.presets.begin(), song.presets.end(), preset) == song.presets.end()) {
      song.presets.push_back(preset);
    }
  };
  // A tune repeats its notes: each is looked up in a table first, so the
  // list stays short without a search per note.
  std::vector<bool> seen;
  for (const MidiEvent& e : song.events) {
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
      case 0xB0:
        if (e.data1 == 0) bank[channel] = e.data2;
        break;
      case 0xC0:
        program[channel] = e.data1;
        listed[channel] = false;
        list(channel);
        break;
      case 0x90:
        if (e.data2 > 0) {
          list(channel);
          if (e.data1 > 127 || e.data2 > 127) break;  // no synthesizer plays these
          const MidiNote note{preset_of(channel), e.data1, e.data2};
          const auto at = std::find(song.presets.begin(), song.presets.end(), note.preset);
          const size_t slot =
              (static_cast<size_t>(at - song.presets.begin()) * 128 + note.key) * 128 +
              note.velocity;
          if (seen.size() <= slot) seen.resize((slot / 16384 + 1) * 16384);
          if (!seen[slot]) {
            seen[slot] = true;
            song.notes.push_back(note);
          }
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::optional<MidiSong> ParseMidiFile(const uint8_t* data, size_t size) {
  if (data == nullptr) return std::nullopt;
  Reader file(data, size);
  uint32_t header_size, format, track_count, division;
  if (!file.Tag("MThd") || !file.Big(4, header_size) || header_size < 6 ||
      !file.Big(2, format) || !file.Big(2, track_count) || !file.Big(2, division)) {
    return std::nullopt;
  }
  const uint8_t* rest;
  if (format > 2 || track_count == 0 || !file.Take(header_size - 6, rest)) {
    return std::nullopt;
  }

  MidiSong song;
  std::vector<TickEvent> events;
  std::vector<TempoChange> tempos;
  uint64_t end_tick = 0;
  for (uint32_t found = 0; found < track_count;) {
    if (file.Left() < 8) return std::nullopt;  // fewer tracks than announced
    const bool is_track = file.Tag("MTrk");
    if (!is_track) file.Take(4, rest);  // another chunk type: skipped
    uint32_t length;
    const uint8_t* body;
    if (!file.Big(4, length) || !file.Take(length, body)) return std::nullopt;
    if (!is_track) continue;
    uint64_t track_end = 0;
    if (!ReadTrack(Reader(body, length), events, tempos, song.sysex, track_end)) {
      return std::nullopt;
    }
    end_tick = std::max(end_tick, track_end);
    ++found;
  }

  TickClock clock(static_cast<uint16_t>(division), std::move(tempos));
  if (!clock.Valid()) return std::nullopt;
  std::stable_sort(events.begin(), events.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
  song.events.reserve(events.size());
  for (TickEvent& e : events) {
    e.event.micros = clock.Micros(e.tick);
    song.events.push_back(e.event);
  }
  song.length_micros = clock.Micros(end_tick);
  if (song.length_micros > kLongestTuneMicros) return std::nullopt;
  ListInstruments(song);
  return song;
}

}  // namespace plat
