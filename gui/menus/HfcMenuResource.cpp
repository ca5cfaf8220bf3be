/*
 * Turns the text description of menus and menu bars into structures, and fetches that text from
 * the bundle. HfcParseMenuFile goes line by line: HfcSplitDescriptionLine cuts a line into words,
 * the first word selects the case, and HfcParseDescriptionNumber reads ids and commands. The
 * readers only copy bytes out, so a caller passes their text on to the parser itself.
 */
#include "gui/menus/HfcMenuResource.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/services/HfcBundle.h"
#include "platform/services/HfcResource.h"

// Splits a line into words; a quoted word keeps its blanks. False for an unterminated quote.
bool HfcSplitDescriptionLine(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // A carriage return counts as a blank, so lines ending in CR LF parse like the others.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only where a word would start; a '#' inside an unquoted word, as in a#b, stays
      // part of it.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as it is, so "a\"b" yields a"b and \n yields a
        // plain n.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) return false;
      words->push_back(word);
      quoted->push_back(true);
    } else {
      const size_t start = i;
      // A four-character code may hold a blank: 'cut '.
      if (c == '\'' && i + 5 < line.size() && line[i + 5] == '\'') {
        // The opening quote, four characters and the closing quote make 6, so 'cut ' stays one
        // word.
        i += 6;
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      }
      words->push_back(line.substr(start, i - start));
      quoted->push_back(false);
    }
  }
  return true;
}

bool HfcParseDescriptionNumber(const std::string& word, int* value) {
  if (word.size() == 6 && word.front() == '\'' && word.back() == '\'') {
    uint32_t code = 0;
    // The first character ends up in the highest byte: 'open' becomes 0x6F70656E. The unsigned
    // cast keeps a byte above 0x7F from being sign-extended over the earlier ones.
    for (int k = 1; k <= 4; ++k) code = (code << 8) | static_cast<unsigned char>(word[k]);
    *value = static_cast<int>(code);
    return true;
  }
  if (word.empty()) return false;
  char* end = nullptr;
  // The number must fill the word, so 12a fails at *end. Where long has 64 bits, 3000000000 is
  // read and then refused by the range test.
  const long number = std::strtol(word.c_str(), &end, 10);
  if (*end != 0 || number < INT32_MIN || number > INT32_MAX) return false;
  *value = static_cast<int>(number);
  return true;
}

// The parser accepts repeated ids and names; the first one wins here. The pointer goes into the
// vector and lasts only while that is unchanged.
const tagHfcMenuDesc* tagHfcMenuFile::FindMenu(int id) const {
  for (const tagHfcMenuDesc& menu : menus)
    if (menu.id == id) return &menu;
  return nullptr;
}

const tagHfcMenuDesc* tagHfcMenuFile::FindMenu(const std::string& name) const {
  for (const tagHfcMenuDesc& menu : menus)
    if (menu.name == name) return &menu;
  return nullptr;
}

const tagHfcMenuBarDesc* tagHfcMenuFile::FindBar(const std::string& name) const {
  for (const tagHfcMenuBarDesc& bar : bars)
    if (bar.name == name) return &bar;
  return nullptr;
}

bool HfcParseMenuFile(const std::string& text, tagHfcMenuFile* out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // At most one of these is set, marking the open block. They point into the vectors of file,
  // which holds because no menu or bar is added until "end" has cleared them.
  tagHfcMenuDesc* menu = nullptr;
  tagHfcMenuBarDesc* bar = nullptr;
  // Filled locally and moved to *out at the very end, so a failed parse leaves *out as it was.
  tagHfcMenuFile file;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::vector<std::string> w;
    std::vector<bool> quoted;
    if (!HfcSplitDescriptionLine(line, &w, &quoted)) return fail("unterminated text");
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "end" && w.size() == 1 && (menu || bar)) {
      menu = nullptr;
      bar = nullptr;
    } else if (key == "menu" && !menu && !bar) {
      if (w.size() != 4 || !quoted[3]) return fail("menu wants an id, a name and a title");
      tagHfcMenuDesc desc;
      if (!HfcParseDescriptionNumber(w[1], &desc.id)) return fail("bad menu id");
      desc.name = w[2];
      desc.title = w[3];
      file.menus.push_back(desc);
      menu = &file.menus.back();
    } else if (key == "menubar" && !menu && !bar) {
      if (w.size() != 3) return fail("menubar wants an id and a name");
      tagHfcMenuBarDesc desc;
      if (!HfcParseDescriptionNumber(w[1], &desc.id)) return fail("bad menu bar id");
      desc.name = w[2];
      file.bars.push_back(desc);
      bar = &file.bars.back();
    } else if (key == "item" && menu) {
      if (w.size() < 3 || !quoted[2]) return fail("item wants a command and a text");
      tagHfcMenuItemDesc item;
      if (!HfcParseDescriptionNumber(w[1], &item.command)) return fail("bad command");
      item.text = w[2];
      // Attributes may come in any order. For key "," the ++k also consumes the quoted character;
      // a key without one quoted, printable, nonblank character falls through to the error.
      for (size_t k = 3; k < w.size(); ++k) {
        if (w[k] == "disabled")
          item.disabled = true;
        else if (w[k] == "checked")
          item.checked = true;
        else if (w[k] == "key" && k + 1 < w.size() && quoted[k + 1] && w[k + 1].size() == 1 && w[k + 1][0] > ' ' &&
                 w[k + 1][0] <= '~')
          item.key = w[++k][0];
        else
          return fail("unknown item attribute");
      }
      menu->items.push_back(item);
    } else if (key == "separator" && menu && w.size() == 1) {
      tagHfcMenuItemDesc item;
      item.separator = true;
      menu->items.push_back(item);
    } else if (key == "use" && bar && w.size() == 2) {
      int id = 0;
      if (!HfcParseDescriptionNumber(w[1], &id)) return fail("bad menu id");
      // Only the id is kept, in order of appearance; whether a menu with it exists is not tested
      // here.
      bar->menus.push_back(id);
    } else {
      return fail("unexpected line");
    }
  }
  if (menu || bar) return fail("missing end");
  *out = std::move(file);
  return true;
}

bool HfcReadMenuResource(const char* type, int id, std::string* text) {
  tagHfcResource* resource = HfcGetResource(type, id);
  const unsigned char* data = HfcLockResource(resource);
  if (!data) return false;
  // Copied by size, so zero bytes survive, and before the unlock, while the data is still held.
  text->assign(reinterpret_cast<const char*>(data), resource->size);
  HfcUnlockResource(resource);
  return true;
}

bool HfcReadMenuFile(const char* fileName, std::string* text) {
  if (!fileName) return false;
  std::optional<CHfcResourceData> data = HfcFindBundleResource(fileName);
  if (!data) return false;
  text->assign(reinterpret_cast<const char*>(data->Data()), data->Size());
  return true;
}
