// LoadedObjects.cpp - the loader's list through dl_iterate_phdr.
#include "platform/LoadedObjects.h"

#include <link.h>

#include <algorithm>
#include <string>

namespace kyv {

static int CollectObject(dl_phdr_info* info, std::size_t /*size*/,
                         void* data) {
  auto& list = *static_cast<std::vector<std::filesystem::path>*>(data);
  const char* name = info->dlpi_name;
  // The program itself comes first with an empty name; the vDSO has a
  // name but no file.
  if (name == nullptr || name[0] != '/') return 0;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return 0;
  const std::filesystem::path file(name);
  if (std::find(list.begin(), list.end(), file) == list.end())
    list.push_back(file);
  return 0;
}

std::vector<std::filesystem::path> LoadedSharedObjects() {
  std::vector<std::filesystem::path> list;
  dl_iterate_phdr(CollectObject, &list);
  return list;
}

}  // namespace kyv
