#pragma once
// A sub-page of the drum-kit page, built from a compiled-in page form: its controls are bound to
// the drum-kit section's parameters of one key and move to another key with the page. Also the
// key move that the page and its sub-pages share.
//
// Main (GUI) thread only.

#include "editor/shell/CTabPageLayer.h"

namespace DrumKitKeys {

// A drum-kit parameter's id for a key: the parameter's index in the low byte, the key above it.
constexpr int KeyedId(int id, int key) { return (id & 0xFF) | (key << 8); }

// Selects (the section's current kit, key) in the drum-kit section, then re-links every bound control
// of the page to the same parameter of that key, in the page's target mode, and refreshes it.
void MoveToKey(XESynthLayer& page, int key);

}  // namespace DrumKitKeys

class CGlobalDrumkitTabPageLayer : public CTabPageLayer {
public:
  explicit CGlobalDrumkitTabPageLayer(Z6200::IRemoteSynth* synth) : CTabPageLayer(synth, "") {}

  // The key move without the page's key field and strip.
  void ChangeCurrentNote(int key) { DrumKitKeys::MoveToKey(*this, key); }
};
