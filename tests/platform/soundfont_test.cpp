// The soundfont cut to what the tunes play: which instruments, zones and
// samples stay for a set of notes, that the samples keep their data and
// loops, that damaged fonts are refused before anything is cut, and that
// our tunes sound exactly the same through FluidSynth from the cut font as
// from the whole system font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "midi_file.h"
#include "midi_synth.h"
#include "resource_table.h"
#include "soundfont_file.h"
#include "soundfont_fixture.h"
#include "soundfont_trim.h"

namespace {

using plat::MidiNote;
using plat::MidiPreset;

std::set<std::string> Names(const std::vector<plat::sf2::Header>& headers) {
  std::set<std::string> names;
  for (size_t i = 0; i + 1 < headers.size(); ++i) names.insert(headers[i].name);
  return names;
}

std::set<std::string> SampleNames(const plat::SoundfontIndex& index) {
  std::set<std::string> names;
  for (size_t i = 0; i + 1 < index.samples.size(); ++i) names.insert(index.samples[i].name);
  return names;
}

struct CutCase {
  const char* what;
  std::vector<MidiPreset> presets;
  std::vector<MidiNote> notes;
  std::set<std::string> kept_presets;
  std::set<std::string> kept_samples;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

MidiNote Note(int bank, int program, int key, int velocity) {
  return {{bank, program}, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)};
}

class CutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTest, KeepsTheSamplesTheNotesCanSound) {
  const CutCase& c = GetParam();
  const plat::SoundfontIndex whole = fixture::TinySoundfont();
  const auto cut = plat::ReadSoundfontIndex(plat::TrimSoundfont(whole, c.presets, c.notes));
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(Names(cut->presets.headers), c.kept_presets);
  EXPECT_EQ(SampleNames(*cut), c.kept_samples);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, CutTest,
    ::testing::Values(
        CutCase{"loud low note", {{0, 0}}, {Note(0, 0, 40, 100)}, {"Piano"}, {"LowLoud"}},
        CutCase{"soft notes either side of the split",
                {{0, 0}},
                {Note(0, 0, 40, 30), Note(0, 0, 70, 30)},
                {"Piano"},
                {"LowSoft", "High"}},
        CutCase{"velocity edges", {}, {Note(0, 0, 63, 63), Note(0, 0, 64, 64)}, {"Piano"},
                {"LowSoft", "High"}},
        CutCase{"one drum of the kit", {}, {Note(128, 0, 38, 90)}, {"Kit"}, {"Snare"}},
        CutCase{"a drum the kit lacks", {}, {Note(128, 0, 37, 90)}, {"Kit"}, {}},
        CutCase{"a missing kit plays the standard one", {}, {Note(128, 25, 36, 90)}, {"Kit"},
                {"Kick"}},
        CutCase{"a missing bank plays bank 0", {}, {Note(8, 0, 70, 90)}, {"Piano"}, {"High"}},
        CutCase{"selected but never played", {{0, 5}}, {}, {"Unplayed"}, {}},
        CutCase{"an instrument the font lacks", {{0, 99}}, {Note(0, 99, 60, 90)}, {}, {}}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

// A kept sample brings its own points, its loop where it was on them, and
// the silent points the format wants after it; the zones that stay keep
// their generators and modulators.
TEST(Cut, SamplesKeepTheirDataLoopsAndZones) {
  const plat::SoundfontIndex whole = fixture::TinySoundfont();
  const auto font = plat::TrimSoundfont(whole, {}, {Note(0, 0, 70, 30), Note(128, 0, 38, 90)});
  const auto cut = plat::ReadSoundfontIndex(font);
  ASSERT_TRUE(cut.has_value());
  ASSERT_EQ(cut->samples.size(), 3u);  // High, Snare and the closing record

  for (size_t s = 0; s + 1 < cut->samples.size(); ++s) {
    const plat::sf2::Sample& now = cut->samples[s];
    const auto was = std::find_if(whole.samples.begin(), whole.samples.end(), [&](const auto& w) {
      return std::string(w.name) == now.name;
    });
    ASSERT_NE(was, whole.samples.end());
    ASSERT_EQ(now.end - now.start, was->end - was->start) << now.name;
    EXPECT_EQ(now.loop_start - now.start, was->loop_start - was->start) << now.name;
    EXPECT_EQ(now.loop_end - now.start, was->loop_end - was->start) << now.name;
    std::vector<int16_t> before(was->end - was->start), after(now.end - now.start + 46, -1);
    ASSERT_TRUE(whole.source->Read(2ull * was->start, before.data(), 2 * before.size()));
    ASSERT_TRUE(cut->source->Read(cut->samples_at + 2ull * now.start, after.data(),
                                  2 * after.size()));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << now.name;
    EXPECT_TRUE(std::all_of(after.end() - 46, after.end(), [](int16_t v) { return v == 0; }));
  }

  // The piano keeps its global zone and the zone of the High instrument,
  // each with its generators (pan, and the range and instrument ones) and
  // its modulator.
  const plat::sf2::Level& p = cut->presets;
  ASSERT_EQ(p.headers.size(), 3u);
  EXPECT_STREQ(p.headers[0].name, "Piano");
  EXPECT_EQ(p.headers[1].first_zone - p.headers[0].first_zone, 2);
  const plat::sf2::Zone& high_zone = p.zones[p.headers[0].first_zone + 1];
  EXPECT_EQ(p.generators[high_zone.first_generator].op, plat::sf2::kKeyRange);
  const plat::sf2::Generator& inst = p.generators[high_zone.first_generator + 2];
  ASSERT_EQ(inst.op, plat::sf2::kInstrument);
  EXPECT_STREQ(cut->instruments.headers[inst.amount].name, "High");
  EXPECT_EQ(p.zones[p.headers[0].first_zone + 2].first_modulator, 2);
}

// Every table survives a cut that keeps everything, record for record.
TEST(Cut, KeepingEverythingGivesTheFontBack) {
  const plat::SoundfontIndex whole = fixture::TinySoundfont();
  const auto again = plat::ReadSoundfontIndex(plat::MemorySource(fixture::WholeFontBytes(whole)));
  ASSERT_TRUE(again.has_value());
  for (auto [a, b] : {std::pair{&whole.presets, &again->presets},
                      std::pair{&whole.instruments, &again->instruments}}) {
    ASSERT_EQ(a->headers.size(), b->headers.size());
    ASSERT_EQ(a->zones.size(), b->zones.size());
    ASSERT_EQ(a->generators.size(), b->generators.size());
    ASSERT_EQ(a->modulators.size(), b->modulators.size());
    for (size_t i = 0; i < a->generators.size(); ++i) {
      EXPECT_EQ(a->generators[i].op, b->generators[i].op);
      EXPECT_EQ(a->generators[i].amount, b->generators[i].amount);
    }
    for (size_t i = 0; i < a->zones.size(); ++i) {
      EXPECT_EQ(a->zones[i].first_generator, b->zones[i].first_generator);
      EXPECT_EQ(a->zones[i].first_modulator, b->zones[i].first_modulator);
    }
  }
  ASSERT_EQ(again->samples.size(), whole.samples.size());
  for (size_t i = 0; i < whole.samples.size(); ++i) {
    EXPECT_STREQ(again->samples[i].name, whole.samples[i].name);
    EXPECT_EQ(again->samples[i].start, whole.samples[i].start);
    EXPECT_EQ(again->samples[i].loop_end, whole.samples[i].loop_end);
  }
}

// Where `text` first stands in the font's bytes, from `from` on.
size_t Find(const std::vector<uint8_t>& bytes, const char* text, size_t from = 0) {
  const std::string tag(text);
  const auto at = std::search(bytes.begin() + from, bytes.end(), tag.begin(), tag.end());
  return static_cast<size_t>(at - bytes.begin());
}

// Where `name`'s sample record starts (instruments can share its name).
size_t SampleRecord(const std::vector<uint8_t>& bytes, const char* name) {
  return Find(bytes, name, Find(bytes, "shdr"));
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A font that is not what it claims is refused at once, so nothing is cut
// from it and FluidSynth gets to judge it whole.
TEST(SoundfontIndex, DamagedFontsAreRefused) {
  const std::vector<uint8_t> good = fixture::WholeFontBytes(fixture::TinySoundfont());
  ASSERT_TRUE(plat::ReadSoundfontIndex(plat::MemorySource(good)).has_value());

  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
  };
  const Damage damages[] = {
      {"not RIFF", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"version 3 (compressed samples)",
       [](std::vector<uint8_t>& b) { b[Find(b, "ifil") + 8] = 3; }},
      {"a sample past the data",
       [](std::vector<uint8_t>& b) { Put32(b, SampleRecord(b, "Other") + 24, 1u << 30); }},
      {"a sample ending before it starts",
       [](std::vector<uint8_t>& b) { Put32(b, SampleRecord(b, "Kick") + 20, 100000); }},
      {"a compressed sample",
       [](std::vector<uint8_t>& b) { b[SampleRecord(b, "High") + 44] |= 0x10; }},
      {"a ROM sample", [](std::vector<uint8_t>& b) { b[SampleRecord(b, "High") + 45] |= 0x80; }},
      {"a preset's zones out of order",
       [](std::vector<uint8_t>& b) { b[Find(b, "Kit") + 24] = 0; }},
      {"a table past the file's end",
       [](std::vector<uint8_t>& b) { Put32(b, Find(b, "shdr") + 4, 1u << 20); }},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    d.apply(bad);
    EXPECT_FALSE(plat::ReadSoundfontIndex(plat::MemorySource(bad)).has_value()) << d.what;
  }
  // Cut short anywhere, the font never reads out of bounds; cut before its
  // tables, it is refused.
  for (size_t size = 0; size < good.size(); size += 7) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + size);
    const auto index = plat::ReadSoundfontIndex(plat::MemorySource(cut));
    if (size < Find(good, "pdta")) {
      EXPECT_FALSE(index.has_value()) << size;
    }
  }
}

// Our tunes through FluidSynth and the system's soundfont: the font cut to
// all eight tunes (as the game cuts it) renders every sample point the same
// as the whole font does, from the same events at the same frames.
class CutSynthTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr int kBlock = 64;

  static std::vector<float> Play(plat::MidiSynth& synth, const plat::MidiSong& song,
                                 int seconds) {
    synth.KeepOnly(song.presets);
    synth.Reset(song.presets);
    const int frames = seconds * kRate;
    std::vector<float> left(frames), right(frames), both;
    size_t next = 0;
    for (int done = 0; done < frames; done += kBlock) {
      while (next < song.events.size() &&
             song.events[next].micros * kRate / 1000000 <= done) {
        synth.Send(song.events[next++], song.sysex.data());
      }
      synth.Render(left.data() + done, right.data() + done, std::min(kBlock, frames - done));
    }
    both = left;
    both.insert(both.end(), right.begin(), right.end());
    return both;
  }
};

TEST_F(CutSynthTest, TunesSoundTheSameFromTheCutFont) {
  auto whole = plat::MidiSynth::Create(kRate, {}, false);
  auto cut = plat::MidiSynth::Create(kRate, {}, true);
  if (!whole || !cut) GTEST_SKIP() << "no General MIDI soundfont here";

  std::vector<plat::MidiSong> songs;
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "MUSIC" + std::to_string(n);
    unsigned int size = 0;
    const unsigned char* data = plat::FindEmbedded(name.c_str(), "MIDI", &size);
    ASSERT_NE(data, nullptr) << name;
    auto song = plat::ParseMidiFile(data, size);
    ASSERT_TRUE(song.has_value()) << name;
    songs.push_back(std::move(*song));
  }
  std::vector<const plat::MidiSong*> all;
  for (const plat::MidiSong& s : songs) all.push_back(&s);
  cut->Cover(all);

  for (size_t n = 0; n < songs.size(); ++n) {
    const std::vector<float> from_whole = Play(*whole, songs[n], 6);
    const std::vector<float> from_cut = Play(*cut, songs[n], 6);
    float peak = 0;
    for (float v : from_whole) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.01f) << "MUSIC" << n + 1 << " is silent";
    const auto differ = std::mismatch(from_whole.begin(), from_whole.end(), from_cut.begin());
    EXPECT_EQ(differ.first, from_whole.end())
        << "MUSIC" << n + 1 << " differs from point " << differ.first - from_whole.begin();
  }
}

}  // namespace
