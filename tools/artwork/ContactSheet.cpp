// The contact sheet: every image at its own size (wide ones scaled to fit), the frames of a strip side by side,
// and each font as tinted sample lines drawn the way the editor draws bitmap text.

#include "tools/artwork/Output.h"
#include "tools/artwork/Paint.h"

#include <algorithm>
#include <cmath>

namespace j7::artwork {

namespace {

// A strip shows at most kMaxFramesShown frames, and kCaption is the height kept above each image
// for its caption line.
constexpr int kSheetWidth = 1640, kMargin = 10, kCaption = 14, kMaxFramesShown = 16;

// Draws text with the font strip as the editor does: each cell tinted by multiplying, then the pen advances.
void BitmapText(cairo_t* cr, const RenderedImage& font, double x, double y, const std::string& text, unsigned rgb) {
  // The image must be a font: its metrics are dereferenced unchecked.
  const FontMetricsData& m = *font.font;
  cairo_surface_t* strip = font.surface;
  int stride = cairo_image_surface_get_stride(strip);
  const unsigned char* src = cairo_image_surface_get_data(strip);
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.stripWidth, m.cellHeight);
  for (unsigned char c : text) {
    // The strip has cells for codes 0 to 127 only; a higher byte is dropped and does not move the
    // pen.
    if (c > 127) continue;
    // One cell surface serves the whole text. Cairo needs the flush before its pixels are written
    // directly and the mark_dirty after, and since the loops overwrite every pixel, nothing of the
    // previous character remains.
    cairo_surface_flush(cell);
    unsigned char* dst = cairo_image_surface_get_data(cell);
    int dstride = cairo_image_surface_get_stride(cell);
    for (int row = 0; row < m.cellHeight; ++row) {
      // Cells are stacked by character code: with a cell height of 10, 'A' (65) starts at row 650.
      const uint32_t* in =
          reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(c * m.cellHeight + row) * stride);
      uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(row) * dstride);
      for (int col = 0; col < m.stripWidth; ++col) {
        uint32_t p = in[col];
        uint32_t out32 = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          // Alpha gets the factor 255, the colour bytes those of rgb. The shift by 8 divides by
          // 256, so opaque white 0xffffffff tinted 0xff0000 becomes 0xfefe0000. The strip is
          // premultiplied and no factor exceeds alpha's, so colour stays within alpha; a black
          // shadow stays black under any tint.
          unsigned tint = shift == 24 ? 255 : (rgb >> shift) & 0xff;
          out32 |= ((((p >> shift) & 0xff) * tint) >> 8) << shift;
        }
        out[col] = out32;
      }
    }
    cairo_surface_mark_dirty(cell);
    cairo_save(cr);
    // The clip uses the drawn width and the pen the advance, which may be smaller: in FontHelvB18
    // an 'i' draws 18 columns wide but moves the pen by 4, so neighbouring cells overlap.
    cairo_rectangle(cr, x, y, m.widths[c], m.cellHeight);
    cairo_clip(cr);
    cairo_set_source_surface(cr, cell, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    x += m.advances[c];
  }
  cairo_surface_destroy(cell);
}

// An image of 40 by 320 pixels with 8 frames is captioned with its name, then "40x320 /8". Fonts
// may have no entry, hence the null check.
std::string CaptionOf(const RenderedImage& image) {
  std::string caption = image.name + "  " + std::to_string(cairo_image_surface_get_width(image.surface)) + "x" +
                        std::to_string(cairo_image_surface_get_height(image.surface));
  if (image.entry && image.entry->frames > 1) caption += " /" + std::to_string(image.entry->frames);
  return caption;
}

// One image's place on the sheet. The pointer refers into the caller's vector, w and h are sizes
// after scaling and exclude the caption, and an empty frames list means the whole surface is
// painted in one go.
struct Placed {
  const RenderedImage* image;
  double x, y, scale;
  std::vector<int> frames;
  double w, h;
};

// The front panel as the editor lays it out, to judge the pieces together rather than one by one.
struct PanelPiece {
  std::string name;
  int x, y, frame;
};

// The order is the painting order: backgrounds come first because later pieces cover earlier ones.
std::vector<PanelPiece> PanelPieces() {
  std::vector<PanelPiece> p = {
      {"Background_Base", 0, 0, 0},
      {"Tab_Prog_Main", 8, 90, 1},
      {"Background_MainTab_Large", 8, 122, 0},
      {"Switch_ModeSelect_COMBI", 19, 14, 0},
      {"Switch_ModeSelect_MULTI", 107, 14, 0},
      {"Switch_ModeSelect_PROG", 63, 14, 1},
      {"Switch_ModeSelect_GLOBAL", 63, 45, 0},
      {"Switch_Browse", 19, 45, 0},
      {"Switch_Utility", 107, 45, 0},
      {"Switch_Arrow_Up", 373, 24, 0},
      {"Switch_Arrow_Down", 373, 37, 0},
      {"DropdownList_Cat_137X13", 190, 55, 0},
      {"DropdownList_Bank_25X13", 157, 55, 0},
      {"Switch_Module", 725, 64, 0},
      {"Label_Scene", 769, 13, 0},
      {"Switch_Drum", 682, 12, 1},
      {"Switch_Plexa", 682, 40, 0},
      {"Switch_Latch", 682, 60, 0},
      {"LED_Linked", 689, 33, 1},
      {"Image_Logo_J7", 4, 545, 1},
      {"ControllerKeyboard", 131, 529, 2},
      {"ControllerWheel", 72, 531, 64},
      {"ControllerWheel", 96, 531, 20},
      {"Container_Horizontal_1", 14, 127, 0},
      {"Container_Base", 14, 147, 0},
  };
  static const char* const kSelect[7] = {"Switch_Select_MixerT1", "Switch_Select_MixerT9", "Switch_Select_MixerInput",
                                         "Switch_Select_RTC",     "Switch_Select_Ext",     "Switch_Select_ToneA",
                                         "Switch_Select_Plexa"};
  static const char* const kModule[5] = {"Switch_Module_Master", "Switch_Module_A", "Switch_Module_B",
                                         "Switch_Module_C", "Switch_Module_D"};
  for (int i = 0; i < 7; ++i) p.push_back({kSelect[i], 397, 15 + 9 * i, i == 3});
  // Knob k shows frame 16 * k, so the row runs from 0 to 112. The scene switches fill two columns
  // of four: k = 5 lands at x 786, y 35.
  for (int k = 0; k < 8; ++k) {
    p.push_back({"Knob_RealTimeKnob", 459 + 27 * k, 26, 16 * k});
    p.push_back({"Switch_RTC_" + std::to_string(k + 1), 458 + 27 * k, 13, k % 3 == 0});
    p.push_back({"Switch_Scene_" + std::to_string(k + 1), 769 + 17 * (k / 4), 21 + 14 * (k % 4), k == 0});
  }
  for (int i = 0; i < 5; ++i) p.push_back({kModule[i], 727, 17 + 9 * i, i == 0});
  // A row of edit controls on a container, as the pages show them.
  std::vector<PanelPiece> row = {
      {"SoundSelector_LCD_139X13", 24, 200, 0},
      {"EditText_40X13", 180, 200, 0},
      {"DropdownList_96X13", 240, 200, 0},
      {"SoundSelector_Box_94x11", 350, 201, 0},
      {"HorizontalValueBarBack_96X13_4C", 460, 200, 0},
      {"Switch_CheckBox", 570, 201, 1},
      {"Switch_CheckBox", 590, 201, 0},
      {"Knob_MeterBack", 620, 188, 0},
      {"Knob_Meter", 620, 188, 0},
      {"Container_Graph_Large", 24, 230, 0},
      {"Image_LFO", 180, 230, 3},
      {"Image_FilterRouting", 240, 230, 2},
      {"Switch_ON_L", 370, 230, 1},
      {"MidiIndicatorNum01Sw", 420, 230, 4},
      {"MidiIndicatorNum02Sw", 440, 230, 0},
      {"Container_Horizontal_Sub1", 24, 320, 0},
  };
  p.insert(p.end(), row.begin(), row.end());
  return p;
}

// Returns the first image of that name, or null. The pointer stays valid only as long as the
// vector is left unchanged.
const RenderedImage* Find(const std::vector<RenderedImage>& images, const std::string& name) {
  for (const RenderedImage& image : images) {
    if (image.name == name) return &image;
  }
  return nullptr;
}

// Moves the strip up by the frames before the wanted one and clips to a single frame: frame 2 of a
// strip with 30-pixel frames, drawn at y 529, puts the strip's top at 469. Without an entry the
// full surface height counts as one frame.
void PaintFrameAt(cairo_t* cr, const RenderedImage& image, int x, int y, int frame) {
  int fh = image.entry ? image.entry->frameHeight : cairo_image_surface_get_height(image.surface);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, cairo_image_surface_get_width(image.surface), fh);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image.surface, x, y - frame * fh);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Returns the height used.
int PaintPanelPreview(cairo_t* cr, const std::vector<RenderedImage>& images, int x0, int y0) {
  cairo_save(cr);
  // From here all coordinates are those of the panel, until the restore at the end.
  cairo_translate(cr, x0, y0);
  for (const PanelPiece& piece : PanelPieces()) {
    if (const RenderedImage* image = Find(images, piece.name)) PaintFrameAt(cr, *image, piece.x, piece.y, piece.frame);
  }
  // Partial pieces: the value bar at 60 percent with its digit window, the first tab selected, a panel as a page
  // crops it.
  struct Part {
    const char* name;
    int clipX, clipY, clipW, clipH, x, y, frame;
  };
  // The clip is separate from the image position, so a part can begin in the middle of its image.
  // The value bar is cut at x 502, where the clip of its background piece starts. PanelPieces has
  // already painted the tab strip with frame 1, and frame 0 now replaces its first 81 columns.
  const Part parts[] = {{"HorizontalValueBar", 462, 201, 40, 11, 462, 201, 0},
                        {"HorizontalValueBarBack_96X13_4C", 502, 200, 30, 13, 460, 200, 0},
                        {"Tab_Prog_Main", 8, 90, 81, 32, 8, 90, 0},
                        {"Container_SubTab_Base", 24, 338, 193, 170, 24, 338, 0}};
  for (const Part& part : parts) {
    const RenderedImage* image = Find(images, part.name);
    if (!image) continue;
    cairo_save(cr);
    // PaintFrameAt sets a clip of its own; cairo intersects the two, so only the area common to
    // both is painted.
    cairo_rectangle(cr, part.clipX, part.clipY, part.clipW, part.clipH);
    cairo_clip(cr);
    PaintFrameAt(cr, *image, part.x, part.y, part.frame);
    cairo_restore(cr);
  }
  // Texts as the controls print them.
  struct Print {
    const char* font;
    int x, y;
    const char* text;
    unsigned rgb;
  };
  const Print prints[] = {
      {"FontArialB12", 167, 30, "000", 0x6178c2},
      {"FontArialB12", 192, 30, "Init Program", 0x6178c2},
      {"FontGeneva9", 203, 57, "Category: Keyboard", 0x0000ff},
      {"FontGeneva9", 167, 57, "I-A", 0x0000ff},
      {"FontGeneva9", 353, 58, "120.00", 0x6178c2},
      {"FontArialB12", 19, 130, "Program Select", 0x666666},
      {"FontHelvB11", 24, 160, "Filter Cutoff", 0x666666},
      {"FontGeneva9", 24, 180, "Resonance 64  Level 127", 0x808080},
      {"FontGeneva9", 28, 202, "A000: Init Program", 0xff0000},
      {"FontGeneva9", 182, 202, "127", 0xff0000},
      {"FontGeneva9", 253, 202, "Poly", 0xff0000},
      {"FontGeneva9", 352, 201, "GE: Arpeggio", 0x666666},
      {"FontGeneva9", 531, 202, "+063", 0x666666},
      {"FontGeneva9ForControls", 630, 203, "64", 0x666666},
      {"FontArialB12", 30, 324, "Filter A", 0x666666},
      {"FontGeneva9", 34, 346, "Cutoff", 0x808080},
  };
  // Texts go last so that no piece covers them.
  for (const Print& print : prints) {
    if (const RenderedImage* font = Find(images, print.font))
      BitmapText(cr, *font, print.x, print.y, print.text, print.rgb);
  }
  cairo_restore(cr);
  return 600;
}

}  // namespace

// Each image that has no font must have an entry, since frame count and frame height are read from
// it. The images and their surfaces remain the caller's.
void WriteContactSheet(const std::string& path, const Fonts& fonts, const std::vector<RenderedImage>& images) {
  // Lay out first, then draw, so that the sheet is exactly as tall as needed.
  std::vector<Placed> placed;
  // Has to agree with the height PaintPanelPreview returns. The first row of images then starts at
  // y 620, ten pixels below the preview.
  const int previewHeight = 600 + kMargin;
  // x and y are the top left corner of the next cell; rowH is the tallest image so far in the
  // current row.
  double x = kMargin, y = kMargin + previewHeight, rowH = 0;
  for (const RenderedImage& image : images) {
    Placed p{&image, 0, 0, 1.0, {}, 0, 0};
    int fw = cairo_image_surface_get_width(image.surface);
    if (image.font) {
      // Large fonts take the full width between the margins, while two smaller ones fit side by
      // side. The height holds four text lines and the padding of their two boxes.
      p.w = image.font->cellHeight >= 20 ? 1620 : 720;
      p.h = image.font->cellHeight * 4 + 12;
    } else {
      int frames = image.entry->frames, fh = image.entry->frameHeight;
      int shown = std::min(frames, kMaxFramesShown);
      // Spreads the shown frames evenly and includes the first and last: 128 frames give 0, 8, 16,
      // 25 and so on up to 127. The division is reached only when shown is 16, so its divisor
      // cannot be zero.
      for (int i = 0; i < shown; ++i) p.frames.push_back(shown == frames ? i : i * (frames - 1) / (shown - 1));
      double w = shown * (fw + 3.0);
      // Big plain surfaces at half size: there is nothing small on them to read.
      p.scale = std::min(fw >= 400 && frames == 1 ? 0.5 : 1.0, (kSheetWidth - 2.0 * kMargin) / w);
      p.w = w * p.scale;
      p.h = fh * p.scale;
      if (frames > 1 && fw > 300) {  // wide strips: frames stacked as they are in the image
        // The empty list makes the drawing loop paint the complete surface, so the limit on shown
        // frames does not apply here.
        p.frames.clear();
        p.scale = std::min(1.0, (kSheetWidth - 2.0 * kMargin) / fw);
        p.w = fw * p.scale;
        p.h = image.entry->Height() * p.scale;
      }
    }
    std::string caption = CaptionOf(image);
    // Reserves 5.2 pixels per caption character, so that a long caption over a small image does
    // not run into its neighbour: 40 characters claim 208 pixels plus the gap of 12.
    double cellW = std::max(p.w, 5.2 * caption.size()) + 12;
    // Wraps before placing the cell, using the height of the row just finished.
    if (x + cellW > kSheetWidth - kMargin) {
      x = kMargin;
      y += rowH + kCaption + 10;
      rowH = 0;
    }
    p.x = x;
    p.y = y;
    x += cellW;
    rowH = std::max(rowH, p.h);
    placed.push_back(std::move(p));
  }
  int height = static_cast<int>(y + rowH + kCaption + 2 * kMargin);

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  FillRect(cr, 0, 0, kSheetWidth, height, 0x8a9096);
  PaintPanelPreview(cr, images, kMargin, kMargin);
  for (const Placed& p : placed) {
    const RenderedImage& image = *p.image;
    Text(cr, fonts, Face::Sans, 9, p.x, p.y + 10, CaptionOf(image), 0x000000);
    double top = p.y + kCaption;
    if (image.font) {
      // The control codes print note symbols. The digit 3 is written as \x33 because a plain 3
      // after \x1a would be read as part of that escape.
      const std::string sample = "Filter Cutoff 0123456789 AWim -64 +63 \x1a\x33 \x1c.\x01 \x1e";
      const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz (){}[]<>/\\|#&%";
      int ch = image.font->cellHeight;
      FillRect(cr, p.x, top, p.w, 2 * ch + 4, 0xeef0f2);
      BitmapText(cr, image, p.x + 2, top + 2, sample, 0x666666);
      BitmapText(cr, image, p.x + p.w / 2 + 2, top + 2, sample, 0xff0000);
      BitmapText(cr, image, p.x + 2, top + ch + 2, upper, 0x0000ff);
      // The dark box starts where the light one ends. With a cell height of 10, the light box
      // covers rows 0 to 24 and the dark one 24 to 48.
      FillRect(cr, p.x, top + 2 * ch + 4, p.w, 2 * ch + 4, 0x24272c);
      BitmapText(cr, image, p.x + 2, top + 2 * ch + 6, sample, 0xe5e5e5);
      BitmapText(cr, image, p.x + p.w / 2 + 2, top + 2 * ch + 6, sample, 0x6178c2);
      BitmapText(cr, image, p.x + 2, top + 3 * ch + 6, upper, 0xffffff);
      continue;
    }
    cairo_save(cr);
    cairo_translate(cr, p.x, top);
    // Later offsets are in unscaled image pixels, so the gap of 3 between frames shrinks with the
    // image, as the layout assumed.
    cairo_scale(cr, p.scale, p.scale);
    if (p.frames.empty()) {
      cairo_set_source_surface(cr, image.surface, 0, 0);
      cairo_paint(cr);
    } else {
      int fw = image.entry->width, fh = image.entry->frameHeight;
      for (size_t i = 0; i < p.frames.size(); ++i) {
        double fx = i * (fw + 3.0);
        cairo_save(cr);
        cairo_rectangle(cr, fx, 0, fw, fh);
        cairo_clip(cr);
        // The clip hides the rest of the strip: for frame 3 with a height of 20, the surface is
        // drawn from y -60.
        cairo_set_source_surface(cr, image.surface, fx, -static_cast<double>(p.frames[i]) * fh);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Finishes pending drawing before the pixels are encoded; the sheet may be destroyed only after
  // that.
  cairo_surface_flush(sheet);
  WriteFile(path, EncodePng(sheet));
  cairo_surface_destroy(sheet);
}

}  // namespace j7::artwork
