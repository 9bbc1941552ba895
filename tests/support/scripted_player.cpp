// The scripted player's pass: the title click, the count of games and the
// presses of the click phase (step 10).
#include "scripted_player.h"

#include "game.h"
#include "game_harness.h"
#include "platform.h"

void ScriptedPlayer::Pump(int presents) {
  // Waits pump many times in one pass; only a new present is a new pass.
  const bool new_pass = presents != last_presents_;
  last_presents_ = presents;

  if (State.Scene == kSceneTitle) {
    if (in_game) {  // back on the title: a game has ended
      in_game = false;
      title_passes_ = 0;
      round_ = -1;
      ++games_done;
      if (on_game_end) on_game_end();
    }
    if (new_pass && presents >= kIntroPresents) ++title_passes_;
    if (games_done == games && title_passes_ >= title_passes_at_end) {
      headless::RequestQuit();
      return;
    }
    // The title starts on the button's level, so one pass down is a click.
    const bool click = games_done < games && title_passes_ == title_pass;
    if (click && on_title_click) on_title_click();
    headless::SetMouse(click ? 1 : 0);
    return;
  }
  in_game = true;
  if (State.Scene == kSceneBattle && State.BattleStep == kStepPlayerClicks) {
    PlayClickPhase(new_pass);
    return;
  }
  in_phase_ = false;
  pressed_ = 0;
  down_ = false;
  headless::SetMouse(0);
}

// A press on every other pass, up to the phase's number.
void ScriptedPlayer::PlayClickPhase(bool new_pass) {
  if (State.Round != round_) {
    round_ = State.Round;
    phase_ = -1;
  }
  if (!in_phase_) {
    in_phase_ = true;
    ++phase_;
  }
  if (new_pass) {
    if (down_) {
      down_ = false;
    } else if (pressed_ < presses_(games_done, round_, phase_)) {
      down_ = true;
      ++pressed_;
    }
  }
  headless::SetMouse(down_ ? 1 : 0);
}
