// TdtpEffect base, the effect registry, and TdtpEffectShape: the effect list, its undo records and
// running the effects over a cache bitmap.
#include "document/core/EffectShape.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/core/UndoText.h"
#include "document/core/UnknownContent.h"


#include <utility>
#include <vector>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpEffectShape)
TESSALY_REGISTER_SHAPE_CLASS(TdtpGroupShape)

namespace {

struct EffectClass {
    QString name;
    TdtpEffectFactory factory;
    bool userVisible;
};

std::vector<EffectClass>& EffectRegistry()
{
    static std::vector<EffectClass> registry;
    return registry;
}

std::unique_ptr<TdtpEffect> MakePlainEffect() { return std::make_unique<TdtpEffect>(); }

}  // namespace

bool RegisterEffectClass(const QString& name, TdtpEffectFactory factory, bool userVisible)
{
    // Each name may be registered only once, so the first registration of a name wins and a later
    // one returns false without replacing it.
    for (const EffectClass& entry : EffectRegistry())
        if (entry.name == name)
            return false;
    EffectRegistry().push_back({name, factory, userVisible});
    return true;
}

// Looks up by exact name in registration order; any name not registered yields the plain
// TdtpEffect factory rather than null.
TdtpEffectFactory FindEffectClass(const QString& name)
{
    for (const EffectClass& entry : EffectRegistry())
        if (entry.name == name)
            return entry.factory;
    return &MakePlainEffect;
}

// Unlike FindEffectClass, a non-empty unknown name other than "TdtpEffect" is not turned into a
// plain effect but into TdtpUnknownEffect, which keeps its class name.
std::unique_ptr<TdtpEffect> CreateEffect(const QString& name)
{
    for (const EffectClass& entry : EffectRegistry())
        if (entry.name == name)
            return entry.factory();
    // An effect of a class this version lacks is kept as it was read.
    if (name.isEmpty() || name == QLatin1String("TdtpEffect"))
        return MakePlainEffect();
    return std::make_unique<TdtpUnknownEffect>(name);
}

// Names come back in registration order, leaving out classes registered with userVisible false.
QStringList UserVisibleEffectClasses()
{
    QStringList names;
    for (const EffectClass& entry : EffectRegistry())
        if (entry.userVisible)
            names << entry.name;
    return names;
}

// ---- TdtpEffect ----

int TdtpEffect::Index() const { return FShape ? FShape->IndexOfEffect(this) : -1; }

// The record's name joins the effect's position and the parameter, e.g. changing Source of the
// effect at index 2 records "2.Source", which TdtpEffectShape::ExecuteCommand splits at the first
// dot. Without a shape nothing is recorded.
void TdtpEffect::RecordChange(const QString& name, const QString& oldValue)
{
    if (!FShape)
        return;
    FShape->RecordChange(ckEffectProperty, QString::number(Index()) + QLatin1Char('.') + name, oldValue);
}

void TdtpEffect::SetEnabled(bool value)
{
    // Setting the same value returns early, so no undo record and no cache refresh happen.
    if (value == FEnabled)
        return;
    // The record is made before the field changes so it holds the value to restore.
    RecordChange(QStringLiteral("Enabled"), UndoBoolText(FEnabled));
    FEnabled = value;
    Update();
    Refresh();
}

void TdtpEffect::SetSource(int value)
{
    if (value == FSource)
        return;
    RecordChange(QStringLiteral("Source"), QString::number(FSource));
    FSource = value;
    Update();
    Refresh();
}

// Called when an undo record is carried out; names match case-insensitively and go through the
// setters, so carrying out a record records its own way back. An unparsable Source value is
// ignored; other names do nothing here.
void TdtpEffect::ApplyProperty(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("Source"), Qt::CaseInsensitive) == 0) {
        if (const auto v = ParseUndoInt(value)) SetSource(int(*v));
    } else if (name.compare(QLatin1String("Enabled"), Qt::CaseInsensitive) == 0) {
        SetEnabled(ParseUndoBool(value));
    }
}

QString TdtpEffect::GetDisplayName() const
{
    // Class names longer than ten characters lose their first four and last six:
    // "TdtpShadowEffect" (16) gives mid(4, 6) = "Shadow". Shorter names come back whole.
    const QString name = ClassName();  // "TdtpShadowEffect" is shown as "Shadow"
    return name.size() > 10 ? name.mid(4, name.size() - 10) : name;
}

void TdtpEffect::Changed()
{
    if (FShape)
        FShape->InvalidateScreen();
}

// Drops and invalidates the cache as well as repainting, because an effect change alters the
// cached pixels, not just their place on screen.
void TdtpEffect::Refresh()
{
    if (!FShape)
        return;
    FShape->FreeCache();
    FShape->InvalidateCache();
    FShape->InvalidateScreen();
    FShape->Changed();
}

// ---- TdtpEffectShape ----

TdtpEffectShape::TdtpEffectShape() = default;
TdtpEffectShape::~TdtpEffectShape() = default;

TdtpEffect* TdtpEffectShape::Effects(int index) const
{
    if (index < 0 || index >= int(FEffects.size()))
        return nullptr;
    return FEffects[size_t(index)].get();
}

int TdtpEffectShape::IndexOfEffect(const TdtpEffect* effect) const
{
    for (size_t i = 0; i < FEffects.size(); ++i)
        if (FEffects[i].get() == effect)
            return int(i);
    return -1;
}

// Appends through InsertEffect, so the insertion is recorded for undo like any other; returns -1
// for a null effect.
int TdtpEffectShape::AddEffect(std::unique_ptr<TdtpEffect> effect)
{
    if (!effect)
        return -1;
    const int index = int(FEffects.size());
    InsertEffect(index, std::move(effect));
    return index;
}

void TdtpEffectShape::InsertEffect(int index, std::unique_ptr<TdtpEffect> effect)
{
    if (!effect || index < 0 || index > int(FEffects.size()))
        return;  // an invalid index frees the effect
    // The record stores only the index: undoing it deletes the effect at that index.
    if (Recording()) {
        auto command = std::make_unique<TdtpCommand>();
        command->Kind = ckEffectInserted;
        command->ShapeId = ShapeId();
        command->Data = UndoIndexData(index);
        RecordCommand(std::move(command));
    }
    // The raw pointer is taken before the move so the effect can be reached once the list owns it.
    TdtpEffect* raw = effect.get();
    FEffects.insert(FEffects.begin() + index, std::move(effect));
    raw->SetShape(this);
    raw->Refresh();
}

void TdtpEffectShape::DeleteEffect(int index)
{
    TdtpEffect* effect = Effects(index);
    if (!effect)
        return;
    // The record keeps the index, the effect's compact XML after it and its class name in
    // OldValue, which is everything ExecuteCommand needs to rebuild the effect.
    if (Recording()) {
        auto command = std::make_unique<TdtpCommand>();
        command->Kind = ckEffectRemoved;
        command->ShapeId = ShapeId();
        command->Data = UndoIndexData(index);
        command->Data.append(SaveEffectToString(*effect));
        command->Name = QStringLiteral("ClassName");
        command->OldValue = effect->ClassName();
        RecordCommand(std::move(command));
    }
    // The streams are listed while the effect still exists; the erase below destroys it.
    QStringList names;
    effect->ListArchiveStreams(names);
    if (Document())
        for (const QString& name : names)
            Document()->DeleteArchiveStream(name);
    FEffects.erase(FEffects.begin() + index);
    FreeCache();
    InvalidateCache();
    InvalidateScreen();
    Changed();
}

const QImage* TdtpEffectShape::EffectMask(int source, int askingIndex) const
{
    // -1 names the copy of the bitmap taken before any effect ran, set only during PostProcess.
    if (source == -1)
        return FOriginal;
    // Only an earlier effect's output can be read, e.g. effect 3 asking for source 1 gets effect
    // 1's kept output, or null if none was kept.
    if (source >= 0 && source < askingIndex) {
        const TdtpEffect* effect = Effects(source);
        return effect && !effect->KeptOutput.isNull() ? &effect->KeptOutput : nullptr;
    }
    return nullptr;  // a mask naming the effect itself or a later one is not available
}

bool TdtpEffectShape::NeedsMirror() const
{
    if (TdtpShape::NeedsMirror())
        return true;
    // Any enabled effect is enough to make the shape need a mirror, even when the base shape does
    // not.
    for (const auto& effect : FEffects)
        if (effect->Enabled())
            return true;
    return false;
}

void TdtpEffectShape::AdjustCurbs(float& left, float& top, float& bottom, float& right) const
{
    // Each effect widens the bounds in list order before the base shape adds its own.
    for (const auto& effect : FEffects)
        effect->AdjustCurbs(left, top, bottom, right);
    TdtpShape::AdjustCurbs(left, top, bottom, right);
}

void TdtpEffectShape::PostProcess(QImage& bitmap, const TDeviceContext& dc)
{
    // The first pass copies the unprocessed bitmap once, only if some effect reads source -1, and
    // marks every effect whose output a later effect reads.
    if (!FEffects.empty()) {
        QImage original;
        for (auto& effect : FEffects) {
            if (effect->Source() == -1 && original.isNull())
                original = bitmap.copy();
            if (effect->Source() >= 0)
                if (TdtpEffect* kept = Effects(effect->Source()))
                    kept->KeepOutput = true;
        }
        // FOriginal points at a local image, so it is reset to null before this block ends.
        FOriginal = original.isNull() ? nullptr : &original;
        for (auto& effect : FEffects) {
            if (effect->Enabled())
                effect->Apply(bitmap, dc);
            // The output is copied even when the effect is disabled, in which case it is the
            // bitmap as the earlier effects left it.
            if (effect->KeepOutput)
                effect->KeptOutput = bitmap.copy();
        }
        // The marks and copies are cleared so no kept output outlives this pass or keeps stale
        // pixels for the next one.
        for (auto& effect : FEffects) {
            effect->KeepOutput = false;
            effect->KeptOutput = QImage();
        }
        FOriginal = nullptr;
    }
    TdtpShape::PostProcess(bitmap, dc);
}

bool TdtpEffectShape::ExecuteCommand(const TdtpCommand& command)
{
    // Records for another shape, and kinds not handled here, go on to the base shape.
    if (command.ShapeId == ShapeId()) {
        switch (command.Kind) {
        case ckEffectInserted:
            // Undoing an insertion deletes the effect, and DeleteEffect records the removal as the
            // way back.
            DeleteEffect(UndoIndexFromData(command.Data));
            return true;
        case ckEffectRemoved: {
            std::unique_ptr<TdtpEffect> effect = CreateEffect(command.OldValue);
            TdtpEffect* raw = effect.get();
            const int index = UndoIndexFromData(command.Data);
            InsertEffect(index, std::move(effect));
            // An invalid index makes InsertEffect free the effect, so its saved state is loaded
            // only if the new effect really sits at that index; the XML starts after the four
            // bytes of the index prefix.
            if (Effects(index) == raw)
                LoadEffectFromString(*raw, command.Data.mid(4));
            return true;
        }
        case ckEffectProperty: {
            const int dot = command.Name.indexOf(QLatin1Char('.'));
            if (TdtpEffect* effect = Effects(command.Name.left(dot).toInt()))
                effect->ApplyProperty(command.Name.mid(dot + 1), command.OldValue);
            // The record counts as handled even if no effect is at the recorded index.
            return true;
        }
        default:
            break;
        }
    }
    return TdtpShape::ExecuteCommand(command);
}

void TdtpEffectShape::ListArchiveStreams(QStringList& names) const
{
    // Effects list their streams first, then the base shape adds its own.
    for (const auto& effect : FEffects)
        effect->ListArchiveStreams(names);
    TdtpShape::ListArchiveStreams(names);
}

void TdtpEffectShape::RenameArchiveStream(const QString& from, const QString& to)
{
    for (const auto& effect : FEffects)
        effect->RenameArchiveStream(from, to);
    TdtpShape::RenameArchiveStream(from, to);
}

}  // namespace tessaly::document
