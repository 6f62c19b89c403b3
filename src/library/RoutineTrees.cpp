// RoutineTrees.cpp - the routine catalogues' trees.
#include "library/RoutineTrees.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/model/Globals.h"
#include "library/FuncInfoModel.h"
#include "library/LibraryLists.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The file-name part of a stored (Windows-1252) full name.
std::string FilePart(const std::string& name) {
  // Stored names are Windows-1252 while paths are handled here as UTF-8, so the name is converted
  // for the split and back again to compare with other stored names.
  if (name.empty()) return {};
  return Utf8ToCp1252(fs::path(Cp1252ToUtf8(name)).filename().string());
}

// Adds `node` below the first top-level node whose text is `file`, or at
// the top.
void Place(std::vector<RoutineTreeNode>& top, const std::string& file,
           RoutineTreeNode node) {
  for (RoutineTreeNode& parent : top) {
    // The comparison is exact, letter case included, and an empty file name matches no node, so
    // its routine lands at the top. With two nodes of the same text the first gets the routine.
    if (parent.Text != file || file.empty()) continue;
    parent.Children.push_back(std::move(node));
    return;
  }
  top.push_back(std::move(node));
}

// The help file beside `library`: its name with ".CHM" in any case.
std::string HelpBeside(const fs::path& library) {
  std::error_code ec;
  const std::string stem = UpperAscii(library.stem().string());
  // The folder is listed because names may differ in case on this file system. With `ec` passed, a
  // folder that cannot be opened gives an empty listing and so an empty result.
  for (const auto& entry : fs::directory_iterator(library.parent_path(), ec)) {
    const fs::path& p = entry.path();
    if (UpperAscii(p.stem().string()) == stem &&
        UpperAscii(p.extension().string()) == ".CHM")
      return Utf8ToCp1252(p.string());
  }
  return {};
}

}  // namespace

std::vector<const RoutineTreeNode*> TreeItems(
    const std::vector<RoutineTreeNode>& top) {
  // The pointers lead into `top` and its Children, so the list is good only until that tree is
  // changed or destroyed. Two levels are walked, as deep as the builders here nest.
  std::vector<const RoutineTreeNode*> items;
  for (const RoutineTreeNode& n : top) {
    items.push_back(&n);
    for (const RoutineTreeNode& c : n.Children) items.push_back(&c);
  }
  return items;
}

std::vector<RoutineTreeNode> BuildLibraryTree() {
  std::vector<RoutineTreeNode> top;
  for (const std::string& entry : UserLibraries().LibraryFileList) {
    if (entry.empty()) continue;
    const std::size_t tilde = entry.find('~');
    // An entry whose first '~' is its last character is left out; one inside the name, as in
    // "PROGRA~1.LIB", does not drop it.
    if (tilde != std::string::npos && tilde + 1 == entry.size()) continue;
    const std::size_t help = entry.find(kLibraryHelpSeparator);
    RoutineTreeNode node;
    // Without a separator `help` is npos, and substr then takes the whole entry.
    node.Text = FilePart(entry.substr(0, help));
    if (help != std::string::npos) {
      node.Data = -1;
      node.HelpPath = entry.substr(help + 1);
    }
    top.push_back(std::move(node));
  }
  // Sorting comes before the routines are placed: the files end up by name, while routines without
  // a file node follow them in table order.
  std::stable_sort(top.begin(), top.end(),
                   [](const RoutineTreeNode& a, const RoutineTreeNode& b) {
                     return CompareUpperAscii(a.Text, b.Text) < 0;
                   });
  const Globals& g = G();
  for (std::int32_t i = 1; i <= g.NFuncProcs; ++i) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(i)].get();
    if (r == nullptr || !r->FromLibrary || r->IsPrivate) continue;
    Place(top, FilePart(r->LibFileName), {r->Name, i, {}, {}});
  }
  for (std::size_t j = 1; j < g.BlockList.size(); ++j) {
    const BlockRec* b = g.BlockList[j].get();
    if (b == nullptr || !b->isExternal || b->NAlphaVar < 1 || b->isPrivate)
      continue;
    // The offset keeps block numbers clear of routine numbers: with an offset of 750, block 3 gets
    // 753 and routine 3 stays 3.
    Place(top, FilePart(b->inFileName),
          {b->Name, static_cast<std::int32_t>(j) + kMaxLibraryRoutines, {},
           {}});
  }
  return top;
}

std::vector<RoutineTreeNode> BuildExternalTree() {
  const ExternalRoutineLists& lists = G().External;
  std::vector<RoutineTreeNode> top;
  // Finds the full file name recorded for a library, functions before procedures, since HelpBeside
  // needs its folder. `dll` must be upper case; a library with no recorded routine gives an empty
  // string and so no help.
  const auto first_record = [&lists](const std::string& dll) -> std::string {
    for (const auto& f : lists.Functions)
      if (UpperAscii(FilePart(f.DLLFile)) == dll) return f.DLLFile;
    for (const auto& p : lists.Procedures)
      if (UpperAscii(FilePart(p.DLLFile)) == dll) return p.DLLFile;
    return {};
  };
  for (const std::string& dll : lists.DLLList) {
    RoutineTreeNode node;
    node.Text = FilePart(dll);
    const std::string file = first_record(UpperAscii(node.Text));
    if (!file.empty()) node.HelpPath = HelpBeside(fs::path(Cp1252ToUtf8(file)));
    if (!node.HelpPath.empty()) node.Data = -1;
    top.push_back(std::move(node));
  }
  struct Entry {
    // The added letter settles ties: a function and a procedure of the same name sort with the
    // function first.
    std::string key;  // name, then "F" or "P"
    std::int32_t data;
    // Points into the global lists, which stay unchanged while the tree is built.
    const ExternalRoutineBase* rec;
  };
  std::vector<Entry> entries;
  const auto n_functions = static_cast<std::int32_t>(lists.Functions.size());
  for (std::int32_t i = 0; i < n_functions; ++i)
    entries.push_back({lists.Functions[static_cast<std::size_t>(i)].Name + "F",
                       i + 1, &lists.Functions[static_cast<std::size_t>(i)]});
  // Procedures number on from the functions: with 3 functions, these have 1 to 3 and the first
  // procedure has 4. The numbers are fixed before sorting, so they still give the place in the
  // lists.
  for (std::size_t i = 0; i < lists.Procedures.size(); ++i)
    entries.push_back({lists.Procedures[i].Name + "P",
                       static_cast<std::int32_t>(i) + n_functions + 1,
                       &lists.Procedures[i]});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) {
                     return CompareUpperAscii(a.key, b.key) < 0;
                   });
  // Placing in sorted order is what leaves each library's children sorted; Place itself just
  // appends.
  for (const Entry& e : entries)
    Place(top, UpperAscii(FilePart(e.rec->DLLFile)),
          {e.rec->Name, e.data, {}, {}});
  return top;
}

}  // namespace kyv
