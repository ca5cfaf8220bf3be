#pragma once
// The main window's one place that constructs the browsers of the other families (value and
// parameter browsers, the sound browser and the about page) and reaches into the sound browsers'
// shared state. The main window decides which browser a request opens and with which title; these
// functions only build the chosen class. Null means the class cannot be built, and the main window
// then opens nothing.
//
// Main (GUI) thread only.

#include <string>

#include "remote/IRemoteSynth.h"

class BlueBrowserData;
namespace Z6200 {
class CExBankList;
}
class CTabPageLayer;
class ModalLayer;

namespace BackgroundLayerBrowserFactory {

// Value browsers, kinds 0 to 10. drumForm: the drum programs of kind 0/7's program browser (true
// for kind 7) and the drum-kit form of kind 2's multisample browser.
CTabPageLayer* NewValueBrowser(Z6200::IRemoteSynth* synth, int kind, Z6200::eMode mode, int pid,
                               const std::string& title, bool drumForm);

enum class ParamBrowserClass { kGlobal, kExtCtrl, kToneAdjustAssign, kParam, kAMSSource };
CTabPageLayer* NewParamBrowser(Z6200::IRemoteSynth* synth, ParamBrowserClass cls, Z6200::eMode mode, int pid,
                               const std::string& title);

// The sound browser over the main window's shared state.
CTabPageLayer* NewSoundBrowser(Z6200::IRemoteSynth* synth, BlueBrowserData* data);

struct AboutArgs {
  std::string product;
  std::string version;
  int pcmVersion = 0;
  int opbTessel = 0;
  bool opbM256 = false;
  bool opbFireWire = false;
  Z6200::CExBankList* multisampleBanks = nullptr;  // both null without a bank manager
  Z6200::CExBankList* sampleBanks = nullptr;
};
ModalLayer* NewAboutLayer(Z6200::IRemoteSynth* synth, const AboutArgs& args);

// The shared state's list of open sound browsers and its audition.
void AddOpenBrowser(BlueBrowserData* data, CTabPageLayer* browser);
void ClearOpenBrowsers(BlueBrowserData* data);
void CancelAudition(BlueBrowserData* data);

}  // namespace BackgroundLayerBrowserFactory
