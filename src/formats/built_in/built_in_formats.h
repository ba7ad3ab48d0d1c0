#pragma once

namespace velmo::formats {

/// Registers every format this program reads or writes with DocumentFormatsRegistry, plain text
/// first, then DOCX. Programs call it once at start-up; further calls, from any thread, do nothing.
/// Here alone all formats meet, so that no format library depends on another.
void registerBuiltInFormats();

} // namespace velmo::formats
