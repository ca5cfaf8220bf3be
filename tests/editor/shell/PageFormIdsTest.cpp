// The compiled-in program forms against the parameters their pages are meant to edit: the set of
// parameter ids each form's controls are bound to and, where a form's layout is fixed, the place of
// each control. Counting items does not notice a control bound to its neighbour's parameter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/shell/UIFormManager.h"
#include "editor/shell/UIFormUtils.h"

namespace {

// Compares the compiled-in forms with a table of expected parameter ids and positions.
// ProgramForms puts the table together from id lists, using Range, Join and Moved for the regular
// parts and the place functions where the layout is fixed. The test then finds each form by
// number, collects the ids that BindsParameter accepts, and reports differences in both directions
// before it checks the places. Ids are compared as sets, so their order in the lists does not
// matter.
struct Place {
  int id, x, y;
};

// Where the layout is fixed, ids is mostly derived from places through IdsOf, so the two cannot
// drift apart.
struct FormIds {
  int form;
  std::vector<int> ids;       // every parameter id the form's controls are bound to
  std::vector<Place> places;  // where the controls of these ids stand; empty when not fixed
};

// Both ends are included: Range(0xB00, 0xB06) gives seven ids. A last below first gives none.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

template <typename T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b) {
  // Duplicates are kept here; they vanish when the test turns the list into a set.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The second oscillator's copy of a form.
std::vector<int> Moved(std::vector<int> ids, int offset = 0x1000) {
  // With the default offset 0x304 becomes 0x1304. The list is a copy, so the first oscillator's
  // ids stay as they are.
  for (int& id : ids) id += offset;
  return ids;
}

// Looks only at top-level records, whose kind holds the form number. The result is null when there
// is none, so callers must check it.
const UI_FORMINFO* Form(int id) {
  for (int i = 0; i < g_uiFormInfoBlock.count; ++i)
    if (g_uiFormInfoArray[i].kind == id) return &g_uiFormInfoArray[i];
  return nullptr;
}

// Controls bound to parameters: no texts (their ids are label ids), no pictures, no graph ids.
bool BindsParameter(const UI_FORMINFO& item) {
  // The range 0 to 0xFFFF drops the -1 of items without a parameter as well as graph ids such as
  // 0x12700.
  const int n = UI_FORM_Utils::GetItemClassInt(item);
  return UI_FORM_Utils::IsControlClass(n) && n != UI_FORM_Utils::kClassBmp && item.paramId >= 0 &&
         item.paramId < 0x10000;
}

std::string Hex(int id) {
  char text[16];
  // The longest result is "0x" with eight digits and the terminator, 11 characters, so the buffer
  // suffices for any int of 32 bits.
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
  return text;
}

std::string Names(const std::set<int>& ids) {
  std::string text;
  for (int id : ids) text += Hex(id) + " ";
  return text;
}

// Rows of 18 pixels from y 28 in three panels; the LFO at base b.
std::vector<Place> OscillatorLFOPlaces(int b) {
  // The offsets are decimal: with b = 0x400, b + 10 is 0x40A at (90, 136) and b + 19 is 0x413 at
  // (482, 64).
  return {{b + 6, 90, 28},    {b + 7, 90, 46},   {b + 1, 20, 82},    {b + 2, 20, 100},
          {b + 8, 90, 118},   {b + 10, 90, 136}, {b + 9, 90, 154},   {b + 11, 286, 46},
          {b + 12, 286, 64},  {b + 13, 286, 82}, {b + 14, 286, 100}, {b + 15, 286, 136},
          {b + 16, 286, 154}, {b + 17, 412, 28}, {b + 18, 482, 46},  {b + 19, 482, 64}};
}

std::vector<int> IdsOf(const std::vector<Place>& places) {
  std::vector<int> ids;
  for (const Place& p : places) ids.push_back(p.id);
  return ids;
}

std::vector<Place> PadPlaces() {
  // Gives 137 places: one for 0x800 and 17 for each of eight pads. Pad p = 2 stands at x = 275
  // with 0xB10 on top; its row n = 3 holds 0xB06 at (275, 100) and 0xB07 at (313, 100).
  std::vector<Place> places{{0x800, 101, 200}};
  for (int p = 0; p < 8; ++p) {
    const int x = 101 + 87 * p;
    places.push_back({0x910 + 0x100 * p, x, 28});
    for (int n = 0; n < 8; ++n) {
      places.push_back({0x900 + 0x100 * p + 2 * n, x, 46 + 18 * n});
      places.push_back({0x901 + 0x100 * p + 2 * n, x + 38, 46 + 18 * n});
    }
  }
  return places;
}

std::vector<Place> TesselXYSetupPlaces() {
  // 0x1B03 has no place here, in step with its removal from tesselXY; the two lists must change
  // together.
  std::vector<Place> places{{0x1B00, 20, 46},   {0x1B01, 20, 64},   {0x1B02, 120, 82},  {0x1B04, 216, 46},
                            {0x1B05, 286, 64},  {0x1B06, 286, 82},  {0x1B07, 286, 100}, {0x1B08, 286, 118},
                            {0x1B09, 286, 136}, {0x1B0A, 286, 154}, {0x9, 412, 46},     {0x7, 471, 64},
                            {0xB, 471, 82},     {0xA, 412, 100},    {0x8, 471, 118},    {0xC, 471, 136}};
  // The last column: 0xD at y 46 down to 0x10 at y 100.
  for (int k = 0; k < 4; ++k) places.push_back({0xD + k, 652, 46 + 18 * k});
  return places;
}

std::vector<FormIds> ProgramForms() {
  const std::vector<int> layers = {0x304, 0x303, 0x305, 0x30A, 0x309, 0x30B, 0x310, 0x30F, 0x311, 0x316, 0x315,
                                   0x317, 0x318, 0x319, 0x31A, 0x31B, 0x31C, 0x31D, 0x31E, 0x31F, 0x320};
  const std::vector<int> pitch = {0x605, 0x611, 0x60F, 0x610, 0x603, 0x604, 0x606, 0x607, 0x608, 0x60B, 0x60C,
                                  0x60D, 0x60E, 0x609, 0x613, 0x615, 0x616, 0x60A, 0x614, 0x617, 0x618};
  const std::vector<int> filters = {0x801, 0x806, 0x802, 0x807, 0x808, 0x809, 0x803, 0x804, 0x805,
                                    0x901, 0x906, 0x902, 0x907, 0x908, 0x909, 0x903, 0x904, 0x905};
  const std::vector<int> filterMod =
      Join(Range(0xB00, 0xB06), {0x80A, 0x90A, 0x810, 0x80F, 0x910, 0x90F, 0x701, 0x817, 0x917, 0x80B, 0x80C, 0x90B,
                                 0x90C, 0x80D, 0x80E, 0x90D, 0x90E});
  // Each base starts a run of three, 0x811 giving 0x811 to 0x813, and 0x814 opens the next run.
  // Seven bases make 21 ids.
  std::vector<int> filterLFOs;
  for (int n = 0; n < 3; ++n)
    for (int id : {0x811, 0x814, 0x911, 0x914, 0x702, 0x818, 0x918}) filterLFOs.push_back(id + n);
  const std::vector<int> amp = {0xC02, 0xC03, 0xC04, 0xC06, 0xC07, 0xF01, 0xF02};
  const std::vector<int> ampMod =
      Join(Range(0xE00, 0xE06), {0xC08, 0xC09, 0xC0A, 0xC0B, 0xC0D, 0xC0E, 0xC0C, 0xC0F, 0xC10});
  // One form edits both oscillators, so each id goes in with its copy 0x1000 higher, and form 1041
  // has no moved partner in the table.
  std::vector<int> frequency;
  for (int id : {0x600, 0x601, 0x602, 0x612, 0x321, 0x322, 0x324, 0x323})
    frequency.insert(frequency.end(), {id, id + 0x1000});
  const std::vector<Place> commonLFO = {{0x205, 90, 28},   {0x206, 90, 46},  {0x201, 20, 82},  {0x208, 90, 100},
                                        {0x207, 90, 118},  {0x209, 286, 46}, {0x20A, 286, 64}, {0x20B, 286, 82},
                                        {0x20C, 286, 100}, {0x20D, 412, 28}, {0x20E, 482, 46}, {0x20F, 482, 64}};
  const std::vector<int> xyAndControllers =
      Join(Range(0x1B00, 0x1B0A), Join({0x9, 0x7, 0xB, 0xA, 0x8, 0xC}, Range(0xD, 0x10)));
  std::vector<int> tesselXY = xyAndControllers;
  // The id must be in the list, since erasing at end() is undefined. The range from 0x1B00 to
  // 0x1B0A guarantees it.
  tesselXY.erase(std::find(tesselXY.begin(), tesselXY.end(), 0x1B03));  // one oscillator, one centre volume

  // An empty places list skips the position check. In form 1080 the graph id 0x12700 stands only
  // among the places: BindsParameter rejects it, so in ids it would be reported as not bound.
  return {
      {1024, {0x2, 0x4, 0x3, 0x6, 0x7, 0x5, 0x9, 0x8, 0xA, 0xB}, {}},
      {1036, xyAndControllers, {}},
      {1038, IdsOf(PadPlaces()), PadPlaces()},
      {1039, layers, {}},
      {1040, Moved(layers), {}},
      {1041, frequency, {}},
      {1042, pitch, {}},
      {1043, Moved(pitch), {}},
      {1044, Range(0x100, 0x119), {}},
      {1045, filters, {}},
      {1046, filterMod, {}},
      {1047, filterLFOs, {}},
      {1048, Range(0xA00, 0xA21), {}},
      {1049, Moved(filters), {}},
      {1050, Moved(filterMod), {}},
      {1051, Moved(filterLFOs), {}},
      {1052, Moved(Range(0xA00, 0xA21)), {}},
      {1053, IdsOf(OscillatorLFOPlaces(0x400)), OscillatorLFOPlaces(0x400)},
      {1054, IdsOf(OscillatorLFOPlaces(0x500)), OscillatorLFOPlaces(0x500)},
      {1055, IdsOf(OscillatorLFOPlaces(0x1400)), OscillatorLFOPlaces(0x1400)},
      {1056, IdsOf(OscillatorLFOPlaces(0x1500)), OscillatorLFOPlaces(0x1500)},
      {1057, IdsOf(commonLFO), commonLFO},
      {1067, Join(amp, {0xF05}), {}},  // the drum kit's pan only on the first oscillator
      {1068, ampMod, {}},
      {1069, Range(0xD00, 0xD20), {}},
      {1070, Moved(amp), {}},
      {1071, Moved(ampMod), {}},
      {1072, Moved(Range(0xD00, 0xD20)), {}},
      {1073, {0x1601, 0x1600, 0x1603, 0x1602, 0x1604, 0x1605}, {}},
      {1080, tesselXY, Join<Place>(TesselXYSetupPlaces(), {{0x12700, 68, 133}})},
  };
}

TEST(PageFormIds, ProgramFormsBindTheirPagesParametersAtTheirPlaces) {
  for (const FormIds& expected : ProgramForms()) {
    SCOPED_TRACE(expected.form);
    const UI_FORMINFO* form = Form(expected.form);
    // A missing form ends the whole test here, before the pointer is used; the id and place checks
    // below let it go on to the next form.
    ASSERT_NE(form, nullptr);
    ASSERT_GT(form->childCount, 0);
    // A set hides a parameter bound twice; only the count in the place check can notice that.
    std::set<int> bound;
    for (int k = 0; k < form->childCount; ++k)
      if (BindsParameter(form->children[k])) bound.insert(form->children[k].paramId);
    const std::set<int> wanted(expected.ids.begin(), expected.ids.end());
    std::set<int> missing, extra;
    // set_difference needs sorted input, which std::set provides.
    std::set_difference(wanted.begin(), wanted.end(), bound.begin(), bound.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(bound.begin(), bound.end(), wanted.begin(), wanted.end(), std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << "not bound: " << Names(missing);
    EXPECT_TRUE(extra.empty()) << "bound but not the page's: " << Names(extra);

    for (const Place& p : expected.places) {
      int found = 0;
      for (int k = 0; k < form->childCount; ++k) {
        const UI_FORMINFO& item = form->children[k];
        // Texts are passed over because their ids name labels and may equal a parameter id.
        if (item.paramId != p.id || UI_FORM_Utils::GetItemClassInt(item) == UI_FORM_Utils::kClassText) continue;
        ++found;
        EXPECT_EQ(item.x, p.x) << Hex(p.id);
        EXPECT_EQ(item.y, p.y) << Hex(p.id);
      }
      // Zero means that no control has the id, two or more that it is bound twice. Without this
      // check a missing control would pass, since the position checks would not run.
      EXPECT_EQ(found, 1) << Hex(p.id);
    }
  }
}

}  // namespace
