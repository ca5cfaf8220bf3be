#pragma once
// One entry of the stock list: a caption of at most 256 characters with its enabled, visible,
// selected, hold and drop-target marks, an optional icon and three words of the owner's. The
// list creates, numbers and deletes its items; every setter marks the item dirty only when the
// value changes, so that the list repaints just the cells that changed.
//
// Main (GUI) thread only.

#include <cstdint>

class CHfcBmp;

class CHfcCtrlListItem {
public:
  static constexpr int kMaxCaption = 256;

  CHfcCtrlListItem() = default;
  CHfcCtrlListItem(const CHfcCtrlListItem&) = delete;
  CHfcCtrlListItem& operator=(const CHfcCtrlListItem&) = delete;

  // Replaces the caption (cut to 256 characters) when its first 256 characters differ.
  void SetCaption(const char* caption);
  const char* GetCaption() const { return m_szCaption; }
  // Copies at most size - 1 and at most 256 characters and always terminates; returns buffer.
  char* GetCaption(char* buffer, int size) const;

  void SetEnabled(bool enabled) { Change(m_bEnabled, enabled); }
  bool IsEnabled() const { return m_bEnabled; }
  void SetVisible(bool visible) { Change(m_bVisible, visible); }
  bool IsVisible() const { return m_bVisible; }
  void SetSelected(bool selected) { Change(m_bSelected, selected); }
  bool IsSelected() const { return m_bSelected; }
  void SetHold(bool hold) { Change(m_bHold, hold); }
  bool IsHold() const { return m_bHold; }
  void SetDropTarget(bool target) { Change(m_bDropTarget, target); }
  bool IsDropTarget() const { return m_bDropTarget; }
  void SetIcon(CHfcBmp* icon);
  CHfcBmp* GetIcon() const { return m_pIcon; }

  // The owner's words; the list never reads them.
  void SetValue(int value) { m_iValue = value; }
  int GetValue() const { return m_iValue; }
  void SetUserData(uint32_t data) { m_dwUser1 = data; }
  uint32_t GetUserData() const { return m_dwUser1; }
  void SetUserData2(uint32_t data) { m_dwUser2 = data; }
  uint32_t GetUserData2() const { return m_dwUser2; }

  void SetDirty(bool dirty) { m_bDirty = dirty; }
  bool IsDirty() const { return m_bDirty; }
  // The position in the list, kept by the list; renumbering marks the item dirty.
  void SetIndex(int index) {
    m_iIndex = index;
    m_bDirty = true;
  }
  int GetIndex() const { return m_iIndex; }

  // Copies every field (caption through SetCaption) and marks this item dirty.
  void Assign(const CHfcCtrlListItem* other);

private:
  void Change(bool& field, bool value) {
    if (field == value) return;
    field = value;
    m_bDirty = true;
  }

  bool m_bEnabled = true;
  bool m_bVisible = true;
  char m_szCaption[kMaxCaption + 1] = {};
  bool m_bSelected = false;
  int m_iValue = 0;
  uint32_t m_dwUser1 = 0;
  CHfcBmp* m_pIcon = nullptr;  // not owned
  bool m_bDirty = true;
  int m_iIndex = 0;
  bool m_bHold = false;
  bool m_bDropTarget = false;
  uint32_t m_dwUser2 = 0;
};
