// A scripted player for whole games through RunGame: it clicks on a chosen
// title pass to start each game and, in the click phase, presses and releases
// on alternate passes up to a number of presses per phase.
#pragma once

#include <functional>
#include <utility>

class ScriptedPlayer {
 public:
  // How many presses a click phase gets: by game (0 the first), round and
  // phase within the round (0 the round's first).
  using Presses = std::function<int(int game, int round, int phase)>;

  explicit ScriptedPlayer(Presses presses) : presses_(std::move(presses)) {}

  // The knobs, set before the run.
  int title_pass = 3;           // the title pass (1 the first after the intro) to click on
  int games = 1;                // then it clicks no more...
  int title_passes_at_end = 0;  // ...and quits after this many title passes
  std::function<void()> on_game_end;     // back on the title, games_done counted
  std::function<void()> on_title_click;  // just before the click that starts a game

  // What it has seen so far.
  int games_done = 0;
  bool in_game = false;  // out of the title since the last click

  // Call from the harness's pump hook.
  void Pump(int presents);

 private:
  void PlayClickPhase(bool new_pass);

  Presses presses_;
  int title_passes_ = 0;  // since the last game ended
  int last_presents_ = -1;
  int round_ = -1, phase_ = -1;
  bool in_phase_ = false;
  int pressed_ = 0;  // in this phase
  bool down_ = false;
};
