// The credits: the parse of the text over exact byte spans (so a sanitizer
// build catches any read or write past them), the scroll frame by frame, its
// end and the reset chord in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "game_harness.h"
#include "platform.h"
#include "test_helpers.h"

namespace {

using Lines = char[kCreditsLineCount][kCreditsLineBytes];

struct Parsed {
  int count;
  std::vector<std::string> lines;
};

// Runs the parser into a fresh table and copies out as many rows as it reports. The count comes
// from the parser and not from the rows' contents, so empty lines within the text are kept.
Parsed Parse(const std::string& text) {
  // Exactly the text's bytes on the heap: no NUL after them to lean on.
  std::vector<unsigned char> bytes(text.begin(), text.end());
  // make_unique zeroes the array, so a row the parser leaves alone reads as an empty string.
  auto table = std::make_unique<char[][kCreditsLineBytes]>(kCreditsLineCount);
  Parsed p{ParseCreditsText(bytes.data(), static_cast<uint32_t>(bytes.size()), table.get()), {}};
  // Each row is read up to its NUL, so this relies on the parser ending every row it counts.
  for (int i = 0; i < p.count; ++i) p.lines.emplace_back(table[i]);
  return p;
}

struct ParseCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

TEST(CreditsParse, LinesEndOnlyAtCrLfAndTheTextOnlyAtALeadingAt) {
  // In the third case '@' occurs twice in the line: 0x40 as the second byte of a Shift-JIS
  // character, then as a plain character. Neither stands first, so the line goes on; the one after
  // CR LF ends the text and "tail" is not read.
  const ParseCase cases[] = {
      {"plain", "AB\r\n\r\nC D\r\n@", {"AB", "", "C D"}},
      {"lone CR and LF are text", "a\rb\nc\r\n@", {"a\rb\nc"}},
      {"@ inside a line is text", "\x81\x40x@y\r\n@tail", {"\x81\x40x@y"}},
      {"at once", "@\r\nnot read\r\n", {}},
      {"empty", "", {}},
      {"no @, last line ended", "one\r\ntwo\r\n", {"one", "two"}},
      {"no @, last line open", "one\r\ntwo", {"one", "two"}},
      {"ends in a lone CR", "ab\r", {"ab\r"}},
  };
  for (const ParseCase& c : cases) {
    const Parsed p = Parse(c.text);
    EXPECT_EQ(p.count, static_cast<int>(c.lines.size())) << c.what;
    EXPECT_EQ(p.lines, c.lines) << c.what;
  }
}

TEST(CreditsParse, LongLinesAreCutAndExtraLinesDropped) {
  const Parsed longer = Parse(std::string(300, 'a') + "\r\nnext\r\n@");
  ASSERT_EQ(longer.count, 2);
  EXPECT_EQ(longer.lines[0], std::string(127, 'a'));
  EXPECT_EQ(longer.lines[1], "next");

  std::string many;
  for (int i = 0; i < 100; ++i) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on
    // "L" + std::to_string(i).
    many += 'L';
    many += std::to_string(i);
    many += "\r\n";
  }
  // There is no '@' here, so the full table is what ends the parse: L0 to L77 fill its 78 rows and
  // L78 to L99 are dropped.
  const Parsed p = Parse(many);
  ASSERT_EQ(p.count, kCreditsLineCount);
  EXPECT_EQ(p.lines.back(), "L77");
}

TEST(CreditsParse, MissingTextIsEmpty) {
  Lines table{};
  EXPECT_EQ(ParseCreditsText(nullptr, 0, table), 0);
  // A length without a pointer must count as no text too.
  EXPECT_EQ(ParseCreditsText(nullptr, 500, table), 0);
  EXPECT_EQ(table[0][0], '\0');
}

// Each test gets its own harness and battle locals, while State is global, so the tests set the
// fields they depend on.
class Credits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.Boot()); }
  void Frame() { RunFramePass(b); }
  static bool Black(const std::vector<uint16_t>& frame) {
    return std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; });
  }
  GameHarness h{kKeepLastFrame};
  BattleLocals b;
};

TEST_F(Credits, StartParsesTheGamesTextAndLoopsTheCreditsTune) {
  // A value other than 0 shows that starting the credits leaves the round alone; it is the end
  // frame that clears it.
  State.Round = 6;
  h.ClearLog();
  StartCredits();
  EXPECT_EQ(State.Scene, kSceneCredits);
  EXPECT_EQ(State.CreditsScrollY, 522.0);
  EXPECT_EQ(State.Round, 6);
  EXPECT_EQ(HexBytes(State.CreditsLines[0]), "83 4E 83 8A 83 41 81 5B 81 49");  // クリアー！
  // Three '@' bytes inside this row did not end the text.
  EXPECT_EQ(std::count(State.CreditsLines[76], State.CreditsLines[76] + 127, '@'), 3);
  EXPECT_EQ(State.CreditsLines[77][0], '\0');
  const auto starts = h.Events(headless::Event::kMidiStart);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].name, "MUSIC7");
  EXPECT_EQ(starts[0].mode, kPlayLoop);
}

// 522.0 down by 0.5 a frame: black until line 0 reaches y 479 on frame 85,
// the end on frame 7578 at -3267.0; a second start runs the same way.
TEST_F(Credits, ScrollRunsItsFullLengthEveryTime) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // Leaves the credits scene first, so that the second run too depends on StartCredits to enter
    // it and to rewind the position.
    State.Scene = kSceneBattle;
    StartCredits();
    int frames = 0;
    int first_lit = -1;
    double last_position = 0;
    // The cap makes a scroll that never ends fail the count below instead of hanging the test.
    while (State.Scene == kSceneCredits && frames < 8000) {
      if (frames == 85) {
        EXPECT_EQ(State.CreditsScrollY, 479.5);
      }
      // Taken before the pass, because the pass draws at this position and then steps it.
      last_position = State.CreditsScrollY;
      Frame();
      // Pictures are scanned only until the first lit one, and not past frame 139.
      if (first_lit < 0 && frames < 140 && !Black(headless::LastFrame())) first_lit = frames;
      ++frames;
    }
    EXPECT_EQ(frames, 7579);
    EXPECT_EQ(last_position, -3267.0);
    EXPECT_EQ(State.CreditsScrollY, -3267.5) << "the end frame steps too";
    EXPECT_GE(first_lit, 85);
    EXPECT_LE(first_lit, 85 + 16) << "the first line never showed";
    EXPECT_EQ(State.Scene, kSceneTitle);
    EXPECT_EQ(State.Round, 0);
    EXPECT_EQ(State.BattleStep, 0);
    EXPECT_EQ(b.StepTimer, 0);
  }
}

TEST_F(Credits, EndStopsTheTunePlaysTheIntroAndResets) {
  StartCredits();
  State.CreditsScrollY = -3266.5;  // truncates to -3266: one more frame
  // A value the reset must replace, so the 1000 below cannot be left over from the start.
  State.PlayerMaxHp = 5000;
  // Steps the position to -3267.0, which makes the next pass the end frame.
  Frame();
  ASSERT_EQ(State.Scene, kSceneCredits);
  h.ClearLog();
  const int before = h.Presents();
  Frame();
  EXPECT_EQ(State.Scene, kSceneTitle);
  EXPECT_EQ(State.PlayerMaxHp, 1000);
  EXPECT_EQ(h.Presents() - before, kIntroPresents + 1);
  const auto stops = h.Events(headless::Event::kMidiStop);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops[0].name, "MUSIC7");
  EXPECT_EQ(h.TunesStarted(), std::vector<std::string>{"MUSIC1"});
}

// Left Shift + R mid-credits: the title at once, without the intro.
TEST(CreditsChord, ResetGoesToTheTitleWithoutTheIntro) {
  GameHarness h;
  const int start = kIntroPresents;
  const int chord = start + 200;
  std::vector<std::pair<int, int>> scenes;  // presents, scene at each pump
  bool started = false;
  // The pump can run more than once at the same present count, so the flag keeps the credits from
  // being started twice.
  h.OnPump([&](int presents) {
    if (presents == start && !started) {
      StartCredits();
      started = true;
    }
    scenes.emplace_back(presents, State.Scene);
  });
  h.HoldKey(kKeyLeftShift, chord, chord + 1);
  h.HoldKey(kKeyR, chord, chord + 1);
  h.QuitAt(chord + 60);
  EXPECT_EQ(h.Run(), 0);

  int last = -1;
  for (const auto& [presents, scene] : scenes) {
    // Entries up to here belong to the boot and its intro.
    if (presents < start) continue;
    if (last >= 0) {
      EXPECT_EQ(presents, last + 1) << "a pass presented more than once";
    }
    last = presents;
    // The pump at the chord's own count still records the credits, since the pass that acts on the
    // keys comes after it.
    EXPECT_EQ(scene, presents <= chord ? kSceneCredits : kSceneTitle) << presents;
  }
  EXPECT_GE(last, chord + 50);
  const auto tunes = h.TunesStarted();
  // Tunes from before the credits may come first, so only the last two are compared.
  ASSERT_GE(tunes.size(), 2u);
  EXPECT_EQ(tunes[tunes.size() - 2], "MUSIC7");
  EXPECT_EQ(tunes.back(), "MUSIC1");
  EXPECT_NE(State.CreditsScrollY, kCreditsStartY) << "the position stays until the next start";
}

}  // namespace
