// SPDX-License-Identifier: GPL-3.0-or-later
// The container of an OpenDocument file: a ZIP archive (made with libzip)
// whose first entry, "mimetype", holds the document's media type stored
// uncompressed and without extra fields, so that a program recognises the
// kind of document from its first bytes; then the manifest
// "META-INF/manifest.xml" listing every entry, then the entries, compressed.
#ifndef TAVLEN_PLAN_ODF_PACKAGE_H_
#define TAVLEN_PLAN_ODF_PACKAGE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavlen::plan {

struct PackageEntry {
  std::string path;       // inside the package, e.g. "content.xml"
  std::string mediaType;  // for the manifest, e.g. "text/xml"
  std::string bytes;
};

// The package of a document of media type `mediaType`
// ("application/vnd.oasis.opendocument.text") with `entries`, in
// `package`. False, with `error` saying why, when libzip fails.
bool MakeOdfPackage(std::string_view mediaType, const std::vector<PackageEntry>& entries,
                    std::string* package, std::string* error);

}  // namespace tavlen::plan

#endif  // TAVLEN_PLAN_ODF_PACKAGE_H_
