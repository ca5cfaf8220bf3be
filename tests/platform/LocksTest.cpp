/*
 * Checks the platform's mutex wrappers, their scope guards and the condition variable, from one
 * thread and under two. Tests that need a foreign owner share one helper, which parks a second
 * thread inside the lock while the checks run. Success is reported differently by type: ZWTMutex
 * gives true from Lock but 0 from Unlock, CHfcCriticalSection gives 0 from both, and CHfcMutex
 * gives true from both.
 */
#include "platform/CHfcCriticalSection.h"
#include "platform/ZWTMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Holds a lock on another thread until told to let go.
template <typename Lock, typename Unlock>
static void HoldOnOtherThread(Lock lock, Unlock unlock, const std::function<void()>& whileHeld) {
  // 1 once the holder owns the lock, 2 when it may let go. Both lock and unlock run on the holder,
  // since a mutex must be released by the thread that took it.
  std::atomic<int> stage{0};
  std::thread holder([&] {
    lock();
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    unlock();
  });
  while (stage != 1) std::this_thread::yield();
  whileHeld();
  stage = 2;
  holder.join();
}

TEST(ZWTMutex, SecondLockBySameThreadPerType) {
  // Error-checking reports the deadlock; recursive and default-attribute mutexes are
  // tested only where a second lock cannot hang.
  ZWTMutex errorChecking(1);
  EXPECT_TRUE(errorChecking.Lock());
  EXPECT_FALSE(errorChecking.Lock());
  EXPECT_EQ(errorChecking.Unlock(), 0);

  ZWTMutex recursive(2);
  EXPECT_TRUE(recursive.Lock());
  EXPECT_TRUE(recursive.Lock());
  EXPECT_EQ(recursive.Unlock(), 0);
  EXPECT_EQ(recursive.Unlock(), 0);
}

TEST(ZWTMutex, NormalKindsRefuseASecondTryBySameThread) {
  for (int type : {-1, 0, 3, 7}) {
    ZWTMutex m(type);
    EXPECT_TRUE(m.Lock());
    EXPECT_FALSE(m.Trylock()) << type;
    EXPECT_EQ(m.Unlock(), 0);
  }
}

TEST(ZWTMutex, TrylockFailsOnlyWhileAnotherThreadHoldsIt) {
  ZWTMutex m(3);
  HoldOnOtherThread([&] { m.Lock(); }, [&] { m.Unlock(); }, [&] { EXPECT_FALSE(m.Trylock()); });
  EXPECT_TRUE(m.Trylock());
  EXPECT_EQ(m.Unlock(), 0);
}

TEST(ZWTStMutexLock, GuardsLockTryAndReleaseForTheirScope) {
  ZWTMutex m(1);
  {
    ZWTStMutexLock guard(m, false);
    EXPECT_TRUE(guard.IsLocked());
    {
      // Destroyed in reverse order: the try guard gives the mutex up first, then this one can lock
      // it again.
      ZWTStMutexUnlock released(m);
      ZWTStMutexTrylock inner(m);
      EXPECT_TRUE(inner.IsLocked());
    }
    EXPECT_FALSE(m.Lock());  // taken back by ~ZWTStMutexUnlock: error-checking sees it held
  }
  EXPECT_TRUE(m.Trylock());
  m.Unlock();

  HoldOnOtherThread([&] { m.Lock(); }, [&] { m.Unlock(); },
                    [&] {
                      ZWTStMutexTrylock busy(m);
                      EXPECT_FALSE(busy.IsLocked());
                    });
}

TEST(ZWTCondition, WaitReleasesTheMutexUntilSignalled) {
  ZWTMutex m(3);
  ZWTCondition cond;
  bool ready = false;
  std::thread signaller([&] {
    ZWTStMutexLock guard(m, false);
    ready = true;
    EXPECT_EQ(cond.Broadcast(), 0);
  });
  // The flag is read and written only under the mutex. If the signaller finished first, the loop
  // never waits; it also absorbs spurious wake-ups.
  m.Lock();
  while (!ready) EXPECT_EQ(cond.Wait(m), 0);
  m.Unlock();
  signaller.join();
  EXPECT_EQ(cond.Signal(), 0);
}

TEST(CHfcCriticalSection, LockReturnsZeroButTryLockReturnsTrue) {
  CHfcCriticalSection cs;
  EXPECT_EQ(cs.Lock(), 0);
  EXPECT_EQ(cs.Lock(), 0);  // recursive
  EXPECT_TRUE(cs.TryLock());
  // Two locks and one successful try make three holds. With one left over, the holder thread below
  // would block and its stage never reach 1.
  EXPECT_EQ(cs.Unlock(), 0);
  EXPECT_EQ(cs.Unlock(), 0);
  EXPECT_EQ(cs.Unlock(), 0);
  HoldOnOtherThread([&] { cs.Lock(); }, [&] { cs.Unlock(); }, [&] { EXPECT_FALSE(cs.TryLock()); });
}

TEST(CHfcMutex, UsableOnlyBetweenCreateAndDestroy) {
  CHfcMutex m;
  EXPECT_FALSE(m.Destroy());
  ASSERT_TRUE(m.Create());
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Unlock());
  EXPECT_TRUE(m.Unlock());
  EXPECT_TRUE(m.Destroy());
  EXPECT_FALSE(m.Destroy());
}

TEST(XMutex, IsRecursiveOnceCreated) {
  XMutex m;
  EXPECT_FALSE(m.IsCreated());
  ASSERT_TRUE(m.Create());
  EXPECT_EQ(m.Lock(), 0);
  EXPECT_EQ(m.Lock(), 0);
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_EQ(m.Unlock(), 0);
}

TEST(Locks, CountersStayExactUnderContention) {
  CHfcCriticalSection cs;
  ZWTMutex zm(2);
  // Plain integers, so a lost increment shows: 2 threads times 20000 rounds must give exactly
  // 40000.
  long a = 0, b = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      cs.Lock();
      ++a;
      cs.Unlock();
      ZWTStMutexLock guard(zm, false);
      ++b;
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(a, 40000);
  EXPECT_EQ(b, 40000);
}
