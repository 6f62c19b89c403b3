// DistributableBuild.h - making a distributable program: a bundle folder
// with a launcher, the program file carrying its documents, settings and
// record at its end, the shared objects and Qt plugins it runs with, the
// data folder with the chosen library folders, and the libraries' licences.
// The bundle is made in a temporary sibling folder and appears only whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DistributableSetup.h"

namespace kyv {

// Messages of the builder.
inline constexpr int kMsgProgramNameExtension = 420;
inline constexpr int kMsgBundleNameTaken = 1990;
inline constexpr int kMsgBundleNotWritten = 1991;

// The library folders offered for copying and files added to them (the
// "Notice!" dialog without its widgets).
struct LibraryItem {
  std::string Name;  // a folder name, or an included file's name
  std::filesystem::path File;  // an included file
  bool Checked = false;
  bool IsFolder = true;
};

class LibraryChoice {
 public:
  // The sub-folders of each of `libraries` (names not beginning with ".",
  // each once, in name order); KYV_SYSTEM checked when
  // `uses_system_library`.
  void Fill(const std::vector<std::filesystem::path>& libraries,
            bool uses_system_library);
  // Files added to the list, checked.
  void Include(const std::vector<std::filesystem::path>& files);

  std::vector<std::filesystem::path> Libraries;
  std::vector<LibraryItem> Items;
  int NDirectories = 0;
};

// Copies `from` into `to`: files not there yet, sub-folders whose names do
// not begin with "." recursively; nothing when both are the same. 0, or
// the input/output error number.
[[nodiscard]] int CopyDirectory(const std::filesystem::path& from,
                                const std::filesystem::path& to);
// The checked folders (from every library folder that has one of that
// name) and files into `userlib`. 0, or the input/output error number.
[[nodiscard]] int CopyChosenLibraries(const LibraryChoice& choice,
                                      const std::filesystem::path& userlib);

// Whether a shared object belongs to the base every target must bring
// itself: the C library and loader, GL and EGL, X11, xcb and Wayland
// clients, fontconfig and freetype.
[[nodiscard]] bool IsBaseLibrary(std::string_view file_name);

// What the bundle is made from.
struct BundleSources {
  std::filesystem::path ProgramFile;
  std::vector<std::filesystem::path> SharedObjects;
  std::filesystem::path QtPluginFolder;  // empty: no plugins
  std::filesystem::path DataFolder;      // empty: no data
  std::filesystem::path PackageInfoFolder{"/var/lib/dpkg/info"};
  std::filesystem::path PackageDocFolder{"/usr/share/doc"};
};

// Appends to `out` (positioned at `start`, the size of the program copy
// already there) the blocks, documents, defaults, record and marker of a
// distributable program. `rec` is filled with the offsets; entries'
// names become bare file names. 0; the input/output error; or -1 when no
// document was stored. A document that cannot be read names itself in
// `failed`.
[[nodiscard]] int AppendDistributableData(std::FILE* out, std::int64_t start,
                                          StandAloneRec& rec,
                                          const std::vector<std::string>& refs,
                                          int picture_kind,
                                          std::string* failed = nullptr);

// Writes the program file `target`: `program` copied whole, then the
// appended data. 0, -1 (no document) or the input/output error.
[[nodiscard]] int WriteDistributableProgram(const std::filesystem::path& target,
                                            const std::filesystem::path& program,
                                            StandAloneRec& rec,
                                            const std::vector<std::string>& refs,
                                            int picture_kind,
                                            std::string* failed = nullptr);

// What OK of the setup dialog led to.
enum class SetupOutcome {
  KeepOpen,        // a refusal was shown; the dialog stays
  KeepOpenOnName,  // ... with "EXE Name" selected
  KeepOpenOnPicture,
  Closed,  // the web check failed after showing its message
  Built,
};

struct BuildHooks {
  BundleSources Sources;
  // The "Notice!" dialog for the program's name; nothing when cancelled.
  std::function<std::optional<LibraryChoice>(const std::string&)>
      ChooseLibraries;
  // The web check and description; false closes the dialog.
  std::function<bool(DistributableSetup&)> WebDescription;
};

// OK of the setup dialog: the order of the third page applied, the name
// checked, the libraries chosen and the bundle built.
SetupOutcome RunSetupOk(DistributableSetup& setup, const BuildHooks& hooks);

// Makes the bundle folder `bundle` (the path without extension) from the
// setup's record and `choice`. 0 when whole; otherwise nothing is left on
// disk, the message has been shown, and -1 means no document.
[[nodiscard]] int BuildBundle(const std::filesystem::path& bundle,
                              const DistributableSetup& setup,
                              const LibraryChoice& choice,
                              const BundleSources& sources, int picture_kind);

}  // namespace kyv
