#pragma once
// The command record lives with the page layers that post it; the main window runs it.
#include "editor/shell/XECommand.h"
