// FluidSynth driven directly: our own sequencer sends the events, and the
// mixer pulls the samples; no FluidSynth audio driver or player is used.
// Samples load on demand (dynamic sample loading) so start-up stays quick.
#include "midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "soundfont_trim.h"

namespace plat {
namespace {

// Music sits about 10 dB under the voices and effects, which carry the game.
constexpr double kSynthGain = 0.3;
// A channel number is the low nibble of a status byte, so 16 covers each value Send can pick out.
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

// The first mention of a path keeps its place, so a font named by an earlier source is also tried
// earlier; empty strings are dropped.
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

// FluidSynth reads a cut font through these, by a name that carries the
// font's address; only fonts still listed here can be opened.
constexpr char kCutFontName[] = "korvessa-remake cut soundfont ";
// Guards live_cuts, which is shared by every MidiSynth in the process. The list holds bare
// pointers; the owners are the shared_ptrs in MidiSynth::cuts_.
std::mutex cuts_mutex;
std::vector<const ByteSource*> live_cuts;

// One open handle on a cut. The position belongs to the handle, so two opens of the same font read
// independently.
struct OpenCut {
  const ByteSource* font;
  uint64_t at = 0;
};

// The address after the prefix is parsed as hex, matching the %llx that Cover writes, and is only
// compared with live_cuts, not followed, until it is found there. An ordinary path returns
// nullptr, which leaves it to FluidSynth's own loader.
void* OpenCutFont(const char* name) {
  const size_t prefix = sizeof kCutFontName - 1;
  if (std::strncmp(name, kCutFontName, prefix) != 0) return nullptr;
  const auto* font = reinterpret_cast<const ByteSource*>(std::strtoull(name + prefix, nullptr, 16));
  std::lock_guard lock(cuts_mutex);
  if (std::find(live_cuts.begin(), live_cuts.end(), font) == live_cuts.end()) return nullptr;
  return new OpenCut{font};
}

int ReadCutFont(void* into, fluid_long_long_t count, void* handle) {
  auto* file = static_cast<OpenCut*>(handle);
  if (count < 0 || !file->font->Read(file->at, into, static_cast<size_t>(count))) {
    return FLUID_FAILED;
  }
  // The position moves only after a full read, so a failed one leaves it where it was.
  file->at += static_cast<uint64_t>(count);
  return FLUID_OK;
}

int SeekCutFont(void* handle, fluid_long_long_t offset, int origin) {
  auto* file = static_cast<OpenCut*>(handle);
  const int64_t base = origin == SEEK_SET   ? 0
                       : origin == SEEK_CUR ? static_cast<int64_t>(file->at)
                       : origin == SEEK_END ? static_cast<int64_t>(file->font->Size())
                                            : -1;
  // A base of -1 marks an unknown origin. Landing exactly on the end is allowed: in a font of 1000
  // bytes, SEEK_END with -10 gives 990 and with 0 gives 1000, while +1 fails and leaves the
  // position alone.
  if (base < 0 || base + offset < 0 ||
      static_cast<uint64_t>(base + offset) > file->font->Size()) {
    return FLUID_FAILED;
  }
  file->at = static_cast<uint64_t>(base + offset);
  return FLUID_OK;
}

fluid_long_long_t TellCutFont(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<OpenCut*>(handle)->at);
}

int CloseCutFont(void* handle) {
  delete static_cast<OpenCut*>(handle);
  return FLUID_OK;
}

// Takes FluidSynth's standard soundfont parser and swaps only its file access, so a cut is parsed
// like a file on disk. The synth owns the loader once it is added.
void AddCutFontLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (loader == nullptr) return;
  fluid_sfloader_set_callbacks(loader, OpenCutFont, ReadCutFont, SeekCutFont, TellCutFont,
                               CloseCutFont);
  fluid_synth_add_sfloader(synth, loader);
}

}  // namespace

std::vector<std::string> SoundfontCandidates(const char* fluid_default) {
  std::vector<std::string> list;
  if (const char* env = std::getenv("SDL_SOUNDFONTS")) {
    std::string paths = env;
    size_t start = 0;
    // The test is <= so that the piece after the last colon is reached. For "a:b" the pieces start
    // at 0 and 2, and the next start, 4, ends the loop; empty pieces are dropped by AddOnce.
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
    // With the error code passed in, a folder that does not exist yields an empty range instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".sf2" || ext == ".sf3") found.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the same machine choose the same font each
    // time.
    std::sort(found.begin(), found.end());
    for (std::string& path : found) AddOnce(list, std::move(path));
  }
  return list;
}

std::unique_ptr<MidiSynth> MidiSynth::Create(int rate, const std::vector<std::string>& paths,
                                             bool cut) {
  QuietFluidSynth();
  // Held by unique_ptr from the start, so each early return frees what was made so far; the
  // destructor accepts null members.
  std::unique_ptr<MidiSynth> synth(new MidiSynth);
  synth->settings_ = new_fluid_settings();
  if (synth->settings_ == nullptr) return nullptr;
  fluid_settings_setnum(synth->settings_, "synth.sample-rate", rate);
  fluid_settings_setnum(synth->settings_, "synth.gain", kSynthGain);
  fluid_settings_setint(synth->settings_, "synth.dynamic-sample-loading", 1);
  synth->synth_ = new_fluid_synth(synth->settings_);
  if (synth->synth_ == nullptr) return nullptr;
  AddCutFontLoader(synth->synth_, synth->settings_);

  std::vector<std::string> candidates = paths;
  if (candidates.empty()) {
    char* fluid_default = nullptr;
    fluid_settings_dupstr(synth->settings_, "synth.default-soundfont", &fluid_default);
    candidates = SoundfontCandidates(fluid_default);
    // SoundfontCandidates has copied the string by now, and FluidSynth's allocation must go back
    // through fluid_free.
    fluid_free(fluid_default);
  }
  for (const std::string& path : candidates) {
    if (!fluid_is_soundfont(path.c_str())) continue;
    synth->path_ = path;
    // When the index can be read, the synth is returned with no font loaded: font_ stays -1 until
    // Cover runs, and path_ is kept in case the whole font is needed later.
    if (cut) synth->index_ = ReadSoundfontIndex(OpenFileSource(path));
    if (synth->index_ || synth->Load(path.c_str())) return synth;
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
  // The synth goes first because it may still read samples from the cuts, which are released only
  // after this body, when cuts_ is destroyed.
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
  std::lock_guard lock(cuts_mutex);
  for (const auto& cut : cuts_) {
    live_cuts.erase(std::find(live_cuts.begin(), live_cuts.end(), cut.get()));
  }
}

bool MidiSynth::Load(const char* name) {
  // Not resetting the channels' programs here keeps FluidSynth from choosing
  // (and loading) the piano and drum kit for every channel; no tune may need them.
  const int font = fluid_synth_sfload(synth_, name, 0);
  // The new font is loaded before the old one is let go, so a failure here leaves the old font and
  // its pinned instruments as they were.
  if (font == FLUID_FAILED) return false;
  if (font_ >= 0) {
    for (const MidiPreset& p : kept_) fluid_synth_unpin_preset(synth_, font_, p.bank, p.program);
    fluid_synth_sfunload(synth_, font_, 0);
  }
  font_ = font;
  // The pins belonged to the old font. KeepOnly has to run again before any instrument is held in
  // the new one.
  kept_.clear();
  for (int channel = 0; channel < kChannels; ++channel) {
    fluid_synth_unset_program(synth_, channel);
  }
  return true;
}

void MidiSynth::Cover(const std::vector<const MidiSong*>& songs) {
  // Only the count is compared, which is enough because the list only grows: with covered_ at 3,
  // three songs return here and a fourth makes a new cut for all four.
  if (!index_ || songs.size() <= covered_) return;
  covered_ = songs.size();
  std::vector<MidiPreset> presets;
  std::vector<MidiNote> notes;
  for (const MidiSong* song : songs) {
    presets.insert(presets.end(), song->presets.begin(), song->presets.end());
    notes.insert(notes.end(), song->notes.begin(), song->notes.end());
  }
  if (std::shared_ptr<const ByteSource> cut = TrimSoundfont(*index_, presets, notes)) {
    {
      // The cut must be listed before Load, since OpenCutFont refuses unlisted fonts. The lock
      // must also end before Load, because OpenCutFont takes this same non-recursive mutex.
      std::lock_guard lock(cuts_mutex);
      live_cuts.push_back(cut.get());
    }
    cuts_.push_back(cut);
    char name[sizeof kCutFontName + 20];
    std::snprintf(name, sizeof name, "%s%llx", kCutFontName,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(cut.get())));
    if (Load(name)) return;
  }
  // FluidSynth would not take the cut: the whole font, as without cutting.
  index_.reset();
  Load(path_.c_str());
}

void MidiSynth::KeepOnly(const std::vector<MidiPreset>& presets) {
  if (font_ < 0) return;
  std::vector<MidiPreset> kept;
  for (const MidiPreset& p : presets) {
    MidiPreset found = p;
    // A bank the font lacks falls back the way a program change does.
    if (fluid_synth_pin_preset(synth_, font_, p.bank, p.program) != FLUID_OK) {
      found = FallbackPreset(p);
      // The fallback turns bank 8, program 4 into bank 0, program 4, and drum kit 25 into kit 0.
      // If that is missing too, the instrument is skipped.
      if (fluid_synth_pin_preset(synth_, font_, found.bank, found.program) != FLUID_OK) continue;
    }
    kept.push_back(found);
  }
  // Old pins are dropped only after the new ones are set, and not for instruments in both lists,
  // whose samples therefore stay loaded.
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
      // In MIDI a note-on with velocity 0 means note-off.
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
    // Two seven-bit halves, low one first: 0 and 64 give 8192, the centre of the bend range.
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, e.data1 | (e.data2 << 7)); break;
    case 0xF0:
      // The offset counts from the start of the song's own sysex bytes, so the pointer must come
      // from the same song as the event.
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
    // Resetting the controllers leaves bank, volume and pan alone, so they are set by hand. The
    // bank comes before the program change below, which picks its instrument from the bank in
    // force.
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

// Voices still fading after their note-off count as active, so the mixer goes on rendering until
// the last release has died away.
bool MidiSynth::Idle() const { return fluid_synth_get_active_voice_count(synth_) == 0; }

// Fills two separate buffers, each from index 0 in steps of 1, overwriting what they held; the
// mixer adds them to its sum.
void MidiSynth::Render(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

}  // namespace plat
