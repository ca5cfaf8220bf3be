/*
 * Turns the text of a dialog description into a tagHfcDialogDesc, line by line. The flags seen,
 * inDialog and ended carry the parser from the header through the items to the end line, and the
 * first bad line stops it. The result grows in a local and is moved to the caller only after the
 * last check, so a failed parse leaves *out as it was. Loading by resource id runs the same parser
 * and drops the error text.
 */
#include "gui/appframe/HfcDialogResource.h"

#include <sstream>
#include <vector>

#include "gui/menus/HfcMenuResource.h"

namespace {

struct Keyword {
  const char* name;
  EHfcDialogItem kind;
};
constexpr Keyword kKinds[] = {{"button", EHfcDialogItem::kButton},
                              {"text", EHfcDialogItem::kText},
                              {"edit", EHfcDialogItem::kEdit},
                              {"check", EHfcDialogItem::kCheck},
                              {"slider", EHfcDialogItem::kSlider}};

// A number of a description that fits the dialog's coordinates.
bool Number(const std::string& word, int* value) {
  // The bound is 16 * 4096 = 65536 either way, so a sum such as x + width stays within 131072 and
  // cannot overflow an int.
  return HfcParseDescriptionNumber(word, value) && *value >= -16 * kHfcDialogMaxSize &&
         *value <= 16 * kHfcDialogMaxSize;
}

}  // namespace

bool HfcParseDialogDesc(const std::string& text, tagHfcDialogDesc* out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool inDialog = false, seen = false, ended = false;
  tagHfcDialogDesc desc;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    // Counted before empty lines are skipped, so the number in an error is the line's place in the
    // text.
    ++number;
    std::vector<std::string> w;
    std::vector<bool> quoted;
    if (!HfcSplitDescriptionLine(line, &w, &quoted)) return fail("unterminated text");
    if (w.empty()) continue;
    if (ended) return fail("text after the end");
    // A second dialog line inside the dialog does not match here; it falls to the item branch and
    // fails as an unknown item.
    if (w[0] == "dialog" && !seen) {
      if (w.size() != 4 || !Number(w[2], &desc.width) || !Number(w[3], &desc.height))
        return fail("dialog wants a title, a width and a height");
      if (desc.width < 1 || desc.height < 1 || desc.width > kHfcDialogMaxSize || desc.height > kHfcDialogMaxSize)
        return fail("bad dialog size");
      if (w[1].size() > kHfcDialogMaxText) return fail("title too long");
      desc.title = w[1];
      inDialog = seen = true;
    } else if (w[0] == "end" && inDialog && w.size() == 1) {
      inDialog = false;
      ended = true;
    } else if (inDialog) {
      tagHfcDialogItemDesc item;
      const Keyword* keyword = nullptr;
      for (const Keyword& k : kKinds)
        if (w[0] == k.name) keyword = &k;
      if (!keyword) return fail("unknown item");
      item.kind = keyword->kind;
      // The counts include the keyword: a slider has four coordinates and three numbers, 8 words;
      // a check box has a caption and a value, 7.
      const size_t wanted = item.kind == EHfcDialogItem::kSlider ? 8 : item.kind == EHfcDialogItem::kCheck ? 7 : 6;
      if (w.size() != wanted || !Number(w[1], &item.x) || !Number(w[2], &item.y) || !Number(w[3], &item.width) ||
          !Number(w[4], &item.height))
        return fail("item wants x, y, width, height and its fields");
      // Touching the edge is allowed: in a dialog 320 wide, x 228 with width 80 ends at 308 and
      // passes, x 240 ends at 320 and passes, x 241 fails.
      if (item.x < 0 || item.y < 0 || item.width < 1 || item.height < 1 || item.x + item.width > desc.width ||
          item.y + item.height > desc.height)
        return fail("item outside the dialog");
      if (item.kind == EHfcDialogItem::kSlider) {
        if (!Number(w[5], &item.value) || !Number(w[6], &item.minimum) || !Number(w[7], &item.maximum) ||
            item.minimum > item.maximum || item.value < item.minimum || item.value > item.maximum)
          return fail("slider wants a value inside its range");
      } else {
        if (w[5].size() > kHfcDialogMaxText) return fail("text too long");
        item.text = w[5];
        if (item.kind == EHfcDialogItem::kCheck) {
          item.maximum = 1;
          if (!Number(w[6], &item.value) || item.value < 0 || item.value > 1) return fail("check wants 0 or 1");
        } else if (item.kind == EHfcDialogItem::kButton) {
          // A button keeps value 0 in a range of 0 to 1; texts and edit fields keep 0 for all
          // three.
          item.maximum = 1;
        }
      }
      // Tested before the append, so item 256 is accepted and item 257 refused.
      if (desc.items.size() == kHfcDialogMaxItems) return fail("too many items");
      desc.items.push_back(item);
    } else {
      return fail("unexpected line");
    }
  }
  if (!seen) return fail("no dialog");
  if (inDialog) return fail("missing end");
  *out = std::move(desc);
  return true;
}

bool HfcLoadDialogDesc(int id, tagHfcDialogDesc* out) {
  std::string text;
  return HfcReadMenuResource("DLOG", id, &text) && HfcParseDialogDesc(text, out, nullptr);
}
