// The browser classes of the value, parameter and sound families join here as they are built;
// until a class exists its request opens nothing.

#include "editor/main/BackgroundLayerBrowserFactory.h"

namespace BackgroundLayerBrowserFactory {

CTabPageLayer* NewValueBrowser(Z6200::IRemoteSynth*, int, Z6200::eMode, int, const std::string&, bool) {
  return nullptr;
}

CTabPageLayer* NewParamBrowser(Z6200::IRemoteSynth*, ParamBrowserClass, Z6200::eMode, int, const std::string&) {
  return nullptr;
}

CTabPageLayer* NewSoundBrowser(Z6200::IRemoteSynth*, BlueBrowserData*) { return nullptr; }

ModalLayer* NewAboutLayer(Z6200::IRemoteSynth*, const AboutArgs&) { return nullptr; }

void AddOpenBrowser(BlueBrowserData*, CTabPageLayer*) {}
void ClearOpenBrowsers(BlueBrowserData*) {}
void CancelAudition(BlueBrowserData*) {}

}  // namespace BackgroundLayerBrowserFactory
