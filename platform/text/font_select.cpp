// The game asks for "ＭＳ 明朝", which Linux does not have. fontconfig is asked
// for it with Japanese as the language; of everything it offers, in its own
// order, the named face wins, then a fixed-pitch Mincho (the Windows face is
// fixed-pitch), then any Mincho, then any font that covers Japanese.
#include "font_select.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace plat {
namespace {

// fontconfig is needed only while a face is looked up, at start-up. Closing
// it afterwards frees its configuration, which would otherwise stay for the
// whole run, and lets a later look-up see the fonts as they are then.
struct FontconfigSession {
  bool ready = FcInit();
  ~FontconfigSession() {
    if (ready) FcFini();
  }
};

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Characters a font must have to draw the game's texts: both kana sets, the
// long-vowel mark, the ideographic space, full-width digits, some kanji.
// fontconfig falls back to Latin fonts freely, and those would draw boxes.
constexpr FcChar32 kJapaneseSample[] = {
    0x3000, 0x3042, 0x3093, 0x30A2, 0x30F3, 0x30FC, 0xFF11, 0xFF36,
    0x4E00, 0x56DE, 0x6226, 0x8056, 0x958B, 0x59CB, 0x529B, 0x653B,
};

enum Rank { kUnfit, kCoversJapanese, kMincho, kFixedPitchMincho, kNamedFace };

const FcChar8* Text(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

bool CoversJapanese(FcPattern* font) {
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch) return false;
  for (FcChar32 c : kJapaneseSample) {
    if (!FcCharSetHasChar(set, c)) return false;
  }
  return true;
}

bool IsScalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// Family names compare as fontconfig compares them: ASCII case and blanks
// do not count.
std::string FamilyKey(const char* name) {
  std::string key;
  for (const char* p = name; *p; ++p) {
    if (*p == ' ') continue;
    key += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  }
  return key;
}

bool HasFamily(FcPattern* font, const std::string& name) {
  const std::string wanted = FamilyKey(name.c_str());
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (FamilyKey(reinterpret_cast<const char*>(family)) == wanted) return true;
  }
  return false;
}

bool IsMincho(FcPattern* font) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (FcStrStrIgnoreCase(family, Text("mincho")) || FcStrStr(family, Text("明朝"))) {
      return true;
    }
  }
  return false;
}

bool IsFixedPitch(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
         spacing >= FC_DUAL;
}

Rank RankOf(FcPattern* font, const std::string& face) {
  if (!IsScalable(font) || !CoversJapanese(font)) return kUnfit;
  if (!face.empty() && HasFamily(font, face)) return kNamedFace;
  if (!IsMincho(font)) return kCoversJapanese;
  return IsFixedPitch(font) ? kFixedPitchMincho : kMincho;
}

}  // namespace

bool FindJapaneseFont(const std::string& face, FontChoice& choice) {
  const FontconfigSession session;  // outlives every object below
  if (!session.ready) return false;
  std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
  if (!pattern) return false;
  if (!face.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, Text(face.c_str()));
  FcPatternAddString(pattern.get(), FC_FAMILY, Text("serif"));  // Mincho is a serif
  FcPatternAddString(pattern.get(), FC_LANG, Text("ja"));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetFree> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return false;

  FcPattern* best = nullptr;
  Rank best_rank = kUnfit;
  for (int i = 0; i < sorted->nfont; ++i) {
    const Rank rank = RankOf(sorted->fonts[i], face);
    if (rank > best_rank) {
      best = sorted->fonts[i];
      best_rank = rank;
    }
  }
  FcChar8* file = nullptr;
  if (!best || FcPatternGetString(best, FC_FILE, 0, &file) != FcResultMatch) return false;
  choice.file = reinterpret_cast<const char*>(file);
  choice.index = 0;
  FcPatternGetInteger(best, FC_INDEX, 0, &choice.index);
  FcChar8* family = nullptr;
  choice.family = FcPatternGetString(best, FC_FAMILY, 0, &family) == FcResultMatch
                      ? reinterpret_cast<const char*>(family)
                      : "";
  return true;
}

}  // namespace plat
