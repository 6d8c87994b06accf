/*
 * Builds the statement texts for the article table. fconstruitcritere turns the search inputs into
 * the restriction W; fconstruittri and SortState give the order text O; the remaining functions
 * wrap them into select, delete and update statements. Field numbers, operators and connectors are
 * checked against fixed lists before they reach the text, and values pass through QuoteLiteral.
 * Restriction and order are joined as raw text, so each begins or ends with spaces.
 */
#include "data/Statements.h"

#include "data/sql/SqlText.h"
#include "data/util/Text.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tessaly::data {
namespace {

bool IsFieldNumber(std::string_view text)
{
    // Only the exact decimal text matches: "01" or " 3" is rejected.
    for (int n = 1; n <= 15; ++n)
        if (text == std::to_string(n))
            return true;
    return false;
}

void CheckCriterion(const Criterion& c)
{
    constexpr std::array<std::string_view, 5> kOperators = {"=", ">", ">=", "<", "<="};
    if (!IsFieldNumber(c.field))
        throw std::invalid_argument("Invalid criterion field \"" + c.field + "\"");
    if (std::find(kOperators.begin(), kOperators.end(), c.op) == kOperators.end())
        throw std::invalid_argument("Invalid criterion operator \"" + c.op + "\"");
}

std::string_view Connector(std::string_view connector)
{
    if (connector == "AND" || connector == "OR" || connector.empty())
        return connector;
    throw std::invalid_argument("Invalid criterion connector \"" + std::string(connector) + "\"");
}

std::string Trimmed(std::string_view s) { return std::string(TrimBlanksAndTabs(s)); }

std::string Lowered(std::string s)
{
    // Only ASCII letters are lowered.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

std::string fconstruitcritere(const RestrictionInputs& in)
{
    std::string w;
    bool written = false;
    if (in.tab == SearchTab::Criteria) {
        std::string_view joint;
        bool first = true;
        for (const Criterion& c : in.criteria) {
            if (c.field.empty())
                continue;
            CheckCriterion(c);
            if (!first) {
                // joint is the connector of the previous used criterion; an empty one means AND.
                // The last criterion's connector is checked but never written.
                if (joint.empty())
                    joint = "AND";
                w += " " + std::string(joint) + " ";
            }
            // Fields 3 "=" x with OR, then 5 ">" 2, give roughly ` F3 = "x"  OR  F5 > "2" ` with
            // the values quoted by QuoteLiteral.
            w += " F" + c.field + " " + c.op + " " + QuoteLiteral(c.value) + " ";
            joint = Connector(c.connector);
            first = false;
            written = true;
        }
    }
    // The two tabs exclude each other. Only the trimmed value is tested for emptiness, but the
    // untrimmed value is quoted with % appended, giving a prefix match: field 2 and "ab" give F2
    // like "ab%".
    if (in.tab == SearchTab::Simple && !Trimmed(in.searchValue).empty()) {
        if (in.searchField < 1 || in.searchField > 15)
            throw std::invalid_argument("Invalid search field " + std::to_string(in.searchField));
        w += " F" + std::to_string(in.searchField) + " like " + QuoteLiteral(in.searchValue + "%");
        written = true;
    }
    if (in.flags != FlagFilter::All) {
        // The flag applies to the whole condition: criteria joined by OR are bracketed, or
        // "a OR b and flag" would list the unflagged records of a.
        if (written)
            w = "(" + w + ") and ";
        // With no criteria or search, W is the flag term alone, e.g. ` topp="N"`.
        w += std::string(" topp=") + (in.flags == FlagFilter::Flagged ? "\"O\"" : "\"N\"");
    }
    return w;
}

std::string fconstruittri(int colonnetri, bool tridescendant)
{
    const std::string d = tridescendant ? "desc" : "";
    // Column 3, descending gives " order by f3 desc".
    if (colonnetri >= 1 && colonnetri <= 15)
        return " order by f" + std::to_string(colonnetri) + " " + d;
    // Equal quantities, and equal flags below, are ordered by f1 ascending.
    if (colonnetri == 16)
        return " order by quantite " + d + " , f1";
    if (colonnetri == 17)
        return " order by topp " + d + " , f1 ";
    // Code 0 and any code outside 1..17 sort by num.
    return " order by num " + d;
}

int SortCodeOfField(std::string_view fieldName)
{
    // The name is trimmed and lowered first: "F3 " gives 3.
    const std::string name = Lowered(Trimmed(fieldName));
    for (int n = 1; n <= 15; ++n)
        if (name == "f" + std::to_string(n))
            return n;
    if (name == "quantite")
        return 16;
    if (name == "topp")
        return 17;
    return 0;
}

void SortState::clickTitle(std::string_view fieldName)
{
    const int code = SortCodeOfField(fieldName);
    // With f5 ascending, a click on f5 gives f5 descending; a later click on topp gives 17
    // ascending.
    tridescendant = code == colonnetri ? !tridescendant : false;
    colonnetri = code;
}

void SortState::creationOrder()
{
    colonnetri = 0;
    tridescendant = false;
}

std::string NextNumberStatement() { return "select max(num) as nb from article"; }

std::string ListStatement(std::string_view restriction, std::string_view order)
{
    std::string s = "select * from article ";
    if (!restriction.empty())
        s += " where " + std::string(restriction);
    return s + std::string(order);
}

std::string DeleteByNumberStatement(std::int64_t num) { return "delete from article where num=" + std::to_string(num); }

std::string DeleteAllStatement(std::string_view restriction)
{
    // With no restriction, every record whose num is above 0 is deleted.
    if (restriction.empty())
        return "delete from article  WHERE num>0";
    return "delete from article  WHERE " + std::string(restriction);
}

std::string SetFlagAllStatement(std::string_view flag, std::string_view restriction)
{
    std::string s = "UPDATE article  SET topp=" + QuoteLiteral(flag);
    // With no restriction, every record is updated.
    if (!restriction.empty())
        s += " WHERE " + std::string(restriction);
    return s;
}

std::string SetQuantityAllStatement(std::int64_t quantity, std::string_view restriction)
{
    std::string s = "UPDATE article  SET quantite=" + std::to_string(quantity);
    if (!restriction.empty())
        s += " WHERE " + std::string(restriction);
    return s;
}

} // namespace tessaly::data
