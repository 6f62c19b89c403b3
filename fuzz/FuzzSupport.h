// FuzzSupport.h - what every fuzz target does around one input: a freshly
// started program, and a scratch folder of its own (in memory where the
// system has one) for the readers that only take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kyv {

class ScriptedServices;

// Replaces the shared area by a program just started: data from the
// source tree, settings in the scratch folder (never the user's), the
// scratch folder as working folder, a manual clock, services that answer
// every question with its first button and never ask a native library to
// load. The services are returned for the target to script.
ScriptedServices& StartFreshProgram();

// Makes `equations` the document's text and compiles it without solving,
// so that a reader finds its variables; a compile error is cleared.
void CompileFuzzDocument(const char* equations);

// The folder this process writes its inputs to, made on first use and
// removed when the process exits normally.
const std::filesystem::path& ScratchFolder();

// Writes `bytes` to `name` in the scratch folder, replacing what an
// earlier input left there; the file's path. Aborts when the folder cannot
// be written, since every later input would then test nothing.
std::filesystem::path PutScratchFile(std::string_view name,
                                     std::span<const std::uint8_t> bytes);

}  // namespace kyv

// The entry points libFuzzer (or the fallback driver) calls: once with
// the command line, then per input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);
