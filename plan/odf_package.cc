// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/odf_package.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "plan/xml_writer.h"

namespace tavlen::plan {
namespace {

constexpr const char* kManifestNamespace = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// Builds the manifest XML: a root entry "/" with the package's media type and version 1.2, then
// one file-entry per element of `entries` in their order. The "mimetype" and manifest entries are
// not listed. An empty result comes from XmlWriter::Finish, and MakeOdfPackage turns it into an
// error.
std::optional<std::string> Manifest(std::string_view mediaType,
                                    const std::vector<PackageEntry>& entries) {
  XmlWriter xml;
  xml.Start("manifest:manifest");
  xml.Attribute("xmlns:manifest", kManifestNamespace);
  xml.Attribute("manifest:version", "1.2");
  xml.Empty("manifest:file-entry", {{"manifest:full-path", "/"},
                                    {"manifest:version", "1.2"},
                                    {"manifest:media-type", mediaType}});
  for (const PackageEntry& entry : entries) {
    xml.Empty("manifest:file-entry",
              {{"manifest:full-path", entry.path}, {"manifest:media-type", entry.mediaType}});
  }
  return xml.Finish();
}

// On every early return the archive is discarded, so nothing is written into the buffer. After a
// successful zip_close the handle is released instead.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Adds `bytes` (which must live until the archive is closed) as `path`.
bool AddEntry(zip_t* archive, const std::string& path, const std::string& bytes, bool stored,
              std::string* error) {
  // With freep 0, libzip neither copies nor frees `bytes`. It reads them when the archive is
  // closed, which is why they must outlive zip_close.
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) {
    *error = zip_strerror(archive);
    return false;
  }
  const zip_int64_t index = zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive takes the source only when zip_file_add succeeds. On failure it is still ours to
    // free.
    zip_source_free(source);
    *error = zip_strerror(archive);
    return false;
  }
  // `stored` is true only for "mimetype", so its bytes stay uncompressed; every other entry is
  // deflated.
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                               stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) < 0) {
    *error = zip_strerror(archive);
    return false;
  }
  return true;
}

}  // namespace

bool MakeOdfPackage(std::string_view mediaType, const std::vector<PackageEntry>& entries,
                    std::string* package, std::string* error) {
  const std::string mimetype(mediaType);
  const std::optional<std::string> manifest = Manifest(mediaType, entries);
  if (!manifest) {
    *error = "the manifest could not be written";
    return false;
  }

  zip_error_t zipError;
  zip_error_init(&zipError);
  std::unique_ptr<zip_source_t, SourceFreer> buffer(
      zip_source_buffer_create(nullptr, 0, 0, &zipError));
  if (buffer == nullptr) {
    *error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  // The archive takes a reference of its own and drops it when closed; the
  // buffer then still holds the archive's bytes.
  zip_source_keep(buffer.get());
  // ZIP_TRUNCATE starts an empty archive in the fresh in-memory buffer.
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError));
  if (archive == nullptr) {
    zip_source_free(buffer.get());  // the reference the archive did not take
    *error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  zip_error_fini(&zipError);

  // The order of the calls sets the order in the archive: mimetype first, then the manifest, then
  // the entries. The first failure returns with `error` already set by AddEntry.
  if (!AddEntry(archive.get(), "mimetype", mimetype, true, error) ||
      !AddEntry(archive.get(), "META-INF/manifest.xml", *manifest, false, error)) {
    return false;
  }
  for (const PackageEntry& entry : entries) {
    if (!AddEntry(archive.get(), entry.path, entry.bytes, false, error)) return false;
  }
  // zip_close reads every buffered entry and writes the finished archive into `buffer`. If it
  // fails, the handle is still open, and ArchiveCloser discards it.
  if (zip_close(archive.get()) < 0) {
    *error = zip_strerror(archive.get());
    return false;
  }
  archive.release();  // closed and freed by zip_close

  zip_source_t* source = buffer.get();
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The archive's bytes are read back from the buffer in one call sized by the stat. A missing
  // size counts as failure, as does a failed stat or open.
  if (zip_source_stat(source, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(source) < 0) {
    *error = zip_error_strerror(zip_source_error(source));
    return false;
  }
  package->assign(stat.size, '\0');
  const zip_int64_t read = zip_source_read(source, package->data(), stat.size);
  zip_source_close(source);
  // A short read would leave trailing zeros in `package`, so it is treated as a failure.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    *error = "the archive could not be read back from memory";
    return false;
  }
  return true;
}

}  // namespace tavlen::plan
