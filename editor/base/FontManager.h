#pragma once
// The process-wide bitmap-font cache: the editor's ten fonts, each a fixed table of glyph metrics
// joined to its glyph-strip image from the image cache (the image has the font's name). The
// records are static data of the program; the strips belong to the image cache, which must exist
// before this cache is created.
//
// Main (GUI) thread only.

#include <map>
#include <string>

#include "gui/HfcBmpFont.h"

class FontManager {
public:
  static const char* const FontName_W4H9;
  static const char* const FontName_Geneva9;
  static const char* const FontName_Geneva9_Shadow;
  static const char* const FontName_Geneva9_for_Controls;
  static const char* const FontName_Geneva10;
  static const char* const FontName_Geneva10_for_Label;
  static const char* const FontName_HelvB11;
  static const char* const FontName_HelvB11_Shadow;
  static const char* const FontName_HelvB18;
  static const char* const FontName_ArialB12;
  // Fonts named by their use.
  static const char* const FontName_CategoryLabel;
  static const char* const FontName_ParamLabel;
  static const char* const FontName_ParamValue;

  // The same singleton and reference rules as the image cache.
  static bool Initialize();
  static void Uninitialize();

  // The font of that name, or null for a name that is not registered.
  tagHfcBmpFontInfo* GetBmpFontInfo(const std::string& name);

  static FontManager* mInstance;
  static int mRefCounter;

private:
  FontManager();

  std::map<std::string, tagHfcBmpFontInfo*> m_fonts;
};
