#include <gtest/gtest.h>

#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "state/GameIdentity.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GameIdentity::Apply();
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    return RUN_ALL_TESTS();
}
