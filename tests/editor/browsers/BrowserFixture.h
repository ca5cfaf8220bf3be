#pragma once
// The value and parameter browsers on the editor bench: the editor window opened over the real
// remote synthesizer (itself on the simulated synthesizer with the seeded image), and a browser laid
// over its main window the way the main window does it: the dimmed overlay leaving the keyboard
// strip free, one strip with the browser's tab, the page in it, modal. Every audition-state
// notification is recorded, so a test can count the auditions begun.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorWindowBench.h"
#include "editor/browsers/ListBrowserBase.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {

class BrowserTest : public EditorWindowBench {
protected:
  // The bottom of the window the browsers leave to the keyboard.
  static constexpr int kKeyboardStrip = 72;

  void SetUp() override;
  void TearDown() override;
  // The host window the editor is opened into.
  IHfcSystemWindow* HostWindow() { return host.get(); }

  CHfcWindow* Window() { return editor.get(); }
  // Opens the browser of a kind as the main window does: 0-10 value browsers, 11 and 12 parameter
  // browsers. Fails the test when no browser is made.
  ListBrowserBase* Open(int kind, eMode mode, int pid);
  // Takes the browser down as the main window does once its overlay is done.
  void Close();

  // Selects list item i as a click does (the list asks the browser, which marks and writes).
  void Select(int index) { browser->GetList()->SelectCell(index, CHfcCtrlList::kSelectSingle); }
  int IndexOfValue(int value) const;
  std::vector<std::string> Captions() const;
  // A press at a point of the browser page / of the window.
  bool PressPage(int x, int y);
  bool PressWindow(int x, int y);
  // Audition starts recorded since the last call.
  int AuditionsBegun();
  int Value(eMode mode, int pid) { return Main().GetParamValue(mode, pid); }
  // Writes past a parameter's disabled state (the sample banks are locked without expansions).
  void ForceValue(eMode mode, int pid, int value);
  // Every value of the parameter's current range.
  std::vector<int> WholeRange(eMode mode, int pid);

  RecordingSynthSink sink;
  ModalLayer* overlay = nullptr;
  CTabControl* strip = nullptr;
  ListBrowserBase* browser = nullptr;
  std::size_t m_seenEvents = 0;
};

}  // namespace Z6200::test
