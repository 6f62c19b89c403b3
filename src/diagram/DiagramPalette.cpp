// DiagramPalette.cpp - the palette's folders, files and paste.
#include "diagram/DiagramPalette.h"

#include <algorithm>
#include <array>
#include <memory>
#include <system_error>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramForm.h"
#include "platform/FixedText.h"
#include "plots/render/PlotPictures.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Finds the picture files a palette can offer and turns a chosen one into a Diagram object.
// ReadPaletteFolders scans the roots once into a PaletteFolders; PaletteFiles then takes an index
// into its Captions and lists the files behind it, reading the disk anew. Both go through Entries,
// which filters and sorts one folder level. PastePalettePicture stands apart: it works on bytes
// already read and adds to the shared form state, with the undo copy taken before the change.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The entries of `folder` that `keep` accepts, by name without case.
template <class Keep>
std::vector<fs::path> Entries(const fs::path& folder, Keep keep) {
  std::vector<fs::path> out;
  std::error_code ec;
  // An unreadable folder or a failed step ends the walk without an exception, and the entries
  // found so far are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (keep(it->path())) out.push_back(it->path());
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    return UpperAscii(a.filename().string()) < UpperAscii(b.filename().string());
  });
  return out;
}

}  // namespace

PaletteFolders ReadPaletteFolders(const std::vector<fs::path>& roots) {
  PaletteFolders f;
  // This first caption has no sub-folder of its own, so Captions is one longer than SubFolders and
  // caption k belongs to SubFolders[k - 1].
  f.Captions.emplace_back(kPaletteAllFolders);
  for (const fs::path& root : roots) {
    const auto palettes = Entries(root, [](const fs::path& p) {
      return UpperAscii(p.filename().string()) == "PALETTE" && IsFolder(p);
    });
    for (const fs::path& palette : palettes) {
      f.Palettes.push_back(palette);
      for (const fs::path& sub : Entries(palette, [](const fs::path& p) {
             return !p.filename().string().starts_with('.') && IsFolder(p);
           })) {
        f.SubFolders.push_back(sub);
        f.Captions.push_back("..\\" + sub.filename().string());
      }
    }
  }
  return f;
}

bool IsPaletteFile(const fs::path& file) {
  static constexpr std::array<std::string_view, 5> kKinds = {".BMP", ".EMF", ".JPG",
                                                             ".WMF", ".PNG"};
  // The cut works both ways: ".jpeg" becomes ".JPE" and is refused, while ".pngx" becomes ".PNG"
  // and is accepted.
  const std::string ext = UpperAscii(file.extension().string()).substr(0, 4);
  return std::find(kKinds.begin(), kKinds.end(), ext) != kKinds.end();
}

std::vector<fs::path> PaletteFiles(const PaletteFolders& folders, std::size_t choice) {
  std::vector<fs::path> shown;
  if (choice == 0) {
    shown = folders.Palettes;
    shown.insert(shown.end(), folders.SubFolders.begin(), folders.SubFolders.end());
  } else if (choice <= folders.SubFolders.size()) {
    shown.push_back(folders.SubFolders[choice - 1]);
  }
  std::vector<fs::path> files;
  for (const fs::path& folder : shown) {
    const auto found = Entries(folder, [](const fs::path& p) {
      std::error_code ec;
      return fs::is_regular_file(p, ec) && IsPaletteFile(p);
    });
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

DiagramObjectRec* PastePalettePicture(std::int32_t window_no, DiagramClientSize client,
                                      std::vector<std::uint8_t> bytes,
                                      std::int32_t width, std::int32_t height,
                                      bool keep_size) {
  if (bytes.empty() || width <= 0 || height <= 0 ||
      PictureKindOf(bytes) == PictureKind::Unknown)
    return nullptr;
  // Taken after the checks, so a refused picture leaves no undo copy, and before the object list
  // grows, so the copy holds the list without the new object.
  MakeBackup(window_no, client);
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PMeta;
  o->WindowNo = window_no;
  o->LineNo = 1;
  o->AspectRatio = 1.0L;
  // The size is read before the bytes are moved away in the next line.
  o->aMetaSize = static_cast<std::int32_t>(bytes.size());
  o->aMeta = std::move(bytes);
  o->aMetaWidth = width;
  o->aMetaHeight = height;
  o->theRect = RectToSmallRect(PastedPictureRect(width, height, client, keep_size));
  o->Selected = true;
  DiagramObjectRec* made = o.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  MarkChanged(StatusReason::DiagramEdited);
  return made;
}

}  // namespace kyv
