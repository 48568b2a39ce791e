#include "platform/shared/windows/ImageScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <span>
#include <vector>

#include "base/threads/RowBands.h"

namespace linuxdesktop {

namespace {

// Across first, each source row once, into a few rows of the output's width;
// then down, mixing those. 16-bit lanes: a byte times a weight of eight bits
// fits one, and four pixels go through at once.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));

constexpr int weightBits = 8;
constexpr std::uint16_t one = 1 << weightBits;
constexpr std::uint16_t half = one / 2;

template <class Vector>
Vector load(const std::uint8_t* bytes) {
  Vector out;
  std::memcpy(&out, bytes, sizeof out);
  return out;
}

template <class To, class From>
To bitcast(From v) {
  To out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

// Bytes to lanes: each byte with a zero byte above it (little-endian lanes).
Lanes low(Bytes16 v) {
  return bitcast<Lanes>(__builtin_shufflevector(v, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
Lanes high(Bytes16 v) {
  return bitcast<Lanes>(
      __builtin_shufflevector(v, Bytes16{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
// Lanes that hold a byte each, back to bytes.
Bytes16 narrow(Lanes a, Lanes b) {
  return __builtin_shufflevector(bitcast<Bytes16>(a), bitcast<Bytes16>(b), 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22,
                                 24, 26, 28, 30);
}

// For every output sample along one axis, the count source samples from
// first on that it mixes, with weights that add up to exactly one; width
// weights per sample, zeros after count.
struct Taps {
  int width = 0;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::uint16_t> weights;

  const std::uint16_t* of(std::size_t i) const { return weights.data() + i * static_cast<std::size_t>(width); }
};

Taps tapsFor(int from, int to) {
  Taps taps;
  const double scale = static_cast<double>(from) / to;  // source samples per output sample
  const bool shrinking = from > to;
  // The pass across takes them in pairs.
  taps.width = shrinking ? static_cast<int>(std::ceil(scale)) + 1 : 2;
  taps.width += taps.width % 2;
  taps.weights.assign(static_cast<std::size_t>(to) * static_cast<std::size_t>(taps.width), 0);
  std::vector<double> shares;
  for (int i = 0; i < to; ++i) {
    shares.clear();
    int first;
    if (shrinking) {
      // Each source sample by the part of it the output sample covers.
      double start = i * scale, end = std::min((i + 1) * scale, static_cast<double>(from));
      first = static_cast<int>(start);
      for (int j = first; j < end; ++j) shares.push_back((std::min(end, j + 1.0) - std::max(start, double(j))) / scale);
    } else {
      // The two source samples on either side of the output sample's centre, by nearness.
      double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
      first = static_cast<int>(centre);
      shares.push_back(1 - (centre - first));
      if (first + 1 < from) shares.push_back(centre - first);
    }
    auto weights = std::span(taps.weights).subspan(static_cast<std::size_t>(i * taps.width), shares.size());
    std::ranges::transform(shares, weights.begin(),
                           [](double share) { return static_cast<std::uint16_t>(std::lround(share * one)); });
    // Rounding must not brighten or darken: the largest weight takes up the difference.
    *std::ranges::max_element(weights) +=
        static_cast<std::uint16_t>(one - std::accumulate(weights.begin(), weights.end(), 0));
    taps.first.push_back(first);
    taps.count.push_back(static_cast<int>(shares.size()));
  }
  return taps;
}

// The weights of the pass across in the order it reads them: for two output
// pixels at a time and each pair of their taps, a vector per pixel with four
// lanes of the pair's first weight and four of its second.
std::vector<Lanes> pairedWeights(const Taps& taps) {
  std::vector<Lanes> out;
  const std::size_t width = taps.first.size();
  for (std::size_t x = 0; x < width; x += 2) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(taps.width); t += 2) {
      for (std::size_t i : {x, std::min(x + 1, width - 1)}) {
        std::uint16_t first = taps.of(i)[t], second = taps.of(i)[t + 1];
        out.push_back(Lanes{first, first, first, first, second, second, second, second});
      }
    }
  }
  return out;
}

// One output pixel, reading only its own taps: for the row's end, where the
// vector loop would read past it.
void acrossOne(const std::uint8_t* row, const Taps& taps, std::size_t x, std::uint8_t* out) {
  const std::uint8_t* source = row + static_cast<std::size_t>(taps.first[x]) * 4;
  for (std::size_t c = 0; c < 4; ++c) {
    unsigned sum = half;
    for (int t = 0; t < taps.count[x]; ++t) sum += source[static_cast<std::size_t>(t) * 4 + c] * unsigned{taps.of(x)[t]};
    out[x * 4 + c] = static_cast<std::uint8_t>(sum >> weightBits);
  }
}

// A source row of width pixels across to the output's width, two output
// pixels at a time; Pairs pairs of taps each (0: as many as the taps have).
template <int Pairs>
void across(const std::uint8_t* row, int width, const Taps& taps, const std::vector<Lanes>& weights,
            std::uint8_t* out) {
  // Held in registers: the stores to out could otherwise alias them.
  const std::size_t outputs = taps.first.size();
  const int* first = taps.first.data();
  const std::size_t pairs = Pairs > 0 ? Pairs : static_cast<std::size_t>(taps.width / 2);
  const int last = width - static_cast<int>(pairs * 2);  // the last first tap whose pairs are all in the row
  const Lanes* w = weights.data();
  std::size_t x = 0;
  for (; x + 1 < outputs && first[x + 1] <= last; x += 2) {
    const std::uint8_t* left = row + static_cast<std::size_t>(first[x]) * 4;
    const std::uint8_t* right = row + static_cast<std::size_t>(first[x + 1]) * 4;
    Lanes a = Lanes{}, b = Lanes{};
    for (std::size_t p = 0; p < pairs; ++p, w += 2) {
      Bytes16 v = __builtin_shufflevector(load<Bytes8>(left + p * 8), load<Bytes8>(right + p * 8), 0, 1, 2, 3, 4, 5,
                                          6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      a += low(v) * w[0];
      b += high(v) * w[1];
    }
    // Each vector's two pixels added: the first output pixel, then the second.
    Lanes sum = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + half;
    Bytes16 pixels = narrow(sum >> weightBits, Lanes{});
    std::memcpy(out + x * 4, &pixels, 8);
  }
  for (; x < outputs; ++x) acrossOne(row, taps, x, out);
}

void across(const std::uint8_t* row, int width, const Taps& taps, const std::vector<Lanes>& weights,
            std::uint8_t* out) {
  // Growing and the usual shrinks: let the loops unroll.
  if (taps.width == 2) return across<1>(row, width, taps, weights, out);
  if (taps.width == 4) return across<2>(row, width, taps, weights, out);
  across<0>(row, width, taps, weights, out);
}

// The output row from Rows rows already across (0: as many as the taps have).
template <int Rows>
void down(const std::uint8_t* const* rows, const std::uint16_t* weights, int count, std::size_t bytes,
          std::uint8_t* out) {
  constexpr int most = Rows > 0 ? Rows : 1;
  const int n = Rows > 0 ? Rows : count;
  // Held in registers: the stores to out could otherwise alias them.
  const std::uint8_t* source[most];
  Lanes weight[most];
  if constexpr (Rows > 0) {
    for (int k = 0; k < Rows; ++k) {
      source[k] = rows[k];
      weight[k] = Lanes{} + weights[k];
    }
  }
  std::size_t s = 0;
  for (; s + 16 <= bytes; s += 16) {
    Lanes a = Lanes{} + half, b = a;
    for (int k = 0; k < n; ++k) {
      Bytes16 v = load<Bytes16>((Rows > 0 ? source[k] : rows[k]) + s);
      Lanes w = Rows > 0 ? weight[k] : Lanes{} + weights[k];
      a += low(v) * w;
      b += high(v) * w;
    }
    Bytes16 mixed = narrow(a >> weightBits, b >> weightBits);
    std::memcpy(out + s, &mixed, sizeof mixed);
  }
  for (; s < bytes; ++s) {
    unsigned sum = half;
    for (int k = 0; k < n; ++k) sum += rows[k][s] * unsigned{weights[k]};
    out[s] = static_cast<std::uint8_t>(sum >> weightBits);
  }
}

void down(const std::uint8_t* const* rows, const std::uint16_t* weights, int count, std::size_t bytes,
          std::uint8_t* out) {
  if (count == 1) return down<1>(rows, weights, count, bytes, out);
  if (count == 2) return down<2>(rows, weights, count, bytes, out);
  if (count == 3) return down<3>(rows, weights, count, bytes, out);
  down<0>(rows, weights, count, bytes, out);
}

struct Plan {
  Taps vertical, horizontal;
  std::vector<Lanes> weights;
};

// Output rows [begin, end): each source row they read goes across once, into
// a ring of rows as deep as the vertical taps are wide; then the ring's rows
// are mixed down.
void resampleRows(const PixelView& from, const PixelTarget& to, const Plan& plan, int begin, int end) {
  const auto depth = static_cast<std::size_t>(plan.vertical.width);
  const std::size_t bytes = static_cast<std::size_t>(to.width) * 4;
  std::vector<std::uint8_t> ring(depth * bytes);
  std::vector<int> held(depth, -1);  // the source row in each slot
  std::vector<const std::uint8_t*> mixed(depth);
  for (auto y = static_cast<std::size_t>(begin); y < static_cast<std::size_t>(end); ++y) {
    int count = plan.vertical.count[y];
    for (int k = 0; k < count; ++k) {
      int source = plan.vertical.first[y] + k;
      std::size_t slot = static_cast<std::size_t>(source) % depth;
      std::uint8_t* row = ring.data() + slot * bytes;
      if (held[slot] != source) {
        across(from.pixels + static_cast<std::size_t>(source) * from.stride, from.width, plan.horizontal,
               plan.weights, row);
        held[slot] = source;
      }
      mixed[static_cast<std::size_t>(k)] = row;
    }
    down(mixed.data(), plan.vertical.of(y), count, bytes, to.pixels + y * to.stride);
  }
}

void copyRows(const PixelView& from, const PixelTarget& to, int begin, int end) {
  for (auto y = static_cast<std::size_t>(begin); y < static_cast<std::size_t>(end); ++y)
    std::memcpy(to.pixels + y * to.stride, from.pixels + y * from.stride, static_cast<std::size_t>(to.width) * 4);
}

}  // namespace

void resample(const PixelView& from, const PixelTarget& to, base::RowBands* bands) {
  std::function<void(int, int)> rows;
  Plan plan;
  if (from.width == to.width && from.height == to.height) {
    rows = [&](int begin, int end) { copyRows(from, to, begin, end); };
  } else {
    plan.vertical = tapsFor(from.height, to.height);
    plan.horizontal = tapsFor(from.width, to.width);
    plan.weights = pairedWeights(plan.horizontal);
    rows = [&](int begin, int end) { resampleRows(from, to, plan, begin, end); };
  }
  // A band of fewer rows is not worth a thread's wake-up.
  constexpr int fewestRows = 64;
  if (bands == nullptr) return rows(0, to.height);
  bands->run(to.height, fewestRows, rows);
}

}  // namespace linuxdesktop
