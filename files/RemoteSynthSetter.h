#pragma once
// The one writer of whole records into the data image for imports and upgrades. It refuses records of the wrong
// size or position without a word, and marks in the caller's dirty set what really changed. Main thread.

#include <vector>

class CDirtyFlagSet;

namespace Z6200 {
struct CHUNK_REMOTESYNTH;
}

class RemoteSynthSetter {
public:
  using Record = std::vector<unsigned char>;

  // Throws ImportPcgError "CHUNK_REMOTESYNTH is null" for a null image.
  explicit RemoteSynthSetter(Z6200::CHUNK_REMOTESYNTH* image);

  void setCurrentProgram(const Record& record, CDirtyFlagSet* dirty);
  void setCurrentCombination(const Record& record, CDirtyFlagSet* dirty);
  void setCurrentSequence(const Record& record, CDirtyFlagSet* dirty);  // the current song timbre set
  void setProgram(int slot, int number, const Record& record, CDirtyFlagSet* dirty);
  void setCombination(int bank, int number, const Record& record, CDirtyFlagSet* dirty);
  // The song timbre set and the two bytes after it in the song slot (empty flag, current track). Bank 0 only.
  void setSequence(int bank, int number, const Record& record, unsigned char b1, unsigned char b2,
                   CDirtyFlagSet* dirty);
  void setDrumKit(int index, const Record& record, CDirtyFlagSet* dirty);
  void setFormantMotion(int index, const Record& record, CDirtyFlagSet* dirty);
  void setGlobal(const Record& record, CDirtyFlagSet* dirty);
  void getGlobal(Record& record) const;

private:
  Z6200::CHUNK_REMOTESYNTH* m_image;
};
