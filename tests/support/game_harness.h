// Runs the game, or single routines of it, in the headless back end: a fresh
// game state, scripted keys and mouse by present count, and the log of what
// was presented and played.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless.h"

// Presents made by the intro sequence (three transitions of 51 frames); the
// first pass of the frame loop pumps with this many presents made.
constexpr int kIntroPresents = 3 * 51;
constexpr int kForever = INT_MAX;
// For tests that read headless::LastFrame().
inline constexpr headless::Options kKeepLastFrame{.keep_last_frame = true};

class GameHarness {
 public:
  // Installs the headless back end and sets State back to program start.
  explicit GameHarness(const headless::Options& options = {});
  // Shuts down what Boot started and uninstalls the back end.
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Script, by the number of presents made when the platform pumps: the key
  // or mouse buttons are down while from <= presents < until.
  void HoldKey(int scan_code, int from, int until = kForever);
  void HoldMouse(int buttons, int from, int until = kForever);
  // Requests a quit at the first pump with at least this many presents.
  void QuitAt(int presents);
  // Runs after the held keys and mouse are applied, at every pump. (The
  // harness owns headless::OnPump: set hooks here, not there.)
  void OnPump(std::function<void(int presents)> hook);
  // Seeds crt::rand at the first pump (after RunGame seeded it from the time).
  void SeedRand(unsigned int seed);

  // The whole program: RunGame() with the script above. Its exit code.
  int Run();
  // For single routines: RunGame's start-up (platform, settings, asset
  // catalogue) without the intro and the loop. False if the platform failed.
  bool Boot();

  // The log since the back end was installed (or ClearLog).
  int Presents() const;
  std::vector<std::string> SoundsPlayed() const;  // kSoundPlay names
  std::vector<std::string> TunesStarted() const;  // kMidiStart names
  std::vector<headless::Event> Events(headless::Event::Kind kind) const;
  void ClearLog();
  // The log in words, runs of presents folded: "present x51", "sound SOUND1 1",
  // "wait 1500", "tune MUSIC1 3", "stop MUSIC1".
  std::vector<std::string> Outline() const;

 private:
  struct Hold {
    int key;  // scan code, or -1 for the mouse
    int buttons;
    int from, until;
  };
  void Pump(int presents);

  std::vector<Hold> holds_;
  std::function<void(int)> hook_;
  int quit_at_ = -1;
  bool seed_pending_ = false;
  unsigned int seed_ = 0;
  bool booted_ = false;
};

// The RGB565 value the back buffer holds for (r, g, b).
uint16_t Pixel565(int r, int g, int b);
// Two 640 x 480 pictures alike, or how many pixels differ and where the first is.
testing::AssertionResult SameFrame(const std::vector<uint16_t>& got,
                                   const std::vector<uint16_t>& want);
