// The start-up text bindings: every text exists, control names are unique, composed captions.
#include "lang/InterfaceTextBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessaly::lang {
namespace {

// Walks every binding once. Each bound text number must have a non-empty French text in the
// built-in table. Each pair of control name and property may appear only once, so one control can
// carry a caption and a hint but not two captions.
TEST(InterfaceTextBindings, EveryBoundTextExistsAndEveryControlIsBoundOnce)
{
    // Keyed on name and property together. emplace returns false in .second when the pair is
    // already present, which fails the check and prints the repeated control's name.
    std::set<std::pair<std::string, TextProperty>> seen;
    for (const InterfaceTextBinding& binding : InterfaceTextBindings()) {
        EXPECT_FALSE(UITextTable(binding.text, kFrench).empty()) << binding.objectName;
        EXPECT_TRUE(seen.emplace(std::string(binding.objectName), binding.property).second)
            << binding.objectName << " is bound twice";
    }
    // The count is fixed, so adding or removing a binding means updating this number.
    EXPECT_EQ(InterfaceTextBindings().size(), 169u);
    for (const InterfaceListBinding& list : InterfaceListBindings())
        for (int text : list.texts)
            EXPECT_FALSE(UITextTable(text, kFrench).empty()) << list.objectName;
}

TEST(InterfaceTextBindings, ExamplesFromTheWindow)
{
    // Returns the text number bound to a control's property, or 0 when nothing matches. Every
    // expected value below is at least 1, so a missing binding fails its comparison.
    const auto find = [](std::string_view name, TextProperty property) {
        for (const InterfaceTextBinding& binding : InterfaceTextBindings())
            if (binding.objectName == name && binding.property == property)
                return binding.text;
        return 0;
    };
    EXPECT_EQ(find("spcharge", TextProperty::Hint), 1);
    EXPECT_EQ(find("Lablargeur", TextProperty::Caption), 12);
    EXPECT_EQ(find("sbinfos", TextProperty::Caption), 4);
    EXPECT_EQ(find("labbdnupremiereetiquettepage", TextProperty::Caption), 21);
    EXPECT_EQ(find("sparriereplan", TextProperty::Hint), 39);
    EXPECT_EQ(find("mmettreenarriereplan", TextProperty::MenuItem), 39);
    EXPECT_EQ(find("labchamprecherche", TextProperty::Caption), 113);
    EXPECT_EQ(find("mmenuMultiligne1", TextProperty::MenuItem), 269);

    // Copies a list binding's text numbers into a vector for comparison, or returns an empty
    // vector when no list has that name.
    const auto list = [](std::string_view name) {
        for (const InterfaceListBinding& binding : InterfaceListBindings())
            if (binding.objectName == name)
                return std::vector<int>(binding.texts.begin(), binding.texts.end());
        return std::vector<int>{};
    };
    EXPECT_EQ(list("Combalignetexte"), (std::vector<int>{180, 181, 182}));
    EXPECT_EQ(list("cbtextetypespecial"), (std::vector<int>{235, 236}));
    EXPECT_EQ(list("combpositiontexte"), (std::vector<int>{134, 135, 136, 137, 138, 139}));
}

// Builds each key-generator caption in French and checks a few of them. It then switches the
// language to English and expects the first caption to come out in English, because the text is
// looked up in the current language on each call.
TEST(InterfaceTextBindings, KeyGeneratorCaptions)
{
    InterfaceLanguage language;
    language.SetLanguage(kFrench);
    std::map<std::string, std::string> captions;
    for (const ComposedLabelBinding& binding : KeyGeneratorLabelBindings())
        captions[std::string(binding.objectName)] = ComposedLabelText(binding, language);
    // The map is keyed on the object name, so a size of 13 also shows that the thirteen bindings
    // name distinct controls.
    EXPECT_EQ(captions.size(), 13u);
    EXPECT_EQ(captions["labvalean13"], "Valeur (12Chiffres)");
    EXPECT_EQ(captions["labresan8"], "R\xC3\xA9sultat (8Chiffres)");
    EXPECT_EQ(captions["labvalisbn"], "Valeur (9 Chiffres)");
    EXPECT_EQ(captions["labresisbn"], "ISBN R\xC3\xA9sultat (10Chiffres)");
    EXPECT_EQ(captions["labreseanisbn"], "EAN R\xC3\xA9sultat (13Chiffres)");
    language.SetLanguage(kEnglish);
    EXPECT_EQ(ComposedLabelText(KeyGeneratorLabelBindings()[0], language), "Value (12Digits)");
}

} // namespace
} // namespace tessaly::lang
