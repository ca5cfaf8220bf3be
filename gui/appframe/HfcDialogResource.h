#pragma once
// Our description of a modal dialog, a plain text the application keeps in its bundle as the
// resource "DLOG/<id>" (HfcResource.h):
//
//   # a comment
//   dialog "Export" 320 160                   title, width, height
//     button 228 124 80 22 "OK"               item 1: x, y, width, height, caption
//     button 140 124 80 22 "Cancel"           item 2
//     text 12 14 60 16 "Name:"                a static text
//     edit 76 10 232 22 "untitled"            an editable text
//     check 12 44 200 18 "Loop" 1             a check box and its value (0 or 1)
//     slider 12 76 200 18 64 0 127            a value control: value, minimum, maximum
//   end
//
// Words and quoted texts are those of the menu descriptions (HfcMenuResource.h); numbers lie within
// 16 times the largest dialog size either way. Items are numbered from 1 in the order written;
// item 1 is the default (OK) item and item 2 the cancel item. Buttons, check boxes and sliders are
// controls, which have a value, a minimum and a maximum; texts and edit fields are not. Any thread.

#include <string>
#include <vector>

enum class EHfcDialogItem { kButton, kText, kEdit, kCheck, kSlider };

struct tagHfcDialogItemDesc {
  EHfcDialogItem kind = EHfcDialogItem::kButton;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  int value = 0, minimum = 0, maximum = 0;

  bool IsControl() const { return kind != EHfcDialogItem::kText && kind != EHfcDialogItem::kEdit; }
};

struct tagHfcDialogDesc {
  std::string title;
  int width = 0, height = 0;
  std::vector<tagHfcDialogItemDesc> items;
};

// Limits of a description: the dialog's size, the number of items and the length of a text.
inline constexpr int kHfcDialogMaxSize = 4096;
inline constexpr size_t kHfcDialogMaxItems = 256;
inline constexpr size_t kHfcDialogMaxText = 255;

// False (and the line in *error) for text that is not a description or breaks its limits; items
// must lie inside the dialog, a value inside its range.
bool HfcParseDialogDesc(const std::string& text, tagHfcDialogDesc* out, std::string* error);
// The description of resource "DLOG/<id>"; false when it is missing or not a description.
bool HfcLoadDialogDesc(int id, tagHfcDialogDesc* out);
