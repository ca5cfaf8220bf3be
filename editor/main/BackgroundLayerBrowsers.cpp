// The main window's command queue and its modal browsers.

#include "editor/main/BackgroundLayer.h"

void BackgroundLayer::PostCommand(const XECommand& command) {
  m_commandLock.Lock();
  m_commandList.push_back(command);
  m_commandLock.Unlock();
}

bool BackgroundLayer::PeekCommand(XECommand& command) {
  m_commandLock.Lock();
  const bool found = !m_commandList.empty();
  if (found) {
    command = m_commandList.front();
    m_commandList.pop_front();
  }
  m_commandLock.Unlock();
  return found;
}

// The browsers themselves are being built; until then every opener opens nothing.
void BackgroundLayer::OpenRedBrowser(int, Z6200::eMode, int) {}
void BackgroundLayer::OpenParamBrowser(int, Z6200::eMode, int) {}
void BackgroundLayer::OpenWriteBrowser() {}
void BackgroundLayer::OpenRenameBrowser(int) {}
void BackgroundLayer::OpenBlueBrowser() {}
void BackgroundLayer::OpenAbout() {}
void BackgroundLayer::CloseModalBrowser() {}
void BackgroundLayer::CancelBrowserAudition() {}
