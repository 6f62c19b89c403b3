// PathResolver.h - turns the "\"-separated, case-insensitive paths that
// documents and settings store into paths of this file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kyv {

// `stored` with every "\" turned into "/". A drive prefix such as "C:" is
// kept as text (it names nothing on Linux).
std::string NormalizeSeparators(std::string_view stored);

// The existing file or folder that `stored` names, relative paths taken from
// `base`: each component is used as spelled when it exists, else the one
// entry of its folder that equals it ignoring ASCII case (the first in
// name order when several do). nullopt when some component is missing.
std::optional<std::filesystem::path> ResolveExisting(
    std::string_view stored, const std::filesystem::path& base);

// Where `stored` should be written: the existing file it names (found as
// above), else the resolved folder part joined with the file name as
// spelled.
std::filesystem::path ResolveForWriting(std::string_view stored,
                                        const std::filesystem::path& base);

}  // namespace kyv
