// The credits: the "ENDING" text parsed into fixed lines, scrolled up over a
// black screen while MUSIC7 loops, then the intro and the title.
#include <cstring>

#include "game.h"
#include "platform.h"

namespace {

constexpr int kLastSlot = kCreditsLineCount - 1;  // 77
constexpr int kSlotsPerFrame = 13;
constexpr int kLineSpacing = 42;
constexpr int kLowestY = kScreenHeight;  // a line whose top is further down is skipped
constexpr int kTextSize = 32;
constexpr int kCentreX = kScreenWidth / 2;
constexpr double kScrollStep = 0.5;
constexpr int kEndOffset = kLastSlot * kLineSpacing;  // 3234
constexpr int kEndBelow = -32;

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kEndMark = '@';

}  // namespace

// Only CR LF ends a line and only "@" at a line's start ends the text. Never
// reads past `size` (an unterminated last line is kept) and never stores
// more than the table holds: longer lines are cut, further lines dropped.
int ParseCreditsText(const unsigned char* text, uint32_t size,
                     char (*lines)[kCreditsLineBytes]) {
  if (text == nullptr) return 0;
  uint32_t pos = 0;
  int line = 0;
  while (line < kCreditsLineCount && pos < size && text[pos] != kEndMark) {
    int column = 0;
    while (pos < size && !(text[pos] == kCr && pos + 1 < size && text[pos + 1] == kLf)) {
      if (column < kCreditsLineBytes - 1) lines[line][column++] = static_cast<char>(text[pos]);
      ++pos;
    }
    lines[line][column] = '\0';
    ++line;
    pos += 2;  // the CR LF; past the end when the text stopped without one
  }
  return line;
}

void StartCredits() {
  State.Scene = kSceneCredits;
  State.CreditsScrollY = kCreditsStartY;
  HRSRC resource = FindResourceA(nullptr, "ENDING", "TEXT");
  HGLOBAL memory = LoadResource(nullptr, resource);
  const auto* text = static_cast<const unsigned char*>(LockResource(memory));
  // A missing text scrolls nothing but still ends as usual.
  ParseCreditsText(text, SizeofResource(nullptr, resource), State.CreditsLines);
  StartMidiTune(Music(7), kPlayLoop);
}

// One credits frame: at most 13 lines, white and centred.
void UpdateCredits(BattleLocals& b) {
  const int t = static_cast<int>(State.CreditsScrollY);
  const int first = t > 0 ? 0 : (-t) / kLineSpacing;
  for (int k = 0; k < kSlotsPerFrame; ++k) {
    const int s = first + k;
    const int y = t + kLineSpacing * s;
    if (s > kLastSlot || y > kLowestY) continue;
    const char* line = State.CreditsLines[s];
    SetTextSize(kTextSize);
    const int w = MeasureTextWidth(line, static_cast<int>(std::strlen(line)), 0);
    DrawTextAt(kCentreX - w / 2, y, line, PackColour(255, 255, 255), 0);
  }
  if (t + kEndOffset < kEndBelow) {
    StopMidiTune(Music(7));
    ReturnToTitle(b);
  }
  State.CreditsScrollY -= kScrollStep;
}
