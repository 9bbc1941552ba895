// The headless game fixture: a scripted player and readers for the log.
#include "game_harness.h"

#include "game.h"
#include "platform.h"

// The pump hook captures this, so the harness must stay at one address while installed, and its
// destructor has to detach the hook.
GameHarness::GameHarness(const headless::Options& options) {
  headless::Install(options);
  State = GameState{};
  Assets = MissingAssets();
  headless::OnPump([this](int presents) { Pump(presents); });
}

// Platform shutdown comes first, while the back end is still installed, and only if Boot
// succeeded. The hooks are then cleared because they may refer to this object or to a test's
// locals.
GameHarness::~GameHarness() {
  if (booted_) ShutdownPlatform();
  headless::OnPump(nullptr);
  headless::OnPresent(nullptr);
  headless::Uninstall();
}

void GameHarness::HoldKey(int scan_code, int from, int until) {
  holds_.push_back({scan_code, 0, from, until});
}

void GameHarness::HoldMouse(int buttons, int from, int until) {
  holds_.push_back({-1, buttons, from, until});
}

void GameHarness::QuitAt(int presents) { quit_at_ = presents; }

void GameHarness::OnPump(std::function<void(int)> hook) { hook_ = std::move(hook); }

void GameHarness::SeedRand(unsigned int seed) {
  seed_pending_ = true;
  seed_ = seed;
}

// Order matters here: the pending seed is applied once, then the held input and the quit request,
// and the test's hook last, so that its own SetKey or SetMouse calls override the script.
void GameHarness::Pump(int presents) {
  if (seed_pending_) {
    crt::srand(seed_);
    seed_pending_ = false;
  }
  // Every scripted key is set each pump, so a hold ends by itself.
  int mouse = 0;
  bool keys[256] = {};
  // Marks the keys that have any hold at all. Other keys are never written, so a state set
  // elsewhere survives, whereas the mouse is overwritten at every pump.
  bool scripted[256] = {};
  for (const Hold& h : holds_) {
    bool active = presents >= h.from && presents < h.until;
    if (h.key < 0) {
      if (active) mouse |= h.buttons;
    } else {
      scripted[h.key & 0xFF] = true;
      // Overlapping holds of one key combine: with 10 to 20 and 15 to 30, the key stays down from
      // 10 through 29.
      keys[h.key & 0xFF] = keys[h.key & 0xFF] || active;
    }
  }
  for (int k = 0; k < 256; ++k) {
    if (scripted[k]) headless::SetKey(k, keys[k]);
  }
  headless::SetMouse(mouse);
  // A negative quit_at_ means no quit is scripted.
  if (quit_at_ >= 0 && presents >= quit_at_) headless::RequestQuit();
  if (hook_) hook_(presents);
}

int GameHarness::Run() { return RunGame(); }

bool GameHarness::Boot() {
  booted_ = StartUp() == 0;
  return booted_;
}

int GameHarness::Presents() const { return headless::PresentCount(); }

std::vector<headless::Event> GameHarness::Events(headless::Event::Kind kind) const {
  std::vector<headless::Event> out;
  for (const headless::Event& e : headless::Log()) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

std::vector<std::string> GameHarness::SoundsPlayed() const {
  std::vector<std::string> out;
  for (const headless::Event& e : Events(headless::Event::kSoundPlay)) out.push_back(e.name);
  return out;
}

std::vector<std::string> GameHarness::TunesStarted() const {
  std::vector<std::string> out;
  for (const headless::Event& e : Events(headless::Event::kMidiStart)) out.push_back(e.name);
  return out;
}

void GameHarness::ClearLog() { headless::ClearLog(); }

std::vector<std::string> GameHarness::Outline() const {
  std::vector<std::string> out;
  int run = 0;
  // Writes out the pending run of presents, if there is one. Each case that adds a line calls it
  // first, which keeps the lines in log order.
  auto flush = [&] {
    if (run > 0) out.push_back("present x" + std::to_string(run));
    run = 0;
  };
  for (const headless::Event& e : headless::Log()) {
    switch (e.kind) {
      case headless::Event::kPresent: ++run; continue;
      case headless::Event::kSoundPlay:
        flush();
        out.push_back("sound " + e.name + " " + std::to_string(e.mode));
        break;
      case headless::Event::kMidiStart:
        flush();
        out.push_back("tune " + e.name + " " + std::to_string(e.mode));
        break;
      case headless::Event::kMidiStop:
        flush();
        out.push_back("stop " + e.name);
        break;
      case headless::Event::kWait:
        flush();
        out.push_back("wait " + std::to_string(e.mode));
        break;
    }
  }
  // A log that ends in presents still has an unwritten run here.
  flush();
  return out;
}

uint16_t Pixel565(int r, int g, int b) {
  // Keeps the top 5, 6 and 5 bits of the channels: (255, 128, 0) gives 0xF800 | 0x0400 | 0, which
  // is 0xFC00.
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}

testing::AssertionResult SameFrame(const std::vector<uint16_t>& got,
                                   const std::vector<uint16_t>& want) {
  // Unequal sizes must return here, since the loop indexes both vectors by the length of got.
  if (got.size() != want.size()) {
    return testing::AssertionFailure() << got.size() << " pixels, expected " << want.size();
  }
  size_t first = 0, differ = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (differ++ == 0) first = i;
  }
  if (differ == 0) return testing::AssertionSuccess();
  // The position assumes rows of 640 pixels: index 1285 is reported as (5, 2).
  return testing::AssertionFailure()
         << differ << " pixels differ, the first at (" << first % 640 << ", " << first / 640
         << "): " << std::hex << got[first] << " instead of " << want[first];
}
