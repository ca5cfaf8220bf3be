#pragma once
// The plug-in object's view of the remote synthesizer's model: the records it reads and writes,
// as plain values, through the remote synthesizer's own operations and under its model lock.

#include "plugin/Z62VstParts.h"

namespace Z6200 {
class CRemoteSynthImpl;
}

// Any thread: every record is read and written under the remote synthesizer's model lock or
// through operations that take it themselves.
IZ62VstSynthModel* Z62VstSynthModelCreate(Z6200::CRemoteSynthImpl& synth);
