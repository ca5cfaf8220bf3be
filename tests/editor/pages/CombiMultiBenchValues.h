#pragma once
// What the combination and multi page tests put into the editor's edit buffers: a value written
// into the section of the mode's edit buffer that holds the id, sent to the synthesizer and
// notified, then the bench idled.

#include <gtest/gtest.h>

#include "PageBench.h"
#include "model/Section.h"

namespace Z6200::test {

inline void PutInEditBuffer(PageBench& bench, int mode, int id, int value) {
  ISoundSection* edit = bench.Synth().GetEditBuffer(mode);
  ASSERT_NE(edit, nullptr);
  ISection* section = nullptr;
  ASSERT_TRUE(edit->FindSectionByPID(id, &section)) << std::hex << id;
  section->PutParamIEx(id, value, 0x80FF, eChgSourceEditor);
  bench.Idle();
}

}  // namespace Z6200::test
