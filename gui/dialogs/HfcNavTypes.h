#pragma once
// The records the file dialogs and their presenters exchange: creation options, the user's reply,
// the callback record and its selectors, user actions and option flags, with the numbers the
// dialogs have always used.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CHfcNavDialog;
class CHfcWindow;

// One file or folder named by the dialog.
struct tagHfcFileRef {
  std::string path;
};

// Option flags.
inline constexpr uint32_t kHfcNavAllowPreviews = 0x40;                 // ignored: our dialog shows no previews
inline constexpr uint32_t kHfcNavAllowMultipleFiles = 0x80;            // several files may be chosen
inline constexpr uint32_t kHfcNavSelectDefaultLocation = 0x400;        // start in the default folder, not the last one
inline constexpr uint32_t kHfcNavPreserveSaveFileExtension = 0x20000;  // a typed name keeps the proposed extension
inline constexpr uint32_t kHfcNavDefaultOptions = kHfcNavAllowPreviews | kHfcNavAllowMultipleFiles;

enum class EHfcNavModality { kApplicationModal, kWindowModal };

struct tagHfcNavOptions {
  uint32_t flags = kHfcNavDefaultOptions;
  std::optional<std::string> clientName;
  std::optional<std::string> windowTitle;
  std::optional<std::string> saveFileName;
  std::optional<std::string> message;
  std::vector<std::string> popupEntries;
  EHfcNavModality modality = EHfcNavModality::kApplicationModal;
  CHfcWindow* parentWindow = nullptr;
};

struct tagHfcNavReply {
  bool valid = false;
  std::vector<tagHfcFileRef> selection;
  std::string saveFileName;
};

// Callback selectors.
enum : uint32_t {
  kHfcNavCBEvent = 0,
  kHfcNavCBCustomize = 1,
  kHfcNavCBStart = 2,
  kHfcNavCBTerminate = 3,
  kHfcNavCBAdjustRect = 4,
  kHfcNavCBNewLocation = 5,
  kHfcNavCBShowDesktop = 6,
  kHfcNavCBSelectEntry = 7,
  kHfcNavCBPopupMenuSelect = 8,
  kHfcNavCBAccept = 9,
  kHfcNavCBCancel = 10,
  kHfcNavCBAdjustPreview = 11,
  kHfcNavCBUserAction = 12,
  kHfcNavCBOpenSelection = 0x80000000u,
};

// User actions.
enum : int {
  kHfcNavUserActionNone = 0,
  kHfcNavUserActionCancel = 1,
  kHfcNavUserActionOpen = 2,
  kHfcNavUserActionSaveAs = 3,
  kHfcNavUserActionChoose = 4,
};

// What every callback receives: the dialog it comes from, the user action, the chosen pop-up
// entry (its index in the entry list).
struct NavCBRec {
  CHfcNavDialog* context = nullptr;
  int userAction = kHfcNavUserActionNone;
  int popupType = -1;
};

// The filter modes: only the browser list is filtered.
enum class EHfcNavFilterMode { kBrowserList, kFavorites, kRecents, kShortCutVolumes, kLocationPopup };

using HfcNavEventProc = void (*)(uint32_t selector, NavCBRec* record, void* clientData);
using HfcNavObjectFilterProc = bool (*)(const tagHfcFileRef* item, bool isFolder, EHfcNavFilterMode mode,
                                        void* clientData);
