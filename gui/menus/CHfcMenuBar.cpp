#include "gui/menus/CHfcMenuBar.h"

#include "gui/menus/CHfcMenuBarLayer.h"
#include "gui/menus/HfcMenuResource.h"

namespace {

// The installed bar; shared, so that disposing of a bar while it is installed leaves the layers
// drawing from a list that still exists until another bar (or none) is installed.
std::shared_ptr<std::vector<std::unique_ptr<CHfcMenu>>> g_current;

}  // namespace

CHfcMenuBar::~CHfcMenuBar() { Destroy(); }

bool CHfcMenuBar::LoadDescription(const tagHfcMenuFile& file, const tagHfcMenuBarDesc* bar) {
  if (!bar) return false;
  auto menus = std::make_shared<std::vector<std::unique_ptr<CHfcMenu>>>();
  for (int id : bar->menus) {
    const tagHfcMenuDesc* desc = file.FindMenu(id);
    auto menu = std::make_unique<CHfcMenu>();
    if (!desc || !menu->CreateFrom(*desc)) return false;
    menus->push_back(std::move(menu));
  }
  m_bar = menus;
  m_flag = 0;
  return true;
}

bool CHfcMenuBar::Load(int resourceId) {
  std::string text;
  tagHfcMenuFile file;
  if (m_bar || !HfcReadMenuResource("MBAR", resourceId, &text) || !HfcParseMenuFile(text, &file, nullptr) ||
      file.bars.empty())
    return false;
  return LoadDescription(file, &file.bars.front());
}

bool CHfcMenuBar::LoadFromNib(const char* nibName, const char* menuBarName) {
  std::string text;
  tagHfcMenuFile file;
  if (m_bar || !nibName || !menuBarName || !HfcReadMenuFile((std::string(nibName) + ".menus").c_str(), &text) ||
      !HfcParseMenuFile(text, &file, nullptr))
    return false;
  return LoadDescription(file, file.FindBar(menuBarName));
}

bool CHfcMenuBar::Destroy() {
  if (!m_bar) return false;
  m_bar.reset();
  return true;
}

bool CHfcMenuBar::SetMenuBar() {
  if (!m_bar) return false;
  g_current = m_bar;
  if (m_flag == 0) MacCheckMenuMgrAttr();
  CHfcMenuBarLayer::RedrawAll();
  return true;
}

void CHfcMenuBar::MacCheckMenuMgrAttr() {
  // The system owns no Quit command here: the application keeps its own.
}

void CHfcMenuBar::ClearMenuBar() {
  g_current.reset();
  CHfcMenuBarLayer::RedrawAll();
}

std::shared_ptr<CHfcMenuBar::Menus> CHfcMenuBar::GetCurrentMenus() { return g_current; }
