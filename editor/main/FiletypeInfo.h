#pragma once
// One file type a file dialog of the main window offers: the stream type it loads or saves as,
// the text of the dialog's format pop-up and its pattern ("*." and the extension).

struct FiletypeInfo {
  int type;  // a Z6200::FTYPE value
  const char* description;
  const char* pattern;

  // The pattern without its "*".
  const char* Extension() const { return pattern[0] ? pattern + 1 : pattern; }
};
