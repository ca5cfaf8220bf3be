#pragma once
// Test doubles for the window and layer tests: a control that records what reaches it, a layer
// that records its own handlers, a window whose system window a test sets, and a headless window
// system with the mouse object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/CHfcWindowLayer.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/RunLoop.h"

using Journal = std::vector<std::string>;

inline std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Records the mouse and drag handlers that reach a control or a layer.
template <typename Base>
class Recorder : public Base {
public:
  Recorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return Log("down " + At(x, y)), consume; }
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int) override {
    return Log("double " + At(x, y)), consume;
  }
  bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return Log("move " + At(x, y)), consume; }
  bool OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int, int delta, int) override {
    return Log("wheel " + At(x, y) + " " + std::to_string(delta)), consume;
  }
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*) override {
    return Log("enter " + At(x, y)), consumeDrag;
  }
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*) override {
    return Log("in " + At(x, y)), consumeDrag;
  }
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override { return Log("leave"), false; }
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
    if (effect) *effect = 2;
    return Log("drop " + At(x, y)), consumeDrag;
  }

  bool consume = false, consumeDrag = false;

protected:
  void Log(const std::string& what) { m_journal.push_back(m_name + " " + what); }

private:
  Journal& m_journal;
  std::string m_name;
};

// A control of the framework's control base, reduced to what a layer reads and calls.
class FakeControl : public Recorder<IHfcLayerControl> {
public:
  FakeControl(Journal& journal, std::string name, tagHfcRect rect) : Recorder(journal, std::move(name)), m_rect(rect) {}
  // As the control base does: a deleted control leaves its layer.
  ~FakeControl() override {
    if (parent) parent->RemoveControl(this, false);
  }

  const tagHfcRect& GetControlRect() const override { return m_rect; }
  bool IsShown() const override { return shown; }
  bool IsEnabled() const override { return enabled; }
  void SetDirty(bool d) override { dirty = d; }
  bool IsDragInside() const override { return dragInside; }
  void SetDragInside(bool inside) override { dragInside = inside; }
  CHfcWindowLayer* GetParentLayer() const override { return parent; }
  void SetParentLayer(CHfcWindowLayer* layer) override { parent = layer; }
  void Update(bool force, bool now) override { Log(std::string("update ") + (force ? "1" : "0") + (now ? "1" : "0")); }
  void Idle(int) override {}
  void ReleaseFocus() override { Log("release focus"); }
  void OnRemoveFromParent(CHfcWindowLayer*) override {
    Log("removed");
    parent = nullptr;
  }

  bool shown = true, enabled = true, dirty = false, dragInside = false;
  CHfcWindowLayer* parent = nullptr;

private:
  tagHfcRect m_rect;
};

// A layer that records its own handlers and hooks.
class RecordingLayer : public Recorder<CHfcWindowLayer> {
public:
  using Recorder::Recorder;
  ~RecordingLayer() override { m_dying = true; }

  void OnRemoveFromParent(CHfcWindow* window) override {
    if (!m_dying) Log("removed");
    CHfcWindowLayer::OnRemoveFromParent(window);
  }
  bool OnCreate() override { return Log("OnCreate"), createResult; }

  // Fills the whole back buffer with one colour.
  void Fill(uint32_t argb) {
    GetBackBuffer()->SetBrushColor(argb);
    GetBackBuffer()->FillRect(0, 0, GetWidth(), GetHeight());
  }

  bool createResult = true;

private:
  bool m_dying = false;
};

// A window on a system window the test made; it records the rectangles it repaints at once.
class TestWindow : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
  void Update(tagHfcRect* rect) override {
    if (rect) updates.push_back(*rect);
    CHfcWindow::Update(rect);
  }
  std::vector<tagHfcRect> updates;
};

// A headless window system with the mouse object, and one 400 x 300 window at (100, 200).
class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    system = std::make_unique<CHfcHeadlessWindowSystem>(&loop);
    HfcSetWindowSystem(system.get());
    ASSERT_TRUE(CHfcMouse::Initialize(false));
    systemWindow.reset(system->CreateTopLevel("test", 100, 200, 400, 300));
    window = std::make_unique<TestWindow>();
    window->SetSystemWindow(systemWindow.get());
    systemWindow->Show();
    systemWindow->SetSink(window.get());
  }
  void TearDown() override {
    layers.clear();
    window.reset();
    systemWindow.reset();
    while (CHfcMouse::Uninitialize()) {
    }
    HfcSetWindowSystem(nullptr);
    system.reset();
  }
  // A created, shown layer of the window.
  RecordingLayer* AddShownLayer(const std::string& name, int x, int y, int w, int h) {
    layers.push_back(std::make_unique<RecordingLayer>(journal, name));
    RecordingLayer* layer = layers.back().get();
    EXPECT_TRUE(layer->Create(x, y, w, h, window.get()));
    layer->Show(false);
    return layer;
  }
  // A pixel of the window's port (0xAARRGGBB as cairo keeps it).
  uint32_t PortPixel(int x, int y) {
    cairo_surface_t* port = systemWindow->GetPort();
    cairo_surface_flush(port);
    const unsigned char* data = cairo_image_surface_get_data(port);
    const int stride = cairo_image_surface_get_stride(port);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  }

  RunLoop loop;
  std::unique_ptr<CHfcHeadlessWindowSystem> system;
  std::unique_ptr<IHfcSystemWindow> systemWindow;
  std::unique_ptr<TestWindow> window;
  std::vector<std::unique_ptr<RecordingLayer>> layers;
  Journal journal;
};
