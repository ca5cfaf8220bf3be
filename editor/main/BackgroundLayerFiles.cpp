// The file dialogs of the utility menu: load and save the editor's data files of the current mode,
// import the synthesizer's and the sibling model's files, and choose the auto-load file. The main
// window is every dialog's listener: it offers the types, filters the listing, names a new save,
// and runs the remote synthesizer's load, save or selection when the user confirms.

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "editor/main/BackgroundLayer.h"
#include "editor/main/TransferEndText.h"
#include "editor/shell/XEFileDialogs.h"
#include "editor/shell/XEUtils.h"
#include "files/StreamTypeDetection.h"
#include "platform/RegularFile.h"
#include "platform/RunLoop.h"
#include "model/Section.h"

namespace {

const FiletypeInfo kFileTypeInfo_AllData{1, "All Data (*.J7all)", "*.J7all"};
const FiletypeInfo kTypeInfo_PCGZ6200{19, "J7 PCG (*.PCG)", "*.PCG"};
// Loaded like a native file: the stream type comes from the contents.
const FiletypeInfo kTypeInfo_PCGAll{1, "All Files (*.PCG)", "*.PCG"};
const FiletypeInfo kTypeInfo_W25880AllData{21, "H47 All Data (*.H47all)", "*.H47all"};
const FiletypeInfo kTypeInfo_TesselEditor{22, "Tessel Editor File (*.TSL)", "*.TSL"};
const FiletypeInfo kTypeInfo_Y4Editor{23, "Y4 Editor File (*.Y4L)", "*.Y4L"};
const FiletypeInfo kFileTypeInfo_AllDrumKit{11, "All DrumKit (*.J7alldkit)", "*.J7alldkit"};
const FiletypeInfo kFileTypeInfo_OneDrumKit{13, "DrumKit (*.J71dkit)", "*.J71dkit"};
const FiletypeInfo kFileTypeInfo_AllFormantMotion{12, "All Format Motion (*.J7allfmot)", "*.J7allfmot"};
const FiletypeInfo kFileTypeInfo_OneFormantMotion{14, "Format Motion (*.J71fmot)", "*.J71fmot"};
const FiletypeInfo kFileTypeInfo_AllProg{3, "All Prog (*.J7allprog)", "*.J7allprog"};
const FiletypeInfo kFileTypeInfo_BankProg{6, "Bank Program (*.J7bankprog)", "*.J7bankprog"};
const FiletypeInfo kFileTypeInfo_OneProg{8, "Program (*.J71prog)", "*.J71prog"};
const FiletypeInfo kFileTypeInfo_AllCombi{4, "All Combi (*.J7allcombi)", "*.J7allcombi"};
const FiletypeInfo kFileTypeInfo_BankCombi{7, "Bank Combi (*.J7bankcombi)", "*.J7bankcombi"};
const FiletypeInfo kFileTypeInfo_OneCombi{9, "Combi (*.J71combi)", "*.J71combi"};
const FiletypeInfo kFileTypeInfo_AllMulti{5, "All SEQ (*.J7allseq)", "*.J7allseq"};
const FiletypeInfo kFileTypeInfo_OneMulti{10, "SEQ (*.J71seq)", "*.J71seq"};

constexpr int kPathMax = 4096;
constexpr int kModeGlobal = 6;

// The types of "Load..." and "Save...": all data, then in Global mode the kit or motion types of
// the page on view, then the types of the sound mode that was last current.
void MakeFileTypeInfoArray(std::vector<FiletypeInfo>& types, Z6200::IRemoteSynth* synth, int selector) {
  types.clear();
  types.push_back(kFileTypeInfo_AllData);
  if (!synth) return;
  if (synth->GetMode() == kModeGlobal) {
    if (selector == 1) {
      types.push_back(kFileTypeInfo_AllFormantMotion);
      types.push_back(kFileTypeInfo_OneFormantMotion);
    } else if (selector == 0) {
      types.push_back(kFileTypeInfo_AllDrumKit);
      types.push_back(kFileTypeInfo_OneDrumKit);
    }
  }
  switch (synth->GetSoundMode()) {
    case 0: types.insert(types.end(), {kFileTypeInfo_AllCombi, kFileTypeInfo_BankCombi, kFileTypeInfo_OneCombi}); break;
    case 4: types.insert(types.end(), {kFileTypeInfo_AllMulti, kFileTypeInfo_OneMulti}); break;
    case 2:
      types.push_back(kFileTypeInfo_AllProg);
      if (!XEUtils::IsGMBank(synth, 2, synth->GetCurSound().bank))
        types.insert(types.end(), {kFileTypeInfo_BankProg, kFileTypeInfo_OneProg});
      break;
    default: break;
  }
}

void AddFileTypesToDialog(CHfcFileDialog* dialog, const std::vector<FiletypeInfo>& types) {
  for (const FiletypeInfo& type : types) dialog->AddFileType(type.description, type.pattern);
}

std::string UntitledName(const FiletypeInfo& type) { return std::string("Untitled") + type.Extension(); }

// One program, combination or song, as a preset is.
bool IsOneSoundType(int type) {
  return type == kFileTypeInfo_OneProg.type || type == kFileTypeInfo_OneCombi.type ||
         type == kFileTypeInfo_OneMulti.type;
}

}  // namespace

void BackgroundLayer::RunFileFlow(bool save, bool oneSound) {
  if (!m_pSynth) return;
  // Our dialogs come one at a time: a second would be refused, and the user's command lost.
  if (m_pRunningFileDialog) {
    if (m_waitingFileFlows.empty() || m_waitingFileFlows.back() != std::pair(save, oneSound))
      m_waitingFileFlows.emplace_back(save, oneSound);
    return;
  }
  m_pSynth->BeginUtility();
  RunFileDialog(save ? 1004 : 1003, FileTypeSelector(), oneSound);
  m_pSynth->EndUtility(true);
}

void BackgroundLayer::RunFileDialog(int id, int selector, bool oneSound) {
  CHfcFileDialog* dialog = nullptr;
  const char* title = nullptr;
  switch (id) {
    case 1003: dialog = new CHfcOpenFileDialog(); break;
    case 1004: dialog = new XESaveFileDialog(); break;
    case 1005:
      dialog = new CHfcOpenFileDialog();
      title = "Import";
      break;
    case 1054:
      dialog = new XEFileSelectDialog();
      title = "Select Auto Load File";
      break;
    default: return;
  }
  dialog->SetFileTypeIndex(0);
  bool running = dialog->Create(GetParentWindow(), this, nullptr);
  if (running) {
    if (title) dialog->SetTitle(title);
    if (id == 1005) {
      m_fileTypes = {kTypeInfo_PCGAll, kTypeInfo_W25880AllData};
      const int mode = m_pSynth ? m_pSynth->GetMode() : -1;
      if (mode == 2 || mode == 3) m_fileTypes.insert(m_fileTypes.end(), {kTypeInfo_TesselEditor, kTypeInfo_Y4Editor});
    } else if (id == 1054) {
      m_fileTypes = {kFileTypeInfo_AllData, kTypeInfo_PCGZ6200};
    } else {
      MakeFileTypeInfoArray(m_fileTypes, m_pSynth, selector);
    }
    AddFileTypesToDialog(dialog, m_fileTypes);
    std::size_t first = 0;
    for (std::size_t i = 0; oneSound && i < m_fileTypes.size(); ++i)
      if (IsOneSoundType(m_fileTypes[i].type)) {
        first = i;
        break;
      }
    dialog->SetFileTypeIndex(int(first));
    if (id == 1004) dialog->SetFilePath(UntitledName(m_fileTypes[first]).c_str());
    // The dialog runs as a sheet: the answer comes through the callbacks, and its end deletes it.
    m_pRunningFileDialog = dialog;
    if (auto* save = dynamic_cast<CHfcSaveFileDialog*>(dialog))
      running = save->GetOneFile();
    else
      running = static_cast<CHfcOpenFileDialog*>(dialog)->GetOneFile();
  }
  if (!running) {
    if (m_pRunningFileDialog == dialog) m_pRunningFileDialog = nullptr;
    dialog->Destroy();
    delete dialog;
  }
}

void BackgroundLayer::OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData) {
  if (dialog == m_pRunningFileDialog) m_pRunningFileDialog = nullptr;
  CHfcFileDialogListener::OnHfcFileDialogTerminate(dialog, userData);
  RunLoop* loop = RunLoop::Current();
  if (m_waitingFileFlows.empty() || !loop) return;
  // Started from the loop: the ended dialog's own calls are still on the stack.
  loop->Post([this, alive = std::weak_ptr<int>(m_fileFlowToken)] {
    if (alive.expired()) return;
    // The next that shows a dialog; one that cannot is done with, and the one after it tried.
    while (!m_pRunningFileDialog && !m_waitingFileFlows.empty()) {
      const auto [save, oneSound] = m_waitingFileFlows.front();
      m_waitingFileFlows.pop_front();
      RunFileFlow(save, oneSound);
    }
  });
}

void BackgroundLayer::OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int index, void*) {
  if (!dynamic_cast<XESaveFileDialog*>(dialog) || index < 0 || index >= static_cast<int>(m_fileTypes.size())) return;
  const std::string name = UntitledName(m_fileTypes[static_cast<std::size_t>(index)]);
  dialog->SetSaveFileNameToDialog(name.c_str());
  dialog->SetFilePath(name.c_str());
}

bool BackgroundLayer::OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, const tagHfcFileRef* item, bool isFolder,
                                                       void*) {
  if (!item || item->path.empty() || item->path.size() >= kPathMax) return false;
  return OnHfcFileDialogBrowseFilter_Common(dialog, item->path.c_str(), isFolder);
}

bool BackgroundLayer::OnHfcFileDialogBrowseFilter_Common(CHfcFileDialog* dialog, const char* path, bool isFolder) {
  if (isFolder) return true;
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  const int index = dialog ? dialog->GetFileTypeIndex() : -1;
  if (!dot || index < 0 || index >= static_cast<int>(m_fileTypes.size())) return false;
  if (strcasecmp(dot, m_fileTypes[static_cast<std::size_t>(index)].Extension()) != 0) return false;
  unsigned char kind = 0;
  return Z6200::PersistFindStreamType(path, nullptr, &kind);
}

void BackgroundLayer::OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) {
  if (action != 1 || !dialog || !m_pSynth) return;
  const bool save = dynamic_cast<CHfcSaveFileDialog*>(dialog) != nullptr;
  const bool autoLoad = dynamic_cast<XEFileSelectDialog*>(dialog) != nullptr;
  char buffer[kPathMax] = {};
  if (!dialog->GetItemPath(0, buffer, sizeof buffer)) return;
  std::string path = buffer;
  if (save) {
    // The reply names the folder and the typed name. The file is not made here: the save writes
    // a new file beside it and puts it in place only once written, so a failure keeps the old one.
    const std::string name = dialog->GetReply().saveFileName;
    if (path.empty() || name.empty()) return;
    dialog->SetSaveFileNameToDialog(name.c_str());
    if (path.back() != '/') path += '/';
    path += name;
  }
  const int typeIndex = dialog->GetFileTypeIndex();
  if (path.empty() || typeIndex < 0 || typeIndex >= static_cast<int>(m_fileTypes.size())) return;
  const int type = m_fileTypes[static_cast<std::size_t>(typeIndex)].type;
  unsigned index = 0;
  switch (type) {
    case 6:
    case 7: index = m_pSynth->GetCurSound().bank; break;
    case 10:
      if (save) m_pSynth->CopySeqCurTrack2CURRENTSTAT();
      break;
    case 13:
      if (Z6200::IGlobalArraySection* kits = m_pSynth->GetDrumKits())
        index = static_cast<unsigned>(kits->GetSelection());
      break;
    case 14:
      if (Z6200::IGlobalArraySection* motions = m_pSynth->GetFormantMotion())
        index = static_cast<unsigned>(motions->GetSelection());
      break;
    default: break;
  }
  if (save) {
    if (!m_pSynth->SaveFile(path.c_str(), Z6200::FTYPE(type), index)) {
      const std::string problem = m_pSynth->SaveFileProblem();
      ShowError(problem.empty() ? "Save Error" : "Save Error: " + problem);
    }
    return;
  }
  // A file that cannot be read at all says why; "invalid" is for what was read and refused.
  std::string reason;
  const int fd = HfcOpenRegularFile(path.c_str(), &reason);
  if (fd < 0) {
    ShowError("Error: " + path.substr(path.rfind('/') + 1) + " cannot be opened (" + reason + ")");
    return;
  }
  ::close(fd);
  unsigned char kind = 0;
  if (!Z6200::PersistFindStreamType(path.c_str(), nullptr, &kind)) {
    ShowError("Error: Invalid data file");
    return;
  }
  if (autoLoad) {
    if (kind != Z6200::kDataKindOwn || !m_pSynth->SelectFileName(path.c_str(), index)) ShowError("Select file Error");
    return;
  }
  if (kind == Z6200::kDataKindH47) {
    if (!AskQuestion("File is H47 data. Are your sure?")) return;
  } else if (kind != Z6200::kDataKindOwn) {
    char question[256];
    std::snprintf(question, sizeof question, "File is not Contain %s data. Are your sure?", "J7");
    if (!AskQuestion(question)) return;
  }
  const bool linked = TransferEnd::LinkUp(m_pSynth);
  const bool loaded = m_pSynth->LoadFile(path.c_str(), index);
  // What the synthesizer did not take of the file's send (a song it has not) is named with the Load's end, as the
  // utility menu's transfers name it.
  if (loaded) {
    const std::string heading = "Load done.";
    if (const std::string words = TransferEnd::NotTakenWords(m_pSynth, heading); !words.empty())
      TellTransferEnd(heading + words, 3);
    return;
  }
  const bool partly = m_pSynth->LoadLeftSynthPartly();
  const bool linkLost = linked && !TransferEnd::LinkUp(m_pSynth);
  // The user's own cancel is no error, as with the utility menu's transfers.
  std::string told;
  long icon = 4;
  if (m_pSynth->LoadCancelled() && !linkLost) {
    told = "Load Cancelled" + TransferEnd::Explanation("file", partly, false);
    icon = partly ? 3 : 2;
  } else {
    told = "Load Error" + TransferEnd::Explanation("file", partly, linkLost);
  }
  TellTransferEnd(told + TransferEnd::NotTakenWords(m_pSynth, told), icon);
}
