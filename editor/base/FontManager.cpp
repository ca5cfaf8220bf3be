/*
 * Joins the static glyph metrics of ten fonts to their strip images and hands the records out by
 * name. The first Initialize builds the single manager, whose constructor asks the image cache for
 * each strip, so that cache must be initialized before. Further calls only count references, and
 * the last Uninitialize deletes the manager and its name map but not the records.
 */
#include "editor/base/FontManager.h"

#include <algorithm>
#include <array>
#include <new>

#include "editor/base/ResourceManager.h"
#include "gui/artwork/EmbeddedArtwork.h"

const char* const FontManager::FontName_W4H9 = "TextW4H9";
const char* const FontManager::FontName_Geneva9 = "FontGeneva9";
const char* const FontManager::FontName_Geneva9_Shadow = "FontGeneva9_Shadow";
const char* const FontManager::FontName_Geneva9_for_Controls = "FontGeneva9ForControls";
const char* const FontManager::FontName_Geneva10 = "FontGeneva10";
const char* const FontManager::FontName_Geneva10_for_Label = "FontGeneva10ForLabel";
const char* const FontManager::FontName_HelvB11 = "FontHelvB11";
const char* const FontManager::FontName_HelvB11_Shadow = "FontHelvB11_Shadow";
const char* const FontManager::FontName_HelvB18 = "FontHelvB18";
const char* const FontManager::FontName_ArialB12 = "FontArialB12";
// The names by use repeat a font's string. Lookup compares text, so they find the same record and
// need no entry in kFontNames.
const char* const FontManager::FontName_CategoryLabel = "FontArialB12";
const char* const FontManager::FontName_ParamLabel = "FontHelvB11";
const char* const FontManager::FontName_ParamValue = "FontGeneva9";

FontManager* FontManager::mInstance = nullptr;
int FontManager::mRefCounter = 0;

namespace {

// Must equal the number of names listed below: a missing one would leave a null pointer that is
// then turned into a string.
constexpr std::size_t kFonts = 10;

// The fonts in the order they are registered. Their metrics belong with the generated strips.
const char* const kFontNames[kFonts] = {
    FontManager::FontName_W4H9,           FontManager::FontName_Geneva9,
    FontManager::FontName_Geneva9_Shadow, FontManager::FontName_Geneva9_for_Controls,
    FontManager::FontName_Geneva10,       FontManager::FontName_Geneva10_for_Label,
    FontManager::FontName_HelvB11,        FontManager::FontName_HelvB11_Shadow,
    FontManager::FontName_ArialB12,       FontManager::FontName_HelvB18};

// The program's static font records; they keep their strip pointers for the life of the process.
std::array<tagHfcBmpFontInfo, kFonts>& FontRecords() {
  static std::array<tagHfcBmpFontInfo, kFonts> records = [] {
    std::array<tagHfcBmpFontInfo, kFonts> built{};
    for (std::size_t i = 0; i < kFonts; ++i) {
      // A font without metrics keeps a zeroed record and is still registered.
      if (const j7::artwork::FontMetrics* metrics = j7::artwork::FindFontMetrics(kFontNames[i])) {
        std::copy(std::begin(metrics->widths), std::end(metrics->widths), built[i].widths);
        std::copy(std::begin(metrics->advances), std::end(metrics->advances), built[i].advances);
        built[i].cellHeight = metrics->cellHeight;
        built[i].textHeight = metrics->textHeight;
      }
    }
    return built;
  }();
  return records;
}

}  // namespace

bool FontManager::Initialize() {
  // A failed allocation returns false without adding a reference, so it must not be matched by an
  // Uninitialize.
  if (!mInstance && mRefCounter == 0) mInstance = new (std::nothrow) FontManager();
  if (!mInstance) return false;
  ++mRefCounter;
  return true;
}

void FontManager::Uninitialize() {
  if (mRefCounter <= 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

FontManager::FontManager() {
  auto& records = FontRecords();
  for (std::size_t i = 0; i < kFonts; ++i) {
    // Set anew each time a manager is built, because a new image cache holds new bitmaps. The
    // strip is null when the image cannot be loaded.
    records[i].strip = ResourceManager::LoadImageFromCache(kFontNames[i]);
    m_fonts[kFontNames[i]] = &records[i];
  }
}

tagHfcBmpFontInfo* FontManager::GetBmpFontInfo(const std::string& name) {
  auto found = m_fonts.find(name);
  return found != m_fonts.end() ? found->second : nullptr;
}
