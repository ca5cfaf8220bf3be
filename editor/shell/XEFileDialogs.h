#pragma once
// The editor's open and save dialogs: the framework's, under the names the file flows use. They add
// nothing; the flows select file type 0 and use the framework's operations.

#include "gui/dialogs/CHfcFileDialog.h"

class XEFileSelectDialog : public CHfcOpenFileDialog {};

class XESaveFileDialog : public CHfcSaveFileDialog {};
