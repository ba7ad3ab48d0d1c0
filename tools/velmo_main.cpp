#include "tools/velmo_commands.h"

#include "formats/built_in/built_in_formats.h"

#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

/// One run converts or draws one document and ends: memory freed on the way is better kept for
/// the next page than handed back to the system and asked for again, which costs a third of the
/// time of drawing a long document. Large blocks come from the heap too, for the same reason.
void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    velmo::formats::registerBuiltInFormats();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return static_cast<int>(velmo::tools::runVelmo(arguments, std::cout, std::cerr));
}
