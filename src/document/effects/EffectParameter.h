// The common tail of an effect's parameter setter.
#pragma once

#include "document/core/EffectShape.h"

namespace tessaly::document {

// Stores `value` in `field` when it differs, recomputes the effect's tables and repaints the shape.
// Returns whether the value changed.
template <class T>
bool AssignParameter(TdtpEffect& effect, T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    effect.Update();
    effect.Refresh();
    return true;
}

// Parameter names compare without regard to case, as effect property records are named.
inline bool IsParameter(const QString& name, const char* key)
{
    return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

}  // namespace tessaly::document
