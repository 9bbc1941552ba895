// One whole game through RunGame, from the title back to the title, played
// by the scripted player; what it leaves in the log, and the scene sequences
// of a lost and of a won game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scripted_player.h"

// (Scene, Round) pairs.
using Scenes = std::vector<std::pair<int, int>>;

struct OneGame {
  ScriptedPlayer::Presses presses;
  unsigned seed = 1;
  std::vector<int> title_keys;  // held on the title's first three passes
  bool fail_audio = false;
  bool keep_audio = false;  // keep the whole mix (headless::MixedAudio)
  bool keep_last_frame = false;  // for a watch that reads headless::LastFrame()
  std::function<void()> watch;  // runs at every pump, before the player
};

struct PlayedGame {
  // (Scene, Round) at every pump, each change once; the intros after the
  // credits run with Round already 0.
  Scenes scenes;
  std::vector<std::string> tunes, sounds;
  std::vector<int16_t> mixed;  // with keep_audio
  int exit_code = -1;
};

// The player clicks on the fifth title pass and quits after 30 title passes
// once the game is over.
PlayedGame PlayOneGame(const OneGame& game);

// Lost in round 0: back through the intro to the title.
Scenes LostInRoundZero();
// Won from round 0 through last_round, then the credits and the title.
Scenes WonThroughRound(int last_round);
