// Finding the font file for the game's face through fontconfig: the named
// face when it is installed, else a Japanese Mincho, else any font that can
// draw Japanese. A font without kana and kanji is never chosen.
#pragma once

#include <string>

namespace plat {

struct FontChoice {
  std::string file;
  int index = 0;       // face within a collection
  std::string family;  // as fontconfig names it, for reports
};

// `face` in UTF-8; empty asks for the substitute at once. false when no
// installed font can draw Japanese.
bool FindJapaneseFont(const std::string& face, FontChoice& choice);

// The font the text operations draw with (file empty while there is none).
const FontChoice& ChosenTextFont();

}  // namespace plat
