#include "tools/velmo_commands.h"

#include "formats/built_in/built_in_formats.h"

#include <iostream>

int main(int argc, char** argv)
{
    velmo::formats::registerBuiltInFormats();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return static_cast<int>(velmo::tools::runVelmo(arguments, std::cout, std::cerr));
}
