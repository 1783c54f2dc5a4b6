#pragma once

// PEM files of the TLS settings.

#include <QString>
#include <string>

namespace ztransport {

// The whole file; throws Exception naming the file when it cannot be read.
std::string ReadTlsFile(const QString& path);

} // namespace ztransport
