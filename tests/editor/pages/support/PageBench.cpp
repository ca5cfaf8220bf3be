/*
 * Runs a single editor page against the simulated synthesizer, without the rest of the editor
 * around it. A test prepares a program on the synthesizer's side, has the editor receive it, opens
 * a page and then acts through injected mouse input or parameter messages. Idle passes the results
 * on to the page and its tabs and draws. Received, Mark and ReceivedSinceMark show what went back
 * to the synthesizer. The bench owns the pages it opens and destroys them before the screen and
 * the managers they use.
 */
#include "PageBench.h"

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "editor/shell/CTabControl.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "model/Section.h"
#include "model/tables/InitImages.h"
#include "plugin/HfcEditorResources.h"
#include "sections/ProgEditOSCSection.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {

namespace {

constexpr unsigned kReceiveSounds = 4;
constexpr unsigned kReceiveCurrent = 1;

// The resolver in place: a hidden name is not found, every other goes to the one before.
HfcImageResolver HidingResolver(std::set<std::string> hidden, HfcImageResolver previous) {
  // The extension is cut off before the lookup, so "Background_MainTab_Large.png" is hidden by the
  // name without ".png". The entry "*" hides all images.
  return [hidden = std::move(hidden), previous](const char* fileName, tagHfcImageResource* out) {
    std::string name = fileName;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    if (hidden.count("*") || hidden.count(name)) return false;
    return previous(fileName, out);
  };
}

}  // namespace

PageBench::PageBench(std::set<std::string> hiddenImages, bool headless, sim::CSimSynth::Setup setup)
    : m_editor(std::move(setup)) {
  EXPECT_TRUE(HfcRegisterArtworkResources());
  if (!hiddenImages.empty()) {
    // Setting null is the way to get hold of the resolver in place, which the new one then passes
    // the other names to.
    m_previousResolver = HfcSetImageResolver(nullptr);
    HfcSetImageResolver(HidingResolver(std::move(hiddenImages), m_previousResolver));
  }
  EXPECT_TRUE(ResourceManager::Initialize());
  // Images still in the cache would be found without asking the resolver, and a hidden one would
  // show up after all.
  ResourceManager::GetInstance()->UnloadAllImages();
  EXPECT_TRUE(FontManager::Initialize());
  EXPECT_TRUE(UIFormManager::Initialize());
  if (headless) {
    m_screen = std::make_unique<EditorScreen>(m_editor.Loop(), kWidth, kHeight);
    m_window = &m_screen->Window();
  }
}

PageBench::~PageBench() {
  // The pages go first, while the window and the managers still exist. The earlier resolver is put
  // back last, so hidden names do not carry over to the next bench.
  DestroyPage();
  m_screen.reset();
  UIFormManager::Uninitialize();
  FontManager::Uninitialize();
  ResourceManager::Uninitialize();
  if (m_previousResolver) HfcSetImageResolver(m_previousResolver);
}

void PageBench::EnterMode(int mode) {
  Synth().PutMode(eMode(mode));
  m_editor.Settle();
  m_editor.Pump();
}

void PageBench::PrepareProgram(const std::map<int, int>& values) {
  ISoundSection* edit = Synth().GetEditBuffer(3);
  ASSERT_NE(edit, nullptr);
  // The editor's own sections encode the values into its image's current program, which becomes
  // the synthesizer's; the editor's is put back as it was, so what the page then shows came from
  // the synthesizer.
  CHUNK_PROG& mine = Synth().GetRawChunk()->currentProgram;
  const CHUNK_PROG before = mine;
  for (const auto& [id, value] : values) {
    ISection* section = nullptr;
    ASSERT_TRUE(edit->FindSectionByPID(id, &section)) << std::hex << id;
    section->PutParamIEx(id, value, kPutForce, eChgSourceEditor);
  }
  // The copy to the synthesizer has to come before the editor's program is put back, or the new
  // values would be lost.
  Sim().Image().currentProgram = mine;
  mine = before;
  ReceiveCurrentProgram();
}

void PageBench::PrepareTesselProgram(const std::map<int, int>& values) {
  // A Tessel program is taken only while a Tessel bank is selected, on both sides.
  Sim().Image().progSelection.bank = eBankIF;
  Synth().GetRawChunk()->progSelection.bank = eBankIF;
  auto* program = reinterpret_cast<std::uint8_t*>(&Sim().Image().currentProgram);
  std::uint8_t* osc = program + CProgEditOSCSectionImpl::kOscPartOffset;
  std::memcpy(osc, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
  // Replaces the lowest three bits with 3 and keeps the other five: 0xFD would become 0xFB.
  osc[0] = std::uint8_t((osc[0] & ~7) | 3);
  // The editor has to hold a Tessel program before PrepareProgram runs, as that looks up the ids
  // in the editor's own edit buffer and encodes into its current program.
  ReceiveCurrentProgram();
  PrepareProgram(values);
}

void PageBench::ReceiveCurrentProgram() {
  unsigned long status = 0;
  EXPECT_TRUE(Synth().ExecCommand(kReceiveSounds, 2, -1, -1, kReceiveCurrent, &status)) << status;
  m_editor.Settle();
  m_editor.Pump();
}

// Acts as a change made on the synthesizer. The message is delivered on return, but the page's
// idle has not run, so callers add Idle where the page has to follow.
void PageBench::SendFromSynth(std::uint8_t section, int id, int value) {
  Sim().Send(sim::ParamChange(0, section, id, value));
  m_editor.Settle();
  m_editor.Pump();
}

void PageBench::OpenPage(CTabPageLayer* page) {
  // The bench takes ownership before anything can fail, so a page that could not be created is
  // still freed.
  m_pages.emplace_back(page);
  CTabPageLayerCreateParam param;
  param.background = ResourceManager::LoadImageFromCache("Background_MainTab_Large");
  // Without the background image, for instance when it is hidden, there is nothing to take the
  // size from and it is given here.
  if (!param.background) {
    param.width = kWidth - kPageX;
    param.height = 406;
  }
  ASSERT_TRUE(page->Create(param, &Window()));
  page->Move(kPageX, kPageY, false);
  Adopt(page);
}

void PageBench::Adopt(CTabPageLayer* page) {
  // OpenPage has already stored its page, and a second entry for the same pointer would delete it
  // twice.
  if (m_pages.empty() || m_pages.back().get() != page) m_pages.emplace_back(page);
  m_page = page;
  page->Show(false);
  page->SetRedrawFlag(true);
  Idle();
}

void PageBench::DestroyPage() {
  // The newest page goes first, and each is destroyed as a window before its controls are removed.
  for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it) {
    (*it)->Destroy();
    (*it)->RemoveAllControls(true);
  }
  m_pages.clear();
  m_page = nullptr;
}

void PageBench::Idle() {
  m_editor.Pump();
  // A page that is not shown gets no idle, and neither does a tab page that is hidden. Drawing
  // comes last, so it includes what the idles changed.
  if (m_page && m_page->IsShown()) {
    m_page->Idle(16);
    if (CTabControl* strip = m_page->GetSubTabControl()) {
      strip->OnIdle(16);
      for (int i = 0; i < strip->GetTabPageCount(); ++i)
        if (CTabPageLayer* sub = strip->GetTabPageLayer(i); sub && sub->IsShown()) sub->Idle(16);
    }
  }
  if (m_window) m_window->FlushUpdateRect();
}

std::vector<sim::CSimSynth::Change> PageBench::Received() {
  // The order is the reverse of that in SendFromSynth, as the traffic runs from the editor to the
  // synthesizer here.
  m_editor.Pump();
  m_editor.Settle();
  return Sim().ParamChanges();
}

// Remembers a count and clears nothing, so Received still returns the full list.
void PageBench::Mark() { m_mark = Received().size(); }

std::vector<sim::CSimSynth::Change> PageBench::ReceivedSinceMark() {
  std::vector<sim::CSimSynth::Change> all = Received();
  // The mark is held to the length of the list: a mark of 5 with 3 entries gives an empty result
  // and not a position past the end.
  return std::vector<sim::CSimSynth::Change>(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_mark, all.size())),
                                             all.end());
}

void PageBench::Press(int x, int y) {
  // The button event carries no position, so the pointer is moved there first. This needs the
  // bench's own screen.
  MoveTo(x, y);
  m_screen->System().InjectButton(1, true);
  m_editor.Pump();
}

void PageBench::MoveTo(int x, int y) {
  m_screen->System().InjectMotion(x, y);
  m_editor.Pump();
}

void PageBench::Release(int x, int y) {
  MoveTo(x, y);
  m_screen->System().InjectButton(1, false);
  m_editor.Pump();
}

void PageBench::Drag(int fromX, int fromY, int toX, int toY) {
  Press(fromX, fromY);
  // The stop halfway gives the control a move between start and end: from y 100 to 60 it passes
  // 80.
  MoveTo((fromX + toX) / 2, (fromY + toY) / 2);
  MoveTo(toX, toY);
  Release(toX, toY);
}

void PageBench::CentreOf(CHfcControl* control, int* x, int* y) {
  const tagHfcRect& r = control->GetControlRect();
  int left = r.left, top = r.top;
  // The control's rectangle is relative to its layer, so the layer's corner is added. An edge from
  // 10 to 30 in a layer at 100 gives 110 + 10 = 120. Without a layer the rectangle is used as it
  // is.
  if (CHfcWindowLayer* layer = control->GetParentLayer()) {
    left += layer->GetRect().left;
    top += layer->GetRect().top;
  }
  *x = left + (r.right - r.left) / 2;
  *y = top + (r.bottom - r.top) / 2;
}

}  // namespace Z6200::test
