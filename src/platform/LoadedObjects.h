// LoadedObjects.h - the shared objects this process has loaded, as the
// dynamic loader lists them.
#pragma once

#include <filesystem>
#include <vector>

namespace kyv {

// The files of the loaded shared objects, in load order, each once: the
// program itself and objects without a file (the kernel's vDSO) are left
// out.
std::vector<std::filesystem::path> LoadedSharedObjects();

}  // namespace kyv
