#include "platform/ConnectionEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/EnvironmentGuard.h"

namespace {

// Entries of the environment that set `name`.
int Entries(const std::string& name) {
  int count = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) count += std::string(*entry).rfind(name + "=", 0) == 0;
  return count;
}

// A setting the player made keeps its value, and is the only one of its name (a client library
// that walks the whole list takes the last it meets); the others are there for the call and gone
// after.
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
    EXPECT_EQ(Entries("QM_CONNECTION_OWN"), 1);
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(std::getenv("QM_CONNECTION_ADDED"), nullptr);
  EXPECT_STREQ(std::getenv("QM_CONNECTION_OWN"), "the player's");
}

}  // namespace
