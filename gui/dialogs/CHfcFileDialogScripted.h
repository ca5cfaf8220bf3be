#pragma once
// A file dialog presenter for tests: answers each dialog at once from a queue of steps (type
// changes, then an open, a save or a cancel; a cancel when the queue runs dry), asks the dialog's
// filter about a listing the test sets, and records what it saw. Main (GUI) thread only.

#include <deque>
#include <string>
#include <vector>

#include "gui/dialogs/CHfcNavDialog.h"

class CHfcFileDialogScripted : public IHfcFileDialogPresenter {
public:
  struct Item {
    std::string path;
    bool isFolder;
  };
  // What one dialog showed.
  struct Seen {
    CHfcNavDialog::EKind kind = CHfcNavDialog::EKind::kChooseFile;
    tagHfcNavOptions options;
    std::vector<uint32_t> types;
    int entryBeforeStart = -1;
    int entryAfterStart = -1;
    // The listing as the filter let it through, after the start and after each type change.
    std::vector<std::vector<std::string>> listed;
    std::vector<std::string> proposedNames;  // the save name after the start and each type change
  };

  void QueuePopup(int index) { m_steps.push_back({Step::kPopup, index, {}}); }
  void QueueOpen(std::vector<std::string> paths) { m_steps.push_back({Step::kOpen, 0, std::move(paths)}); }
  void QueueChoose(std::vector<std::string> paths) { m_steps.push_back({Step::kChoose, 0, std::move(paths)}); }
  // Saves as path: the reply's selection is its folder, the save name its last part.
  void QueueSave(const std::string& path) { m_steps.push_back({Step::kSave, 0, {path}}); }
  void QueueCancel() { m_steps.push_back({Step::kCancel, 0, {}}); }
  void SetListing(std::vector<Item> items) { m_listing = std::move(items); }
  // The next dialogs cannot be shown.
  void SetFailing(bool failing) { m_failing = failing; }

  bool Run(CHfcNavDialog* dialog) override;
  const std::vector<Seen>& GetSeen() const { return m_seen; }

private:
  struct Step {
    enum Kind { kPopup, kOpen, kChoose, kSave, kCancel } kind;
    int index;
    std::vector<std::string> paths;
  };
  void List(CHfcNavDialog* dialog, Seen* seen);

  std::deque<Step> m_steps;
  std::vector<Item> m_listing;
  std::vector<Seen> m_seen;
  bool m_failing = false;
};
