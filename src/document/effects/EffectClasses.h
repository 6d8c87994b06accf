// Registers every effect class by its stored class name (TdtpEffect first, not user-visible).
// Called once at start-up by every program that reads documents.
#pragma once

namespace tessaly::document {

void RegisterEffectClasses();

}  // namespace tessaly::document
