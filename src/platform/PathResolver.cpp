// PathResolver.cpp - component-wise, ASCII case-insensitive resolution of
// stored paths, through queries on whole paths so that the process's current
// folder never has to change.
#include "platform/PathResolver.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/FixedText.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {
// A stored path split into its root and its components, with "." dropped
// and ".." folded into the component before it, as Windows reads paths.
// Leading ".." of a relative path are kept; above "/" they are dropped.
struct StoredPath {
  bool absolute = false;
  std::vector<std::string> components;
};
}  // namespace

static StoredPath SplitStored(std::string_view stored) {
  const std::string text = NormalizeSeparators(stored);
  StoredPath out;
  out.absolute = !text.empty() && text.front() == '/';
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    const bool can_fold =
        !out.components.empty() && out.components.back() != "..";
    if (name == ".." && can_fold) {
      out.components.pop_back();
      continue;
    }
    if (name == ".." && out.absolute) continue;
    out.components.push_back(std::move(name));
  }
  return out;
}

static bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The existing entry of `folder` named `name`: as spelled when present,
// else the smallest (byte order) name equal to it ignoring ASCII case.
static std::optional<fs::path> FindEntry(const fs::path& folder,
                                         const std::string& name) {
  fs::path exact = folder / name;
  if (Exists(exact)) return exact;
  if (name == "..") return std::nullopt;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string candidate = it->path().filename().string();
    if (!EqualsNoCase(candidate, name)) continue;
    if (best && *best <= candidate) continue;
    if (!Exists(it->path())) continue;  // a dangling link names nothing
    best = std::move(candidate);
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

static fs::path StartOf(const StoredPath& stored, const fs::path& base) {
  return stored.absolute ? fs::path("/") : base;
}

// Walks `count` components of `stored` from its start; nullopt at the first
// one that is missing.
static std::optional<fs::path> ResolvePrefix(const StoredPath& stored,
                                             const fs::path& base,
                                             std::size_t count) {
  fs::path current = StartOf(stored, base);
  for (std::size_t i = 0; i < count; ++i) {
    auto next = FindEntry(current, stored.components[i]);
    if (!next) return std::nullopt;
    current = std::move(*next);
  }
  return current;
}

}  // namespace kyv

std::string kyv::NormalizeSeparators(std::string_view stored) {
  std::string out(stored);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<fs::path> kyv::ResolveExisting(std::string_view stored,
                                             const fs::path& base) {
  const StoredPath split = SplitStored(stored);
  if (!split.absolute && split.components.empty()) {
    // Nothing stored (or only "." components) names the base itself.
    if (stored.empty() || !Exists(base)) return std::nullopt;
    return base;
  }
  return ResolvePrefix(split, base, split.components.size());
}

fs::path kyv::ResolveForWriting(std::string_view stored, const fs::path& base) {
  const StoredPath split = SplitStored(stored);
  if (split.components.empty()) return StartOf(split, base);
  // An existing file spelled in another case is replaced, not doubled.
  if (auto existing = ResolvePrefix(split, base, split.components.size())) {
    return *existing;
  }
  const std::size_t folder_count = split.components.size() - 1;
  fs::path folder;
  if (auto resolved = ResolvePrefix(split, base, folder_count)) {
    folder = std::move(*resolved);
  } else {
    folder = StartOf(split, base);
    for (std::size_t i = 0; i < folder_count; ++i) {
      folder /= split.components[i];
    }
  }
  return folder / split.components.back();
}
