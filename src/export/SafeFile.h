// Writing an export file so that a failure never leaves an empty or cut file behind: the bytes
// go to a temporary file in the target's folder, which replaces the target only once complete.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace tessaly::exporting {

// Writes `bytes` as `fileName`, replacing an existing file only when every byte reached the disk.
// Throws ExportError (the reason in its text); the target is then as it was before.
void WriteFileSafely(const QString& fileName, const QByteArray& bytes);

// The same for writers that need a path of their own (the PDF writer): `write` gets the path of
// a temporary file in the target's folder, fills it or throws; the file then replaces the target.
void WriteThroughTemporaryFile(const QString& fileName, const std::function<void(const QString& path)>& write);

// `image` in the Qt image format `format` ("png"), written safely as above.
void WriteImageSafely(const QString& fileName, const QImage& image, const char* format);

} // namespace tessaly::exporting
