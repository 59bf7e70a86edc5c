#include "platform/TestRunner.h"

#include <cstdlib>
#include <cstring>

bool UnderTestRunner() {
  const char* test = std::getenv("QUILLOMAR_TEST");
  return test != nullptr && std::strcmp(test, "1") == 0;
}
