// ZipArchive.cpp - one-entry zip archives through libzip's in-memory
// sources; nothing touches the disk.
#include "platform/ZipArchive.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace kyv {

namespace {

// zlib's fastest level: documents are mostly 10-byte reals, which the
// higher levels pack hardly better at several times the cost.
constexpr zip_uint32_t kDeflateLevel = 1;
constexpr std::size_t kInflateChunkBytes = 65536;

// The earliest time a zip entry can carry (DOS date 1980-01-01 00:00,
// local time as zip stores it).
std::time_t FixedEntryTime() {
  // tm_year counts from 1900, so 80 is 1980; the zeroed tm_mon is January. A tm_isdst of -1 lets
  // mktime work out daylight time itself.
  std::tm t{};
  t.tm_year = 80;
  t.tm_mday = 1;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// zip_discard closes without writing anything back, which suits archives opened only for reading.
struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct SourceCloser {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// Appends to `out`, which must come in empty because its size is compared with the declared one.
// After a failure it may hold part of the entry, so the callers clear it.
UnzipResult ReadEntry(zip_t* za, zip_uint64_t index, std::size_t limit,
                      std::vector<std::uint8_t>& out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, index, 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE)) {
    return UnzipResult::Damaged;
  }
  // An entry of exactly `limit` bytes still passes; a larger one is refused before anything is
  // inflated.
  if (st.size > limit) return UnzipResult::TooLarge;
  std::unique_ptr<zip_file_t, EntryCloser> file(
      zip_fopen_index(za, index, 0));
  if (!file) return UnzipResult::Damaged;
  std::vector<std::uint8_t> chunk(kInflateChunkBytes);
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
    if (n < 0) return UnzipResult::Damaged;
    if (n == 0) break;
    const auto got = static_cast<std::size_t>(n);
    // Tested before appending, so `out` never outgrows the declared size and the subtraction
    // cannot wrap. With 100 declared and 90 held, a chunk of 20 exceeds the 10 left and is
    // damaged.
    if (got > st.size - out.size()) return UnzipResult::Damaged;
    out.insert(out.end(), chunk.begin(), chunk.begin() + n);
  }
  // The data may also end early, which the loop alone would not notice.
  return out.size() == st.size ? UnzipResult::Unpacked : UnzipResult::Damaged;
}

// Learns the size by seeking to the end, then rewinds and reads everything in one call. Once
// opened, the source is closed on success and failure alike.
bool TakeSourceBytes(zip_source_t* src, std::vector<std::uint8_t>& out) {
  if (zip_source_open(src) != 0) return false;
  bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
  const zip_int64_t size = ok ? zip_source_tell(src) : -1;
  ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
  if (ok) {
    out.assign(static_cast<std::size_t>(size), 0);
    ok = zip_source_read(src, out.data(), out.size()) == size;
  }
  zip_source_close(src);
  return ok;
}

// Opens `archive` read-only with its consistency checked; null with
// `result` saying why.
zip_t* OpenArchive(std::span<const std::uint8_t> archive,
                   UnzipResult& result) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes. It does not copy them either, so they must stay
  // alive as long as the archive.
  zip_source_t* src =
      zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_error_fini(&error);
  if (!src) {
    result = UnzipResult::Failed;
    return nullptr;
  }
  zip_error_init(&error);
  zip_t* raw = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // Read before zip_error_fini clears the error. Running out of memory says nothing about the
  // archive, so it is reported as Failed and not as Damaged.
  const bool no_memory = zip_error_code_zip(&error) == ZIP_ER_MEMORY;
  zip_error_fini(&error);
  if (!raw) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(src);
    result = no_memory ? UnzipResult::Failed : UnzipResult::Damaged;
    return nullptr;
  }
  result = UnzipResult::Unpacked;
  return raw;
}

}  // namespace

UnzipResult UnzipFirstEntry(std::span<const std::uint8_t> archive,
                            std::size_t limit,
                            std::vector<std::uint8_t>& entry) {
  entry.clear();
  UnzipResult opened = UnzipResult::Damaged;
  std::unique_ptr<zip_t, ArchiveCloser> za(OpenArchive(archive, opened));
  if (!za) return opened;
  if (zip_get_num_entries(za.get(), 0) < 1) return UnzipResult::Damaged;
  const UnzipResult result = ReadEntry(za.get(), 0, limit, entry);
  if (result != UnzipResult::Unpacked) entry.clear();
  return result;
}

// Defined here so that the header needs no libzip types.
struct ZipEntryReader::Archive {
  std::unique_ptr<zip_t, ArchiveCloser> za;
};

ZipEntryReader::ZipEntryReader(std::span<const std::uint8_t> archive)
    : archive_(std::make_unique<Archive>()) {
  archive_->za.reset(OpenArchive(archive, status_));
}

// Must stand after the definition of Archive, since unique_ptr can only delete a complete type.
ZipEntryReader::~ZipEntryReader() = default;

bool ZipEntryReader::Has(std::string_view name) const {
  if (!archive_->za) return false;
  // libzip wants a terminated string, which a string_view does not promise.
  const std::string text(name);
  return zip_name_locate(archive_->za.get(), text.c_str(), 0) >= 0;
}

UnzipResult ZipEntryReader::Read(std::string_view name, std::size_t limit,
                                 std::vector<std::uint8_t>& entry) const {
  entry.clear();
  if (!archive_->za) return status_;
  const std::string text(name);
  const zip_int64_t index = zip_name_locate(archive_->za.get(), text.c_str(), 0);
  if (index < 0) return UnzipResult::Damaged;
  const UnzipResult result = ReadEntry(
      archive_->za.get(), static_cast<zip_uint64_t>(index), limit, entry);
  if (result != UnzipResult::Unpacked) entry.clear();
  return result;
}

bool ZipOneEntry(std::string_view entry_name,
                 std::span<const std::uint8_t> data,
                 std::vector<std::uint8_t>& archive) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceCloser> out(
      zip_source_buffer_create(nullptr, 0, 0, &error));
  zip_error_fini(&error);
  if (!out) return false;
  // The archive uses up one reference when it is closed or discarded. This second one keeps the
  // buffer alive so that the result can be read from it afterwards.
  zip_source_keep(out.get());
  zip_t* za = zip_open_from_source(out.get(), ZIP_TRUNCATE, nullptr);
  if (!za) {
    zip_source_free(out.get());  // drops the reference kept for the archive
    return false;
  }
  // The data is only referenced here and is read during zip_close, so it must stay valid until
  // then.
  zip_source_t* in = zip_source_buffer(za, data.data(), data.size(), 0);
  const std::string name(entry_name);
  const zip_int64_t index =
      in ? zip_file_add(za, name.c_str(), in, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    // Only a successful zip_file_add hands the source to the archive; before that it must be freed
    // here.
    if (in) zip_source_free(in);
    zip_discard(za);
    return false;
  }
  const auto i = static_cast<zip_uint64_t>(index);
  // zip_close comes last because it does the deflating and writing. If it fails, the archive is
  // still open, so the branch below can discard it whichever step failed.
  if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
      zip_file_set_mtime(za, i, FixedEntryTime(), 0) != 0 ||
      zip_close(za) != 0) {
    zip_discard(za);
    return false;
  }
  return TakeSourceBytes(out.get(), archive);
}

}  // namespace kyv
