// Built twice: against j7_platform (plug-in texts) and j7_platform_host (J7_EXPECT_HOST_TEXTS).
#include "platform/ZWTException.h"
#include "platform/ZWTMutex.h"

#include <gtest/gtest.h>

#ifdef J7_EXPECT_HOST_TEXTS
// The two builds word the same errors differently, so the texts that depend on the library sit
// here and the tests compare against whichever pair was compiled in.
constexpr const char* kNullText = "cfStr is null";
constexpr const char* kOsText = "MacOSException error code=-50";
#else
constexpr const char* kNullText = "cfStr is NULL";
constexpr const char* kOsText = "MacOS Error ID=-50";
#endif

TEST(ZWTException, MessagesOfEachKind) {
  // Held by value as the base class, so each derived object is sliced on its way in. what() must
  // still give the derived text, which therefore has to live in the base part.
  struct Case {
    ZWTException thrown;
    const char* message;
  };
  const Case cases[] = {
      {ZWTException(), "ZWTException"},
      {ZWTException(nullptr, nullptr), ""},
      {ZWTException("text", nullptr), "text"},
      {ZWTNullException("cfStr", nullptr), kNullText},
      {ZWTIfNotException("result == 0", nullptr), "(result == 0) is not"},
      {ZWTMacOSException(-50, nullptr), kOsText},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.thrown.what(), c.message);
}

TEST(ZWTException, NullNamesGiveEmptyPartsNotCrashes) {
  EXPECT_STREQ(ZWTIfNotException(nullptr, nullptr).what(), "() is not");
  // The wording after the name depends on the build, so only the name is checked: a space at
  // position 0 means the part before it is empty.
  std::string name = ZWTNullException(nullptr, nullptr).what();
  EXPECT_EQ(name.find(' '), 0u);
}

TEST(ZWTException, ErrorMessageIsKeptApartFromTheMessage) {
  std::string out = "old";
  EXPECT_EQ(ZWTException("m", nullptr).getErrorMessage(out), "");
  // Comparing addresses shows that the caller's own string is returned, not a copy. The line
  // before has already replaced "old" with an empty text.
  EXPECT_EQ(&ZWTMacOSException(1, "detail").getErrorMessage(out), &out);
  EXPECT_EQ(out, "detail");
}

TEST(ZWTException, CaughtThroughTheBaseKeepsCodeAndText) {
  try {
    throw ZWTMacOSException(-50, nullptr);
  } catch (const ZWTException& e) {
    EXPECT_STREQ(e.what(), kOsText);
    EXPECT_EQ(dynamic_cast<const ZWTMacOSException&>(e).GetErrorCode(), -50);
  }
}

TEST(ZWTException, OsCodeIsSigned32Bit) {
  // 0xFFFFFFCE is 2^32 - 50. In a 64-bit long it is the positive 4294967246, and becomes -50 only
  // when cut to 32 signed bits.
  ZWTMacOSException e(0xFFFFFFCEL, nullptr);  // -50 as an unsigned 32-bit status
  EXPECT_EQ(e.GetErrorCode(), -50);
}

TEST(ZWTMutex, EveryTypeBuildsWithoutThrowing) {
  for (int type : {-1, 0, 1, 2, 3, 7}) EXPECT_NO_THROW(ZWTMutex m(type)) << type;
}
