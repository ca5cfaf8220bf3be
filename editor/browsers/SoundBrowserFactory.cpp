// The main window's way to the sound browser and the about page.

#include "editor/browsers/SoundBrowserFactory.h"

#include <algorithm>
#include <utility>

#include "editor/browsers/AboutLayer.h"
#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"

// The page gets an empty caption, and the teller is moved on to it.
CTabPageLayer* NewSoundBrowser(Z6200::IRemoteSynth* synth, BlueBrowserData* data, UnsentEdit::Teller teller) {
  return new BigBlueBrowserLayer(synth, data, "", std::move(teller));
}

// The cast gives null for a null page as well as for a page of another class, so both are ignored.
void AddSoundBrowser(BlueBrowserData* data, CTabPageLayer* page) {
  auto* browser = dynamic_cast<BlueBrowserBase*>(page);
  if (!data || !browser) return;
  // Adding the same page twice leaves one entry.
  if (std::find(data->m_browsers.begin(), data->m_browsers.end(), browser) == data->m_browsers.end())
    data->m_browsers.push_back(browser);
}

// Empties the list and leaves the pages themselves to their owner.
void ClearSoundBrowsers(BlueBrowserData* data) {
  if (data) data->m_browsers.clear();
}

// Does nothing without shared state, so the caller needs no test of its own.
void CancelSoundBrowserAudition(BlueBrowserData* data) {
  if (data) data->CancelAudition();
}

ModalLayer* NewAboutLayer(const std::string& productName, const std::string& version, Z6200::ePCMSET pcmSet,
                          int tesselBoards, bool m256Board, bool fireWireBoard, Z6200::CExBankList* firstList,
                          Z6200::CExBankList* secondList) {
  return new AboutLayer(productName, version, pcmSet, tesselBoards, m256Board, fireWireBoard, firstList, secondList);
}
