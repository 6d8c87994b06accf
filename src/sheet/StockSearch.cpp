// A query is words and at most one size ("99.1 x 38.1", "99,1x38,1"): every word must occur in
// the stock's texts, the size must match the label within half a millimetre either way round.
#include "sheet/StockSearch.h"

#include "sheet/TextCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace tessaly::sheet {
namespace {

// The words must all occur in a stock's texts. The size is the first "number x number" triple
// only. The whole string keeps every word, the size's included, so "99.1x38.1" gives "99.1 x
// 38.1"; Rank compares it with names.
struct Query {
    std::vector<std::string> words;
    std::optional<std::pair<double, double>> size;
    std::string whole;   // folded, single-spaced
};

// The word is taken by value so that commas can become points: "99,1" gives 99.1. The whole word
// must be consumed, so "38.1mm" gives no value and stays an ordinary word.
std::optional<double> Number(std::string word)
{
    std::replace(word.begin(), word.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Splits "99.1x38.1" and "99.1 x 38.1" alike: the letter x between two numbers is a separator.
std::vector<std::string> Words(const std::string& folded)
{
    std::vector<std::string> words;
    std::string current;
    // Empty words are skipped, so runs of blanks and a separator next to a blank add nothing.
    const auto flush = [&] {
        if (!current.empty())
            words.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char c = folded[i];
        // An x or * splits only after something that already reads as a number and before a digit:
        // "99.1x38.1" gives "99.1", "x", "38.1", while "xerox" and a trailing "4x" stay whole.
        const bool sizeX = (c == 'x' || c == '*') && !current.empty() && Number(current) &&
                           i + 1 < folded.size() && std::isdigit(static_cast<unsigned char>(folded[i + 1]));
        if (c == ' ' || c == '\t' || sizeX) {
            flush();
            if (sizeX)
                words.push_back("x");
        } else {
            current += c;
        }
    }
    flush();
    return words;
}

Query ParseQuery(std::string_view text)
{
    Query query;
    const std::vector<std::string> words = Words(FoldedText(text));
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A standalone "x" typed between spaces counts too. Once a size is taken, a later triple
        // such as "10 x 20" stays as three plain words.
        if (!query.size && i + 2 < words.size() && words[i + 1] == "x") {
            const auto w = Number(words[i]);
            const auto h = Number(words[i + 2]);
            if (w && h) {
                query.size.emplace(*w, *h);
                // Skips the "x" and the height, which are consumed into the size.
                i += 2;
                continue;
            }
        }
        query.words.push_back(words[i]);
    }
    for (const std::string& w : words)
        query.whole += (query.whole.empty() ? "" : " ") + w;
    return query;
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= SizeSearchTolerance;
}

bool SizeMatches(const LabelStock& stock, std::pair<double, double> size)
{
    // Either orientation matches, so "38.1 x 99.1" finds a 99.1 x 38.1 stock. Each side allows 0.5
    // mm, inclusive.
    return (Near(stock.labelWidth, size.first) && Near(stock.labelHeight, size.second)) ||
           (Near(stock.labelWidth, size.second) && Near(stock.labelHeight, size.first));
}

std::string Haystack(const LabelStock& stock)
{
    // Words are found as substrings anywhere in this text. A word holds no blank, so it cannot
    // reach across the separators into another field.
    return FoldedText(stock.brand + ' ' + stock.part + ' ' + stock.equivalentOf + ' ' + stock.descriptionEn + ' ' +
                      stock.descriptionFr + ' ' + stock.paper);
}

// 0 exact name, 1 name starting with the query, 2 a part starting with a word, 3 the others.
int Rank(const LabelStock& stock, const Query& query)
{
    const std::string name = FoldedText(stock.Name());
    // Rank 0 when the name or the part equals the whole query.
    if (name == query.whole || FoldedText(stock.part) == query.whole)
        return 0;
    // The prefix test is skipped for an empty query, since every name starts with the empty
    // string. With no words, the loop below does nothing and the rank is 3.
    if (!query.whole.empty() && name.rfind(query.whole, 0) == 0)
        return 1;
    const std::string part = FoldedText(stock.part);
    for (const std::string& word : query.words)
        if (part.rfind(word, 0) == 0)
            return 2;
    return 3;
}

} // namespace

std::vector<const LabelStock*> SearchStocks(const std::vector<LabelStock>& stocks, std::string_view text)
{
    const Query query = ParseQuery(text);
    std::vector<std::pair<int, const LabelStock*>> found;
    for (const LabelStock& stock : stocks) {
        if (query.size && !SizeMatches(stock, *query.size))
            continue;
        const std::string haystack = Haystack(stock);
        // all_of is true on no words, so a query that is only a size, or empty, keeps every stock
        // that passes the size filter.
        const bool all = std::all_of(query.words.begin(), query.words.end(), [&](const std::string& word) {
            return haystack.find(word) != std::string::npos;
        });
        if (all)
            found.emplace_back(stock.builtIn ? -1 : Rank(stock, query), &stock);
    }
    // The sort is stable, so stocks of equal rank keep the order of the input vector.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const LabelStock*> result;
    for (const auto& [rank, stock] : found)
        result.push_back(stock);
    return result;
}

} // namespace tessaly::sheet
