#pragma once

// A benchmark's figure: the median of several rounds and their spread.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// One figure over several rounds: its median, and its spread as half the distance between the
// first and the third quartile, so a noisy machine shows as a wide spread rather than as a
// changed median.
struct Figure {
    std::vector<double> rounds;
    double median = 0;
    double spread = 0;

    explicit Figure(std::vector<double> samples)
        : rounds(std::move(samples)) {
        std::vector<double> sorted = rounds;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double fraction) {
            return sorted[size_t(fraction * double(sorted.size() - 1) + 0.5)];
        };
        median = at(0.5);
        spread = (at(0.75) - at(0.25)) / 2;
    }

    // Round by round, this figure divided by `other`, measured in the same rounds.
    Figure over(const Figure &other) const {
        std::vector<double> ratios;
        for (size_t i = 0; i < rounds.size() && i < other.rounds.size(); ++i)
            ratios.push_back(rounds[i] / other.rounds[i]);
        return Figure(std::move(ratios));
    }
};

// "<label> <median> <unit> ± <spread> (<n> rounds)<suffix>".
inline void print(const char *label, const Figure &figure, const char *unit,
                  const char *suffix = "", int decimals = 1) {
    std::printf("%s %9.*f %s ± %.*f (%zu rounds)%s\n", label, decimals, figure.median, unit,
                decimals, figure.spread, figure.rounds.size(), suffix);
}

} // namespace bench
