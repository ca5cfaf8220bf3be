// Drag payloads, the drag singleton and the effect tables.

#include <gtest/gtest.h>

#include <cstring>

#include "gui/window/CHfcDrag.h"
#include "gui/window/HfcWindowSystemHeadless.h"

namespace {

// Follows a drag payload from Create through its records to TrackDrag, then checks the shared drag
// object and the tables around it. Records are added in order and read back by position, and both
// wrong positions and refused drags must answer with zero or false, not change anything. The last
// two tests stand apart: one pairs Initialize with Uninitialize, the other maps an effect number
// to a cursor and an action and back.
TEST(DragFlavorTest, RecordsKeepOrderTypesAndIndexes) {
  CHfcDragFlavor flavor;
  ASSERT_TRUE(flavor.Create(16, 8));
  EXPECT_FALSE(flavor.Create(16, 8));  // already created
  ASSERT_NE(flavor.GetDragImage(), nullptr);

  char text[] = "patch";
  int number = 0x11223344;
  const HfcFSRef file{"/tmp/a.J7all"};
  // An index of -1 makes the record's own position its index, so text reads back 0 and the file 2,
  // while an explicit 7 is kept. The size of 5 leaves out the terminating zero.
  flavor.AddData('TEXT', text, 5, -1);
  flavor.AddData('NUMB', &number, 4, 7);
  flavor.AddMacFSRef(&file, -1);

  struct Row {
    int i;
    int type;
    int size;
    int index;
  };
  // Three records exist, so positions 3 and -1 lie just outside either end and must read as zeros.
  // The file record has a type but a data size of 0.
  for (const Row& row :
       {Row{0, 'TEXT', 5, 0}, Row{1, 'NUMB', 4, 7}, Row{2, 'FILE', 0, 2}, Row{3, 0, 0, 0}, Row{-1, 0, 0, 0}}) {
    EXPECT_EQ(flavor.GetType(row.i), row.type) << row.i;
    EXPECT_EQ(flavor.GetDataSize(row.i), row.size) << row.i;
    EXPECT_EQ(flavor.GetIndex(row.i), row.index) << row.i;
  }
  EXPECT_EQ(flavor.GetType(), static_cast<int>('TEXT'));

  // The x filling shows how far the copy goes: 8 bytes are asked for, 5 are written, and the two
  // after them stay x.
  char out[8] = "xxxxxxx";
  EXPECT_TRUE(flavor.GetData(0, out, 8));  // at most the record's size
  EXPECT_EQ(std::string(out, 7), "patchxx");
  EXPECT_FALSE(flavor.GetData(3, out, 8));
  EXPECT_EQ(std::string(out, 7), "patchxx");
  HfcFSRef back;
  EXPECT_TRUE(flavor.GetMacFSRef(2, &back));
  EXPECT_EQ(back.path, "/tmp/a.J7all");
  EXPECT_FALSE(flavor.GetMacFSRef(3, &back));

  // SetData replaces the whole list, so the count drops from 3 to 1.
  flavor.SetData('ONE ', text, 1, -1);
  EXPECT_EQ(flavor.GetCount(), 1);
  flavor.Destroy();
  EXPECT_FALSE(flavor.IsCreated());
  EXPECT_EQ(flavor.GetCount(), 0);
  EXPECT_EQ(flavor.GetDragImage(), nullptr);
  EXPECT_TRUE(flavor.Create(4, 4));
}

TEST(DragFlavorTest, TrackDragRefusesReceivedUncreatedAndEmptyPayloads) {
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  HfcSetWindowSystem(&system);
  char byte = 1;

  // Each payload here misses one condition that the last one, ready, meets: this one has a record
  // but no Create.
  CHfcDragFlavor uncreated;
  uncreated.AddData('DATA', &byte, 1, -1);
  EXPECT_EQ(uncreated.TrackDrag(0, 0), 0);

  CHfcDragFlavor empty;
  empty.Create(8, 8);
  EXPECT_EQ(empty.TrackDrag(0, 0), 0);

  CHfcDragFlavor received;
  received.Create(8, 8);
  received.SetReceived();
  received.AddData('DATA', &byte, 1, -1);
  EXPECT_EQ(received.TrackDrag(0, 0), 0);

  // A payload that could be dragged, with no window system.
  HfcSetWindowSystem(nullptr);
  CHfcDragFlavor ready;
  ready.Create(8, 8);
  ready.AddData('DATA', &byte, 1, -1);
  EXPECT_EQ(ready.TrackDrag(0, 0), 0);
  EXPECT_EQ(ready.GetCount(), 1);
}

TEST(DragTest, SingletonIsReferenceCounted) {
  EXPECT_FALSE(CHfcDrag::Uninitialize());
  EXPECT_TRUE(CHfcDrag::Initialize());
  EXPECT_TRUE(CHfcDrag::Initialize());
  EXPECT_TRUE(CHfcDrag::Uninitialize());
  EXPECT_NE(CHfcDrag::sm_pInstance, nullptr);
  EXPECT_TRUE(CHfcDrag::Uninitialize());
  EXPECT_EQ(CHfcDrag::sm_pInstance, nullptr);
  char name[] = "type";
  EXPECT_EQ(CHfcDrag::RegisterType(name), name);
}

TEST(DragTest, EffectChoosesCursorAndDropAction) {
  struct Row {
    int effect;
    int cursor;
    unsigned action;
  };
  // Effects 7 and -1 are outside the table and fall back to the same cursor and action as 0.
  for (const Row& row : {Row{0, 0, 0}, Row{1, 0, kHfcDragActionMove}, Row{2, 1, kHfcDragActionCopy},
                         Row{3, 2, kHfcDragActionAlias}, Row{7, 0, 0}, Row{-1, 0, 0}}) {
    EXPECT_EQ(HfcDragEffectToCursor(row.effect), row.cursor) << row.effect;
    EXPECT_EQ(HfcDragEffectToAction(row.effect), row.action) << row.effect;
  }
  // With several actions offered, copy wins over move and move over alias.
  EXPECT_EQ(HfcDragActionToEffect(kHfcDragActionCopy | kHfcDragActionMove), 2);
  EXPECT_EQ(HfcDragActionToEffect(kHfcDragActionMove | kHfcDragActionAlias), 1);
  EXPECT_EQ(HfcDragActionToEffect(kHfcDragActionAlias), 3);
  EXPECT_EQ(HfcDragActionToEffect(0), 0);
}

}  // namespace
