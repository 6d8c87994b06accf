/*
 * Registers each effect class under the name its ClassName returns, building a temporary instance
 * only to read that name. Each class gets a factory that makes a new default instance. The plain
 * TdtpEffect is registered as not user-visible and the seven others as visible.
 */
#include "document/effects/EffectClasses.h"

#include "document/effects/ColorEffects.h"
#include "document/effects/GradientEffect.h"
#include "document/effects/ShadowEffect.h"
#include "document/effects/TextureEffect.h"

namespace tessaly::document {
namespace {

template <class T>
std::unique_ptr<TdtpEffect> MakeEffect()
{
    return std::make_unique<T>();
}

template <class T>
void Register(bool userVisible)
{
    RegisterEffectClass(T().ClassName(), &MakeEffect<T>, userVisible);
}

}  // namespace

void RegisterEffectClasses()
{
    Register<TdtpEffect>(false);
    Register<TdtpBrightContrEffect>(true);
    Register<TdtpHSLAdjustEffect>(true);
    Register<TdtpSepiaEffect>(true);
    Register<TdtpShadowEffect>(true);
    Register<TdtpGradientEffect>(true);
    Register<TdtpAlphaToColorEffect>(true);
    Register<TdtpTextureEffect>(true);
}

}  // namespace tessaly::document
