// The exchange's steps as the player sees and hears them: the damage
// messages, the damage under the names, the announcement and the defeat
// messages, each compared with the same battle screen carrying the texts
// drawn by hand where they belong (x 222, lines at y 85 and 110, size 20) in
// their colours; the attack voices and the defeat sequence's sounds in the
// order of the log, against what is presented meanwhile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "round_table.h"

namespace {

// The colours as written, not the game's constants.
using Colour = Rgb;
constexpr Colour kWhiteText{255, 255, 255}, kYellowText{255, 255, 0}, kPinkText{255, 192, 192};
constexpr Colour kBackground{0, 96, 160};

// Shift-JIS.
const std::string kAosu = "\x83\x41\x83\x49\x83\x58";     // アオス
const std::string kTadashi = "\x82\xBD\x82\xBE\x82\xB5";  // ただし
const std::string kOtama = "\x82\xA8\x82\xBD\x82\xDC";    // おたま
const std::string kPinko = "\x83\x73\x83\x93\x8E\x71";    // ピン子
const std::string kNi = "\x82\xC9";                       // に
const std::string kDamage = "\x82\xCC\x83\x5F\x83\x81\x81\x5B\x83\x57\x81\x49";  // のダメージ！
const std::string kZevWa = "zev\x82\xCD";                                          // zevは
const std::string kTookIt = "\x82\xAD\x82\xE7\x82\xC1\x82\xBD\x81\x49";          // くらった！
const std::string kAttacks = "\x82\xCC\x8D\x55\x8C\x82\x81\x49";                 // の攻撃！

constexpr int kLineX = 222;
constexpr int kLineY[2] = {85, 110};

struct TextCase {
  const char* what;
  int step, timer, round;  // as the pass begins
  int clicks, multiplier, power;
  std::string line1, line2;  // line 2 empty: nothing on it
  Colour colour;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

const TextCase kTextCases[] = {
    {"player's damage, first pass", 12, 1, 0, 10, 2, 6, kAosu + kNi + "26", kDamage, kWhiteText},
    {"player's damage, last pass", 12, 39, 5, 40, 3, 80, kPinko + kNi + "200", kDamage,
     kWhiteText},
    {"opponent's damage, first pass", 17, 1, 2, 30, 2, 15, kZevWa + "45", kTookIt, kWhiteText},
    {"opponent's damage, no clicks, last pass", 17, 39, 0, 0, 1, 0, kZevWa + "0", kTookIt,
     kWhiteText},
    {"opponent's loss, first pass", 13, 0, 0, 10, 2, 6, kAosu, "-26", kYellowText},
    {"opponent's loss, last pass", 13, 29, 4, 7, 1, 2, kOtama, "-9", kYellowText},
    {"player's loss, first pass", 18, 0, 2, 40, 5, 150, "zev", "-50", kPinkText},
    {"player's loss, no damage, last pass", 18, 29, 2, 0, 1, 0, "zev", "0", kPinkText},
    {"announcement, first pass", 14, 0, 2, 0, 1, 0, kTadashi + kAttacks, "", kWhiteText},
    {"announcement, arming pass", 14, 60, 5, 0, 1, 0, kPinko + kAttacks, "", kWhiteText},
};

class Exchange : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    headless::OnPresent([this](int, const uint16_t* p) { shown.assign(p, p + 640 * 480); });
    // One plain colour behind everything, so the text colours can be counted.
    const int background = CreateBlankImage(640, 480);
    SetDrawTarget(background);
    DrawRectangle(0, 0, 640, 480, PackColour(kBackground.r, kBackground.g, kBackground.b), 1);
    SetDrawTarget(kBackBuffer);
    for (int& image : Assets.BackImages) image = background;
    State.Scene = kSceneBattle;
    State.PlayerHp = State.PlayerMaxHp = 1500;
    State.OpponentHp = State.OpponentMaxHp = 1500;
  }
  void FramePass() { ASSERT_EQ(RunFramePass(b), 0); }
  // The battle screen of the state as it stands, with the texts drawn by hand.
  std::vector<uint16_t> ScreenWith(const std::string& line1, const std::string& line2,
                                   Colour c) {
    ClearDrawTarget();
    DrawBattleHud();
    SetTextSize(20);
    const unsigned int colour = PackColour(c.r, c.g, c.b);
    DrawTextAt(kLineX, kLineY[0], line1.c_str(), colour, 0);
    if (!line2.empty()) DrawTextAt(kLineX, kLineY[1], line2.c_str(), colour, 0);
    PresentFrame();
    return shown;
  }
  // Pixels of the colour on a battle line, between the two fighters.
  int CountOnLine(const std::vector<uint16_t>& frame, int line, Colour c) const {
    const uint16_t want = Pixel565(c.r, c.g, c.b);
    int n = 0;
    for (int y = kLineY[line - 1]; y < kLineY[line - 1] + 25; ++y) {
      for (int x = kLineX; x < 419; ++x) n += frame[y * 640 + x] == want;
    }
    return n;
  }

  void Enter(int step, int timer, int round, int clicks, int multiplier, int power) {
    State.Round = round;
    State.BattleStep = step;
    b.StepTimer = timer;
    b.ClickCount = clicks;
    b.Multiplier = multiplier;
    State.PowerAmount = power;
  }

  GameHarness h;
  BattleLocals b;
  std::vector<uint16_t> shown;  // the last present
};

class ExchangeTexts : public Exchange, public testing::WithParamInterface<TextCase> {};

TEST_P(ExchangeTexts, StandOnTheirLinesInTheirColour) {
  const TextCase& c = GetParam();
  Enter(c.step, c.timer, c.round, c.clicks, c.multiplier, c.power);

  const std::vector<uint16_t> want = ScreenWith(c.line1, c.line2, c.colour);
  ASSERT_GT(CountOnLine(want, 1, c.colour), 20);
  if (!c.line2.empty()) {
    ASSERT_GT(CountOnLine(want, 2, c.colour), 10);
  }
  FramePass();
  EXPECT_TRUE(SameFrame(shown, want));
}

INSTANTIATE_TEST_SUITE_P(Steps, ExchangeTexts, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

struct DefeatCase {
  const char* what;
  int step, round;
  const char* tune;  // the round's battle tune
  const char* voices[2];
  int voice_numbers[2];
  const char* jingle;
  int jingle_number;
  std::string message;
};

void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.what; }

const DefeatCase kDefeatCases[] = {
    {"opponent defeated", 13, 1, "MUSIC2", {"VOICE18", "VOICE5"}, {18, 5}, "MUSIC6", 6,
     "\x93\x7C\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x49"},  // 倒しました！
    {"player defeated", 18, 3, "MUSIC3", {"VOICE29", "VOICE6"}, {29, 6}, "MUSIC5", 5,
     "\x82\xE2\x82\xE7\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x42"},  // やられました。
};

class DefeatSequence : public Exchange, public testing::WithParamInterface<DefeatCase> {};

// The tune stops before the first voice; both voices play to their end with
// nothing presented meanwhile; then the message shows on every pass while
// the jingle plays, exactly until the pass that finds it over, and that
// picture is the one grabbed to break apart.
TEST_P(DefeatSequence, VoicesThenTheMessageForTheJinglesLength) {
  const DefeatCase& c = GetParam();
  Enter(c.step, 0, c.round, 20, 2, 0);
  (c.step == 13 ? State.OpponentHp : State.PlayerHp) = 0;
  StartMidiTune(Music(RoundTable[c.round].BattleTune), kPlayLoop);
  for (int i = 0; i < 29; ++i) FramePass();
  ASSERT_EQ(State.BattleStep, c.step);

  h.ClearLog();
  int voices_playing = -1, tune_playing = -1;
  headless::OnPresent([&](int, const uint16_t* p) {
    if (voices_playing < 0) {
      voices_playing = IsSoundClipPlaying(Voice(c.voice_numbers[0])) +
                       IsSoundClipPlaying(Voice(c.voice_numbers[1]));
      tune_playing = IsMidiTunePlaying(Music(RoundTable[c.round].BattleTune));
    }
    shown.assign(p, p + 640 * 480);
  });
  FramePass();  // the 30th: the sequence begins
  const std::vector<std::string> begun = {std::string("stop ") + c.tune,
                                          std::string("sound ") + c.voices[0] + " 0",
                                          std::string("sound ") + c.voices[1] + " 0",
                                          std::string("tune ") + c.jingle + " 1", "present x1"};
  EXPECT_EQ(h.Outline(), begun);
  EXPECT_EQ(voices_playing, 0) << "a voice was still playing at the next present";
  EXPECT_EQ(tune_playing, 0);

  const std::vector<uint16_t> want = ScreenWith(c.message, "", kWhiteText);
  ASSERT_GT(CountOnLine(want, 1, kWhiteText), 20);
  // The pump notices a tune's end; one of ours right before the pass's own,
  // with no time between them, shows what that pass will find.
  const int jingle = Music(c.jingle_number);
  int passes = 0;
  for (;; ++passes) {
    ASSERT_LT(passes, 2000);
    ASSERT_EQ(PumpMessages(), 0);
    const int playing = IsMidiTunePlaying(jingle);
    const int before = h.Presents();
    FramePass();
    if (State.Scene != kSceneBattle || State.BattleStep != c.step) {
      EXPECT_NE(playing, 1) << "the sequence ended with the jingle still playing";
      break;
    }
    ASSERT_EQ(playing, 1) << "pass " << passes << " went on after the jingle's end";
    ASSERT_EQ(h.Presents(), before + 1);
    ASSERT_TRUE(SameFrame(shown, want)) << "pass " << passes;
  }
  EXPECT_GT(passes, 60) << "the jingle lasts seconds";
  EXPECT_TRUE(SameFrame(headless::ImagePixels(Assets.OffscreenImage), want));
}

INSTANTIATE_TEST_SUITE_P(Both, DefeatSequence, testing::ValuesIn(kDefeatCases),
                         [](const testing::TestParamInfo<DefeatCase>& info) {
                           return info.param.step == 13 ? "Opponent" : "Player";
                         });

struct VoiceCase {
  const char* what;
  int step, round, clicks;
  bool heal;  // power flag 4 earned in this phase: the heal comes first
  int voice;  // VOICE number
};

void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.what; }

const VoiceCase kVoiceCases[] = {
    {"player's small attack", 11, 0, 10, false, 2},
    {"player's big attack after the heal", 11, 4, 200, true, 4},
    {"opponent's first voice", 16, 0, 0, false, 8},
    {"opponent's third voice in the hidden round", 16, 5, 200, false, 40},
};

class AttackVoice : public Exchange, public testing::WithParamInterface<VoiceCase> {};

// The voice plays to its end within the pass, over the last picture shown
// (the heal's message, if any): no present comes before it. The pass's own
// present then shows the plain battle screen.
TEST_P(AttackVoice, PlaysToItsEndOverTheLastPicture) {
  const VoiceCase& c = GetParam();
  Enter(c.step, c.step == 11 ? 0 : 1, c.round, c.clicks, 1, 0);
  // As the click phase's last pass leaves the buffer: "あと0秒".
  std::snprintf(b.TextBuffer, sizeof b.TextBuffer, "%s", "\x82\xA0\x82\xC6" "0\x95\x62");
  if (c.heal) {
    for (uint8_t& f : State.PowerFlags) f = 1;
    State.HolyPower = 50;
    State.PlayerHp = 300;
    State.PlayerMaxHp = 900;
  }
  int voice_playing = -2;  // at the pass's own present
  headless::OnPresent([&](int, const uint16_t* p) {
    voice_playing = IsSoundClipPlaying(Voice(c.voice));
    shown.assign(p, p + 640 * 480);
  });
  h.ClearLog();
  FramePass();
  const std::string voice = "VOICE" + std::to_string(c.voice);
  std::vector<std::string> played = {"sound " + voice + " 0", "present x1"};
  if (c.heal) played.insert(played.begin(), {"present x1", "sound SOUND3 0"});
  EXPECT_EQ(h.Outline(), played);
  EXPECT_EQ(voice_playing, 0) << "the pass ended before the voice";
  EXPECT_EQ(State.BattleStep, c.step + 1);
  const std::vector<uint16_t> got = shown;
  ClearDrawTarget();
  DrawBattleHud();
  PresentFrame();
  EXPECT_TRUE(SameFrame(got, shown));
}

INSTANTIATE_TEST_SUITE_P(Both, AttackVoice, testing::ValuesIn(kVoiceCases),
                         [](const testing::TestParamInfo<VoiceCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
