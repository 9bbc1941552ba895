// The title scene played through RunGame: the hidden chords as a table of
// scripted key holds, the start click, and what the title frame shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"

namespace {

// "クリックしたらゲーム開始" in Shift-JIS.
constexpr const char* kPrompt =
    "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xB5\x82\xBD\x82\xE7\x83\x51\x81\x5B\x83\x80\x8A\x4A"
    "\x8E\x6E";

// A hold is half-open: the key is down from pass `from` up to but not including pass `until`. So
// {kKey4, 1, 2} covers pass 1 alone, and two holds that meet at a boundary never overlap.
struct KeyHold {
  int key;
  int from, until;  // title passes, counted from the first
};

// One row: the keys to hold, then the state expected when Esc ends the game. The final values and
// the sound count are checked for each row, while the two per-pass lists are optional and, when
// given, need one entry per pass.
struct ChordCase {
  const char* what;
  std::vector<KeyHold> holds;
  int passes;  // Esc ends the game at the head of this pass
  int round;
  int max_hp;
  int chord_sounds;                 // SOUND9 plays
  std::vector<int> round_by_pass;   // after each pass; empty: unchecked
  std::vector<int> max_hp_by_pass;  // after each pass; empty: unchecked
};

// Keeps the test list readable: the case's description, not its bytes.
void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.what; }

// The rows fix these rules. Digit n chooses round n - 1, but only if that changes the round, so
// Shift+1 at round 0 is silent and a held digit sounds once. One pass takes at most one chord. U
// adds 1000 and sets a latch that only Shift down with U up clears; letting go of both does not. A
// reset in the same pass puts the round back to 0, so a held digit sounds again each pass, but it
// leaves the latch set.
const std::vector<ChordCase> kChordCases = {
    {"Shift+1 at round 0 does nothing",
     {{kKeyLeftShift, 0, 3}, {kKey1, 0, 3}}, 3, 0, 1000, 0, {0, 0, 0}, {}},
    {"held Shift+3 takes effect once",
     {{kKeyLeftShift, 0, 5}, {kKey3, 0, 5}}, 5, 2, 1000, 1, {2, 2, 2, 2, 2}, {}},
    {"Shift with 1 and 2 alternates every frame",
     {{kKeyLeftShift, 0, 4}, {kKey1, 0, 4}, {kKey2, 0, 4}}, 4, 0, 1000, 4, {1, 0, 1, 0}, {}},
    {"each digit chooses its round",
     {{kKeyLeftShift, 0, 5}, {kKey5, 0, 1}, {kKey4, 1, 2}, {kKey6, 2, 3}, {kKey2, 3, 4}},
     5, 1, 1000, 4, {4, 3, 5, 1, 1}, {}},
    {"U counts again after a release with Shift down",
     {{kKeyLeftShift, 0, 6}, {kKeyU, 0, 2}, {kKeyU, 4, 6}}, 6, 0, 3000, 2, {},
     {2000, 2000, 2000, 2000, 3000, 3000}},
    {"U released after Shift keeps the latch set",
     {{kKeyLeftShift, 0, 2}, {kKeyU, 0, 3}, {kKeyLeftShift, 4, 6}, {kKeyU, 4, 6}}, 6, 0, 2000,
     1, {}, {2000, 2000, 2000, 2000, 2000, 2000}},
    {"Shift alone clears the latch",
     {{kKeyLeftShift, 0, 2}, {kKeyU, 0, 2}, {kKeyLeftShift, 3, 4}, {kKeyLeftShift, 5, 6},
      {kKeyU, 5, 6}},
     6, 0, 3000, 2, {}, {2000, 2000, 2000, 2000, 2000, 3000}},
    {"U held before Shift works with the latch clear",
     {{kKeyU, 0, 3}, {kKeyLeftShift, 2, 3}}, 3, 0, 2000, 1, {}, {1000, 1000, 2000}},
    {"five U presses give 6000",
     {{kKeyLeftShift, 0, 10},
      {kKeyU, 0, 1}, {kKeyU, 2, 3}, {kKeyU, 4, 5}, {kKeyU, 6, 7}, {kKeyU, 8, 9}},
     10, 0, 6000, 5, {}, {}},
    {"Shift+2+U: the round first, the maximum on the next frame",
     {{kKeyLeftShift, 0, 3}, {kKey2, 0, 3}, {kKeyU, 0, 3}}, 3, 1, 2000, 2, {1, 1, 1},
     {1000, 2000, 2000}},
    {"right Shift with a digit does nothing",
     {{kKeyRightShift, 0, 2}, {kKey3, 0, 2}, {kKeyU, 0, 2}}, 2, 0, 1000, 0, {0, 0}, {}},
    {"keypad digits do nothing",
     {{kKeyLeftShift, 0, 2}, {kKeyPad3, 0, 2}, {kKeyPad6, 0, 2}}, 2, 0, 1000, 0, {0, 0}, {}},
    {"digits without Shift do nothing",
     {{kKey3, 0, 2}, {kKeyU, 0, 2}}, 2, 0, 1000, 0, {0, 0}, {1000, 1000}},
    {"Shift+R with a digit is undone by the reset of the same pass",
     {{kKeyLeftShift, 0, 3}, {kKeyR, 0, 3}, {kKey4, 0, 3}}, 3, 0, 1000, 3, {0, 0, 0}, {}},
    {"Shift+R with U is undone, and the latch holds the next press back",
     {{kKeyLeftShift, 0, 3}, {kKeyR, 0, 3}, {kKeyU, 0, 3}}, 3, 0, 1000, 1, {},
     {1000, 1000, 1000}},
};

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class TitleChords : public testing::TestWithParam<ChordCase> {};

// Pass numbers become present counts by adding kIntroPresents, since each title pass without a
// start click presents once.
TEST_P(TitleChords, Play) {
  const ChordCase& c = GetParam();
  GameHarness h;
  for (const KeyHold& k : c.holds) {
    h.HoldKey(k.key, kIntroPresents + k.from, kIntroPresents + k.until);
  }
  // No end is given, so Esc stays down until the game has seen it.
  h.HoldKey(kKeyEscape, kIntroPresents + c.passes);
  std::vector<int> rounds, max_hps;
  // The pump at the head of a pass sees what the pass before it left. With 3 passes the samples
  // are taken at kIntroPresents + 1, + 2 and + 3, the last at the pump that also delivers Esc. The
  // strict > skips the pump before the first pass, which would add an entry for the starting
  // state.
  h.OnPump([&](int presents) {
    if (presents > kIntroPresents) {
      rounds.push_back(State.Round);
      max_hps.push_back(State.PlayerMaxHp);
    }
  });
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents + c.passes);
  EXPECT_EQ(State.Scene, kSceneTitle);
  EXPECT_EQ(State.Round, c.round);
  EXPECT_EQ(State.PlayerMaxHp, c.max_hp);
  if (!c.round_by_pass.empty()) {
    EXPECT_EQ(rounds, c.round_by_pass);
  }
  if (!c.max_hp_by_pass.empty()) {
    EXPECT_EQ(max_hps, c.max_hp_by_pass);
  }
  EXPECT_EQ(Count(h.SoundsPlayed(), "SOUND9"), c.chord_sounds);
}

// Cases are named by index because the descriptions hold spaces and plus signs, which test names
// may not contain.
INSTANTIATE_TEST_SUITE_P(Table, TitleChords, testing::ValuesIn(kChordCases),
                         [](const testing::TestParamInfo<ChordCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// The button is down from the very start, so the click is already there in the first title pass.
// Esc falls due after the first scatter frame, yet the present count shows that the start sequence
// runs to its end before the quit counts.
TEST(Title, ClickHeldInTheFirstFrameStartsTheBattleThere) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  h.HoldMouse(1, 0);
  h.HoldKey(kKeyEscape, kIntroPresents + 1);
  EXPECT_EQ(h.Run(), 0);
  // The first pass: the title's scatter (51 frames), then the loop's present.
  ASSERT_EQ(h.Presents(), kIntroPresents + 52);
  EXPECT_EQ(State.Scene, kSceneBattle);
  EXPECT_EQ(State.Round, 0);
  // The scene has changed but the battle has not yet had a pass of its own.
  EXPECT_EQ(State.BattleStep, 0);
  // The scatter starts from the bare picture: the prompt was never presented.
  const auto& frames = headless::Frames();
  // Frame kIntroPresents - 1 is the assembled title that ends the intro; the next one is the
  // scatter's first, with its tiles still at home.
  EXPECT_EQ(frames[kIntroPresents], frames[kIntroPresents - 1]);
  const auto& last = frames[kIntroPresents + 51];
  EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](uint16_t p) { return p == 0; }));
  std::vector<std::string> outline = h.Outline();
  // This has to stop the test on failure, as end() - 3 below needs three entries.
  ASSERT_GE(outline.size(), 3u);
  const std::vector<std::string> want = {"stop MUSIC1", "sound SOUND10 1", "present x52"};
  EXPECT_EQ(std::vector<std::string>(outline.end() - 3, outline.end()), want);
}

// Every button bit except the left one (1) is held for three passes.
TEST(Title, OnlyTheLeftButtonStarts) {
  GameHarness h;
  h.HoldMouse(2 | 4, 0);
  h.HoldKey(kKeyEscape, kIntroPresents + 3);
  h.Run();
  EXPECT_EQ(h.Presents(), kIntroPresents + 3);
  EXPECT_EQ(State.Scene, kSceneTitle);
}

// Left Shift, `key` and the left button down in the title's first pass only;
// Esc from the next.
void ShiftKeyAndClickInTheFirstPass(GameHarness& h, int key) {
  // The one-pass holds make the chord and the click meet in the same pass and keep them from
  // acting again later.
  h.HoldKey(kKeyLeftShift, kIntroPresents, kIntroPresents + 1);
  h.HoldKey(key, kIntroPresents, kIntroPresents + 1);
  h.HoldMouse(1, kIntroPresents, kIntroPresents + 1);
  h.HoldKey(kKeyEscape, kIntroPresents + 1);
}

// The chord is handled before the click within the pass, so the battle starts with the round just
// chosen: 6 - 1 = 5. The order of the sounds shows the same, SOUND9 before SOUND10.
TEST(Title, ShiftSixAndAClickInOneFrameStartTheHiddenRound) {
  GameHarness h;
  ShiftKeyAndClickInTheFirstPass(h, kKey6);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(State.Scene, kSceneBattle);
  EXPECT_EQ(State.Round, 5);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
  const std::vector<std::string> sounds = {"SOUND1", "SOUND9", "SOUND10"};
  EXPECT_EQ(h.SoundsPlayed(), sounds);
}

// The reset acts after the title's own update, so the click still plays the full start sequence
// before the scene goes back to the title. The title tune is therefore started twice.
TEST(Title, ResetChordDuringTheStartClickEndsThePassOnTheTitle) {
  GameHarness h;
  ShiftKeyAndClickInTheFirstPass(h, kKeyR);
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.Presents(), kIntroPresents + 52);  // the start sequence still played
  EXPECT_EQ(State.Scene, kSceneTitle);
  const std::vector<std::string> tunes = {"MUSIC1", "MUSIC1"};
  EXPECT_EQ(h.TunesStarted(), tunes);
}

TEST(Title, FrameShowsThePictureWithABlackPrompt) {
  headless::Options options;
  options.keep_frames = true;
  GameHarness h(options);
  int prompt_width = 0;
  // The width is measured during the run, at the pump just before the first title pass, with the
  // same size 32 the prompt is expected to have.
  h.OnPump([&](int presents) {
    if (presents == kIntroPresents) {
      SetTextSize(32);
      prompt_width = MeasureTextWidth(kPrompt, static_cast<int>(std::string(kPrompt).size()), 0);
    }
  });
  h.HoldKey(kKeyEscape, kIntroPresents + 1);
  EXPECT_EQ(h.Run(), 0);
  ASSERT_EQ(h.Presents(), kIntroPresents + 1);
  ASSERT_NE(Assets.TitleImage, -1) << "the TITLE picture is missing";
  const auto& picture = headless::Frames()[kIntroPresents - 1];  // the title, assembled
  // Frames count from 0, so index kIntroPresents is the first frame after the intro.
  const auto& title = headless::Frames()[kIntroPresents];
  int changed = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint16_t p = title[y * 640 + x];
      // Where the picture is itself black, the prompt leaves no trace, so `changed` may be less
      // than the number of prompt pixels.
      if (p == picture[y * 640 + x]) continue;
      ++changed;
      ASSERT_EQ(p, 0) << "prompt pixel not black at (" << x << ", " << y << ")";
      ASSERT_TRUE(x >= 128 && x < 128 + prompt_width && y >= 320 && y < 320 + 48)
          << "changed pixel outside the prompt at (" << x << ", " << y << ")";
    }
  }
  ASSERT_GT(prompt_width, 0);
  // Without a minimum, a title with no prompt at all would pass the loop above.
  EXPECT_GT(changed, 200);
}

// The picture is drawn opaque: its magenta half stays magenta.
TEST(Title, FrameIsThePictureOpaqueWithThePromptAtItsPlace) {
  // A made-up picture replaces the real one so that the expected frame can be built from
  // rectangles alone, without the image drawing under test.
  GameHarness h(kKeepLastFrame);
  ASSERT_TRUE(h.Boot());
  const unsigned int magenta = PackColour(255, 0, 255), blue = PackColour(0, 128, 248);
  Assets.TitleImage = CreateBlankImage(640, 480);
  SetDrawTarget(Assets.TitleImage);
  DrawRectangle(0, 0, 320, 480, magenta, 1);
  DrawRectangle(320, 0, 640, 480, blue, 1);
  // Drawing must go back to the back buffer first, or the title would be drawn into its own
  // picture.
  SetDrawTarget(kBackBuffer);

  ClearDrawTarget();
  // Called directly, outside the game loop and with no input held, so the scene must stay as it
  // is.
  UpdateTitle();
  PresentFrame();
  // A copy, because the second present below replaces the last frame.
  const std::vector<uint16_t> title = headless::LastFrame();
  EXPECT_EQ(State.Scene, kSceneTitle);

  ClearDrawTarget();
  DrawRectangle(0, 0, 320, 480, magenta, 1);
  DrawRectangle(320, 0, 640, 480, blue, 1);
  SetTextSize(32);
  DrawTextAt(128, 320, kPrompt, PackColour(0, 0, 0), 0);
  PresentFrame();
  EXPECT_TRUE(title == headless::LastFrame());
  // Neither half of the picture is black, so these pixels can only be the prompt's. This rules out
  // two equal frames that both lack the text.
  EXPECT_GT(std::count(title.begin(), title.end(), 0), 200);
}

}  // namespace
