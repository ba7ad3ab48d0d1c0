#include "formats/built_in/built_in_formats.h"

#include <benchmark/benchmark.h>

// The formats are registered before any benchmark runs, as every program does at start-up.
int main(int argc, char** argv)
{
    velmo::formats::registerBuiltInFormats();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
