/*
 * Holds the values of pop-ups and sliders and keeps them within their ranges. Callers count pop-up
 * items from 1 and the menu counts from 0, so item numbers shift by one on the way; value 0 means
 * no item. Adding or removing items leaves the value and the check mark alone, so code that
 * refills a pop-up ends with SyncToMenu or SetValue.
 */
#include "host/app/SettingsControls.h"

#include <algorithm>

namespace {

bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The leading bits tell how many continuation bytes follow: 0xE2 >> 4 is 14, so two bytes of
    // the form 10xxxxxx must come next.
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0) return false;
    for (int k = 1; k <= more; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += 1 + more;
  }
  return true;
}

}  // namespace

CPopupControl::CPopupControl() { m_menu.Create(0, false); }

void CPopupControl::RemoveAllItems() {
  while (m_menu.GetNumItems() > 0) m_menu.DeleteItem(m_menu.GetNumItems() - 1);
}

bool CPopupControl::AppendItem(const std::string& text) {
  if (!IsUtf8(text)) return false;
  // The menu keeps no empty texts; an empty item shows as a blank.
  return m_menu.InsertItem(m_menu.GetNumItems(), m_menu.GetNumItems() + 1, text.empty() ? " " : text.c_str(), 0);
}

bool CPopupControl::DeleteLastItem() { return m_menu.GetNumItems() > 0 && m_menu.DeleteItem(m_menu.GetNumItems() - 1); }

std::string CPopupControl::ItemText(int item) const {
  const tagHfcPopupMenuItem* entry = m_menu.GetItem(item - 1);
  return entry ? entry->text : std::string();
}

void CPopupControl::EnableItem(int item, bool enable) {
  if (item >= 1) m_menu.EnableItem(item - 1, enable);
}

bool CPopupControl::IsItemEnabled(int item) const { return item >= 1 && m_menu.IsItemEnabled(item - 1); }
bool CPopupControl::IsItemChecked(int item) const { return item >= 1 && m_menu.IsItemChecked(item - 1); }

void CPopupControl::SetValue(int item) {
  m_value = std::clamp(item, 0, m_menu.GetNumItems());
  m_menu.CheckAllItems(false);
  if (m_value >= 1) m_menu.CheckItem(m_value - 1, true);
}

void CPopupControl::SyncToMenu() {
  const int count = m_menu.GetNumItems();
  // With 3 items a former value of 5 becomes 3 and 0 becomes 1.
  SetValue(count == 0 ? 0 : std::max(m_value, 1));
}

void CSliderControl::SetRange(int minimum, int maximum) {
  m_minimum = minimum;
  // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
  m_maximum = std::max(minimum, maximum);
  m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void CSliderControl::SetValue(int value) { m_value = std::clamp(value, m_minimum, m_maximum); }

SSettingsControls::SSettingsControls() {
  // The range comes first: in the initial range of 0 to 0, SetValue would turn 100 into 0.
  threshold.SetRange(kThresholdMinimum, kThresholdMaximum);
  threshold.SetValue(100);
  for (const char* mode : {"Circular", "Circular, relative", "Linear"}) knob.AppendItem(mode);
  knob.SetValue(3);
}
