// The window's layer list, its repaint queue and compositing, and the layer's life cycle.

#include "WindowFixtures.h"
#include "gui/window/CHfcKeyFocus.h"

namespace {

using WindowLayers = WindowFixture;

// Compares the four edges one by one, so two rectangles without area still differ when they lie in
// different places.
bool Same(const tagHfcRect& a, const tagHfcRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Both layers cover the same rectangle, so only the list order tells them apart. AddShownLayer
// lists each one through Create, which makes the later AddLayer(a) a duplicate.
TEST_F(WindowLayers, AddRefusesNullAndDuplicatesAndAppendsOnTop) {
  RecordingLayer* a = AddShownLayer("a", 0, 0, 10, 10);
  RecordingLayer* b = AddShownLayer("b", 0, 0, 10, 10);
  EXPECT_FALSE(window->AddLayer(nullptr, false));
  EXPECT_FALSE(window->AddLayer(a, false));
  ASSERT_EQ(window->GetLayerCount(), 2);
  EXPECT_EQ(window->GetLayerByIndex(0), a);
  EXPECT_EQ(window->GetLayerByIndex(1), b);
  // The two indexes just outside the valid range 0 to 1 give null.
  EXPECT_EQ(window->GetLayerByIndex(-1), nullptr);
  EXPECT_EQ(window->GetLayerByIndex(2), nullptr);
  EXPECT_EQ(a->GetIndex(), 0);
  EXPECT_EQ(b->GetIndex(), 1);
}

// Index 0 is the bottom and the last index the top. A where of 0 moves to the top, 1 to the
// bottom, and 2 succeeds without moving anything.
TEST_F(WindowLayers, OrderLayerMovesToTopOrBottomOnly) {
  RecordingLayer* a = AddShownLayer("a", 0, 0, 10, 10);
  RecordingLayer* b = AddShownLayer("b", 0, 0, 10, 10);
  RecordingLayer* c = AddShownLayer("c", 0, 0, 10, 10);
  // Never created in the window nor added to it, so OrderLayer has to refuse it.
  RecordingLayer stray(journal, "stray");
  // The rows run in sequence on one window, each starting from the order the row before left. {a,
  // 0} turns a, b, c into b, c, a, and {a, 1} turns that back, so rows can't be reordered freely.
  struct Case {
    CHfcWindowLayer* layer;
    int where;
    bool result;
    std::vector<CHfcWindowLayer*> order;
  } cases[] = {
      {c, 0, true, {a, b, c}},  // already on top
      {a, 1, true, {a, b, c}},  // already at the bottom
      {b, 2, true, {a, b, c}},  // no move
      {a, 0, true, {b, c, a}}, {a, 1, true, {a, b, c}}, {c, 1, true, {c, a, b}}, {&stray, 0, false, {c, a, b}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(window->OrderLayer(test.layer, test.where, false), test.result);
    // The whole order is checked after each row, so a refused call must leave it untouched as
    // well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetLayerByIndex(i), test.order[i]) << i;
  }
}

TEST_F(WindowLayers, RemovingGoesTopDownAndReplaceKeepsTheIndex) {
  RecordingLayer* a = AddShownLayer("a", 0, 0, 10, 10);
  RecordingLayer* b = AddShownLayer("b", 0, 0, 10, 10);
  RecordingLayer replacement(journal, "r");
  journal.clear();
  // The replacement was neither created nor added before. ReplaceLayer itself puts it in the slot
  // of a, sets its parent window and clears that of a.
  window->ReplaceLayer(a, &replacement, false);
  EXPECT_EQ(window->GetLayerByIndex(0), &replacement);
  EXPECT_EQ(a->GetParentWindow(), nullptr);
  EXPECT_EQ(replacement.GetParentWindow(), window.get());
  // A null replacement leaves the old layer in place instead of emptying its slot.
  window->ReplaceLayer(b, nullptr, false);
  EXPECT_EQ(window->GetLayerByIndex(1), b);

  // ReplaceLayer already took a out, so there is nothing to remove. Adding it again puts it on
  // top, the list becomes r, b, a, and removal from the top down logs a, b, r.
  EXPECT_FALSE(window->RemoveLayer(a, false));
  window->AddLayer(a, false);
  journal.clear();
  window->RemoveAllLayers(false);
  EXPECT_EQ(journal, (Journal{"a removed", "b removed", "r removed"}));
  EXPECT_EQ(window->GetLayerCount(), 0);
  EXPECT_EQ(window->GetLayerByIndex(0), nullptr);
}

TEST_F(WindowLayers, ADeletedLayerLeavesTheListAndADeletedWindowLetsGoOfItsLayers) {
  RecordingLayer* a = AddShownLayer("a", 0, 0, 10, 10);
  auto b = std::make_unique<RecordingLayer>(journal, "b");
  ASSERT_TRUE(b->Create(0, 0, 10, 10, window.get()));
  // Destroy keeps the layer listed; deleting it must take it out all the same.
  ASSERT_TRUE(b->Destroy());
  EXPECT_EQ(window->GetLayerCount(), 2);
  b.reset();
  ASSERT_EQ(window->GetLayerCount(), 1);
  EXPECT_EQ(window->GetLayerByIndex(0), a);

  // A replacement that was listed already stands twice; deleting it clears both entries.
  auto c = std::make_unique<RecordingLayer>(journal, "c");
  // The list goes from a, c to c, c when c replaces a, and then to c, c, a, which makes the count
  // of three. Deleting c leaves just a.
  window->AddLayer(c.get(), false);
  window->ReplaceLayer(a, c.get(), false);
  window->AddLayer(a, false);
  ASSERT_EQ(window->GetLayerCount(), 3);
  c.reset();
  ASSERT_EQ(window->GetLayerCount(), 1);
  EXPECT_EQ(window->GetLayerByIndex(0), a);

  // The window goes before its layer here. TearDown deletes the layer later, so it must not keep a
  // pointer to the deleted window.
  window.reset();
  EXPECT_EQ(a->GetParentWindow(), nullptr);
  EXPECT_EQ(a->GetIndex(), -1);
}

TEST_F(WindowLayers, RedrawRepaintsTheClientAreaAtOnce) {
  RecordingLayer* a = AddShownLayer("a", 0, 0, 10, 10);
  // Drops the repaints caused by setting up, so that the count below covers just the three calls.
  window->updates.clear();
  window->OrderLayer(a, 0, true);
  window->RemoveLayer(a, true);
  window->AddLayer(a, true);
  ASSERT_EQ(window->updates.size(), 3u);
  // Each call repaints the full 400 x 300 client area, not just the 10 x 10 layer, even the first
  // one, which moves nothing.
  for (const tagHfcRect& r : window->updates) EXPECT_TRUE(Same(r, {0, 0, 400, 300}));
}

TEST_F(WindowLayers, ListMethodDropsContainedRectanglesAndReplacesTheFirstCoveredOne) {
  window->SetUpdateMethod(1);
  // An unknown method is ignored and the list method set before stays.
  window->SetUpdateMethod(2);
  EXPECT_EQ(window->GetUpdateMethod(), 1);
  // In the second row the big rectangle takes the slot of {10, 10, 20, 20}, while {30, 30, 40, 40}
  // stays queued although it is covered too. Rectangles that overlap only in part, as in the third
  // row, are both kept.
  struct Case {
    std::vector<tagHfcRect> queued;
    std::vector<tagHfcRect> expected;
  } cases[] = {
      {{{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
      {{{10, 10, 20, 20}, {30, 30, 40, 40}, {0, 0, 50, 50}}, {{0, 0, 50, 50}, {30, 30, 40, 40}}},
      {{{0, 0, 20, 20}, {10, 10, 30, 30}}, {{0, 0, 20, 20}, {10, 10, 30, 30}}},
  };
  for (const Case& test : cases) {
    for (const tagHfcRect& r : test.queued) window->AddUpdateRect(&r);
    ASSERT_EQ(window->GetUpdateList().size(), test.expected.size());
    for (size_t i = 0; i < test.expected.size(); ++i) EXPECT_TRUE(Same(window->GetUpdateList()[i], test.expected[i]));
    // Flushing also empties the queue, so the next row starts without leftovers.
    window->FlushUpdateRect();
    EXPECT_TRUE(window->GetUpdateList().empty());
  }
}

// No method is set here, so this is the window's default.
TEST_F(WindowLayers, UnionMethodStartsAnewAndFlushesOnlyAnArea) {
  window->updates.clear();
  window->FlushUpdateRect();  // nothing queued: nothing drawn
  EXPECT_TRUE(window->updates.empty());
  const tagHfcRect first{5, 6, 7, 8}, second{20, 1, 30, 2};
  window->AddUpdateRect(&first);
  // The first rectangle is taken as it is. Joined with an empty {0, 0, 0, 0} it would have grown
  // to {0, 0, 7, 8}.
  EXPECT_TRUE(Same(window->GetUpdateUnion(), first));
  window->AddUpdateRect(&second);
  // The smaller left and top and the larger right and bottom win: 5 of 5 and 20, 1 of 6 and 1, 30
  // of 7 and 30, 8 of 8 and 2.
  EXPECT_TRUE(Same(window->GetUpdateUnion(), {5, 1, 30, 8}));
  window->FlushUpdateRect();
  ASSERT_EQ(window->updates.size(), 1u);
  EXPECT_TRUE(Same(window->updates[0], {5, 1, 30, 8}));
  EXPECT_TRUE(Same(window->GetUpdateUnion(), {0, 0, 0, 0}));
  const tagHfcRect flat{3, 3, 9, 3};  // no height: queued, but not drawn
  window->AddUpdateRect(&flat);
  window->FlushUpdateRect();
  EXPECT_EQ(window->updates.size(), 1u);
}

TEST_F(WindowLayers, FlushCompositesShownLayersBottomFirstOverAClearedArea) {
  window->SetUpdateMethod(1);
  RecordingLayer* bottom = AddShownLayer("bottom", 0, 0, 100, 100);
  RecordingLayer* top = AddShownLayer("top", 50, 50, 100, 100);
  RecordingLayer* hidden = AddShownLayer("hidden", 0, 0, 400, 300);
  // Fill paints only the layer's back buffer. The window's port gets the colours when the flush
  // composites the layers.
  bottom->Fill(0xFFFF0000);
  top->Fill(0xFF0000FF);
  hidden->Fill(0xFF00FF00);
  hidden->Hide(false);
  // Paint something first that the flush must clear where no layer covers it.
  CHfcDrawContext(systemWindow->GetPort()).FillRect(0, 0, 400, 300);
  window->FlushUpdateRect();  // the queue holds what Show and Hide asked for
  EXPECT_EQ(PortPixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(PortPixel(60, 60), 0xFF0000FFu);  // the later-added layer wins
  EXPECT_EQ(PortPixel(140, 140), 0xFF0000FFu);
  EXPECT_EQ(PortPixel(200, 200), 0x00000000u);  // only the hidden layer: cleared
  // The flush put the composited area on the screen as well.
  EXPECT_EQ(system->GetScreenPixel(100 + 60, 200 + 60) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(WindowLayers, CreateLeavesTheLayerHiddenTransparentAndListed) {
  RecordingLayer layer(journal, "l");
  EXPECT_FALSE(layer.Show(false));  // never created
  EXPECT_FALSE(layer.IsShown());
  EXPECT_EQ(layer.GetIndex(), -1);
  layer.createResult = false;
  // Create passes on the result of OnCreate, so false does not mean that the layer was undone. The
  // caller still has a layer to destroy.
  EXPECT_FALSE(layer.Create(100, 50, 200, 100, window.get()));
  EXPECT_TRUE(layer.IsCreated());  // created and listed all the same
  EXPECT_EQ(window->GetLayerIndex(&layer), 0);
  EXPECT_FALSE(layer.IsShown());
  EXPECT_EQ(layer.GetBackBuffer()->GetBmp()->GetPixel(5, 5), 0u);
  // Destroy lets go of the key focus and the capture the layer holds.
  layer.SetFocus(&layer);
  ASSERT_EQ(window->GetKeyFocus()->GetHolder(), &layer);
  CHfcMouse::sm_pInstance->SetCapture(&layer, window.get());
  EXPECT_TRUE(layer.Destroy());
  EXPECT_EQ(window->GetKeyFocus()->GetHolder(), nullptr);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  EXPECT_EQ(layer.GetWidth(), 0);
  EXPECT_EQ(layer.GetHeight(), 0);
  // A second Destroy finds nothing created and reports false.
  EXPECT_FALSE(layer.Destroy());
}

TEST_F(WindowLayers, ResizeRepaintsBothExtentsAtOnceAndMoveOnlyWhileShown) {
  RecordingLayer layer(journal, "l");
  ASSERT_TRUE(layer.Create(100, 50, 200, 100, window.get()));
  window->updates.clear();
  ASSERT_TRUE(layer.Resize(150, 120, true));  // hidden, still repainted
  ASSERT_EQ(window->updates.size(), 1u);
  // The old extent {100, 50, 300, 150} and the new one {100, 50, 250, 170} are joined into a
  // single repaint, so the strip the narrower layer gives up is redrawn too.
  EXPECT_TRUE(Same(window->updates[0], {100, 50, 300, 170}));
  EXPECT_TRUE(Same(layer.GetRect(), {100, 50, 250, 170}));

  window->SetUpdateMethod(1);
  EXPECT_TRUE(layer.Move(10, 20, false));  // hidden: nothing queued
  EXPECT_TRUE(window->GetUpdateList().empty());
  EXPECT_TRUE(Same(layer.GetRect(), {10, 20, 160, 140}));
  layer.Show(false);
  // Empties the queue of what Show asked for, so that the single entry below comes from the move.
  window->FlushUpdateRect();
  EXPECT_TRUE(layer.Move(30, 10, false));
  ASSERT_EQ(window->GetUpdateList().size(), 1u);
  // Covers the old place {10, 20, 160, 140} and the new one {30, 10, 180, 130}.
  EXPECT_TRUE(Same(window->GetUpdateList()[0], {10, 10, 180, 140}));
}

}  // namespace

namespace {

// An own window that reports its hooks and its deletion.
class OwnWindow : public CHfcWindow {
public:
  // The flag belongs to the test and must outlive the window, since the destructor writes to it.
  OwnWindow(Journal& journal, bool* deleted) : m_journal(journal), m_deleted(deleted) {}
  ~OwnWindow() override { *m_deleted = true; }
  bool OnCreate() override { return createResult; }
  // The answer decides whether OnSystemClose goes on to destroy the window.
  bool OnClose() override { return m_journal.push_back("close"), allowClose; }
  void OnMoved(int x, int y) override { m_journal.push_back("moved " + At(x, y)); }
  void OnSizeChanged(int w, int h) override { m_journal.push_back("size " + At(w, h)); }
  bool OnTimer() override { return ++ticks, true; }

  bool createResult = true, allowClose = false;
  int ticks = 0;

private:
  Journal& m_journal;
  bool* m_deleted;
};

TEST_F(WindowLayers, OwnWindowsFollowTheirHooksAndGoWithTheirSystemWindow) {
  bool deleted = false;
  auto* refused = new OwnWindow(journal, &deleted);
  refused->createResult = false;
  EXPECT_FALSE(refused->Create("refused", 0, 0, 50, 50));
  EXPECT_EQ(refused->GetSystemWindow(), nullptr);
  // A refused Create leaves no system window, so Destroy fails and does not delete the object. The
  // test has to do that itself.
  EXPECT_FALSE(refused->Destroy());
  delete refused;

  deleted = false;
  // Must come from new, because a close that is allowed deletes the object.
  auto* own = new OwnWindow(journal, &deleted);
  ASSERT_TRUE(own->Create("own", 10, 20, 60, 40));
  EXPECT_FALSE(own->Create("again", 0, 0, 1, 1));
  EXPECT_EQ(own->GetWidth(), 60);
  RecordingLayer layer(journal, "l");
  ASSERT_TRUE(layer.Create(0, 0, 10, 10, own));
  layer.SetFocus(&layer);
  journal.clear();
  // These are the bounds the window was created with, so neither hook is called.
  own->OnSystemBoundsChanged(10, 20, 60, 40);
  own->OnSystemBoundsChanged(15, 20, 60, 40);  // moved only
  own->OnSystemBoundsChanged(15, 20, 70, 40);  // sized only
  EXPECT_EQ(journal, (Journal{"moved 15,20", "size 70,40"}));

  // Timers: a second SetTimer keeps the first; after KillTimer a new one starts.
  EXPECT_TRUE(own->SetTimer(100));
  EXPECT_TRUE(own->SetTimer(100));
  own->KillTimer();
  EXPECT_TRUE(own->SetTimer(50));

  journal.clear();
  EXPECT_FALSE(own->OnSystemClose());  // refused: the window stays
  EXPECT_NE(own->GetSystemWindow(), nullptr);
  own->allowClose = true;
  EXPECT_TRUE(own->OnSystemClose());  // destroyed and deleted
  EXPECT_TRUE(deleted);
  // The layer outlives its window and must have been let go. From here on own points to a deleted
  // object and may not be used.
  EXPECT_EQ(layer.GetParentWindow(), nullptr);
  EXPECT_EQ(journal, (Journal{"close", "close", "l removed"}));
}

}  // namespace
