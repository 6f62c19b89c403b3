// DistributableBuild.cpp - the bundle of a distributable program.
#include "app/DistributableBuild.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "platform/BinaryIO.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "units/ConstantsFile.h"
#include "units/UnitsTable.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t(1) << 20;
// The stop request is looked at once per this many inverted bytes, so a long document can be
// interrupted without a poll on each byte.
constexpr std::size_t kStopPollBytes = 10000;
// A document holds the byte length of its equation text at offset 16, four bytes wide, and the
// text itself starts right after it at 20.
constexpr std::size_t kDocumentLengthOffset = 16;
constexpr std::size_t kDocumentTextOffset = 20;

// The result of fclose is dropped here, so a path that must know whether the last bytes reached
// the disk has to release the pointer and close the file itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno, so it must be called directly after the failing call, before another library call
// can change it.
int WriteError() { return errno == ENOSPC ? kIODiskFull : kIOCannotWrite; }

// Writes bytes at the end of `out`, keeping count of its position.
class Sink {
 public:
  Sink(std::FILE* out, std::int64_t start) : out_(out), pos_(start) {}
  void Put(std::span<const std::uint8_t> bytes) {
    // The first error sticks and turns later calls into no-ops, so a caller can write a run of
    // blocks and look at io() once. The position does not advance on a failed write.
    if (io_ != 0 || bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
      io_ = WriteError();
      return;
    }
    pos_ += static_cast<std::int64_t>(bytes.size());
  }
  void Put(const ByteWriter& w) { Put(w.bytes()); }
  // The position as a 32-bit offset field; a file past 2 GiB cannot hold
  // one.
  std::int32_t Offset() {
    // The value is clamped as well as the error set, so the caller can store it without a check
    // and find the failure in io() afterwards.
    if (pos_ > INT32_MAX) io_ = kIOCannotWrite;
    return static_cast<std::int32_t>(std::min<std::int64_t>(pos_, INT32_MAX));
  }
  int io() const { return io_; }
  void Fail(int io) {
    if (io_ == 0) io_ = io;
  }

 private:
  // Borrowed: the sink neither closes nor flushes it.
  std::FILE* out_;
  std::int64_t pos_;
  int io_ = 0;
};

std::string BareName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A document with the bytes of its equation text inverted; the stop
// request is polled as the bytes go by.
bool StoreDocument(Sink& sink, std::vector<std::uint8_t>& doc) {
  std::int64_t length = 0;
  // A document shorter than 20 bytes has no length field; length stays 0, the loop below does not
  // run, and the bytes are stored as they are.
  if (doc.size() >= kDocumentTextOffset) {
    std::uint32_t u = 0;
    // The length is little-endian, so it is built from the high byte down: bytes 10 27 00 00 (hex)
    // give 0x2710, or 10000.
    for (int k = 3; k >= 0; --k)
      u = (u << 8) | doc[kDocumentLengthOffset + static_cast<std::size_t>(k)];
    // The cast gives a value with the top bit set its negative meaning, which then counts as no
    // text.
    length = static_cast<std::int32_t>(u);
  }
  // The end never passes the document: with 120 bytes in all, a length of 50 ends at 70, while a
  // length of 500 is cut to 120. The sum is made in 64 bits so that a large length cannot
  // overflow.
  const std::size_t end =
      length <= 0 ? kDocumentTextOffset
                  : static_cast<std::size_t>(std::min<std::int64_t>(
                        static_cast<std::int64_t>(kDocumentTextOffset) + length,
                        static_cast<std::int64_t>(doc.size())));
  for (std::size_t k = kDocumentTextOffset; k < end; ++k) {
    // Inverting is its own reverse, so the same step restores the text. It changes the caller's
    // buffer in place.
    doc[k] = static_cast<std::uint8_t>(~doc[k]);
    // The first poll comes after the 10000th text byte, so a shorter text is stored without one.
    if ((k - kDocumentTextOffset) % kStopPollBytes == kStopPollBytes - 1) {
      CheckUserAbort();
      if (ErrorState().UserStop || IsError(kErrUserStop)) return false;
    }
  }
  // True means only that no stop was requested; a failed write stays in the sink for the caller to
  // find.
  sink.Put(doc);
  return true;
}

}  // namespace

// --- library folders --------------------------------------------------

void LibraryChoice::Fill(const std::vector<fs::path>& libraries,
                         bool uses_system_library) {
  Libraries = libraries;
  Items.clear();
  // The set puts the names in order and merges a folder found in several libraries into one item;
  // CopyChosenLibraries later goes back to each library for its share.
  std::set<std::string> names;
  for (const fs::path& library : libraries) {
    std::error_code ec;
    // A library that cannot be opened gives no entries and is passed over without an error.
    for (fs::directory_iterator it(library, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.starts_with('.') || !it->is_directory(ec)) continue;
      names.insert(name);
    }
  }
  for (const std::string& name : names) {
    LibraryItem item;
    item.Name = name;
    item.Checked = uses_system_library && UpperAscii(name) == "KYV_SYSTEM";
    Items.push_back(std::move(item));
  }
  // Counts folders only. Include appends its files behind them without changing it, so the items
  // from this index on are files.
  NDirectories = static_cast<int>(Items.size());
}

// Call it after Fill, which empties the list. Equal names are not merged here; when copied, the
// first one wins.
void LibraryChoice::Include(const std::vector<fs::path>& files) {
  for (const fs::path& file : files) {
    LibraryItem item;
    item.Name = file.filename().string();
    item.File = file;
    item.Checked = true;
    item.IsFolder = false;
    Items.push_back(std::move(item));
  }
}

int CopyDirectory(const fs::path& from, const fs::path& to) {
  // Compares the paths as written, so two spellings of one folder count as different.
  if (from == to) return 0;
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return IoErrorFromErrno(ec.value());
  for (fs::directory_iterator it(from, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& source = it->path();
    const std::string name = source.filename().string();
    // Hidden files are left out as well as hidden folders.
    if (name.starts_with('.')) continue;
    const fs::path target = to / name;
    std::error_code kind_ec;
    // The test follows symbolic links, so a linked folder is copied as a real one. An entry that
    // is neither a folder nor a regular file is skipped.
    if (it->is_directory(kind_ec)) {
      if (const int io = CopyDirectory(source, target); io != 0) return io;
    } else if (it->is_regular_file(kind_ec) && !fs::exists(target, kind_ec)) {
      std::error_code copy_ec;
      fs::copy_file(source, target, copy_ec);
      if (copy_ec) return IoErrorFromErrno(copy_ec.value());
    }
  }
  // The loop ends either at the last entry or on a reading error, and only ec tells them apart.
  // What was copied before an error stays in place.
  return ec ? IoErrorFromErrno(ec.value()) : 0;
}

int CopyChosenLibraries(const LibraryChoice& choice, const fs::path& userlib) {
  std::error_code ec;
  fs::create_directories(userlib, ec);
  if (ec) return IoErrorFromErrno(ec.value());
  for (const LibraryItem& item : choice.Items) {
    if (!item.Checked) continue;
    if (item.IsFolder) {
      // A folder of the same name in several libraries is merged, and earlier libraries win: if
      // the first two both hold a file A, the first one's copy stays and the second adds only what
      // is still absent.
      for (const fs::path& library : choice.Libraries) {
        const fs::path source = library / item.Name;
        if (!fs::is_directory(source, ec)) continue;
        if (const int io = CopyDirectory(source, userlib / item.Name); io != 0)
          return io;
      }
    } else {
      const fs::path target = userlib / item.Name;
      if (fs::exists(target, ec)) continue;
      fs::copy_file(item.File, target, ec);
      if (ec) return IoErrorFromErrno(ec.value());
    }
  }
  return 0;
}

// --- the program file -------------------------------------------------

int AppendDistributableData(std::FILE* out, std::int64_t start,
                            StandAloneRec& rec,
                            const std::vector<std::string>& refs,
                            int picture_kind, std::string* failed) {
  Sink sink(out, start);
  // Each offset is taken just before its block is written, so it names the block's first byte.
  // With a program copy of 5000000 bytes the references start at 5000000, and if they fill 120
  // bytes the units start at 5000120.
  rec.SetI32(kRecFileRefPosOffset, sink.Offset());
  ByteWriter refs_block;
  WriteFileRefBlock(refs_block, refs);
  sink.Put(refs_block);

  rec.SetI32(kRecUnitsPosOffset, sink.Offset());
  ByteWriter units;
  WriteStoredUnitList(units);
  sink.Put(units);

  rec.SetI32(kRecConstantsPosOffset, sink.Offset());
  ByteWriter constants;
  WriteStoredConstantList(constants);
  sink.Put(constants);

  rec.SetI32(kRecPicturePosOffset, sink.Offset());
  std::vector<std::uint8_t> picture;
  fs::path picture_file;
  // For a picture start-up the record's message text holds the name of the picture file.
  const std::string picture_name(TrimBlanksAndControls(rec.Message()));
  const bool has_picture =
      picture_kind >= kStartupBitmap && !picture_name.empty() &&
      FileFound(picture_name, picture_file) &&
      ReadWholeFile(picture_file, picture, kMaxDocumentFileBytes) == 0 &&
      !picture.empty();
  if (has_picture) {
    sink.Put(picture);
  } else {
    // Without a picture, or when it cannot be found or read, four zero bytes stand at the picture
    // offset and the build goes on; only documents are required to be readable.
    ByteWriter zero;
    zero.PutI32(0);
    sink.Put(zero);
  }

  // This is the number of slots, not of documents stored; an unused slot is known by its document
  // position of 0.
  rec.SetI16(kRecEntryCountOffset, kStandAloneEntries);
  bool stored = false;
  for (int i = 1; i <= kStandAloneEntries && sink.io() == 0; ++i) {
    const std::string name(TrimBlanksAndControls(rec.FileName(i)));
    // RunSetupOk uses the same test for an unused slot, so the two must change together.
    if (name.empty() || name.starts_with('-')) {
      rec.SetI32(EntryDocumentPosOffset(i), 0);
      continue;
    }
    fs::path file;
    std::vector<std::uint8_t> doc;
    int io = FileFound(name, file) ? 0 : kIOFileNotFound;
    if (io == 0) io = ReadWholeFile(file, doc, kMaxDocumentFileBytes);
    if (io != 0) {
      if (failed != nullptr) *failed = name;
      return io;
    }
    rec.SetI32(EntryDocumentPosOffset(i), sink.Offset());
    if (!StoreDocument(sink, doc)) return kErrUserStop;
    // Shortened only after the file was found by its full name. A record that has been through
    // here can no longer locate documents in other folders, which is why BuildBundle works on a
    // copy.
    rec.SetSlot(EntryFileNameOffset(i), BareName(name));
    stored = true;
  }
  // Tested before the missing document, so that a write error is not reported as -1. In both cases
  // the bytes already written stay in the file, and the caller has to discard it.
  if (sink.io() != 0) return sink.io();
  if (!stored) return -1;

  rec.SetI32(kRecDefaultsPosOffset, sink.Offset());
  ByteWriter defaults;
  WriteDefaultsFile(defaults);
  sink.Put(defaults);
  // The record can go out only now, when its last offset has been set; the marker after it ends
  // the file.
  sink.Put(rec.Bytes());
  ByteWriter marker;
  marker.PutI32(kDistributableMarker);
  sink.Put(marker);
  // Small blocks may still sit in the stream's buffer, so a full disk might show only at the
  // flush.
  if (sink.io() == 0 && std::fflush(out) != 0) sink.Fail(WriteError());
  return sink.io();
}

int WriteDistributableProgram(const fs::path& target, const fs::path& program,
                              StandAloneRec& rec,
                              const std::vector<std::string>& refs,
                              int picture_kind, std::string* failed) {
  errno = 0;
  FilePtr in(std::fopen(program.c_str(), "rb"));
  if (!in) return IoErrorFromErrno(errno);
  // The x makes the open fail when the target already exists instead of overwriting it.
  FilePtr out(std::fopen(target.c_str(), "wbx"));
  if (!out) return IoErrorFromErrno(errno);
  std::vector<std::uint8_t> chunk(kCopyChunk);
  std::int64_t size = 0;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in.get());
    if (n > 0 && std::fwrite(chunk.data(), 1, n, out.get()) != n)
      return WriteError();
    size += static_cast<std::int64_t>(n);
    // A short read means either the end or an error, which ferror separates below. A program of
    // exactly 2 MiB takes two full reads and a third of 0 bytes.
    if (n < chunk.size()) break;
  }
  if (std::ferror(in.get())) return kIODiskRead;
  // The appended data starts at this size and its offsets are signed 32-bit fields, so a larger
  // program cannot carry it.
  if (size > INT32_MAX) return kIOFileTooLarge;
  rec.SetI32(kRecProgramSizeOffset, static_cast<std::int32_t>(size));
  const int io = AppendDistributableData(out.get(), size, rec, refs,
                                         picture_kind, failed);
  if (io != 0) return io;
  // Released first so that the deleter does not close it again, and closed here because the last
  // write errors can appear at this point.
  if (std::fclose(out.release()) != 0) return WriteError();
  return 0;
}

// --- the bundle -------------------------------------------------------

bool IsBaseLibrary(std::string_view file_name) {
  static constexpr std::string_view kBase[] = {
      // C library and loader
      "ld-linux", "libc.so", "libm.so", "libpthread.so", "libdl.so",
      "librt.so", "libresolv.so", "libutil.so", "libmvec.so",
      // GL and EGL
      "libGL.so", "libGLX", "libGLdispatch.so", "libEGL", "libOpenGL.so",
      "libGLES", "libgbm.so", "libdrm.so",
      // X11, xcb and Wayland clients
      "libX", "libxcb", "libxkbcommon-x11.so", "libwayland-",
      // fonts
      "libfontconfig.so", "libfreetype.so"};
  // Compares beginnings, case-sensitively: "libX" takes in libX11.so.6 and libXext.so.6, while the
  // dot in "libc.so" keeps libcups.so.2 out.
  return std::any_of(std::begin(kBase), std::end(kBase),
                     [file_name](std::string_view base) {
                       return file_name.starts_with(base);
                     });
}

namespace {

// The Debian package of each file, read from the package lists.
std::map<fs::path, std::string> PackagesOf(const std::vector<fs::path>& files,
                                           const fs::path& info_folder) {
  // Maps each spelling under which a package list may name a file back to the path the caller
  // gave.
  std::map<std::string, fs::path> wanted;
  for (const fs::path& file : files) {
    std::error_code ec;
    std::vector<std::string> forms = {file.string()};
    // A list may name only the real file behind a symbolic link, so both paths are looked for. If
    // the path cannot be resolved, the given one is used alone.
    const fs::path real = fs::canonical(file, ec);
    if (!ec) forms.push_back(real.string());
    // On systems where /lib is a link to /usr/lib a list may use either form, so /lib/x.so is also
    // sought as /usr/lib/x.so and the reverse. The count is fixed beforehand because the loop
    // appends to the vector it reads; f must not be used after push_back, which may move the
    // strings.
    for (std::size_t k = 0, n = forms.size(); k < n; ++k) {
      const std::string& f = forms[k];
      forms.push_back(f.starts_with("/usr/") ? f.substr(4) : "/usr" + f);
    }
    for (const std::string& f : forms) wanted.emplace(f, file);
  }
  std::map<fs::path, std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(info_folder, ec), end;
       !ec && it != end && found.size() < files.size(); it.increment(ec)) {
    if (it->path().extension() != ".list") continue;
    std::ifstream list(it->path());
    // A list name can carry the architecture: libfoo1:amd64.list has the stem libfoo1:amd64, and
    // the part before the colon, libfoo1, is the package.
    std::string package = it->path().stem().string();
    package = package.substr(0, package.find(':'));
    for (std::string line; std::getline(list, line);) {
      const auto hit = wanted.find(line);
      // The first package to list a file keeps it. A file in no list is absent from the result and
      // gets no licence copied.
      if (hit != wanted.end()) found.emplace(hit->second, package);
    }
  }
  return found;
}

int CopyFileTo(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A file already there is kept and counts as success, so repeated names and packages do no harm.
  fs::copy_file(from, to, fs::copy_options::skip_existing, ec);
  return ec ? IoErrorFromErrno(ec.value()) : 0;
}

// The data folder without its library folders, which come as chosen.
int CopyDataFolder(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return IoErrorFromErrno(ec.value());
  for (fs::directory_iterator it(from, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // USERLIB is left out in any case of letters, but only at the top level; FillBundle then fills
    // a new one with the chosen folders.
    if (name.starts_with('.') || UpperAscii(name) == "USERLIB") continue;
    std::error_code kind_ec;
    int io = 0;
    if (it->is_directory(kind_ec)) {
      io = CopyDirectory(it->path(), to / name);
    } else if (it->is_regular_file(kind_ec)) {
      io = CopyFileTo(it->path(), to / name);
    }
    if (io != 0) return io;
  }
  return ec ? IoErrorFromErrno(ec.value()) : 0;
}

int WriteLauncher(const fs::path& file) {
  // Resolving $0 with readlink lets the launcher work through a symbolic link and from any current
  // folder. The :+ form adds the old library path with its colon only when it is not empty: /opt/x
  // gives lib:/opt/x, and an unset one gives just lib, since the loader would take an empty part
  // as the current folder.
  const std::string text =
      "#!/bin/sh\n"
      "here=$(dirname \"$(readlink -f \"$0\")\")\n"
      "LD_LIBRARY_PATH=\"$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\" "
      "QT_PLUGIN_PATH=\"$here/plugins\" "
      "exec \"$here/bin/kyv\" /n\n";
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closed before the test, because buffered text may fail to be written only on closing.
  out.close();
  if (!out) return kIOCannotWrite;
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                  ec);
  return ec ? IoErrorFromErrno(ec.value()) : 0;
}

bool IsInside(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return false;
  // Works on the text of the paths, without resolving links. Below /q/plugins,
  // /q/plugins/platforms/a.so becomes platforms/a.so and is inside; /q/lib/b.so becomes
  // ../lib/b.so and is not. An empty result means that no relative path exists.
  const fs::path relative = file.lexically_normal().lexically_relative(
      folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

// Whether `folder` is a bundle an earlier build made, which a new one may
// replace.
bool IsBundle(const fs::path& folder) {
  std::error_code ec;
  // For a folder Pump this asks for Pump/bin/kyv and the launcher Pump/Pump, so an unrelated
  // folder of that name is not replaced. A renamed bundle fails the test as well.
  return fs::is_directory(folder, ec) &&
         fs::is_regular_file(folder / "bin" / "kyv", ec) &&
         fs::is_regular_file(folder / folder.filename(), ec);
}

// Everything inside the bundle folder `root` being made.
int FillBundle(const fs::path& root, const std::string& name,
               StandAloneRec& rec, const std::vector<std::string>& refs,
               const LibraryChoice& choice, const BundleSources& sources,
               int picture_kind, std::string& failed_file) {
  std::error_code ec;
  for (const char* sub : {"bin", "lib", "plugins", "data", "licenses"}) {
    fs::create_directory(root / sub, ec);
    if (ec) return IoErrorFromErrno(ec.value());
  }
  // Set before each step so that the error message names what was being made; the call below puts
  // a document's name here instead when that cannot be read.
  failed_file = (root / "bin" / "kyv").string();
  int io = WriteDistributableProgram(root / "bin" / "kyv", sources.ProgramFile,
                                     rec, refs, picture_kind, &failed_file);
  if (io != 0) return io;
  // A file made by fopen has no execute permission, and the launcher could not start it.
  fs::permissions(root / "bin" / "kyv",
                  fs::perms::owner_exec | fs::perms::group_exec |
                      fs::perms::others_exec,
                  fs::perm_options::add, ec);

  std::vector<fs::path> copied;
  for (const fs::path& object : sources.SharedObjects) {
    const std::string file = object.filename().string();
    // Loaded plugins come with their folders, external routines with the
    // library folders.
    if (IsBaseLibrary(file) || file.find(".so") == std::string::npos ||
        IsInside(object, sources.QtPluginFolder)) {
      continue;
    }
    failed_file = (root / "lib" / file).string();
    if ((io = CopyFileTo(object, root / "lib" / file)) != 0) return io;
    // Only what really went into lib is looked up for licences later.
    copied.push_back(object);
  }
  if (!sources.QtPluginFolder.empty()) {
    for (const char* kind : {"platforms", "imageformats", "printsupport"}) {
      const fs::path from = sources.QtPluginFolder / kind;
      if (!fs::is_directory(from, ec)) continue;
      failed_file = (root / "plugins" / kind).string();
      if ((io = CopyDirectory(from, root / "plugins" / kind)) != 0) return io;
    }
  }
  failed_file = (root / "data").string();
  if (!sources.DataFolder.empty() &&
      (io = CopyDataFolder(sources.DataFolder, root / "data")) != 0) {
    return io;
  }
  // Comes after the data folder, which was copied without its own USERLIB, so this one holds only
  // what was chosen.
  if ((io = CopyChosenLibraries(choice, root / "data" / "USERLIB")) != 0)
    return io;
  for (const auto& [object, package] :
       PackagesOf(copied, sources.PackageInfoFolder)) {
    const fs::path copyright = sources.PackageDocFolder / package / "copyright";
    if (!fs::is_regular_file(copyright, ec)) continue;
    const fs::path to = root / "licenses" / package;
    fs::create_directory(to, ec);
    failed_file = to.string();
    if ((io = CopyFileTo(copyright, to / "copyright")) != 0) return io;
  }
  failed_file = (root / name).string();
  return WriteLauncher(root / name);
}

void ShowBuildError(int io, const fs::path& bundle, const std::string& file) {
  if (io == kErrUserStop) {
    ClearError();
    // StoreDocument tests both this flag and the error number, so either one left set would stop
    // the next build at its first poll.
    ErrorState().UserStop = false;
    ShowMessageDlg(GetMessageText(kErrUserStop), 0, /*sound=*/true);
    return;
  }
  SetError(kMsgBundleNotWritten, Utf8ToCp1252(bundle.string()),
           std::to_string(io), Utf8ToCp1252(file));
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  ClearError();
}

}  // namespace

int BuildBundle(const fs::path& bundle, const DistributableSetup& setup,
                const LibraryChoice& choice, const BundleSources& sources,
                int picture_kind) {
  // A bare name has an empty parent, and the temporary folder has to be made beside the bundle.
  const fs::path parent = bundle.parent_path().empty() ? fs::path(".")
                                                       : bundle.parent_path();
  const std::string name = bundle.filename().string();
  std::error_code ec;
  const bool replaces = fs::exists(bundle, ec);
  if (replaces && !IsBundle(bundle)) {
    SetError(kMsgBundleNameTaken, Utf8ToCp1252(bundle.string()));
    ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ClearError();
    return kIOAccessDenied;
  }
  if (!fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      ShowBuildError(IoErrorFromErrno(ec.value()), bundle, parent.string());
      return kIOPathNotFound;
    }
  }
  // The work folder is a sibling because a rename cannot cross file systems. mkdtemp replaces the
  // six X in this string itself, so Pump might become .Pump.part-a1B2c3.
  std::string pattern = (parent / ("." + name + ".part-XXXXXX")).string();
  errno = 0;
  if (mkdtemp(pattern.data()) == nullptr) {
    const int io = IoErrorFromErrno(errno);
    ShowBuildError(io, bundle, parent.string());
    return io;
  }
  const fs::path work(pattern);
  // mkdtemp makes the folder private; the bundle is for others to run.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // folder gets 0755.
  umask(mask);
  fs::permissions(work, static_cast<fs::perms>(0777 & ~mask), ec);
  // A copy, because the build fills in offsets and shortens names; the setup keeps its full paths
  // for another try.
  StandAloneRec rec = setup.Rec;
  std::string failed_file;
  int io = FillBundle(work, name, rec, setup.FileRefs, choice, sources,
                      picture_kind, failed_file);
  if (io == 0) {
    fs::path old;
    if (replaces) {
      // Reuses the unique ending of the work folder. The leading dot and ".part-" are 7
      // characters, so for Pump the ending starts at 4 + 7 = 11, and .Pump.part-a1B2c3 gives
      // .Pump.old-a1B2c3.
      old = parent / ("." + name + ".old-" + work.filename().string().substr(name.size() + 7));
      // A folder cannot be renamed onto one that is not empty, so the earlier bundle is moved
      // aside first. It is deleted only once the new one is in its place.
      fs::rename(bundle, old, ec);
      if (ec) io = IoErrorFromErrno(ec.value());
    }
    if (io == 0) {
      fs::rename(work, bundle, ec);
      if (ec) {
        // The error is taken before the earlier bundle is moved back, since that rename overwrites
        // ec.
        io = IoErrorFromErrno(ec.value());
        if (replaces) fs::rename(old, bundle, ec);
      } else if (replaces) {
        fs::remove_all(old, ec);
      }
    }
    failed_file = bundle.string();
  }
  if (io != 0) {
    fs::remove_all(work, ec);
    // No message is shown for -1; RunSetupOk answers it by turning to the file page with the error
    // sound.
    if (io != -1) ShowBuildError(io, bundle, failed_file);
  }
  return io;
}

SetupOutcome RunSetupOk(DistributableSetup& setup, const BuildHooks& hooks) {
  // OK on another page only turns to the start-up page; a build starts from there alone.
  if (setup.Page != SetupPage::Startup) {
    setup.SelectPage(SetupPage::Startup);
    return SetupOutcome::KeepOpen;
  }
  // A stop error left from before would end the new build at its first poll.
  ClearError();
  const ProgramNameCheck name = CheckProgramName(setup.ExeName);
  if (name.outcome == ProgramNameCheck::HasExtension) {
    ShowMessageDlg(GetMessageText(kMsgProgramNameExtension), 0,
                   /*sound=*/true);
    return SetupOutcome::KeepOpenOnName;
  }
  if (name.outcome == ProgramNameCheck::Refused) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    return SetupOutcome::KeepOpenOnName;
  }
  // Without this hook the web check is skipped and the build goes on.
  if (setup.Web && hooks.WebDescription && !hooks.WebDescription(setup))
    return SetupOutcome::Closed;
  int picture_kind = kStartupNone;
  if (setup.Startup == StartupChoice::Figure) {
    picture_kind = setup.PictureKind();
    if (picture_kind == kStartupNone) {
      PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
      return SetupOutcome::KeepOpenOnPicture;
    }
  }
  setup.GetFileInfo(setup.EntryNo);
  bool any_document = false;
  // Applies the slot test of AppendDistributableData early, so that a setup without documents is
  // refused before the library dialog and the copying.
  for (int i = 1; i <= kStandAloneEntries && !any_document; ++i) {
    const std::string file(TrimBlanksAndControls(setup.Rec.FileName(i)));
    any_document = !file.empty() && !file.starts_with('-');
  }
  if (!any_document) {
    setup.Page = SetupPage::FileInformation;
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    return SetupOutcome::KeepOpen;
  }
  // Stays empty when there is no dialog hook, and then no library folders are copied.
  LibraryChoice choice;
  if (hooks.ChooseLibraries) {
    auto chosen = hooks.ChooseLibraries(name.bundle);
    if (!chosen) return SetupOutcome::KeepOpen;
    choice = std::move(*chosen);
  }
  // Must come before BuildBundle, which takes its copy of the record from the setup.
  setup.FillRecord(picture_kind);
  const int io = BuildBundle(fs::path(Cp1252ToUtf8(name.bundle)), setup,
                             choice, hooks.Sources, picture_kind);
  if (io == -1) {
    setup.Page = SetupPage::FileInformation;
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    return SetupOutcome::KeepOpen;
  }
  // BuildBundle has already shown its message, so a failure just leaves the dialog open.
  return io == 0 ? SetupOutcome::Built : SetupOutcome::KeepOpen;
}

}  // namespace kyv
