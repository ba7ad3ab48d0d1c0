#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace velmo::model {
class DocumentModel;
}

namespace velmo::bench {

/// The shared 1000-page DOCX the speed targets are measured on.
[[nodiscard]] std::string thousandPageDocumentPath();

/// Reads the 1000-page DOCX into `document`; false, with `state` skipped, when the shared folder
/// does not have it.
[[nodiscard]] bool loadThousandPageDocument(benchmark::State& state, model::DocumentModel& document);

} // namespace velmo::bench
