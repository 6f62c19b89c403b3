// HeapPages.h - the heap in large pages: a model of many thousand
// equations touches tens of megabytes of new heap, and where a page fault
// is dear (virtual machines) the faults of its small pages cost more than
// the compile.
#pragma once

namespace kyv {

// Called once at the start of a program, before the heap grows much: the
// heap grows in steps of 128 MiB that the kernel may back with large pages
// (where transparent huge pages are offered on request). Without that
// offer it changes nothing but the step.
void UseLargeHeapPages();

}  // namespace kyv
