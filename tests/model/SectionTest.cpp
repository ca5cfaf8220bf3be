// The section template over a toy table: lookup by public id, prepared rows, clamped reads and
// writes, refusal of locked rows, sending, received changes, raw access, sinks and child lists.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SectionFakes.h"
#include "ToySection.h"
#include "model/ExBank.h"
#include "model/SectionList.h"

namespace Z6200 {
namespace {

using test::CFakeHostProxy;
using test::CToySection;
using test::kToyRows;
using test::SSentChange;

enum Ev { kChanged, kProps, kReinit };
struct SEvent {
  Ev kind;
  int id;
  bool operator==(const SEvent&) const = default;
};

// Records what reaches it, and may act from inside a notification.
class CRecordingSink : public ISectionSink {
public:
  void OnSectionReinitialized(ISection* s) override { Record(s, {kReinit, 0}); }
  void OnSectionParamPropsChanged(ISection* s, int id) override { Record(s, {kProps, id}); }
  void OnSectionParamChanged(ISection* s, int id) override { Record(s, {kChanged, id}); }

  std::vector<SEvent> m_events;
  std::vector<std::thread::id> m_threads;
  std::function<void(ISection*)> m_action;

private:
  void Record(ISection* s, SEvent e) {
    m_events.push_back(e);
    m_threads.push_back(std::this_thread::get_id());
    if (m_action) m_action(s);
  }
};

class SectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_image.fill(0);
    m_init.fill(0);
    m_section.Init(&m_host, 3, 0, m_image.data(), unsigned(m_image.size()), m_init.data());
    m_section.AdviseSink(&m_sink);
  }

  std::array<std::uint8_t, 64> m_image{};
  std::array<std::uint8_t, 64> m_init{};
  CFakeHostProxy m_host;
  CToySection m_section;
  CRecordingSink m_sink;
};

TEST_F(SectionTest, PublicIdsAddTheBaseWithWraparoundAndKeepMinusOne) {
  struct Case {
    std::int32_t base;
    int rowId;
    int publicId;
  };
  const Case cases[] = {
      {0, 6, 6},
      {0x2400, 6, 0x2406},
      {std::int32_t(0xFFFFFFF0u), 0x20, 0x10},  // 32-bit wraparound
      {std::int32_t(0x7FFFFFFF), 1, std::int32_t(0x80000000u)},
  };
  for (const Case& c : cases) {
    CToySection s;
    s.Init(&m_host, 3, c.base, m_image.data(), 64);
    const unsigned index = c.rowId == 0x20 ? kNoIndex : s.GetIndexByParamID(c.publicId);
    if (c.rowId == 0x20) {
      EXPECT_EQ(s.GetIndexByParamID(c.publicId), kNoIndex);  // no such row, but no overflow trap
      continue;
    }
    ASSERT_NE(index, kNoIndex) << c.base;
    EXPECT_EQ(s.GetParamIDByIndex(index), c.publicId);
    PARAMDESC d{};
    ASSERT_TRUE(s.GetParamDesc(c.publicId, &d));
    EXPECT_EQ(d.id, c.publicId);
  }
  EXPECT_EQ(m_section.GetParamIDByIndex(0), -1);  // the label row
  EXPECT_EQ(m_section.GetIndexByParamID(-1), kNoIndex);
  EXPECT_EQ(m_section.GetParamIDByIndex(m_section.GetParamCount()), -1);
}

TEST_F(SectionTest, UnboundSectionAndUnknownIdsGiveNothingAndPostNothing) {
  CToySection unbound;
  CRecordingSink sink;
  unbound.AdviseSink(&sink);
  PARAMDESC d{};
  for (ISection* s : {static_cast<ISection*>(&unbound), static_cast<ISection*>(&m_section)}) {
    const int id = s == &unbound ? 0 : 0x777;
    EXPECT_FALSE(s->GetParamDesc(id, &d));
    EXPECT_EQ(s->GetParamI(id), 0);
    EXPECT_EQ(s->GetParamI_AvoidToCallISectionsPrepareParamDesc(id), 0);
    EXPECT_EQ(s->GetParamS(id), std::string(2, '\0'));
    EXPECT_EQ(s->PutParamIEx(id, 5, kPutAll, eChgSourceEditor), 0);
    EXPECT_EQ(s->PutParamS(id, "5"), std::string(2, '\0'));
  }
  EXPECT_EQ(unbound.GetParamCount(), 0u);

  // Bound without a block (as a section whose values live elsewhere): rows resolve but no accessor
  // is ever handed a null block.
  CToySection noBlock;
  noBlock.Init(&m_host, 3, 0, nullptr, 0);
  EXPECT_TRUE(noBlock.GetParamDesc(0, &d));
  EXPECT_EQ(noBlock.GetParamI(0), 0);
  EXPECT_EQ(noBlock.PutParamIEx(0, 5, kPutSend, eChgSourceEditor), 0);
  EXPECT_EQ(noBlock.GetParamS(3), std::string(2, '\0'));
  noBlock.OnRcvMIDIParam(0, 5, eChgSourceRemote);
  char byte = 0;
  EXPECT_EQ(unbound.RawGet(&byte, 0, 1), 0u);
  EXPECT_TRUE(sink.m_events.empty());
  EXPECT_TRUE(m_sink.m_events.empty());
  EXPECT_TRUE(m_host.m_midi.Sent().empty());
}

TEST_F(SectionTest, PreparedValueComesFromTheInitImageUnlessMarkedInBits4To7) {
  m_init[0] = 33;  // level: no marks
  m_init[3] = 44;  // flagged 0x10: default 7
  m_init[4] = 55;  // flagged 0x100: bits from 8 up do not count
  struct Case {
    int id;
    int value;
  };
  for (const Case c : {Case{0, 33}, Case{4, 7}, Case{5, 55}}) {
    PARAMDESC d{};
    ASSERT_TRUE(m_section.GetParamDesc(c.id, &d));
    EXPECT_EQ(d.value, c.value) << c.id;
    EXPECT_EQ(d.data, m_image.data());
  }
  CToySection noInit;
  noInit.Init(&m_host, 3, 0, m_image.data(), 64, nullptr);
  PARAMDESC d{};
  ASSERT_TRUE(noInit.GetParamDesc(0, &d));
  EXPECT_EQ(d.value, 64);
}

TEST_F(SectionTest, GetsClampStoredValuesWhileRawReadsAndTextShowThemAsStored) {
  m_image[0] = 120;                        // level 0..100
  m_image[5] = std::uint8_t(-100 & 0xFF);  // pan -64..63
  EXPECT_EQ(m_section.GetParamI(0), 100);
  EXPECT_EQ(m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(0), 120);
  EXPECT_EQ(m_section.GetParamS(0), std::string("120\0"
                                                "120\0",
                                                8));
  EXPECT_EQ(m_section.GetParamI(6), -64);
  EXPECT_EQ(m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(6), -100);

  // The concrete range is what counts, and a minimum above the maximum wins.
  m_section.m_invertLevelRange = true;
  m_image[0] = 30;
  EXPECT_EQ(m_section.GetParamI(0), 50);
  EXPECT_EQ(m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(0), 30);
  EXPECT_EQ(m_section.PutParamIEx(0, 30, 0, eChgSourceEditor), 50);
  EXPECT_EQ(m_image[0], 50);
}

TEST_F(SectionTest, PutsClampWriteSendAndNotifyByTheirFlags) {
  struct Case {
    const char* what;
    int id;
    int value;
    unsigned flags;
    int result;
    std::uint8_t stored;  // image byte of the row
    std::vector<SSentChange> sent;
    std::vector<SEvent> events;
  };
  const Case cases[] = {
      {"above the maximum", 0, 300, kPutAll, 100, 100, {{3, 0, 100}}, {{kChanged, 0}}},
      {"below the minimum", 0, -5, kPutAll, 0, 0, {{3, 0, 0}}, {{kChanged, 0}}},
      {"no flags", 0, 40, 0, 40, 40, {}, {}},
      {"send only", 0, 41, kPutSend, 41, 41, {{3, 0, 41}}, {}},
      {"notify only", 0, 42, kPutNotify, 42, 42, {}, {{kChanged, 0}}},
      {"enumeration sends the raw value", 1, 1, kPutAll, 1, 5, {{3, 1, 5}}, {{kChanged, 1}}},
      {"read-only refused", 2, 9, kPutAll, 0, 0, {}, {}},
      {"read-only forced", 2, 9, 0x80FF, 9, 9, {{3, 2, 9}}, {{kChanged, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_image.fill(0);
    CFakeHostProxy host;
    CToySection s;
    CRecordingSink sink;
    s.Init(&host, 3, 0, m_image.data(), 64);
    s.AdviseSink(&sink);
    EXPECT_EQ(s.PutParamIEx(c.id, c.value, c.flags, eChgSourceEditor), c.result);
    EXPECT_EQ(m_image[unsigned(kToyRows[c.id + 1].offset)], c.stored);
    EXPECT_EQ(host.m_midi.Sent(), c.sent);
    EXPECT_EQ(sink.m_events, c.events);  // on the main thread the sinks ran inside the put
  }
}

TEST_F(SectionTest, AnUnchangedValueIsStillWrittenSentAndNotified) {
  m_image[0] = 20;
  EXPECT_EQ(m_section.PutParamIEx(0, 20, kPutNotify | kPutSend, eChgSourceEditor), 20);
  EXPECT_EQ(m_host.m_midi.Sent(), (std::vector<SSentChange>{{3, 0, 20}}));
  EXPECT_EQ(m_sink.m_events, (std::vector<SEvent>{{kChanged, 0}}));
}

TEST_F(SectionTest, ConcreteRulesLockRowsAndLabelsWriteNothingButStillNotify) {
  m_section.m_lockLevel = true;
  EXPECT_EQ(m_section.PutParamI(0, 10), 0);
  EXPECT_EQ(m_section.PutParamS(0, "10"), std::string(2, '\0'));
  EXPECT_EQ(m_image[0], 0);
  EXPECT_EQ(m_section.PutParamIEx(0, 10, kPutForce, eChgSourceEditor), 10);
  EXPECT_TRUE(m_sink.m_events.empty());

  m_section.m_labelSwitch = true;
  EXPECT_EQ(m_section.PutParamIEx(1, 1, kPutAll, eChgSourceEditor), 0);
  EXPECT_EQ(m_image[1], 0);
  EXPECT_EQ(m_section.GetParamI(1), 0);
  EXPECT_EQ(m_section.GetParamS(1), std::string(2, '\0'));
  EXPECT_EQ(m_sink.m_events, (std::vector<SEvent>{{kChanged, 1}}));
  EXPECT_TRUE(m_host.m_midi.Sent().empty());
}

TEST_F(SectionTest, TextRowsStoreTextAndAreNeverSent) {
  EXPECT_EQ(m_section.PutParamSEx(3, "Grand Piano", kPutAll, eChgSourceEditor),
            std::string("Grand Piano     \0Grand Piano     \0", 34));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&m_image[16]), 16), "Grand Piano     ");
  EXPECT_EQ(m_section.PutParamIEx(3, 42, kPutAll, eChgSourceEditor), 42);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&m_image[16]), 2), "42");
  EXPECT_EQ(m_section.GetParamI(3), 42);
  EXPECT_TRUE(m_host.m_midi.Sent().empty());
  EXPECT_EQ(m_sink.m_events, (std::vector<SEvent>{{kChanged, 3}, {kChanged, 3}}));
}

TEST_F(SectionTest, TextPutsOfNumbersParseClampAndFormat) {
  EXPECT_EQ(m_section.PutParamS(0, "250"), std::string("100\0"
                                                       "100\0",
                                                       8));
  EXPECT_EQ(m_section.PutParamS(1, "on"), std::string("On\0On\0", 6));
  EXPECT_EQ(m_image[1], 5);
  EXPECT_EQ(m_host.m_midi.Sent(), (std::vector<SSentChange>{{3, 0, 100}, {3, 1, 5}}));
}

TEST_F(SectionTest, SendingSkipsSection255NegativeIdsButComparesTheWholeSectionNumber) {
  struct Case {
    std::int32_t sysEx;
    std::int32_t base;
    std::vector<SSentChange> sent;
  };
  const Case cases[] = {
      {255, 0, {}},
      {0x1FF, 0, {{0xFF, 0, 7}}},  // not 255 as a whole: sent with its low byte
      {6, std::int32_t(0x80000000u), {}},
      {6, 0x100, {{6, 0x100, 7}}},
  };
  for (const Case& c : cases) {
    CFakeHostProxy host;
    CToySection s;
    s.Init(&host, c.sysEx, c.base, m_image.data(), 64);
    s.PutParamIEx(c.base, 7, kPutAll, eChgSourceEditor);
    EXPECT_EQ(host.m_midi.Sent(), c.sent) << c.sysEx << " " << c.base;
  }
}

TEST_F(SectionTest, ReceivedChangeIsWrittenUnclampedAndReachesTheSinksOnlyWhenTheLoopRuns) {
  std::thread receiver([&] {
    m_section.OnRcvMIDIParam(0, 120, eChgSourceRemote);  // above the maximum: written as received
    m_section.OnRcvMIDIParam(2, 9, eChgSourceRemote);    // read-only: dropped
    m_section.OnRcvMIDIParam(3, 9, eChgSourceRemote);    // text: dropped
  });
  receiver.join();
  EXPECT_EQ(m_image[0], 120);
  EXPECT_EQ(m_image[2], 0);
  EXPECT_TRUE(m_sink.m_events.empty());
  EXPECT_TRUE(m_host.m_midi.Sent().empty());
  m_host.RunMainLoop();
  EXPECT_EQ(m_sink.m_events, (std::vector<SEvent>{{kChanged, 0}}));
  EXPECT_EQ(m_sink.m_threads[0], std::this_thread::get_id());
}

TEST_F(SectionTest, RawPutCopiesWithinTheBlockAndPostsReinitialisedEvenForNoBytes) {
  const std::uint8_t src[80] = {1, 2, 3};
  struct Case {
    unsigned offset, count, copied;
    bool posts;
  };
  for (const Case c : {Case{10, 0, 0, true}, Case{60, 10, 4, true}, Case{64, 1, 0, false}, Case{0, 80, 64, true}}) {
    m_sink.m_events.clear();
    EXPECT_EQ(m_section.RawPut(src, c.offset, c.count), c.copied) << c.offset;
    EXPECT_EQ(m_sink.m_events.size(), c.posts ? 1u : 0u) << c.offset;
  }
  std::uint8_t dst[8] = {};
  EXPECT_EQ(m_section.RawGet(dst, 62, 8), 2u);
  EXPECT_EQ(m_section.RawGet(dst, 64, 8), 0u);
  EXPECT_EQ(m_section.RawGet(dst, 0, 3), 3u);
  EXPECT_EQ(dst[2], 3);
  EXPECT_EQ(m_section.RawSize(), 64u);
}

TEST_F(SectionTest, SinksAreCalledInOrderOnceEachAndMayLeaveDuringANotification) {
  CRecordingSink second, third;
  EXPECT_FALSE(m_section.AdviseSink(&m_sink));
  EXPECT_FALSE(m_section.AdviseSink(nullptr));
  EXPECT_TRUE(m_section.AdviseSink(&second));
  EXPECT_TRUE(m_section.AdviseSink(&third));
  std::vector<ISectionSink*> order;
  m_sink.m_action = [&](ISection* s) {
    order.push_back(&m_sink);
    s->UnadviseSink(&m_sink);  // itself
    s->UnadviseSink(&second);  // and the next one, which must not be called
  };
  third.m_action = [&](ISection* s) {
    order.push_back(&third);
    EXPECT_EQ(s->GetParamI(0), 0);  // calling back in under the section's lock
  };
  m_section.Post(kSectionEventPropsChanged, 0x42);
  EXPECT_EQ(order, (std::vector<ISectionSink*>{&m_sink, &third}));
  EXPECT_TRUE(second.m_events.empty());
  EXPECT_EQ(third.m_events, (std::vector<SEvent>{{kProps, 0x42}}));
  EXPECT_FALSE(m_section.UnadviseSink(&m_sink));
  m_section.Post(99, 0);  // unknown event: nobody is called
  EXPECT_EQ(third.m_events.size(), 1u);
}

TEST(SectionList, HoldsSixteenFreshChildrenByValue) {
  CFakeHostProxy host;
  std::uint8_t image[64] = {};
  CToySection prototype;
  prototype.Init(&host, 1, 0, image, 64);
  CToySection copy(prototype);
  EXPECT_EQ(copy.GetParamCount(), 0u);  // a copy is unbound

  CSectionListImplBaseT<CToySection> list(16);
  ISectionList& children = list;
  EXPECT_EQ(children.GetCount(), 16u);
  EXPECT_EQ(children.GetAt(15), static_cast<ISection*>(&list[15]));
  EXPECT_EQ(children.GetAt(16), nullptr);
  EXPECT_EQ(children.GetAt(unsigned(-1)), nullptr);
  for (unsigned i = 0; i < 16; ++i) list[i].Init(&host, 1, int(0x2400 + 256 * i), image, 64);
  EXPECT_NE(children.GetAt(3)->GetIndexByParamID(0x2700), kNoIndex);
  EXPECT_EQ(children.GetAt(3)->GetIndexByParamID(0x2800), kNoIndex);
  EXPECT_EQ(children.GetAt(3)->GetOSCMode(), 0);
}

// Each remote synthesizer's sections read their own expansion bank list through the pooled bank
// accessor; a list of another synthesizer, or one already gone, is never read.
TEST(SectionBankBinding, EachSectionReadsItsOwnListThroughThePooledAccessor) {
  CFakeHostProxy hostA, hostB;
  std::uint8_t imageA[64] = {}, imageB[64] = {};
  imageA[6] = imageB[6] = 40;  // the bank field stores bank id 40
  CExBankList listA;
  listA.AddExBank(2, "RamM", "RAM Mono", 1);
  listA.AddExBank(3, "RamS", "RAM Stereo", 1);
  listA.AddExBank(40, "Ex40", "Expansion 40", 1);
  CToySection a, b;
  a.Init(&hostA, 3, 0, imageA, 64);
  b.Init(&hostB, 3, 0, imageB, 64);
  a.BindExBankList(&listA);
  {
    CExBankList listB;
    listB.AddExBank(2, "RamM", "RAM Mono", 1);
    listB.AddExBank(3, "RamS", "RAM Stereo", 1);
    listB.AddExBank(50, "Ex50", "Expansion 50", 1);
    listB.AddExBank(40, "Ex40", "Expansion 40", 1);
    b.BindExBankList(&listB);
    EXPECT_EQ(a.GetParamI(7), 4);      // position 2 in list A
    EXPECT_EQ(b.GetParamI(7), 5);      // position 3 in list B
    EXPECT_EQ(b.PutParamI(7, 4), 50);  // the accessor reports the raw id it stored
    EXPECT_EQ(imageB[6], 50);
    b.BindExBankList(nullptr);  // the owner unbinds before its list goes
  }
  EXPECT_EQ(a.GetParamI(7), 4);
  EXPECT_EQ(b.GetParamI(7), 50);  // no list: the raw id  // no list: the raw id, clamped to 0..127
  PARAMDESC d{};
  ASSERT_TRUE(a.GetParamDesc(7, &d));
  EXPECT_EQ(static_cast<const IAccessorI*>(d.accessor)->Get(imageA, 6), 40);  // outside a section: untranslated
}

// The bank a section's preparation selects for a sample-number row holds for the rest of the
// operation that prepared it, though the preparation itself ran as a nested section call.
TEST(SectionBankBinding, SampleNumbersCountInTheBankThePreparationSelected) {
  CFakeHostProxy host;
  std::uint8_t image[64] = {};
  image[6] = 40;                 // bank id 40
  image[8] = 0, image[9] = 200;  // sample number 200
  CExBankList list;
  list.AddExBank(2, "RamM", "RAM Mono", 1);
  list.AddExBank(3, "RamS", "RAM Stereo", 1);
  list.AddExBank(40, "Ex40", "Expansion 40", 2);
  list.GetExBankFromExId(40)->AddSampleEntry(100, 0, false, "First");
  list.GetExBankFromExId(40)->AddSampleEntry(200, 0, false, "Second");
  CToySection s;
  s.Init(&host, 3, 0, image, 64);
  s.BindExBankList(&list);
  EXPECT_EQ(s.GetParamI(9), 1);  // position of sample 200
  EXPECT_EQ(s.PutParamI(9, 0), 100);
  EXPECT_EQ(image[9], 100);
  image[6] = 0;  // a ROM bank: the number passes through
  EXPECT_EQ(s.GetParamI(9), 100);
}

// Received changes on the MIDI read thread against edits and reads on the main thread, all under
// the model lock; ThreadSanitizer checks the image and the event queue.
TEST(SectionModelLock, ReceiveThreadPutsAgainstMainThreadGets) {
  CFakeHostProxy host;
  std::uint8_t image[64] = {};
  CToySection s;
  s.Init(&host, 3, 0, image, 64);
  CRecordingSink sink;
  s.AdviseSink(&sink);
  constexpr int kRounds = 2000;
  std::thread receiver([&] {
    for (int i = 0; i < kRounds; ++i) s.OnRcvMIDIParam(i % 2 == 0 ? 0 : 6, i % 100, eChgSourceRemote);
  });
  long reads = 0;
  for (int i = 0; i < kRounds; ++i) {
    reads += s.GetParamI(0) + s.GetParamI(6);
    s.PutParamIEx(0, i % 101, kPutSend, eChgSourceEditor);
    if (i % 64 == 0) host.RunMainLoop();
  }
  receiver.join();
  host.RunMainLoop();
  EXPECT_GE(reads, 0);
  EXPECT_EQ(sink.m_events.size(), size_t(kRounds));
  EXPECT_EQ(host.m_midi.Sent().size(), size_t(kRounds));
}

}  // namespace
}  // namespace Z6200
