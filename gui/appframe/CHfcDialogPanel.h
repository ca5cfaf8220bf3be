#pragma once
// The window of CHfcDialog: paints the items of its description and turns the pointer and the keys
// into item hits. Main (GUI) thread only.

#include "gui/appframe/HfcDialogResource.h"
#include "gui/menus/CHfcPanel.h"

class CHfcDialog;

class CHfcDialogPanel : public CHfcPanel {
public:
  CHfcDialogPanel(CHfcDialog* owner, tagHfcDialogDesc desc) : m_owner(owner), m_desc(std::move(desc)) {}

  // The item of that number (from 1), null when there is none.
  tagHfcDialogItemDesc* Item(int item);
  const std::string& Title() const { return m_desc.title; }
  int Width() const { return m_desc.width; }
  int Height() const { return m_desc.height; }
  // The edit field that has the keys (item number, 0 for none).
  int FocusedEdit() const { return m_focus; }

  int OnSystemMouse(const tagHfcMouseEvent& event) override;
  int OnSystemKey(const tagHfcKeyEvent& event) override;
  bool OnSystemClose() override;

protected:
  void Paint(CHfcDrawContext& dc) override;

private:
  int ItemAt(int x, int y) const;
  // The slider's value for a pointer at x.
  void Slide(tagHfcDialogItemDesc& slider, int x);
  void FocusNextEdit();
  // The owner's filter first; true when it took the event.
  bool Filtered(const struct tagHfcDialogEvent& event);

  CHfcDialog* m_owner;
  tagHfcDialogDesc m_desc;
  int m_pressed = 0;  // the item a press went to
  int m_focus = 0;
};
