// The AVX2 row loop of the cached render path: the four sub-samples of two target pixels in one
// pass, bilinear weights applied with 16-bit multiply-adds, each finished pair blended at once.
#include "document/core/CacheView.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSALY_AVX2_ROWS 1
#endif

namespace tessaly::document::cache {

#if TESSALY_AVX2_ROWS
namespace {

// std::lround without the library call (it showed in profiles): the same result, halves away
// from zero. The fraction x − trunc(x) is exact.
inline long RoundToLong(double x)
{
    if (!(std::fabs(x) < 1.0e18))
        return std::lround(x);
    long whole = long(x);
    const double fraction = x - double(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

bool CpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The pixel pairs p[0], p[1] at two places in one vector.
inline __m128i TwoPairs(const std::uint32_t* p, const std::uint32_t* q)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(q)));
}

// The pixel pairs at four places: each 64-bit lane holds a left and a right neighbour.
__attribute__((target("avx2"))) inline __m256i Pairs(const std::uint32_t* base, int a, int b, int c, int d)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(base + a, base + b)), TwoPairs(base + c, base + d),
                                   1);
}

// (a·(256 − w) + b·w) / 256 for the 16-bit (a, b) pairs and (256 − w, w) weights.
__attribute__((target("avx2"))) inline __m256i LerpPairs(__m256i pairs, __m256i w)
{
    return _mm256_srli_epi32(_mm256_madd_epi16(pairs, w), 8);
}

// The eight sub-samples of a pixel pair (0-3: the first pixel, 4-7: the second) sit in the vector
// lanes in the order 0 1 4 5 | 2 3 6 7, so that the weights of sub-samples 0 | 2, 1 | 3, 4 | 6 and
// 5 | 7 are broadcast within each 128-bit half (a cheap in-lane shuffle).
// The order is its own inverse: lane of a sub-sample and sub-sample of a lane alike.
constexpr int kLaneOfSub[8] = {0, 1, 4, 5, 2, 3, 6, 7};

// Lanes i and 4 + i (each four times) of `w`.
template <int i>
__attribute__((target("avx2"))) inline __m256i Spread(__m256i w)
{
    return _mm256_shuffle_epi32(w, i * 0x55);
}

// Four sub-samples: `top` and `bottom` hold their (left, right) pixel pairs, sub-samples 0 and 2
// in the low halves of the 128-bit lanes, 1 and 3 in the high halves. The weights hold
// (256 − w, w) as 16-bit pairs, one sub-sample per 128-bit lane: `wxEven` for 0 | 2, `wxOdd` for
// 1 | 3. Returns per channel (32-bit) the sums of sub-samples 0 + 1 | 2 + 3. Each step is the
// truncating (a·(256 − w) + b·w) / 256 of the scalar reader.
__attribute__((target("avx2"))) inline __m256i SumOfFour(__m256i top, __m256i bottom, __m256i wxEven,
                                                         __m256i wxOdd, __m256i wyEven, __m256i wyOdd)
{
    // Left and right byte of each channel side by side.
    const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                                0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    top = _mm256_shuffle_epi8(top, interleave);
    bottom = _mm256_shuffle_epi8(bottom, interleave);
    const __m256i topEven = LerpPairs(_mm256_unpacklo_epi8(top, zero), wxEven);
    const __m256i topOdd = LerpPairs(_mm256_unpackhi_epi8(top, zero), wxOdd);
    const __m256i bottomEven = LerpPairs(_mm256_unpacklo_epi8(bottom, zero), wxEven);
    const __m256i bottomOdd = LerpPairs(_mm256_unpackhi_epi8(bottom, zero), wxOdd);
    const __m256i even = LerpPairs(_mm256_or_si256(topEven, _mm256_slli_epi32(bottomEven, 16)), wyEven);
    const __m256i odd = LerpPairs(_mm256_or_si256(topOdd, _mm256_slli_epi32(bottomOdd, 16)), wyOdd);
    return _mm256_add_epi32(even, odd);
}

// (256 − w, w) pairs from 16.16 positions: w is the top eight fraction bits.
__attribute__((target("avx2"))) inline __m256i WeightPairs(__m256i position)
{
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(position, 8), _mm256_set1_epi32(0xff));
    return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), w), _mm256_slli_epi32(w, 16));
}

// The bilinear taps of a pixel pair's eight sub-samples: for each sub-sample a (left, right) pair
// of its upper row and one of its lower row; the first pixel's sub-samples in `topFirst` and
// `bottomFirst`, the second's in `topSecond` and `bottomSecond`.
struct Taps {
    __m256i topFirst, bottomFirst, topSecond, bottomSecond;
};

// Taps of sub-samples whose (x, x + 1) × (y, y + 1) all lie in the cache; `at` holds each lane's
// offset y · stride + x.
__attribute__((target("avx2"), always_inline)) inline Taps InteriorTaps(const std::uint32_t* bits,
                                                                        const std::uint32_t* below, const int (&at)[8])
{
    return {Pairs(bits, at[0], at[1], at[4], at[5]), Pairs(below, at[0], at[1], at[4], at[5]),
            Pairs(bits, at[2], at[3], at[6], at[7]), Pairs(below, at[2], at[3], at[6], at[7])};
}

// One pixel's four lanes (0 1 4 5 or 2 3 6 7) of a 32-bit vector, widened to 64 bits.
template <bool second>
__attribute__((target("avx2"))) inline __m256i PixelLanes(__m256i v)
{
    const __m128i low = _mm256_castsi256_si128(v), high = _mm256_extracti128_si256(v, 1);
    return _mm256_cvtepi32_epi64(second ? _mm_unpackhi_epi64(low, high) : _mm_unpacklo_epi64(low, high));
}

// A (left, right) tap pair read at column xc of the cache, moved to the wanted column xc + shift:
// one column left of the cache (shift −1) or right of it (+1) brings in the outside colour on
// that side; further away both taps are outside.
__attribute__((target("avx2"))) inline __m256i ShiftPairs(__m256i pairs, __m256i shift, __m256i outside)
{
    const __m256i keep = _mm256_cmpeq_epi64(shift, _mm256_setzero_si256());
    const __m256i left = _mm256_cmpeq_epi64(shift, _mm256_set1_epi64x(-1));
    const __m256i right = _mm256_cmpeq_epi64(shift, _mm256_set1_epi64x(1));
    const __m256i lowOutside = _mm256_srli_epi64(outside, 32), highOutside = _mm256_slli_epi64(outside, 32);
    __m256i moved = outside;
    moved = _mm256_blendv_epi8(moved, _mm256_or_si256(_mm256_slli_epi64(pairs, 32), lowOutside), left);
    moved = _mm256_blendv_epi8(moved, _mm256_or_si256(_mm256_srli_epi64(pairs, 32), highOutside), right);
    return _mm256_blendv_epi8(moved, pairs, keep);
}

// The same for the rows: `top` and `bottom` read at row yc, moved to row yc + shift.
__attribute__((target("avx2"))) inline void ShiftRows(__m256i& top, __m256i& bottom, __m256i shift, __m256i outside)
{
    const __m256i keep = _mm256_cmpeq_epi64(shift, _mm256_setzero_si256());
    const __m256i up = _mm256_cmpeq_epi64(shift, _mm256_set1_epi64x(-1));
    const __m256i down = _mm256_cmpeq_epi64(shift, _mm256_set1_epi64x(1));
    const __m256i newTop = _mm256_blendv_epi8(_mm256_blendv_epi8(outside, bottom, down), top, keep);
    const __m256i newBottom = _mm256_blendv_epi8(_mm256_blendv_epi8(outside, top, up), bottom, keep);
    top = newTop;
    bottom = newBottom;
}

// Taps of sub-samples near or beyond the cache's border (a cache of at least 2 × 2 pixels): read
// at the nearest position inside, then moved, the taps beyond the border taking the outside colour.
__attribute__((target("avx2"))) inline Taps BorderTaps(const CacheView& view, __m256i xi, __m256i yi)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i xc = _mm256_max_epi32(_mm256_min_epi32(xi, _mm256_set1_epi32(view.width - 2)), zero);
    const __m256i yc = _mm256_max_epi32(_mm256_min_epi32(yi, _mm256_set1_epi32(view.height - 2)), zero);
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                       _mm256_add_epi32(_mm256_mullo_epi32(yc, _mm256_set1_epi32(int(view.stride))), xc));
    Taps taps = InteriorTaps(view.bits, view.bits + view.stride, at);
    const __m256i outside = _mm256_set1_epi64x(std::int64_t(view.outside) * 0x100000001LL);
    // Positions far outside give large shifts; any shift beyond ±1 means "all outside".
    const __m256i shiftX = _mm256_sub_epi32(xi, xc), shiftY = _mm256_sub_epi32(yi, yc);
    const __m256i firstX = PixelLanes<false>(shiftX), secondX = PixelLanes<true>(shiftX);
    taps.topFirst = ShiftPairs(taps.topFirst, firstX, outside);
    taps.bottomFirst = ShiftPairs(taps.bottomFirst, firstX, outside);
    taps.topSecond = ShiftPairs(taps.topSecond, secondX, outside);
    taps.bottomSecond = ShiftPairs(taps.bottomSecond, secondX, outside);
    ShiftRows(taps.topFirst, taps.bottomFirst, PixelLanes<false>(shiftY), outside);
    ShiftRows(taps.topSecond, taps.bottomSecond, PixelLanes<true>(shiftY), outside);
    return taps;
}

// Two finished pixels from eight sub-samples (lanes 0-3: the first pixel, 4-7: the second) whose
// taps are `taps` and whose 16.16 positions are U, V; both in the low 32 bits of `one` and `two`.
// Always inlined: called from two places, an out-of-line copy would pass the taps through memory.
__attribute__((target("avx2"), always_inline)) inline void TwoPixels(const Taps& taps, __m256i U, __m256i V,
                                                                     std::uint32_t& one, std::uint32_t& two)
{
    const __m256i topFirst = taps.topFirst, bottomFirst = taps.bottomFirst;
    const __m256i topSecond = taps.topSecond, bottomSecond = taps.bottomSecond;
    // Every pixel read the same (a filled area, a transparent margin): each weighted mean of equal
    // values is that value exactly, so the pair is that pixel without the arithmetic.
    const __m256i same = _mm256_broadcastd_epi32(_mm256_castsi256_si128(topFirst));
    const __m256i equal = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi32(topFirst, same), _mm256_cmpeq_epi32(bottomFirst, same)),
        _mm256_and_si256(_mm256_cmpeq_epi32(topSecond, same), _mm256_cmpeq_epi32(bottomSecond, same)));
    if (_mm256_movemask_epi8(equal) == -1) {
        one = two = std::uint32_t(_mm256_cvtsi256_si32(same));
        return;
    }
    const __m256i wx = WeightPairs(U), wy = WeightPairs(V);
    const __m256i first = SumOfFour(topFirst, bottomFirst, Spread<0>(wx), Spread<1>(wx), Spread<0>(wy), Spread<1>(wy));
    const __m256i second =
        SumOfFour(topSecond, bottomSecond, Spread<2>(wx), Spread<3>(wx), Spread<2>(wy), Spread<3>(wy));
    __m256i total = _mm256_add_epi32(_mm256_permute2x128_si256(first, second, 0x20),
                                     _mm256_permute2x128_si256(first, second, 0x31));
    total = _mm256_srli_epi32(_mm256_add_epi32(total, _mm256_set1_epi32(2)), 2);
    total = _mm256_packus_epi32(total, total);
    const __m256i pixels = _mm256_packus_epi16(total, total);  // pixel one in lane 0, pixel two in lane 4
    one = std::uint32_t(_mm256_cvtsi256_si32(pixels));
    two = std::uint32_t(_mm256_extract_epi32(pixels, 4));
}

// Each lane's sub-sample start position and its pixel offset (0 or 1) within the pair, in the
// lane order 0 1 4 5 | 2 3 6 7 of kLaneOfSub, four lanes per vector.
struct LaneStarts {
    __m256d start[2], extra;
};

__attribute__((target("avx2"))) inline LaneStarts LaneStartsOf(const double (&p)[4])
{
    return {{_mm256_setr_pd(p[0], p[1], p[0], p[1]), _mm256_setr_pd(p[2], p[3], p[2], p[3])},
            _mm256_setr_pd(0.0, 0.0, 1.0, 1.0)};
}

// RoundToLong of four doubles that fit in 32 bits: the whole part, then one step away from zero
// when the (exact) fraction reaches a half.
__attribute__((target("avx2"))) inline __m128i RoundHalfAway(__m256d x)
{
    const __m256d whole = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d fraction = _mm256_sub_pd(x, whole);
    const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(0.5), _CMP_GE_OQ), _mm256_set1_pd(1.0));
    const __m256d down =
        _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(-0.5), _CMP_LE_OQ), _mm256_set1_pd(1.0));
    return _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(whole, up), down));
}

// The 16.16 positions of the eight lanes at pixel `k` of the span: (start + (k + extra)·step)·65536,
// computed in the same order as the scalar reader so that every position is the same.
__attribute__((target("avx2"))) inline __m256i AnchorPositions(const LaneStarts& lanes, double k, double step)
{
    const __m256d steps = _mm256_set1_pd(step), scale = _mm256_set1_pd(65536.0), at = _mm256_set1_pd(k);
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m256d offset = _mm256_mul_pd(_mm256_add_pd(at, lanes.extra), steps);
        half[h] = RoundHalfAway(_mm256_mul_pd(_mm256_add_pd(lanes.start[h], offset), scale));
    }
    return _mm256_inserti128_si256(_mm256_castsi128_si256(half[0]), half[1], 1);
}

// Two finished pixels over out[0] and out[1]; opaque ones simply replace them.
inline void StorePair(std::uint32_t* out, std::uint32_t one, std::uint32_t two, std::uint32_t masterAlpha)
{
    if ((one & two) >> 24 == 255 && masterAlpha >= 255) {
        out[0] = one;
        out[1] = two;
    } else {
        BlendOver(out[0], one, masterAlpha);
        BlendOver(out[1], two, masterAlpha);
    }
}

// Lanes whose four bilinear taps (x, x + 1) × (y, y + 1) all lie outside the cache.
__attribute__((target("avx2"))) inline __m256i FarOutside(__m256i xi, __m256i yi, __m256i width, __m256i height)
{
    // x + 1 outside [0, width] (unsigned) means neither x nor x + 1 is a column of the cache.
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i x = _mm256_add_epi32(xi, one), y = _mm256_add_epi32(yi, one);
    const __m256i xInside = _mm256_cmpeq_epi32(_mm256_min_epu32(x, width), x);
    const __m256i yInside = _mm256_cmpeq_epi32(_mm256_min_epu32(y, height), y);
    return _mm256_xor_si256(_mm256_and_si256(xInside, yInside), _mm256_set1_epi32(-1));
}

// The lowest of the eight lanes, in every lane.
__attribute__((target("avx2"))) inline __m256i LowestLane(__m256i v)
{
    v = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 1));
    v = _mm256_min_epi32(v, _mm256_shuffle_epi32(v, 0x4E));
    return _mm256_min_epi32(v, _mm256_shuffle_epi32(v, 0xB1));
}

// When the 4 × 4 cache pixels from the pair's lowest tap column and row are all alike, every tap
// of the pair reads that colour and both pixels are exactly it: sets `colour` and returns true.
// Four row reads instead of the sixteen tap pairs. The block must lie inside the cache.
__attribute__((target("avx2"))) inline bool UniformBlock(const CacheView& view, __m256i xi, __m256i yi,
                                                         std::uint32_t& colour)
{
    const int x = _mm256_cvtsi256_si32(LowestLane(xi)), y = _mm256_cvtsi256_si32(LowestLane(yi));
    if (unsigned(x) > unsigned(view.width - 4) || unsigned(y) > unsigned(view.height - 4))
        return false;
    const std::uint32_t* p = view.bits + y * view.stride + x;
    const auto row = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r * view.stride)); };
    const __m128i first = row(0), same = _mm_shuffle_epi32(first, 0);
    const __m128i equal = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(first, same), _mm_cmpeq_epi32(row(1), same)),
                                        _mm_and_si128(_mm_cmpeq_epi32(row(2), same), _mm_cmpeq_epi32(row(3), same)));
    colour = std::uint32_t(_mm_cvtsi128_si32(first));
    return _mm_movemask_epi8(equal) == 0xFFFF;
}

// Positions in 16.16 fixed point, re-anchored from the exact positions every kChunk pixels. Pairs
// over a uniform block take its colour; pairs that reach the cache's border read the outside
// colour for their taps beyond it; a last single pixel goes through the scalar reader. `u`, `v`: the four sub-sample
// positions of pixel `first`. Only the chunks [chunkBegin, chunkEnd) of the span are drawn.
__attribute__((target("avx2"))) void DrawRow(const CacheView& view, const double (&u)[4], const double (&v)[4],
                                             double du, double dv, bool uniformBlocks, int first, int last,
                                             int chunkBegin, int chunkEnd, std::uint32_t* out,
                                             std::uint32_t masterAlpha)
{
    // Locals: stores to `out` would otherwise make the compiler read these again for every pair.
    const std::uint32_t* const bits = view.bits;
    const std::uint32_t* const below = bits + view.stride;
    const __m256i stride = _mm256_set1_epi32(int(view.stride));
    const __m256i limitX = _mm256_set1_epi32(view.width - 2), limitY = _mm256_set1_epi32(view.height - 2);
    const __m256i stepU = _mm256_set1_epi32(int(RoundToLong(2 * du * 65536.0)));
    const __m256i stepV = _mm256_set1_epi32(int(RoundToLong(2 * dv * 65536.0)));
    const bool hasInterior = view.width >= 2 && view.height >= 2;
    const __m256i width = _mm256_set1_epi32(view.width), height = _mm256_set1_epi32(view.height);
    const LaneStarts laneU = LaneStartsOf(u), laneV = LaneStartsOf(v);
    const int stop = int(std::min<long>(last, first + long(chunkEnd) * kChunk));
    for (int anchor = first + chunkBegin * kChunk; anchor < stop; anchor += kChunk) {
        const int end = std::min(last, anchor + kChunk);
        const double k = anchor - first;
        __m256i U = AnchorPositions(laneU, k, du);
        __m256i V = AnchorPositions(laneV, k, dv);
        for (int i = anchor; i < end; i += 2) {
            const __m256i xi = _mm256_srai_epi32(U, 16), yi = _mm256_srai_epi32(V, 16);
            // Unsigned: negative positions compare above the limit.
            const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(xi, limitX), xi),
                                                    _mm256_cmpeq_epi32(_mm256_min_epu32(yi, limitY), yi));
            const bool wholePair = hasInterior && i + 1 < end;
            std::uint32_t colour;
            if (wholePair && uniformBlocks && UniformBlock(view, xi, yi, colour)) {
                StorePair(out + i, colour, colour, masterAlpha);
            } else if (wholePair && _mm256_movemask_epi8(inside) == -1) {
                alignas(32) int at[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                                   _mm256_add_epi32(_mm256_mullo_epi32(yi, stride), xi));
                std::uint32_t one, two;
                TwoPixels(InteriorTaps(bits, below, at), U, V, one, two);
                StorePair(out + i, one, two, masterAlpha);
            } else if (_mm256_movemask_epi8(FarOutside(xi, yi, width, height)) == -1) {
                // Every tap outside the cache: each sub-sample, and so the pixel, is the outside
                // colour exactly.
                for (int p = 0; p < 2 && i + p < end; ++p)
                    BlendOver(out[i + p], view.outside, masterAlpha);
            } else if (wholePair) {
                std::uint32_t one, two;
                TwoPixels(BorderTaps(view, xi, yi), U, V, one, two);
                StorePair(out + i, one, two, masterAlpha);
            } else {
                alignas(32) int lu[8], lv[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(lu), U);
                _mm256_store_si256(reinterpret_cast<__m256i*>(lv), V);
                for (int p = 0; p < 2 && i + p < end; ++p) {
                    std::int64_t fx[4], fy[4];
                    for (int s = 0; s < 4; ++s) {
                        fx[s] = std::int64_t(lu[kLaneOfSub[4 * p + s]]) << 16;
                        fy[s] = std::int64_t(lv[kLaneOfSub[4 * p + s]]) << 16;
                    }
                    BlendOver(out[i + p], view.AverageFour(fx, fy), masterAlpha);
                }
            }
            U = _mm256_add_epi32(U, stepU);
            V = _mm256_add_epi32(V, stepV);
        }
    }
}

}  // namespace

bool CanDrawRowsFourAvx2(const CacheView& view)
{
    // 16.16 positions need the cache to stay well inside ±32767 pixels.
    return CpuHasAvx2() && view.width < 30000 && view.height < 30000;
}

void DrawRowFourAvx2(const CacheView& view, const double (&u)[4], const double (&v)[4], double du, double dv,
                     bool uniformBlocks, int first, int last, int chunkBegin, int chunkEnd, std::uint32_t* out,
                     std::uint32_t masterAlpha)
{
    DrawRow(view, u, v, du, dv, uniformBlocks, first, last, chunkBegin, chunkEnd, out, masterAlpha);
}

#else

bool CanDrawRowsFourAvx2(const CacheView&) { return false; }

void DrawRowFourAvx2(const CacheView&, const double (&)[4], const double (&)[4], double, double, bool, int, int,
                     int, int, std::uint32_t*, std::uint32_t)
{
}

#endif

}  // namespace tessaly::document::cache
