#pragma once
// A small editor built on the framework's editor window: a red background layer over the whole
// 300 x 200 client area and a blue "button" layer at (100, 50) of 100 x 60 on top of it. A press
// on the button starts an edit gesture on parameter 7 with the host; the editor counts its idles.

#include <memory>

#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcWindowLayer.h"
#include "plugin/CHfcVstEditor.h"

class CTestButtonLayer : public CHfcWindowLayer {
public:
  explicit CTestButtonLayer(CHfcVstEditor& editor) : m_editor(editor) {}
  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override {
    ++presses;
    lastX = x;
    lastY = y;
    m_editor.BeginEdit(7);
    return true;
  }
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) override { return ++doubleClicks, true; }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) override {
    m_editor.EndEdit(7);
    return ++releases, true;
  }
  bool OnHfcMouseMove(CHfcMouse*, int, int, int) override { return ++moves, true; }

  int presses = 0, doubleClicks = 0, releases = 0, moves = 0, lastX = -1, lastY = -1;

private:
  CHfcVstEditor& m_editor;
};

class CTestEditor : public CHfcVstEditor {
public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;
  static constexpr uint32_t kBackground = 0xFFFF0000;
  static constexpr uint32_t kButton = 0xFF0000FF;

  explicit CTestEditor(AudioEffect* effect) : CHfcVstEditor(effect) { HfcSetRect(&m_rcClient, 0, 0, kWidth, kHeight); }

  bool OnCreate() override {
    ++creates;
    if (refuseCreate) return false;
    SetUpdateMethod(1);
    background = std::make_unique<CHfcWindowLayer>();
    button = std::make_unique<CTestButtonLayer>(*this);
    if (!background->Create(0, 0, kWidth, kHeight, this) || !button->Create(100, 50, 100, 60, this)) return false;
    Paint(*background, kBackground);
    Paint(*button, kButton);
    background->Show(false);
    button->Show(false);
    return true;
  }
  void OnDestroy() override {
    CHfcVstEditor::OnDestroy();
    button.reset();
    background.reset();
  }
  void OnIdle() override {
    ++idles;
    FlushUpdateRect();
  }

  std::unique_ptr<CHfcWindowLayer> background;
  std::unique_ptr<CTestButtonLayer> button;
  int creates = 0, idles = 0;
  bool refuseCreate = false;

private:
  static void Paint(CHfcWindowLayer& layer, uint32_t argb) {
    layer.GetBackBuffer()->SetBrushColor(argb);
    layer.GetBackBuffer()->FillRect(0, 0, layer.GetWidth(), layer.GetHeight());
  }
};
