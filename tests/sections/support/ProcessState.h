#pragma once
// Process-wide state that sections share across instances, returned to its start for each test:
// the PCM version, the user drum-pattern names, the global channel the channel converters mark,
// the bank fallbacks of the pooled bank accessors, the real-time controls' remembered mode and
// the tone-adjust switch buffer. Sections of later work add their own state (user
// generated-effect parameters) with RegisterProcessStateReset.

#include <functional>
#include <string>

#include "model/ParamDesc.h"

namespace Z6200::test {

// Runs every reset, built-in ones first, then the registered ones in order. Main thread.
void ResetProcessState();

// Adds a reset under a name; a second registration under the same name replaces the first.
void RegisterProcessStateReset(const std::string& name, std::function<void()> reset);

// Clears the list and bank index the pooled bank accessors of a table fall back to outside section
// operations.
void ResetPooledBankAccessors(const TABLEDESC& table, PMID pmid = 0);

}  // namespace Z6200::test
