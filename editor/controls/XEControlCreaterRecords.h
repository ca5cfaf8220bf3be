#pragma once
// The creation records behind the control factory's operations: for each kind of control the
// record the factory fills from its origin, its background and the shared image and font caches.
// The operations create their controls from these records and then apply their own finishing
// touches; keeping the records apart lets a caller (and the tests) read back exactly what a
// control was given.
//
// Every builder returns false, leaving the record incomplete, when an image or font that the
// factory itself reads (to size the control or to take a font's glyph strip) is missing, or when
// the arguments select nothing; images and fonts that are only handed on may be null.
//
// Main (GUI) thread only, like the caches.

#include <cstddef>
#include <string>

#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"

class XEControlCreater;

class XEControlCreaterRecords {
public:
  // The image cache's picture of that name; null without the cache or the picture.
  static CHfcBmp* Image(const std::string& name);
  // The font cache's font of that name; null without the cache, the name or the font.
  static tagHfcBmpFontInfo* Font(const char* name);

  // Tells the debug output that an operation built nothing; null, for the operation to return.
  static std::nullptr_t Refuse(const char* what);

  // The label's font name and colour by kind; a null name for kinds without a font.
  static const char* LabelFontName(int kind);
  static uint32_t LabelColor(int kind);

  // Text entry: the skin chosen by exact size, the 70 x 13 field narrowed to 64.
  static bool TextEdit(const XEControlCreater& factory, int x, int y, int w, int h, int maxChars,
                       tagHfcCtrlCharEditTextParamEx2& out);
  // The characters a field of that size takes (1 for sizes without a row).
  static int TextEditMaxChars(int w, int h);
  // The text engine's alignment: left for wide fields and a few narrow ones whatever is asked.
  static int TextEditAlignment(int width, int align);

  static bool Switch(const XEControlCreater& factory, int x, int y, const std::string& skin, int states,
                     tagHfcCtrlSwitchParamEx& out);
  // The switch fields, then the label in `font` (null allowed) and colour.
  static bool TextSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin, int states,
                         tagHfcBmpFontInfo* font, unsigned int colour, int hAlign, int xOffset, int yOffset,
                         tagHfcCtrlTextSwitchParam& out);
  static bool SlideSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin, int positions,
                          tagHfcCtrlSlideSwitchParam& out);
  static bool HorizontalSlideSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin,
                                    int positions, tagHfcCtrlHorizontalSlideSwitchParam& out);

  static bool Knob(const XEControlCreater& factory, int x, int y, int min, int max, int originValue, int textLength,
                   tagZ62lKnobParamEx& out);
  static bool DropdownList(const XEControlCreater& factory, int x, int y, int style, SXEDropdownListParam& out);
  // At (x, y) without the origin.
  static bool DropdownListSwitch(const XEControlCreater& factory, int x, int y, int type, int hAlign,
                                 SXEDropdownListSwitchParam& out);
  static bool HorizontalValueBar(const XEControlCreater& factory, int x, int y, int w, int min, int max,
                                 int originValue, bool minImage, tagXBCtrlHorizontalValueBarParamEx2& out);
  static bool SoundSelector(const XEControlCreater& factory, int x, int y, int kind, int style, SXESoundSelector& out);
  static bool ZoneSlopeBar(const XEControlCreater& factory, int x, int y, int width, tagQ5CtrlZoneSlopeBarParam& out);
  static bool StaticBmp(const XEControlCreater& factory, int x, int y, int w, int h, const std::string& imageName,
                        SXEStaticBmp& out);
  // At (x, y) without the origin.
  static bool ScrollBar(const XEControlCreater& factory, int x, int y, int length, int orientation, int type,
                        tagMMPCtrlScrollBarParam& out);
  // At (x, y) without the origin.
  static bool ListControl(const XEControlCreater& factory, int x, int y, int w, int h, int type, int columns, int rows,
                          bool columnMajor, tagMMPCtrlListParamEx& out);
  // The strip "MidiIndicatorNum<index + 1, two digits>Sw", "_s" appended for the alternate look.
  static std::string MIDIIndicatorImageName(int index, bool alternate);
  static bool MIDIIndicator(const XEControlCreater& factory, int x, int y, int index, bool alternate,
                            tagMMPCtrlFlashParam& out);
};
