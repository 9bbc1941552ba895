// FluidSynth driven directly: our own sequencer sends the events, and the
// mixer pulls the samples; no FluidSynth audio driver or player is used.
// Samples load on demand (dynamic sample loading) so start-up stays quick.
#include "midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace plat {
namespace {

// Music sits about 10 dB under the voices and effects, which carry the game.
constexpr double kSynthGain = 0.3;
constexpr int kDrumBank = 128;
constexpr int kDrumChannel = 9;
constexpr int kChannels = 16;

const char* const kDefaultFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};
const char* const kFontFolders[] = {
    "/usr/share/sounds/sf2",
    "/usr/share/sounds/sf3",
    "/usr/share/soundfonts",
};

void AddOnce(std::vector<std::string>& list, std::string path) {
  if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) {
    list.push_back(std::move(path));
  }
}

// The game logs nothing; FluidSynth's own messages would go to stderr.
void QuietFluidSynth() {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

}  // namespace

std::vector<std::string> SoundfontCandidates(const char* fluid_default) {
  std::vector<std::string> list;
  if (const char* env = std::getenv("SDL_SOUNDFONTS")) {
    std::string paths = env;
    size_t start = 0;
    while (start <= paths.size()) {
      const size_t colon = std::min(paths.find(':', start), paths.size());
      AddOnce(list, paths.substr(start, colon - start));
      start = colon + 1;
    }
  }
  if (fluid_default != nullptr) AddOnce(list, fluid_default);
  for (const char* path : kDefaultFonts) AddOnce(list, path);
  for (const char* folder : kFontFolders) {
    std::error_code error;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".sf2" || ext == ".sf3") found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    for (std::string& path : found) AddOnce(list, std::move(path));
  }
  return list;
}

std::unique_ptr<MidiSynth> MidiSynth::Create(int rate,
                                             const std::vector<std::string>& paths) {
  QuietFluidSynth();
  std::unique_ptr<MidiSynth> synth(new MidiSynth);
  synth->settings_ = new_fluid_settings();
  if (synth->settings_ == nullptr) return nullptr;
  fluid_settings_setnum(synth->settings_, "synth.sample-rate", rate);
  fluid_settings_setnum(synth->settings_, "synth.gain", kSynthGain);
  fluid_settings_setint(synth->settings_, "synth.dynamic-sample-loading", 1);
  synth->synth_ = new_fluid_synth(synth->settings_);
  if (synth->synth_ == nullptr) return nullptr;

  std::vector<std::string> candidates = paths;
  if (candidates.empty()) {
    char* fluid_default = nullptr;
    fluid_settings_dupstr(synth->settings_, "synth.default-soundfont", &fluid_default);
    candidates = SoundfontCandidates(fluid_default);
    fluid_free(fluid_default);
  }
  for (const std::string& path : candidates) {
    if (!fluid_is_soundfont(path.c_str())) continue;
    synth->font_ = fluid_synth_sfload(synth->synth_, path.c_str(), 1);
    if (synth->font_ != FLUID_FAILED) {
      // Loading selects the piano and the drum kit on every channel, which
      // loads their samples; no tune may need them.
      for (int channel = 0; channel < kChannels; ++channel) {
        fluid_synth_unset_program(synth->synth_, channel);
      }
      return synth;
    }
  }

  std::string tried;
  for (const std::string& path : candidates) tried += (tried.empty() ? "" : ", ") + path;
  std::fprintf(stderr,
               "korvessa-remake: no General MIDI soundfont could be loaded "
               "(tried: %s); music is off\n",
               tried.empty() ? "nothing" : tried.c_str());
  return nullptr;
}

MidiSynth::~MidiSynth() {
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void MidiSynth::KeepOnly(const std::vector<MidiPreset>& presets) {
  std::vector<MidiPreset> kept;
  for (const MidiPreset& p : presets) {
    MidiPreset found = p;
    // A bank the font lacks falls back the way a program change does.
    if (fluid_synth_pin_preset(synth_, font_, p.bank, p.program) != FLUID_OK) {
      found = {p.bank == kDrumBank ? kDrumBank : 0, p.bank == kDrumBank ? 0 : p.program};
      if (fluid_synth_pin_preset(synth_, font_, found.bank, found.program) != FLUID_OK) continue;
    }
    kept.push_back(found);
  }
  for (const MidiPreset& p : kept_) {
    if (std::find(kept.begin(), kept.end(), p) == kept.end()) {
      fluid_synth_unpin_preset(synth_, font_, p.bank, p.program);
    }
  }
  kept_ = std::move(kept);
}

void MidiSynth::Send(const MidiEvent& e, const uint8_t* sysex) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, e.data1); break;
    case 0x90:
      if (e.data2 == 0) {
        fluid_synth_noteoff(synth_, channel, e.data1);
      } else {
        fluid_synth_noteon(synth_, channel, e.data1, e.data2);
      }
      break;
    case 0xA0: fluid_synth_key_pressure(synth_, channel, e.data1, e.data2); break;
    case 0xB0: fluid_synth_cc(synth_, channel, e.data1, e.data2); break;
    case 0xC0: fluid_synth_program_change(synth_, channel, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth_, channel, e.data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, e.data1 | (e.data2 << 7)); break;
    case 0xF0:
      fluid_synth_sysex(synth_, reinterpret_cast<const char*>(sysex + e.sysex_at),
                        static_cast<int>(e.sysex_size), nullptr, nullptr, nullptr, 0);
      break;
    default: break;
  }
}

void MidiSynth::Reset(const std::vector<MidiPreset>& presets) {
  for (int channel = 0; channel < kChannels; ++channel) {
    fluid_synth_all_sounds_off(synth_, channel);
    fluid_synth_cc(synth_, channel, 121, 0);  // reset all controllers
    fluid_synth_cc(synth_, channel, 0, 0);    // bank select
    fluid_synth_cc(synth_, channel, 32, 0);
    fluid_synth_cc(synth_, channel, 7, 100);  // volume and pan as at power-on
    fluid_synth_cc(synth_, channel, 10, 64);
    const MidiPreset power_on{channel == kDrumChannel ? kDrumBank : 0, 0};
    if (std::find(presets.begin(), presets.end(), power_on) != presets.end()) {
      fluid_synth_program_change(synth_, channel, 0);
    } else {
      fluid_synth_unset_program(synth_, channel);
    }
  }
}

bool MidiSynth::Idle() const { return fluid_synth_get_active_voice_count(synth_) == 0; }

void MidiSynth::Render(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

}  // namespace plat
