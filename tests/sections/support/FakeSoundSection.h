#pragma once
// A stand-in for a sound section (program play, combination play, multi) or one of its children:
// values by id in a map (0 until set), every put recorded with its flags and source, and children
// that FindSectionByPID hands out by id range. Enough for the sections that forward to sound
// sections (real-time controls, automation, global).

#include <map>
#include <mutex>
#include <vector>

#include "model/Section.h"
#include "sections/SectionServices.h"

namespace Z6200::test {

struct SPut {
  int id;
  int value;
  unsigned flags;
  int source;
  bool operator==(const SPut&) const = default;
};

class CFakeSoundSection : public ISoundSection, public IControlChangeFilter {
public:
  void Set(int id, int value);
  // The section FindSectionByPID answers for ids first to last (inclusive).
  void AddChild(int first, int last, ISection* child);
  std::vector<SPut> Puts() const;
  void ClearPuts();
  // Controllers the section refuses (as a timbre's filter would).
  std::vector<unsigned> m_refusedCC;

  bool AdviseSink(ISectionSink*) override { return false; }
  bool UnadviseSink(ISectionSink*) override { return false; }
  unsigned GetParamCount() const override { return 0; }
  int GetParamIDByIndex(unsigned) const override { return -1; }
  unsigned GetIndexByParamID(int) const override { return kNoIndex; }
  bool GetParamDescByIndex(unsigned, PARAMDESC*) const override { return false; }
  // A 0-127 value row with the id.
  bool GetParamDesc(int id, PARAMDESC* out) const override;
  int GetParamI(int id) const override;
  int GetParamI_AvoidToCallISectionsPrepareParamDesc(int id) const override { return GetParamI(id); }
  int PutParamI(int id, int value) override { return PutParamIEx(id, value, 0xFF, eChgSourceEditor); }
  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override;
  std::string GetParamS(int id) const override;
  std::string PutParamS(int, const char*) override { return {}; }
  std::string PutParamSEx(int, const char*, unsigned, eChgSource) override { return {}; }
  unsigned RawSize() const override { return 0; }
  unsigned RawGet(void*, unsigned, unsigned) const override { return 0; }
  unsigned RawPut(const void*, unsigned, unsigned) override { return 0; }

  bool FindSectionByPID(int id, ISection** out) override;
  ISection* GetIFX1() override { return nullptr; }
  ISection* GetIFX2() override { return nullptr; }
  ISection* GetIFX3() override { return nullptr; }
  ISection* GetIFX4() override { return nullptr; }
  ISection* GetIFX5() override { return nullptr; }
  ISection* GetMFX1() override { return nullptr; }
  ISection* GetMFX2() override { return nullptr; }
  ISection* GetTFX() override { return nullptr; }
  ISection* GetOSC() override { return nullptr; }
  ISectionList* GetTrack() override { return nullptr; }
  int GetOSCMode() override { return -1; }
  using ISoundSection::GetOSCMode;

  bool IsEnableControlChange(unsigned cc) const override;

private:
  struct SChild {
    int first;
    int last;
    ISection* section;
  };
  mutable std::recursive_mutex m_mutex;
  std::map<int, int> m_values;
  std::vector<SPut> m_puts;
  std::vector<SChild> m_children;
};

}  // namespace Z6200::test
