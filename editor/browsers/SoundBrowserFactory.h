#pragma once
// What the main window needs of the sound browser and the about page without knowing their classes:
// the browser page to put on its modal strip, the shared state's list of open sound browsers, and
// the about page, which is its own modal layer.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>

#include "editor/browsers/UnsentEdit.h"

namespace Z6200 {
class CExBankList;
class IRemoteSynth;
enum ePCMSET : std::int32_t;
}  // namespace Z6200

class BlueBrowserData;
class CTabPageLayer;
class ModalLayer;

// A new sound browser page over the main window's shared state, not yet created: the opener creates
// it on its background image, adds it to its strip, starts its modal state and then hands it to
// AddSoundBrowser. The caller owns the page.
// teller tells a new song that failed (BlueBrowserBase).
CTabPageLayer* NewSoundBrowser(Z6200::IRemoteSynth* synth, BlueBrowserData* data, UnsentEdit::Teller teller = {});
// Appends an opened sound browser page (one made by NewSoundBrowser) to the shared state's list of
// open browsers, the ones it refreshes; anything else is ignored.
void AddSoundBrowser(BlueBrowserData* data, CTabPageLayer* page);
// Empties the shared state's list of open browsers; the state stays registered with the synthesizer.
void ClearSoundBrowsers(BlueBrowserData* data);
// Ends a running sound audition, putting back the sound that was current before it.
void CancelSoundBrowserAudition(BlueBrowserData* data);

// A new about page with its picture loaded, not yet created: the opener creates it with the window's
// size, adds it to the window and shows it, and deletes it once its done flag is set. Either bank
// list may be null. The caller owns the page.
ModalLayer* NewAboutLayer(const std::string& productName, const std::string& version, Z6200::ePCMSET pcmSet,
                          int tesselBoards, bool m256Board, bool fireWireBoard, Z6200::CExBankList* firstList,
                          Z6200::CExBankList* secondList);
