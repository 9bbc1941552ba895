// The program's entry: start-up, the intro, and the frame loop that runs one
// scene frame per pass, tests the reset chord and presents.
#include <ctime>

#include "game.h"
#include "platform.h"

namespace {

constexpr int kIntroSound = 1;
constexpr int kLogoHoldMs = 1500;
constexpr int kColourBits = 16;
constexpr int kDriverRefreshRate = -1;  // the display driver's default
constexpr int kDirectMusic = 1;
constexpr int kShiftJisCharset = 1;

void RunScene(BattleLocals& b) {
  switch (State.Scene) {
    case kSceneTitle: UpdateTitle(); break;
    case kSceneBattle: RunBattlePass(b); break;
    case kSceneCredits: UpdateCredits(b); break;
    default: break;  // an unknown scene leaves the frame black
  }
}

// Level-triggered: every pass with both keys down restarts the title tune.
void TestResetChord() {
  if (IsKeyDown(kKeyLeftShift) != 0 && IsKeyDown(kKeyR) != 0) {
    StartMidiTune(Music(kTitleTune), kPlayLoop);
    ResetGame();
  }
}

}  // namespace

int RunFramePass(BattleLocals& b) {
  if (PumpMessages() != 0) return -1;
  if (IsKeyDown(kKeyEscape) != 0) return -1;
  ClearDrawTarget();
  RunScene(b);
  TestResetChord();
  PresentFrame();
  return 0;
}

int StartUp() {
  crt::srand(static_cast<unsigned int>(std::time(nullptr)));
  SetLogFileEnabled(0);
  RequestScreenMode(kScreenWidth, kScreenHeight, kColourBits, kDriverRefreshRate);
  if (StartPlatform() == -1) return -1;
  SetWindowCaption("Korvessa remake");
  SelectMidiEngine(kDirectMusic);
  SetTextFace("ＭＳ 明朝", kShiftJisCharset);
  SetKeyColour(255, 0, 255);  // magenta, before any image is made
  SetDrawTarget(kBackBuffer);
  LoadAssetCatalogue();
  return 0;
}

void IntroSequence() {
  PlaySoundClip(Sound(kIntroSound), kPlayBackground, 1);
  AssembleTiles(Assets.LogoImage);
  WaitMilliseconds(kLogoHoldMs);
  ScatterTiles(Assets.LogoImage);
  AssembleTiles(Assets.TitleImage);
  StartMidiTune(Music(kTitleTune), kPlayLoop);
}

void ReturnToTitle(BattleLocals& b) {
  State.Round = 0;
  State.BattleStep = kStepRoundOpening;
  b.StepTimer = 0;
  IntroSequence();
  ResetGame();
}

int RunGame() {
  // The loop's own values, handed to the battle steps; ResetGame never
  // touches them.
  BattleLocals b;
  b.ClickCount = 0;
  b.Multiplier = 1;
  b.ButtonLatch = 0;

  if (StartUp() == -1) return -1;
  IntroSequence();

  while (RunFramePass(b) == 0) {
  }

  ShutdownPlatform();
  return 0;
}
