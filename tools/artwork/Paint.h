#pragma once
// Drawing helpers shared by the renderers: the palette of the design and the few shapes every piece is made of.

#include "tools/artwork/Fonts.h"

#include <cairo.h>

#include <string>

namespace j7::artwork {

// The palette: a dark front panel, light silver containers that carry the grey and blue label texts the
// controls draw, pale LCD windows that carry red and blue value texts, and lamps that are clearly on or off.
namespace colour {
constexpr unsigned kPanelTop = 0x34383e, kPanelBottom = 0x1f2226, kPanelLine = 0x4c525a;
constexpr unsigned kPage = 0x3a3f46, kPageDeep = 0x30343a;
constexpr unsigned kSilver = 0xd9dcdf, kSilverLight = 0xf1f2f3, kSilverDark = 0xa9aeb4;
constexpr unsigned kTitleTop = 0xe9ebed, kTitleBottom = 0xc5cace, kAccent = 0x4f6fb8;
constexpr unsigned kLcd = 0xe4ecde, kLcdDeep = 0xc9d6c0, kLcdFrame = 0x20242a;
constexpr unsigned kInk = 0x2a2d31, kInkSoft = 0x5c6168, kPrint = 0xe6e8ea;
constexpr unsigned kLampOff = 0x4a2a22, kLampOn = 0xff5a2a, kLampGreen = 0x4ee06a;
constexpr unsigned kBlue = 0x6178c2, kRed = 0xc0543e, kGreen = 0x89ad51;
}  // namespace colour

void SetRgb(cairo_t* cr, unsigned rgb, double alpha = 1.0);
void FillRect(cairo_t* cr, double x, double y, double w, double h, unsigned rgb, double alpha = 1.0);
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, unsigned top, unsigned bottom);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// A one-pixel raised (or sunken) edge just inside the rectangle.
void Bevel(cairo_t* cr, double x, double y, double w, double h, unsigned light, unsigned dark);
// A rectangle outline with its lines on pixel centres.
void Outline(cairo_t* cr, double x, double y, double w, double h, unsigned rgb, double alpha = 1.0);
// A disc lit from the point (fx, fy): inner colour there, outer colour at the rim.
void RadialDisc(cairo_t* cr, double cx, double cy, double r, double fx, double fy, unsigned inner, unsigned outer);
void Lamp(cairo_t* cr, double cx, double cy, double r, bool on, unsigned onRgb = colour::kLampOn);
void Triangle(cairo_t* cr, double cx, double cy, double size, int direction,
              unsigned rgb);  // 0 up 1 right 2 down 3 left
unsigned Mix(unsigned a, unsigned b, double t);

enum class Align { Left, Centre, Right };

// Text at a pixel size with hinted metrics; y is the baseline. Returns the text's advance.
double Text(cairo_t* cr, const Fonts& fonts, Face face, double px, double x, double y, const std::string& text,
            unsigned rgb, Align align = Align::Left, double alpha = 1.0);
double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double px, const std::string& text);
// Text centred in a box, shrunk down to minPx when it does not fit, split over two lines when it still does not.
void TextInBox(cairo_t* cr, const Fonts& fonts, Face face, double px, double x, double y, double w, double h,
               const std::string& text, unsigned rgb, double minPx = 7.0);

}  // namespace j7::artwork
