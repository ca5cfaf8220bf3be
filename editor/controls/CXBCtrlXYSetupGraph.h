#pragma once
// The small picture of the X-Y setup page: from two axis records it picks one cell of one of
// several picture strips (fetched by name from the image cache) and draws it inside a frame.
// Display only; the page's graph manager sets the records.
//
// Main (GUI) thread only.

#include <array>
#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagXYSetupValue {
  int index = 0;
  // Read from record 0: non-zero shows an "equal" picture.
  int equal = 0;
  // Read from record 0: -1 the program pictures, 0-4 the combination direction pictures.
  int direction = -1;
  // Read from the record itself: the cell of the strip.
  int cell = 0;
  // Read from record 0: 1 selects the double variant.
  int doubleSwitch = 0;
};

struct tagXBCtrlXYSetupGraphParam {
  int x = 0, y = 0, width = 0, height = 0;
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int reserved[3] = {};
};

class CXBCtrlXYSetupGraph : public CHfcControl {
public:
  static constexpr int kCellHeight = 47;

  CXBCtrlXYSetupGraph() = default;
  ~CXBCtrlXYSetupGraph() override;

  bool Create(const tagXBCtrlXYSetupGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // The value is a tagXYSetupValue.
  void SetPtrValue(void* value, bool redraw) override;

  void SetXYSetupValue(const tagXYSetupValue& value, bool redraw) { SetXYSetupValue(value.index, value, redraw); }
  void SetXYSetupValue(int index, const tagXYSetupValue& value, bool redraw);
  bool GetXYSetupValue(tagXYSetupValue* value, int index) const;
  void SetXYSetupAllValue(const tagXYSetupValue& value, bool redraw);
  bool GetXYSetupAllValue(tagXYSetupValue* values) const;

  // The strip and cell the records select; null name = only the frame.
  struct Picture {
    const char* name = nullptr;
    int cell = 0;
  };
  Picture SelectPicture() const;

  const tagXBCtrlXYSetupGraphParam& GetParam() const { return m_param; }

protected:
  void AdjustFieldRect();
  void DrawGraph(CHfcDrawContext* context);

private:
  tagXBCtrlXYSetupGraphParam m_param{};
  std::array<tagXYSetupValue, 2> m_values{};
  bool m_bHasValues = false;
  int m_iMarginLeft = 0, m_iMarginTop = 0, m_iLimitRight = 0, m_iLimitBottom = 0;
  uint32_t m_dwVeilColor = 0x80FFFFFFu;
};
