#pragma once
// The compiled-in page forms. A form is a record of class "Layer" whose kind is the form id and
// whose children are the items of the page, one per control or picture, in creation order; items
// have no children of their own. The tables are generated (tools/forms/gen_page_forms.py) and read
// in place: nothing is copied or freed.
//
// Item kinds: 1025 titles, 1026 labels, plain pictures and graphs, 1027 drop-down lists and
// selectors, 1028 check boxes and push switches, 1029 value bars, 1030 text fields, 1031 panel
// images (the first item of every finished form).

struct UI_FORMINFO {
  const char* className;    // "Layer" for a form; an item's class name (UI_FORM_Utils)
  const char* text;         // a "text" item's text, else ""
  const char* fontOrImage;  // a "text" item's bitmap font, a "bmp" or "push" item's image, else ""
  int kind;                 // the form id of a form, the item kind of an item
  int paramId;              // -1 for none; the graph id of a graph item
  int x, y;                 // relative to the page
  int width, height;        // 0 on a "bmp" item: the image's size; a "keytrk" item's width is its variant
  int childCount;
  const UI_FORMINFO* children;
};

struct UI_FORMINFOBLOCK {
  int count;
  const UI_FORMINFO* forms;
};

// How far a form's layout has come: the item count of its finished layout, and whether the table
// holds that layout already (a form that is not laid out has no items).
struct UIFormListing {
  int id;
  const char* name;
  int listedItemCount;
  bool laidOut;
};

inline constexpr int kUIFormCount = 107;
inline constexpr int kUIFormWidth = 559;
inline constexpr int kUIFormHeight = 230;
inline constexpr int kUIFormContainerKind = 1031;

extern const UI_FORMINFO g_uiFormInfoArray[kUIFormCount];
extern const UI_FORMINFOBLOCK g_uiFormInfoBlock;
// Parallel to g_uiFormInfoArray.
extern const UIFormListing g_uiFormListing[kUIFormCount];
