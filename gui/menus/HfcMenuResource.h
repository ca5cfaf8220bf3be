#pragma once
// Our description of menus and menu bars, a plain text the application keeps in its bundle
// (resources "MENU/<id>" and "MBAR/<id>", or a menu file "<name>.menus"):
//
//   # a comment
//   menu 128 File "File"          id, name, title
//     item 'open' "Open..."       command (a four-character code in quotes, or a number), text
//     item 'save' "Save" disabled [disabled] [checked]
//     item 'pref' "Settings..." key ","   [key "<c>"]: Ctrl and that character run the item
//     separator
//   end
//   menubar 1 Main                id, name
//     use 128                     the menus from left to right, by id
//   end
//
// Texts are taken byte for byte; inside quotes \" is a quote and \\ a backslash. Any thread.

#include <string>
#include <vector>

struct tagHfcMenuItemDesc {
  std::string text;
  int command = 0;
  bool separator = false;
  bool disabled = false;
  bool checked = false;
  char key = 0;  // the key equivalent (a printable character), 0 for none
};

struct tagHfcMenuDesc {
  int id = 0;
  std::string name;
  std::string title;
  std::vector<tagHfcMenuItemDesc> items;
};

struct tagHfcMenuBarDesc {
  int id = 0;
  std::string name;
  std::vector<int> menus;
};

struct tagHfcMenuFile {
  std::vector<tagHfcMenuDesc> menus;
  std::vector<tagHfcMenuBarDesc> bars;

  const tagHfcMenuDesc* FindMenu(int id) const;
  const tagHfcMenuDesc* FindMenu(const std::string& name) const;
  const tagHfcMenuBarDesc* FindBar(const std::string& name) const;
};

// The words of a line of a description, up to a '#' outside quotes; a quoted word keeps its blanks
// (quoted[k] tells), a four-character code in single quotes its blank. False for an unterminated
// quote.
bool HfcSplitDescriptionLine(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted);
// A decimal number or a four-character code ('open') as a 32-bit value.
bool HfcParseDescriptionNumber(const std::string& word, int* value);

// False (and the line in *error) for text that is not a description.
bool HfcParseMenuFile(const std::string& text, tagHfcMenuFile* out, std::string* error);
// The text of a bundle resource: "<type>/<id>" (HfcResource.h) or a named file; false when missing.
bool HfcReadMenuResource(const char* type, int id, std::string* text);
bool HfcReadMenuFile(const char* fileName, std::string* text);
