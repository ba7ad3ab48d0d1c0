#include "formats/built_in/built_in_formats.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    velmo::formats::registerBuiltInFormats();
    return RUN_ALL_TESTS();
}
