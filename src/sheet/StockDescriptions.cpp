// The descriptions most templates use, so that a French search finds them too.
#include "sheet/StockDescriptions.h"

#include "sheet/TextCase.h"

#include <utility>

namespace tessaly::sheet {
namespace {

// Pairs of English and French descriptions; two English texts may share one French one, as
// "Elliptical labels" and "Oval labels" do.
constexpr std::pair<std::string_view, std::string_view> Descriptions[] = {
    {"Rectangular labels", "Étiquettes rectangulaires"},
    {"Rounded rectangular labels", "Étiquettes rectangulaires à coins arrondis"},
    {"CD/DVD labels", "Étiquettes CD/DVD"},
    {"CD labels", "Étiquettes CD"},
    {"Address labels", "Étiquettes d'adresse"},
    {"Return address labels", "Étiquettes d'expéditeur"},
    {"Round labels", "Étiquettes rondes"},
    {"Square labels", "Étiquettes carrées"},
    {"Elliptical labels", "Étiquettes ovales"},
    {"Oval labels", "Étiquettes ovales"},
    {"Business cards", "Cartes de visite"},
    {"Shipping labels", "Étiquettes d'expédition"},
    {"Mailing labels", "Étiquettes de courrier"},
    {"Multi-purpose labels", "Étiquettes multi-usages"},
    {"Multipurpose labels", "Étiquettes multi-usages"},
    {"Photo labels", "Étiquettes photo"},
    {"Labels A4", "Étiquettes A4"},
    {"File folder labels", "Étiquettes de dossiers"},
    {"Lever arch file labels", "Étiquettes de classeurs"},
    {"Diskette labels", "Étiquettes de disquettes"},
    {"Name badge labels", "Badges nominatifs"},
};

} // namespace

std::string FrenchDescription(std::string_view english)
{
    // A linear search that returns the first pair in table order whose English text matches, case
    // ignored.
    for (const auto& [en, fr] : Descriptions)
        if (SameTextIgnoringCase(en, english))
            return std::string(fr);
    // Empty means no known translation; the caller's description stays English only.
    return {};
}

} // namespace tessaly::sheet
