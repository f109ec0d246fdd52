/*
 * Checks that nested log captures each keep the lines logged while they are alive.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"

using namespace eng;

TEST(Log, CapturesLinesByLevelWhileAttached) {
  {
    LogCapture outer;
    {
      LogCapture inner;
      LogWarning("Seviye bulunamadı: 12");
      LogError("bad file");
      EXPECT_TRUE(inner.Contains(LogLevel::Warning, "Seviye bulunamadı"));
      EXPECT_FALSE(inner.Contains(LogLevel::Info, "Seviye"));
      EXPECT_EQ(inner.Find(LogLevel::Error).size(), 1u);
    }
    LogInfo("after inner");
    // Two lines logged while inner was attached reached outer too, plus this one.
    EXPECT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines().back().level, LogLevel::Info);
  }
}
