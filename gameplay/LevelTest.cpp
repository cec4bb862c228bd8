/*
 * Registers the test script and defines its single waiting routine.
 */
#include "gameplay/LevelTest.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(LevelTest);

Routine LevelTest::TestCo() { co_await WaitForSeconds{2}; }
