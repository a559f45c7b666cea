// Work spread over child processes: each result comes back at its own index,
// whatever the number of workers, and a child that does not end normally gives none.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/platform.h"

namespace {

TEST(Children, ResultsKeepTheirIndexAndAFailedChildGivesNone) {
  for (size_t workers : {size_t(1), size_t(3), size_t(0)}) {
    const auto results = platform::run_in_children(7, workers, [](size_t i) {
      if (i == 4) std::raise(SIGKILL);
      return std::string(i * 3000, char('a' + i));  // larger than some pipe writes
    });
    ASSERT_EQ(results.size(), 7u) << workers;
    for (size_t i = 0; i < results.size(); ++i) {
      if (i == 4) {
        EXPECT_FALSE(results[i].has_value()) << workers;
        continue;
      }
      ASSERT_TRUE(results[i].has_value()) << i << " " << workers;
      EXPECT_EQ(*results[i], std::string(i * 3000, char('a' + i))) << i << " " << workers;
    }
  }
  EXPECT_TRUE(platform::run_in_children(0, 2, [](size_t) { return std::string("x"); }).empty());
}

}  // namespace
