// The browser fixture: the editor window on the bench and a browser laid over its main window.

#include "BrowserFixture.h"

#include "BrowserStrip.h"
#include "editor/base/ResourceManager.h"
#include "editor/browsers/RedBrowserFactory.h"
#include "gui/CHfcBmp.h"
#include "gui/window/CHfcMouse.h"
#include "model/Section.h"

namespace Z6200::test {

// The base may skip or fail the test before the bench is usable, so the sink is advised only after
// both are ruled out.
void BrowserTest::SetUp() {
  EditorWindowBench::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  bench.Synth().AdviseSink(&sink);
}

void BrowserTest::TearDown() {
  // The browser is closed and the sink unadvised while the window and synthesizer they hang on
  // still exist, so the base teardown has to come last.
  if (system) {
    Close();
    bench.Synth().UnadviseSink(&sink);
  }
  EditorWindowBench::TearDown();
}

ListBrowserBase* BrowserTest::Open(int kind, eMode mode, int pid) {
  const bool value = kind <= 10;
  CTabPageLayer* page = value ? MakeRedBrowser(&bench.Synth(), Main(), kind, mode, pid)
                              : MakeParamBrowser(&bench.Synth(), Main(), kind, mode, pid);
  browser = dynamic_cast<ListBrowserBase*>(page);
  EXPECT_NE(browser, nullptr) << kind;
  // A null page and a page that is not a list browser both end here. Strip and overlay are not
  // built yet, so Close has nothing to undo.
  if (!browser) {
    delete page;
    return nullptr;
  }
  overlay = new ModalLayer();
  // In a window 600 high the overlay covers the top 528 rows.
  EXPECT_TRUE(overlay->Create(0, 0, Window()->GetWidth(), Window()->GetHeight() - kKeyboardStrip, Window()));
  overlay->Show(false);
  CHfcBmp* tab = ResourceManager::LoadImageFromCache(value ? "Tab_RedBrowser" : "Tab_ParamBrowser");
  strip = AddBrowserStrip(*overlay, tab, tab ? tab->m_height : 0, 154, value ? 80189 : 80190, &Main());
  CTabPageLayerCreateParam create;
  create.background = ResourceManager::LoadImageFromCache(value ? "Background_RedBrowser" : "Background_ParamBrowser");
  EXPECT_TRUE(browser->Create(create, Window()));
  strip->AddTabPageLayer(Window(), browser);
  browser->SetRedrawFlag(true);
  overlay->SetRedrawFlag(true);
  browser->DoModal();
  return browser;
}

// Takes down in the reverse order of Open: page, strip, overlay. Each pointer is nulled, so the
// call from TearDown does nothing after a test has closed the browser itself.
void BrowserTest::Close() {
  if (browser) {
    browser->Destroy();
    delete browser;
    browser = nullptr;
  }
  if (strip) {
    strip->Destroy();
    delete strip;
    strip = nullptr;
  }
  if (overlay) {
    // The window must let go of the layer before it is deleted.
    Window()->RemoveLayer(overlay, false);
    overlay->Destroy();
    delete overlay;
    overlay = nullptr;
  }
}

// Reads the value back, so one that was refused or clamped fails here. A failed ASSERT leaves only
// this function, and the calling test runs on.
void BrowserTest::ForceValue(eMode mode, int pid, int value) {
  ISection* section = Main().GetParamSection(mode, pid);
  ASSERT_NE(section, nullptr) << pid;
  section->PutParamIEx(pid, value, kPutAll | kPutForce, eChgSourceEditor);
  ASSERT_EQ(Value(mode, pid), value) << pid;
}

// Both limits are included. A missing description gives an empty vector, the same as an empty
// range.
std::vector<int> BrowserTest::WholeRange(eMode mode, int pid) {
  PARAMDESC desc{};
  std::vector<int> values;
  if (!Main().GetParamDesc(&desc, mode, pid)) return values;
  for (int v = desc.minValue; v <= desc.maxValue; ++v) values.push_back(v);
  return values;
}

int BrowserTest::IndexOfValue(int value) const {
  CMMPCtrlList* list = browser->GetList();
  for (int i = 0; i < list->GetNumItems(); ++i)
    if (list->GetItem(i)->GetValue() == value) return i;
  return -1;
}

std::vector<std::string> BrowserTest::Captions() const {
  std::vector<std::string> captions;
  CMMPCtrlList* list = browser->GetList();
  for (int i = 0; i < list->GetNumItems(); ++i) captions.emplace_back(list->GetItem(i)->GetCaption());
  return captions;
}

bool BrowserTest::PressPage(int x, int y) {
  return PressWindow(browser->GetRect().left + x, browser->GetRect().top + y);
}

bool BrowserTest::PressWindow(int x, int y) {
  return Window()->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0);
}

// Pumps first so that pending notifications are counted. The cursor m_seenEvents moves past
// everything read, so a second call with no new start returns 0.
int BrowserTest::AuditionsBegun() {
  bench.Pump();
  int begun = 0;
  for (; m_seenEvents < sink.m_events.size(); ++m_seenEvents)
    if (sink.m_events[m_seenEvents] == "10 1") ++begun;
  return begun;
}

}  // namespace Z6200::test
