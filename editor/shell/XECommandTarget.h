#pragma once
// Where pages post their requests for browsers and dialogs: the main window. Pages reach it through
// the layers of their strips and never see the main window's own class, so the shell does not
// depend on it.
//
// Main (GUI) thread for the road to the target; PostCommand itself may be called from any thread.

#include "editor/shell/XECommand.h"

class IXECommandTarget {
public:
  virtual ~IXECommandTarget() = default;
  // Queues a copy; the target runs it on a later idle.
  virtual void PostCommand(const XECommand& command) = 0;
};
