// The round's opening and the start of every exchange, played pass by pass in
// the headless back end the way the main loop runs the battle: the length of
// each step, the extra presents, where the sounds fall, and what each round
// opens with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"
#include "test_helpers.h"

namespace {

using Kind = headless::Event::Kind;

struct Pass {
  int step;          // BattleStep at the start of the pass
  int timer;         // StepTimer at the start of the pass
  int presents;      // presents made before the pass began
  int presents_end;  // presents made after the pass's own present
};

int LoggedPresents() {
  int n = 0;
  for (const headless::Event& e : headless::Log()) n += e.kind == Kind::kPresent;
  return n;
}

class BattleOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Boot());
    State.Scene = kSceneBattle;
    // Each round's background in a colour of its own, so the text lines
    // stand on a known picture.
    for (int r = 0; r < 6; ++r) {
      Assets.BackImages[r] = CreateBlankImage(640, 480);
      SetDrawTarget(Assets.BackImages[r]);
      DrawRectangle(0, 0, 640, 480, PackColour(BackRed(r), 200, 8), 1);
      SetDrawTarget(kBackBuffer);
    }
    headless::OnPresent([this](int index, const uint16_t* pixels) {
      if (static_cast<int>(lines_.size()) <= index) lines_.resize(index + 1);
      lines_[index] = LinesOf(pixels);
      // The right ends of the two hit-point fills.
      bars_.resize(lines_.size());
      bars_[index] = {pixels[15 * 640 + 478], pixels[50 * 640 + 478]};
      if (keep_.count(index) != 0) kept_[index].assign(pixels, pixels + 640 * 480);
    });
  }
  static int BackRed(int round) { return 40 * round; }

  // The battle text lines 1 and 2 between the fighters: nothing but the
  // background and the battle texts is drawn there.
  static std::string LinesOf(const uint16_t* pixels) {
    std::string out;
    for (int y = 85; y < 160; ++y) {
      out.append(reinterpret_cast<const char*>(pixels + y * 640 + 222), 2 * (419 - 222));
    }
    return out;
  }
  // The text lines as they look with these texts on the round's background.
  std::string Reference(int size, Rgb colour, const char* line1, const char* line2 = nullptr) {
    DrawRectangle(0, 0, 640, 480, PackColour(BackRed(State.Round), 200, 8), 1);
    SetTextSize(size);
    unsigned int c = PackColour(colour.r, colour.g, colour.b);
    if (line1) DrawTextAt(222, 85, line1, c, 0);
    if (line2) DrawTextAt(222, 110, line2, c, 0);
    PresentFrame();
    return lines_.back();
  }
  // A banner's white frame with this text, as the banner centres it.
  std::vector<uint16_t> BannerReference(const char* text) {
    ClearDrawTarget();
    SetTextSize(32);
    int w = MeasureTextWidth(text, static_cast<int>(std::string(text).size()), 0);
    DrawTextAt(320 - w / 2, 224, text, PackColour(255, 255, 255), 0);
    PresentFrame();
    return headless::LastFrame();
  }
  // Passes whose own present shows these lines, and all presents that do.
  int PassesShowing(const std::string& lines) const {
    int n = 0;
    for (const Pass& p : passes_) n += lines_[p.presents_end - 1] == lines;
    return n;
  }
  int PresentsShowing(const std::string& lines) const {
    int n = 0;
    for (int i = passes_.front().presents; i < passes_.back().presents_end; ++i) {
      n += lines_[i] == lines;
    }
    return n;
  }

  // One pass of the main loop in the battle scene.
  void RunPass() {
    Pass p{State.BattleStep, locals_.StepTimer, headless::PresentCount(), 0};
    ASSERT_EQ(RunFramePass(locals_), 0);
    // The clock as the pass left it before its own present: the present
    // before (at 60 Hz never within 0.3 ms of a millisecond's end) plus the
    // pass's few microseconds of clock reads.
    const std::vector<headless::Event>& log = headless::Log();
    for (size_t i = log.size() - 1; i-- > 0;) {  // the last event is the pass's present
      if (log[i].kind == Kind::kPresent) {
        after_pass_ms_ = static_cast<uint32_t>(log[i].micros / 1000);
        break;
      }
    }
    p.presents_end = headless::PresentCount();
    ASSERT_EQ(LoggedPresents(), p.presents_end);
    passes_.push_back(p);
  }
  // Runs passes until the click phase is armed (or a safety limit).
  void RunUntilClickPhase() {
    for (int i = 0; i < 2000 && State.BattleStep != 10; ++i) RunPass();
    ASSERT_EQ(State.BattleStep, 10);
  }
  std::map<int, int> PassesPerStep() const {
    std::map<int, int> n;
    for (const Pass& p : passes_) ++n[p.step];
    return n;
  }
  int PresentsPerStep(int step) const {
    int n = 0;
    for (const Pass& p : passes_) n += p.step == step ? p.presents_end - p.presents : 0;
    return n;
  }
  int PassesOf(int from, int to) const {
    int n = 0;
    for (const Pass& p : passes_) n += p.step >= from && p.step <= to;
    return n;
  }
  int PresentsOf(int from, int to) const {
    int n = 0;
    for (int s = from; s <= to; ++s) n += PresentsPerStep(s);
    return n;
  }
  const Pass& FirstPassOf(int step) const {
    for (const Pass& p : passes_) {
      if (p.step == step) return p;
    }
    ADD_FAILURE() << "no pass of step " << step;
    return passes_.front();
  }
  // The sounds started, each with the number of presents made before it.
  std::vector<std::pair<std::string, int>> SoundsWithPresents() const {
    std::vector<std::pair<std::string, int>> out;
    int presents = 0;
    for (const headless::Event& e : headless::Log()) {
      if (e.kind == Kind::kPresent) ++presents;
      if (e.kind == Kind::kSoundPlay) out.emplace_back(e.name, presents);
    }
    return out;
  }

  GameHarness harness_{kKeepLastFrame};
  BattleLocals locals_;
  std::vector<Pass> passes_;
  std::vector<std::string> lines_;  // the text lines of every present
  std::vector<std::array<uint16_t, 2>> bars_;  // player's, opponent's fill end
  std::set<int> keep_;                          // presents kept whole
  std::map<int, std::vector<uint16_t>> kept_;
  uint32_t after_pass_ms_ = 0;
};

TEST_F(BattleOpeningTest, RoundOpeningStepsLastTheirPassCounts) {
  locals_.StepTimer = 12345;  // as after a reset in mid-battle
  RunUntilClickPhase();
  const std::map<int, int> expected = {{0, 1},  {1, 26}, {2, 26}, {3, 26}, {4, 27},
                                       {5, 60}, {6, 1},  {7, 31}, {8, 1},  {9, 31}};
  EXPECT_EQ(PassesPerStep(), expected);
  EXPECT_EQ(PassesOf(1, 9), 229);
  EXPECT_EQ(PresentsOf(1, 9), 296);
  const int presents[] = {0, 26, 28, 26, 29, 60, 2, 62, 1, 62};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(PresentsPerStep(s), presents[s]) << "step " << s;
  // Step 4 hands step 5 a timer of 1; steps 6 and 8 keep it.
  EXPECT_EQ(FirstPassOf(1).timer, 0);
  EXPECT_EQ(FirstPassOf(5).timer, 1);
  EXPECT_EQ(FirstPassOf(6).timer, 1);
  EXPECT_EQ(FirstPassOf(7).timer, 1);
  EXPECT_EQ(FirstPassOf(8).timer, 1);
  EXPECT_EQ(FirstPassOf(9).timer, 1);
  EXPECT_EQ(locals_.StepTimer, 1);
}

TEST_F(BattleOpeningTest, LaterExchangeOpensWithOneMorePassOfTheAnnouncement) {
  State.Round = 2;
  State.PlayerHp = 400;
  State.PlayerMaxHp = 1300;
  State.OpponentHp = State.OpponentMaxHp = 1000;
  State.BattleStep = 5;
  locals_.StepTimer = 0;  // as step 18 leaves it
  RunUntilClickPhase();
  const std::map<int, int> expected = {{5, 61}, {6, 1}, {7, 31}, {8, 1}, {9, 31}};
  EXPECT_EQ(PassesPerStep(), expected);
  EXPECT_EQ(PassesOf(5, 9), 125);
  EXPECT_EQ(PresentsOf(5, 9), 188);
  // The exchange leaves the fighters' state alone.
  EXPECT_EQ(State.PlayerHp, 400);
  EXPECT_EQ(State.PlayerMaxHp, 1300);
  EXPECT_EQ(State.OpponentHp, 1000);
}

TEST_F(BattleOpeningTest, StepNineArmsTheClickPhaseAndLeavesTheLatch) {
  locals_.ClickCount = 7;
  locals_.Multiplier = 4;
  locals_.ButtonLatch = 1;
  locals_.PhaseStart = 99;
  State.BattleStep = 5;
  locals_.StepTimer = 1;
  // Clicks during the opening count for nothing.
  harness_.HoldMouse(1, 0, 40);
  harness_.HoldMouse(1, 80, 200);
  RunUntilClickPhase();
  EXPECT_EQ(locals_.ClickCount, 0);
  EXPECT_EQ(locals_.Multiplier, 1);
  EXPECT_EQ(locals_.ButtonLatch, 1);
  // Read after the last pass's extra present, before its own present.
  EXPECT_EQ(locals_.PhaseStart, after_pass_ms_);
  EXPECT_EQ(locals_.StepTimer, 1);
}

TEST_F(BattleOpeningTest, ReadySoundFollowsItsTextGoSoundPrecedesIt) {
  State.BattleStep = 5;
  locals_.StepTimer = 1;
  RunUntilClickPhase();
  const Pass& ready = FirstPassOf(6);
  const Pass& go = FirstPassOf(8);
  int ready_at = -1, go_at = -1;
  for (const auto& [name, presents] : SoundsWithPresents()) {
    if (name == "SOUND7") ready_at = presents;
    if (name == "SOUND8") go_at = presents;
  }
  // SOUND7 after step 6's extra present; SOUND8 before step 8's only present.
  EXPECT_EQ(ready_at, ready.presents + 1);
  EXPECT_EQ(go_at, go.presents);
  EXPECT_EQ(go.presents_end - go.presents, 1);
}

TEST_F(BattleOpeningTest, EachAnnouncementIsDrawnOnItsPasses) {
  State.BattleStep = 5;
  locals_.StepTimer = 1;
  RunUntilClickPhase();
  const std::string attack = Reference(20, kWhite, "\x7a\x65\x76\x82\xcc\x8d\x55\x8c\x82\x81\x49");
  const std::string ready = Reference(20, kWhite, "\x83\x8c\x83\x66\x83\x42\x81\x5b\x81\x49");
  const std::string go = Reference(20, kWhite, "\x83\x53\x81\x60\x81\x49");  // ゴ～！
  const std::string blank = Reference(20, kWhite, nullptr);
  ASSERT_NE(attack, blank);
  ASSERT_NE(ready, blank);
  ASSERT_NE(go, blank);
  ASSERT_NE(ready, go);
  EXPECT_EQ(PassesShowing(attack), 60);
  EXPECT_EQ(PassesShowing(ready), 32);
  EXPECT_EQ(PassesShowing(go), 32);
  EXPECT_EQ(PresentsShowing(attack), 60);
  EXPECT_EQ(PresentsShowing(ready), 64);
  EXPECT_EQ(PresentsShowing(go), 63);
  EXPECT_EQ(static_cast<int>(passes_.size()), 60 + 32 + 32);
}

struct Opening {
  int round;
  const char* tune;
  const char* voice;
  int opponent_hp;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << "round " << o.round; }

class RoundOpeningTest : public BattleOpeningTest,
                         public ::testing::WithParamInterface<Opening> {};

TEST_P(RoundOpeningTest, OpensWithItsBannersTuneBackgroundVoicesAndFills) {
  const Opening& o = GetParam();
  State.Round = o.round;
  State.PlayerMaxHp = 2000;  // as after one left Shift + U
  RunUntilClickPhase();

  std::vector<std::string> tunes = harness_.TunesStarted();
  EXPECT_EQ(tunes, std::vector<std::string>{o.tune});
  std::vector<std::string> voices;
  for (const std::string& s : harness_.SoundsPlayed()) {
    if (s.rfind("VOICE", 0) == 0 || s == "SOUND3") voices.push_back(s);
  }
  EXPECT_EQ(voices, (std::vector<std::string>{"VOICE1", "SOUND3", o.voice, "SOUND3"}));
  int banners = 0;
  for (const std::string& s : harness_.SoundsPlayed()) {
    if (s == "VOICE1") break;
    banners += s == "SOUND2";
  }
  EXPECT_EQ(banners, 2);
  const char* name = RoundTable[o.round].OpponentName;
  EXPECT_EQ(HexBytes(locals_.TextBuffer), "7A 65 76 81 40 82 75 82 72 81 40 " + HexBytes(name));
  EXPECT_EQ(State.PlayerHp, 2000);
  EXPECT_EQ(State.OpponentHp, o.opponent_hp);
  EXPECT_EQ(State.OpponentMaxHp, o.opponent_hp);
  // The round's background is what the battle screen comes up on.
  const std::vector<uint16_t>& frame = headless::LastFrame();
  ASSERT_EQ(frame.size(), 640u * 480u);
  EXPECT_EQ(frame[470 * 640 + 635], Pixel565(BackRed(o.round), 200, 8));

  // Each fill message is on screen for one present, the one SOUND3 plays
  // under; the player's reads "まさお".
  std::string player_fill = Reference(24, kYellow, "\x82\xdc\x82\xb3\x82\xa8", "+2000");
  char amount[16];
  std::snprintf(amount, sizeof amount, "+%d", o.opponent_hp);
  std::string opponent_fill = Reference(24, kYellow, name, amount);
  std::vector<int> fill_presents;
  for (const auto& [sound, presents] : SoundsWithPresents()) {
    if (sound == "SOUND3") fill_presents.push_back(presents);
  }
  ASSERT_EQ(fill_presents.size(), 2u);
  EXPECT_EQ(PresentsShowing(player_fill), 1);
  EXPECT_EQ(lines_[fill_presents[0] - 1], player_fill);
  EXPECT_EQ(PresentsShowing(opponent_fill), 1);
  EXPECT_EQ(lines_[fill_presents[1] - 1], opponent_fill);
  // Under each message the bar already shows the hit points that filled.
  const uint16_t yellow = Pixel565(255, 255, 0), red = Pixel565(255, 0, 0);
  EXPECT_EQ(bars_[fill_presents[0] - 1], (std::array<uint16_t, 2>{yellow, red}));
  EXPECT_EQ(bars_[fill_presents[1] - 1], (std::array<uint16_t, 2>{yellow, yellow}));
  EXPECT_EQ(bars_[FirstPassOf(4).presents], (std::array<uint16_t, 2>{yellow, red}));

  // Voices and fills hold the pass to their end; the entry voices follow
  // the extra present that shows the fighter; the banners' sound runs on.
  int voices_at[2] = {-1, -1};
  int presents = 0;
  for (const headless::Event& e : headless::Log()) {
    if (e.kind == Kind::kPresent) ++presents;
    if (e.kind != Kind::kSoundPlay) continue;
    SCOPED_TRACE(e.name);
    const bool background = e.name == "SOUND2" || e.name == "SOUND7" || e.name == "SOUND8";
    EXPECT_EQ(e.mode, background ? kPlayBackground : kPlayWait);
    if (e.name == "VOICE1") voices_at[0] = presents;
    if (e.name == o.voice) voices_at[1] = presents;
  }
  EXPECT_EQ(voices_at[0], FirstPassOf(2).presents + 1);
  EXPECT_EQ(voices_at[1], FirstPassOf(4).presents + 1);
}

TEST_P(RoundOpeningTest, StepZeroShowsBothBannersThenTheBackgroundThenTheScreen) {
  const Opening& o = GetParam();
  State.Round = o.round;
  // Two banners of 35 presents, the transition's 51, the pass's own.
  keep_ = {17, 52, 120, 121};
  RunPass();
  ASSERT_EQ(State.BattleStep, 1);
  ASSERT_EQ(headless::PresentCount(), 122);
  const RoundRow& row = RoundTable[o.round];
  const std::string versus =
      std::string("zev\x81\x40\x82\x75\x82\x72\x81\x40") + row.OpponentName;
  EXPECT_TRUE(kept_[17] == BannerReference(row.BannerText));
  EXPECT_TRUE(kept_[52] == BannerReference(versus.c_str()));
  const uint16_t back = Pixel565(BackRed(o.round), 200, 8);
  const std::vector<uint16_t>& assembled = kept_[120];
  EXPECT_TRUE(
      std::all_of(assembled.begin(), assembled.end(), [&](uint16_t p) { return p == back; }));
  // The battle screen over it at the pass's present: the white frame of the
  // player's bar.
  EXPECT_EQ(kept_[121][5 * 640 + 88], Pixel565(255, 255, 255));
  EXPECT_EQ(kept_[121][470 * 640 + 635], back);
  const std::vector<headless::Event> tunes = harness_.Events(Kind::kMidiStart);
  ASSERT_EQ(tunes.size(), 1u);
  EXPECT_EQ(tunes[0].name, o.tune);
  EXPECT_EQ(tunes[0].mode, kPlayLoop);
}

TEST_F(BattleOpeningTest, BattleLinesStandAtTheirPlacesInTheirColours) {
  const Rgb colours[] = {kWhite, kYellow, kPink};
  const int tops[] = {85, 110, 135};
  for (int line = 1; line <= 3; ++line) {
    for (const Rgb& c : colours) {
      SCOPED_TRACE(::testing::Message() << "line " << line << ", red " << c.r);
      ClearDrawTarget();
      SetTextSize(20);
      DrawBattleLine(line, "zev 42", c);
      PresentFrame();
      const std::vector<uint16_t> drawn = headless::LastFrame();
      ClearDrawTarget();
      DrawTextAt(222, tops[line - 1], "zev 42", PackColour(c.r, c.g, c.b), 0);
      PresentFrame();
      EXPECT_TRUE(drawn == headless::LastFrame());
      EXPECT_TRUE(std::count(drawn.begin(), drawn.end(), Pixel565(c.r, c.g, c.b)) > 20);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rounds, RoundOpeningTest,
                         ::testing::Values(Opening{0, "MUSIC2", "VOICE7", 600},
                                           Opening{3, "MUSIC3", "VOICE25", 1500},
                                           Opening{5, "MUSIC8", "VOICE37", 2500}),
                         [](const ::testing::TestParamInfo<Opening>& info) {
                           return "Round" + std::to_string(info.param.round);
                         });

}  // namespace
