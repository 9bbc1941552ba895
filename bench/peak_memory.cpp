// The peak resident memory of one whole headless game, with sound: the
// start-up, the intro, five rounds and the hidden round won by a player who
// clicks on alternate passes, the credits, and back to the title. Prints KiB.
#include <sys/resource.h>

#include <cstdio>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

int main() {
  int status = 1;
  {
    GameHarness h;
    h.SeedRand(1);
    bool started = false, down = false;
    int last_presents = -1;
    h.OnPump([&](int presents) {
      headless::ClearLog();  // the log is the harness's, not the game's
      const bool new_pass = presents != last_presents;
      last_presents = presents;
      if (State.Scene == kSceneTitle) {
        if (started) headless::RequestQuit();  // the game is over
        headless::SetMouse(presents >= kIntroPresents + 4 ? 1 : 0);
        return;
      }
      started = true;
      if (State.Scene == kSceneBattle && State.BattleStep == 10) {
        if (new_pass) down = !down;
      } else {
        down = false;
      }
      headless::SetMouse(down ? 1 : 0);
    });
    status = h.Run();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return status;
}
