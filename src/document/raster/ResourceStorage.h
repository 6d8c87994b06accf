// Where an image resource keeps its bytes; stored under the key "Storage" by name.
#pragma once

namespace tessaly::document {

enum class TdtpResourceStorage { None, External, Archive, Embedded };

} // namespace tessaly::document
