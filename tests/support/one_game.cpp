// One whole game played headless by the scripted player, and the scene
// sequences the whole-game tests expect.
#include "one_game.h"

#include "game.h"
#include "game_harness.h"

namespace {
constexpr int kTitleClickPass = 5;
constexpr int kTitlePassesAtEnd = 30;
// A backstop that ends the run if the game never gets back to the title.
constexpr int kPresentLimit = 400000;
}  // namespace

PlayedGame PlayOneGame(const OneGame& game) {
  headless::Options options;
  options.fail_audio = game.fail_audio;
  options.keep_audio = game.keep_audio;
  options.keep_last_frame = game.keep_last_frame;
  GameHarness h(options);
  h.SeedRand(game.seed);
  // Down for presents 153 to 155, as the end of a hold is exclusive.
  for (int key : game.title_keys) h.HoldKey(key, kIntroPresents, kIntroPresents + 3);
  h.QuitAt(kPresentLimit);

  PlayedGame played;
  ScriptedPlayer player(game.presses);
  player.title_pass = kTitleClickPass;
  player.title_passes_at_end = kTitlePassesAtEnd;
  h.OnPump([&](int presents) {
    const std::pair<int, int> now{State.Scene, State.Round};
    // Compares with the last pair only, so repeated pumps collapse into one entry while a later
    // return to the title is recorded again.
    if (played.scenes.empty() || played.scenes.back() != now) played.scenes.push_back(now);
    if (game.watch) game.watch();
    player.Pump(presents);
  });
  played.exit_code = h.Run();
  played.tunes = h.TunesStarted();
  played.sounds = h.SoundsPlayed();
  // Fetched before h goes out of scope, since its destructor uninstalls the back end.
  if (game.keep_audio) played.mixed = headless::MixedAudio();
  return played;
}

Scenes LostInRoundZero() { return {{kSceneTitle, 0}, {kSceneBattle, 0}, {kSceneTitle, 0}}; }

// For last_round 1 the result is title 0, battle 0, battle 1, credits 2, credits 0, title 0: the
// round has already advanced when the credits begin.
Scenes WonThroughRound(int last_round) {
  Scenes scenes = {{kSceneTitle, 0}};
  for (int round = 0; round <= last_round; ++round) scenes.push_back({kSceneBattle, round});
  scenes.push_back({kSceneCredits, last_round + 1});
  scenes.push_back({kSceneCredits, 0});
  scenes.push_back({kSceneTitle, 0});
  return scenes;
}
