/*
 * Shows a folder's entries in a window with a name field when saving, a type pop-up and buttons,
 * and turns input into the dialog's answer. Relist fills m_entries and the list in the same order,
 * so one row number serves both. Input leads to EnterFolder, which moves and relists, or to
 * PressDefault, which gathers the choice. Finish posts the answer to the loop, where the window
 * goes first, then the dialog acts and terminates; EndNow has it act and terminate at once. Once
 * m_finishing is set, further mouse and key input is swallowed.
 */
#include "gui/dialogs/CHfcFileDialogPanel.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "gui/CHfcDrawContext.h"
#include "gui/dialogs/HfcDialogLayout.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "gui/menus/HfcUiDraw.h"
#include "platform/RunLoop.h"
#include "platform/services/HfcAlert.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 420;
constexpr int kMargin = 12;
// 536 wide and 260 high, frame included; the list control itself lies one pixel inside on each
// side.
constexpr tagHfcRect kList{kMargin, 60, kWidth - kMargin, 320};
constexpr int kNameTop = 332;
constexpr int kButtonTop = kHeight - kMargin - kHfcButtonHeight;
constexpr int kKeyReturn = 13, kKeyEscape = 27, kKeyUp = 38, kKeyDown = 40, kKeyBackspace = 8;

int RowHeight() { return HfcUiLineHeight() + 5; }

// Right and bottom edges are outside, so two rectangles that share an edge never both claim a
// point.
bool Inside(const tagHfcRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CHfcFileDialogPanel::CHfcFileDialogPanel(CHfcFileDialogWindow* owner, CHfcNavDialog* dialog, std::string folder)
    : m_owner(owner), m_dialog(dialog), m_folder(std::move(folder)), m_saveName(dialog->GetSaveFileName()) {
  const tagHfcRect inner{kList.left + 1, kList.top + 1, kList.right - 1, kList.bottom - 1};
  // The division keeps whole rows only: the inner height is 258, so rows of 19 give 13. As the
  // list's listener, the panel gets its events in OnHfcCtrlEvent.
  m_list.CreateList(inner, (inner.bottom - inner.top) / RowHeight(),
                    (dialog->GetOptions().flags & kHfcNavAllowMultipleFiles) != 0, this);
}

CHfcFileDialogPanel::~CHfcFileDialogPanel() {
  // The owner may point to another panel by now, which must stay.
  if (m_owner->m_open == this) m_owner->m_open = nullptr;
}

bool CHfcFileDialogPanel::IsSave() const { return m_dialog->GetKind() == CHfcNavDialog::EKind::kPutFile; }

bool CHfcFileDialogPanel::Open() {
  const tagHfcNavOptions& options = m_dialog->GetOptions();
  // The fallback serves an unset title only; one set to "" is used as it is.
  const std::string title = options.windowTitle.value_or(IsSave() ? "Save" : "Open");
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (!system) return false;
  int screenWidth = 0, screenHeight = 0;
  system->GetScreenSize(&screenWidth, &screenHeight);
  // Centred across, with a third of the spare height above: a 1920 by 1080 screen gives 680, 220.
  // On a screen smaller than the window the corner stays at 0.
  if (!CreateTopLevel(title.c_str(), std::max(0, (screenWidth - kWidth) / 2), std::max(0, (screenHeight - kHeight) / 3),
                      kWidth, kHeight))
    return false;
  // Set only after the window exists, so a failed Open does not leave the owner pointing to this
  // panel.
  m_owner->m_open = this;
  return true;
}

std::string CHfcFileDialogPanel::Path(const Entry& entry) const {
  return (std::filesystem::path(m_folder) / entry.name).string();
}

void CHfcFileDialogPanel::Relist() {
  namespace fs = std::filesystem;
  std::vector<Entry> folders, files;
  std::error_code error;
  // Errors go to the code instead of being thrown. A folder that cannot be read gives an empty
  // list, and an error midway ends the loop with the entries found so far.
  for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Hidden entries stay hidden, as in every file browser here.
    if (name.empty() || name[0] == '.') continue;
    std::error_code kindError;
    // When the kind cannot be found out, as with a link to nothing, the answer is false and the
    // entry is listed as a file.
    const bool isFolder = it->is_directory(kindError);
    if (!m_dialog->ShowsItem(it->path().string(), isFolder)) continue;
    (isFolder ? folders : files).push_back({name, isFolder});
  }
  // Compares without regard to case, so "alpha" comes before "Beta".
  auto byName = [](const Entry& a, const Entry& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Folders come first. The list below must be filled in exactly this order, since Execute,
  // PressDefault and the select event index m_entries by list row.
  m_entries = std::move(folders);
  m_entries.insert(m_entries.end(), files.begin(), files.end());
  m_list.ClearItems();
  for (const Entry& entry : m_entries) {
    CHfcCtrlListItem* item = m_list.AddItem();
    // Stopping here leaves the list shorter than m_entries, but the rows it has still match.
    if (!item) break;
    item->SetCaption(entry.name.c_str());
    item->SetUserData(entry.isFolder ? CHfcFileListControl::kFolder : 0);
  }
  m_list.SetCurrentLine(0);
  Redraw();
}

void CHfcFileDialogPanel::EnterFolder(const std::string& folder) {
  std::error_code error;
  // Anything that is no longer a folder leaves the present listing in place.
  if (!std::filesystem::is_directory(folder, error)) return;
  // Resolves dots by text alone: "/a/b/../c" becomes "/a/c".
  m_folder = std::filesystem::path(folder).lexically_normal().string();
  m_owner->SetLastFolder(m_folder);
  Relist();
}

bool CHfcFileDialogPanel::RowRect(int row, tagHfcRect* rect) { return m_list.GetItemRect(row, rect); }

// Paint and the mouse handler both take their rectangles from here, so what is drawn and what
// reacts stay together.
tagHfcRect CHfcFileDialogPanel::ButtonRect(CHfcFileDialogWindow::EButton button) const {
  using EButton = CHfcFileDialogWindow::EButton;
  const int defaultWidth = HfcButtonWidth(IsSave() ? "Save" : "Open");
  const int cancelWidth = HfcButtonWidth("Cancel");
  switch (button) {
    case EButton::kUp: return {kWidth - kMargin - 60, 32, kWidth - kMargin, 32 + kHfcButtonHeight};
    case EButton::kType: return {kMargin, kButtonTop, kMargin + 240, kButtonTop + kHfcButtonHeight};
    case EButton::kCancel:
      // Measured from the right edge. With both widths at 70, the default button spans 478 to 548
      // and Cancel 398 to 468, which leaves a gap of 10.
      return {kWidth - kMargin - defaultWidth - 10 - cancelWidth, kButtonTop, kWidth - kMargin - defaultWidth - 10,
              kButtonTop + kHfcButtonHeight};
    case EButton::kDefault:
    default: return {kWidth - kMargin - defaultWidth, kButtonTop, kWidth - kMargin, kButtonTop + kHfcButtonHeight};
  }
}

void CHfcFileDialogPanel::Paint(CHfcDrawContext& dc) {
  using EButton = CHfcFileDialogWindow::EButton;
  dc.SetBrushColor(kHfcUiFace);
  dc.FillRect(0, 0, kWidth, kHeight);
  const tagHfcNavOptions& options = m_dialog->GetOptions();
  if (options.message) HfcDrawUiText(dc, kMargin, 12, options.message->c_str(), kWidth - 2 * kMargin, kHfcUiText);
  // The width of 464 ends the path at 476, 12 short of the Up button at 488.
  HfcDrawUiText(dc, kMargin, 38, m_folder.c_str(), kWidth - 3 * kMargin - 60, kHfcUiText);
  HfcDrawUiButton(dc, ButtonRect(EButton::kUp), "Up", m_pressed == static_cast<int>(EButton::kUp), false,
                  m_folder != "/");

  dc.SetBrushColor(0xFFFFFFFF);
  dc.FillRect(kList.left, kList.top, kList.right - kList.left, kList.bottom - kList.top);
  dc.SetPenWidth(1);
  dc.SetPenColor(kHfcUiFrame);
  dc.FrameRect(kList.left, kList.top, kList.right - kList.left, kList.bottom - kList.top);
  // Painted after the background and frame, which would otherwise cover the rows.
  m_list.PaintAll(&dc);

  if (IsSave()) {
    HfcDrawUiText(dc, kMargin, kNameTop + 5, "Save as:", 60, kHfcUiText);
    const tagHfcRect field{kMargin + 64, kNameTop, kWidth - kMargin, kNameTop + kHfcButtonHeight};
    dc.SetBrushColor(0xFFFFFFFF);
    dc.FillRect(field.left, field.top, field.right - field.left, field.bottom - field.top);
    dc.SetPenColor(kHfcUiFrame);
    dc.FrameRect(field.left, field.top, field.right - field.left, field.bottom - field.top);
    HfcDrawUiText(dc, field.left + 4, field.top + 5, m_saveName.c_str(), field.right - field.left - 12, kHfcUiText);
    // The insertion point after the text.
    dc.SetBrushColor(kHfcUiText);
    // The text starts 4 inside the field, so the bar stands one pixel past its measured end.
    dc.FillRect(field.left + 5 + HfcUiTextWidth(m_saveName.c_str()), field.top + 4, 1, kHfcButtonHeight - 8);
  }

  const int entry = m_dialog->GetSelectedEntry();
  if (!options.popupEntries.empty()) {
    // With no entry selected the button is still drawn, with an empty type name.
    const std::string type = entry >= 0 ? options.popupEntries[static_cast<size_t>(entry)] : "";
    HfcDrawUiButton(dc, ButtonRect(EButton::kType), (type + "  \x1F").c_str(), false, false, true);
  }
  HfcDrawUiButton(dc, ButtonRect(EButton::kCancel), "Cancel", m_pressed == static_cast<int>(EButton::kCancel), false,
                  true);
  HfcDrawUiButton(dc, ButtonRect(EButton::kDefault), IsSave() ? "Save" : "Open",
                  m_pressed == static_cast<int>(EButton::kDefault), true, true);
}

bool CHfcFileDialogPanel::OnHfcCtrlEvent(CHfcControl*, int code, int value, void* pointer) {
  if (code == kHfcCtrlListEvent_Select) {
    // The list asks; the owner applies.
    m_list.SetItemSelected(static_cast<CHfcCtrlListItem*>(pointer)->GetIndex(), value != 0);
  } else if (code == kHfcCtrlListEvent_SelectFinish) {
    // A file picked in a save dialog proposes its name.
    const int row = m_list.GetSelectedItemIndex();
    // The count is tested before the row is used as an index, so an empty or multiple selection
    // leaves the typed name alone.
    if (IsSave() && m_list.GetNumSelectedItems() == 1 && !m_entries[static_cast<size_t>(row)].isFolder)
      m_saveName = m_entries[static_cast<size_t>(row)].name;
  } else if (code == kHfcCtrlListEvent_Execute) {
    Execute(value);
  } else if (code == kHfcCtrlListEvent_ScrollRequest) {
    m_list.AutoScroll(value, CHfcCtrlList::kScrollMinimal);
  }
  return true;
}

void CHfcFileDialogPanel::Execute(int row) {
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
  // EnterFolder rebuilds m_entries, which ends this reference; Path has made its own string by
  // then. A file executed in a save dialog does nothing here, as its name was taken on selection.
  const Entry& entry = m_entries[static_cast<size_t>(row)];
  if (entry.isFolder)
    EnterFolder(Path(entry));
  else if (!IsSave())
    PressDefault();
}

void CHfcFileDialogPanel::OnSaveFileNameChanged() {
  m_saveName = m_dialog->GetSaveFileName();
  Redraw();
}

void CHfcFileDialogPanel::OnPopupEntryChanged() {
  // Before the window exists there is nothing to refill.
  if (GetSystemWindow()) Relist();
}

void CHfcFileDialogPanel::ChooseType() {
  const tagHfcNavOptions& options = m_dialog->GetOptions();
  if (options.popupEntries.empty()) return;
  CHfcPopupMenu menu;
  menu.Create(0, false);
  for (size_t k = 0; k < options.popupEntries.size(); ++k) {
    // Items are placed from 0 while their ids start at 1. The result of TrackPopup is used below
    // as a place, not as an id.
    menu.InsertItem(static_cast<int>(k), static_cast<int>(k) + 1, options.popupEntries[k].c_str(), 0);
    menu.CheckItem(static_cast<int>(k), static_cast<int>(k) == m_dialog->GetSelectedEntry());
  }
  const tagHfcRect button = ButtonRect(CHfcFileDialogWindow::EButton::kType);
  tagHfcPoint at{button.left, button.top};
  // The pop-up is placed in screen coordinates, the button in those of the window.
  GetSystemWindow()->LocalToScreen(&at);
  const int chosen =
      menu.TrackPopup(at.x, at.y, static_cast<void*>(nullptr), std::max(0, m_dialog->GetSelectedEntry()));
  if (chosen < 0) return;
  // The listener hears of the new type (and may propose a new name) before the list follows it.
  m_dialog->ChoosePopupEntry(chosen);
  Relist();
}

void CHfcFileDialogPanel::PressDefault() {
  std::vector<std::string> chosen;
  for (size_t row = 0; row < m_entries.size(); ++row)
    if (m_list.GetItemSelected(static_cast<int>(row))) chosen.push_back(Path(m_entries[row]));
  if (IsSave()) {
    std::string name = m_saveName;
    // An unusable name leaves the dialog open for the user to correct.
    if (name.empty() || name.find('/') != std::string::npos) return;
    // Keep the proposed extension on a typed name that has none.
    const std::string& proposed = m_dialog->GetSaveFileName();
    // A dot at place 0 does not count, so a proposed ".mid" has no extension to lend. From
    // "Song.mid" a typed "Take" becomes "Take.mid", while "Take.v2" stays, as it has a dot
    // already.
    const size_t dot = proposed.find_last_of('.');
    if ((m_dialog->GetOptions().flags & kHfcNavPreserveSaveFileExtension) && dot != std::string::npos && dot > 0 &&
        name.find('.') == std::string::npos)
      name += proposed.substr(dot);
    // A save hands over the folder as its selection, with the name beside it.
    Finish(kHfcNavUserActionSaveAs, {m_folder}, name);
    return;
  }
  std::error_code error;
  // A single selected folder is opened rather than returned, and the dialog goes on.
  if (chosen.size() == 1 && std::filesystem::is_directory(chosen.front(), error)) {
    EnterFolder(chosen.front());
    return;
  }
  // From a mixed selection only the files are returned. If folders were all there was, nothing is
  // finished and the dialog stays.
  chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                              [&error](const std::string& path) { return std::filesystem::is_directory(path, error); }),
               chosen.end());
  if (!chosen.empty()) Finish(kHfcNavUserActionOpen, chosen, "");
}

void CHfcFileDialogPanel::Finish(int userAction, std::vector<std::string> selection, std::string saveName) {
  RunLoop* loop = RunLoop::Current();
  // The first answer counts and later ones are dropped. Without a loop the answer could not be
  // delivered, so the panel stays usable.
  if (m_finishing || !loop) return;
  m_finishing = true;
  // Posted, not run here, because the callers are this panel's own input and list handlers, and
  // the end of the dialog deletes the panel under them. The weak pointer covers a dialog that ends
  // before the callback runs.
  loop->Post([this, dialog = m_dialog, alive = m_dialog->Alive(), userAction, selection = std::move(selection),
              saveName = std::move(saveName)]() mutable {
    if (alive.expired()) return;
    // The answer is taken: the window goes before the listener acts on it, which may run a whole transfer (a load)
    // that nobody could end from a dialog that no longer answers. The panel itself goes with the dialog.
    DestroyWindow();
    // The dialog no longer stands. A file opened starts a change: the host's writes kept meanwhile (a restore) are
    // done first, so that the load the user confirmed after them is what the instance ends up holding. A save writes
    // what the user saw, and they run after it; a cancel keeps them until the dialog has gone, as the close's end does.
    if (userAction != kHfcNavUserActionCancel) m_hold.reset();
    if (userAction != kHfcNavUserActionCancel && !IsSave()) {
      CMessageThread::RunReleasedHostCalls();
      if (alive.expired()) return;
      // The instance's close came while they ran: nothing is started that nobody is left to see.
      if (HfcAlertsEnded()) userAction = kHfcNavUserActionCancel;
    }
    dialog->Act(userAction, selection, saveName);
    // Act reaches the listener, which may have ended the dialog already.
    if (!alive.expired()) dialog->Terminate();
  });
}

void CHfcFileDialogPanel::EndNow() {
  // Cancel, told before the window it stands over goes; an action still on its way from the loop finds the dialog
  // gone. The end deletes this panel with the dialog.
  CHfcNavDialog* dialog = m_dialog;
  const std::weak_ptr<int> alive = dialog->Alive();
  // Set before Act, so that a Finish called from within it posts nothing.
  m_finishing = true;
  dialog->Act(kHfcNavUserActionCancel, {}, "");
  if (!alive.expired()) dialog->Terminate();
}

int CHfcFileDialogPanel::OnSystemMouse(const tagHfcMouseEvent& event) {
  using EButton = CHfcFileDialogWindow::EButton;
  if (m_finishing) return kHfcEventHandled;
  // The list counts from its own inner corner: 20, 70 in the window is 7, 9 in the list.
  const tagHfcPoint inList{event.x - kList.left - 1, event.y - kList.top - 1};
  if (event.kind == EHfcMouseKind::kWheel) {
    if (Inside(kList, event.x, event.y)) {
      m_list.SetCurrentLine(m_list.GetCurrentLine() - 3 * event.wheelDelta);
      Redraw();
    }
    return kHfcEventHandled;
  }
  if (event.kind == EHfcMouseKind::kMoved || event.kind == EHfcMouseKind::kDragged) {
    // While the list holds the press it also gets moves outside its area, so a drag may leave it
    // and return.
    if (m_listPressed) m_list.OnHfcMouseMove(nullptr, inList.x, inList.y, event.modifiers);
    return kHfcEventHandled;
  }
  if (event.button != 1) return kHfcEventHandled;
  // The release goes to the list wherever it happens; otherwise the press would never end.
  if (event.kind == EHfcMouseKind::kUp && m_listPressed) {
    m_listPressed = false;
    m_list.OnHfcMouseLButtonUp(nullptr, inList.x, inList.y, event.modifiers);
    Redraw();
    return kHfcEventHandled;
  }
  if (event.kind == EHfcMouseKind::kDown) {
    if (Inside(kList, event.x, event.y)) {
      // The second press of a double click starts no drag, so its release is not passed to the
      // list.
      m_listPressed = event.clickCount != 2;
      if (event.clickCount == 2)
        m_list.OnHfcMouseLButtonDoubleClick(nullptr, inList.x, inList.y, event.modifiers);
      else
        m_list.OnHfcMouseLButtonDown(nullptr, inList.x, inList.y, event.modifiers);
      // A double click on a file may have finished the dialog by now.
      if (!m_finishing) Redraw();
      return kHfcEventHandled;
    }
    if (Inside(ButtonRect(EButton::kType), event.x, event.y)) {
      // The pop-up opens on the press; the other buttons act on release.
      ChooseType();
      return kHfcEventHandled;
    }
    for (EButton button : {EButton::kUp, EButton::kCancel, EButton::kDefault})
      if (Inside(ButtonRect(button), event.x, event.y)) {
        m_pressed = static_cast<int>(button);
        Redraw();
      }
  } else if (event.kind == EHfcMouseKind::kUp && m_pressed >= 0) {
    // Copied before m_pressed is reset, as the rest still needs to know which button it was.
    const auto button = static_cast<EButton>(m_pressed);
    m_pressed = -1;
    Redraw();
    // Releasing away from the button takes the press back.
    if (!Inside(ButtonRect(button), event.x, event.y)) return kHfcEventHandled;
    if (button == EButton::kUp)
      EnterFolder(std::filesystem::path(m_folder).parent_path().string());
    else if (button == EButton::kCancel)
      Finish(kHfcNavUserActionCancel, {}, "");
    else
      PressDefault();
  }
  return kHfcEventHandled;
}

int CHfcFileDialogPanel::OnSystemKey(const tagHfcKeyEvent& event) {
  if (m_finishing || event.kind == EHfcKeyKind::kUp) return kHfcEventHandled;
  // A non-zero key code decides; otherwise the character does, so 13 in either one presses the
  // default button.
  const int code = event.keyCode ? event.keyCode : event.character;
  if (code == kKeyEscape) {
    Finish(kHfcNavUserActionCancel, {}, "");
  } else if (code == kKeyReturn) {
    PressDefault();
  } else if (code == kKeyUp || code == kKeyDown) {
    // The list moves its own selection and reports back through OnHfcCtrlEvent, which in a save
    // dialog may replace the typed name.
    m_list.OnHfcKeyChar(nullptr, code, 0);
    Redraw();
  } else if (IsSave() && code == kKeyBackspace) {
    if (!m_saveName.empty()) m_saveName.pop_back();
    Redraw();
  } else if (IsSave() && event.character >= 32 && event.character != 127 && event.character != '/' &&
             m_saveName.size() < 255) {
    // A slash is kept out because PressDefault would refuse the name. An open dialog has no name
    // field and ignores typed text.
    m_saveName += static_cast<char>(event.character);
    Redraw();
  }
  return kHfcEventHandled;
}

bool CHfcFileDialogPanel::OnSystemClose() {
  Finish(kHfcNavUserActionCancel, {}, "");
  // The window is not closed here; the callback that Finish posted destroys it.
  return false;
}
