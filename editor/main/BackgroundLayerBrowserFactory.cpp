// The browser classes of the value, parameter and sound families join here as they are built;
// until a class exists its request opens nothing. The value and parameter browsers are built by
// their family's own factory.

#include "editor/main/BackgroundLayerBrowserFactory.h"

#include "editor/browsers/RedBrowserFactory.h"

namespace BackgroundLayerBrowserFactory {

CTabPageLayer* NewValueBrowser(Z6200::IRemoteSynth* synth, int kind, Z6200::eMode mode, int pid,
                               const std::string& title, bool drumForm) {
  return NewValueBrowserPage(synth, kind, mode, pid, title, drumForm);
}

CTabPageLayer* NewParamBrowser(Z6200::IRemoteSynth* synth, ParamBrowserClass cls, Z6200::eMode mode, int pid,
                               const std::string& title) {
  switch (cls) {
    case ParamBrowserClass::kGlobal: return NewParamBrowserPage(synth, ParamBrowserKind::kGlobal, mode, pid, title);
    case ParamBrowserClass::kExtCtrl: return NewParamBrowserPage(synth, ParamBrowserKind::kExtCtrl, mode, pid, title);
    case ParamBrowserClass::kToneAdjustAssign:
      return NewParamBrowserPage(synth, ParamBrowserKind::kToneAdjustAssign, mode, pid, title);
    case ParamBrowserClass::kParam: return NewParamBrowserPage(synth, ParamBrowserKind::kParam, mode, pid, title);
    case ParamBrowserClass::kAMSSource:
      return NewParamBrowserPage(synth, ParamBrowserKind::kAMSSource, mode, pid, title);
  }
  return nullptr;
}

CTabPageLayer* NewSoundBrowser(Z6200::IRemoteSynth*, BlueBrowserData*) { return nullptr; }

ModalLayer* NewAboutLayer(Z6200::IRemoteSynth*, const AboutArgs&) { return nullptr; }

void AddOpenBrowser(BlueBrowserData*, CTabPageLayer*) {}
void ClearOpenBrowsers(BlueBrowserData*) {}
void CancelAudition(BlueBrowserData*) {}

}  // namespace BackgroundLayerBrowserFactory
