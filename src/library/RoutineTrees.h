// RoutineTrees.h - the trees of the library-routine and external-routine
// catalogues: the loaded files at the top, their routines below, every
// node with the data number the example, help and View Code act on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

struct RoutineTreeNode {
  std::string Text;
  // Library catalogue: < 0 a file with help, 0 a file, 1..750 routine d of
  // the routine table, above 750 block d - 750. External catalogue: < 0 a
  // library with help, 0 a library, 1..NKYVFunc function d, above it
  // procedure d - NKYVFunc - 1 (from 0).
  std::int32_t Data = 0;
  std::string HelpPath;  // a file node's help file, when Data < 0
  std::vector<RoutineTreeNode> Children;
};

// The nodes in the order a tree shows them, each parent before its
// children; item i of the view is element i.
std::vector<const RoutineTreeNode*> TreeItems(
    const std::vector<RoutineTreeNode>& top);

// Library files of LibraryFileList by name (those the library manager
// unloaded left out), the public library routines and modules under
// their file, or at the top when their file has no node.
std::vector<RoutineTreeNode> BuildLibraryTree();

// The libraries of DLLList in load order (a .CHM beside one gives it
// help), the external functions and procedures in name order under their
// library, or at the top (the built-in entries, single-routine files).
std::vector<RoutineTreeNode> BuildExternalTree();

}  // namespace kyv
