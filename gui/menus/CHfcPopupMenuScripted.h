#pragma once
// A pop-up menu presenter for tests: answers each tracking from a queue of choices (a cancel when
// the queue is empty) and records what was shown. A choice the user could not make (a separator,
// a disabled item, a position past the end) comes back as a cancel, as from the real menu.
// Main (GUI) thread only.

#include <deque>
#include <string>
#include <vector>

#include "gui/menus/IHfcPopupMenuPresenter.h"

class CHfcPopupMenuScripted : public IHfcPopupMenuPresenter {
public:
  // What one tracking showed.
  struct Shown {
    std::vector<std::string> texts;  // separators as "-"
    std::vector<bool> enabled;
    std::vector<bool> checked;
    int x = 0, y = 0;
    int alignPosition = -1;
  };

  // Chooses the position of the tracked menu, or with subPosition >= 0 that item of the
  // submenu at position; -1 cancels.
  void QueueChoice(int position, int subPosition = -1) { m_queue.push_back({position, subPosition}); }
  void QueueCancel() { QueueChoice(-1); }

  tagHfcPopupChoice Track(const CHfcPopupMenu& menu, int screenX, int screenY, int alignPosition) override;

  const std::vector<Shown>& GetShown() const { return m_shown; }

private:
  struct Choice {
    int position;
    int subPosition;
  };
  std::deque<Choice> m_queue;
  std::vector<Shown> m_shown;
};
