#include "platform/ConnectionEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/EnvironmentGuard.h"

namespace {

// A setting the player made keeps its value; the others are there for the call and gone after.
TEST(ConnectionEnvironmentTest, AddsVariablesForTheCallOnlyAndLeavesThePlayersOwn) {
  const EnvironmentGuard added("QM_CONNECTION_ADDED"), own("QM_CONNECTION_OWN");
  unsetenv("QM_CONNECTION_ADDED");
  setenv("QM_CONNECTION_OWN", "the player's", 1);
  const char* const entries[] = {"QM_CONNECTION_ADDED=ours", "QM_CONNECTION_OWN=ours"};
  bool called = false;
  ConnectionEnvironment::Run(entries, [&] {
    called = true;
    EXPECT_STREQ(std::getenv("QM_CONNECTION_ADDED"), "ours");
    EXPECT_STREQ(std::getenv("QM_CONNECTION_OWN"), "the player's");
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(std::getenv("QM_CONNECTION_ADDED"), nullptr);
  EXPECT_STREQ(std::getenv("QM_CONNECTION_OWN"), "the player's");
}

}  // namespace
