#include "bilan/sums.h"

#include <algorithm>
#include <deque>

#include "game/tables.h"

namespace calquino::bilan {

SumState SumCell::state() const {
    if (total() == 0) return SumState::Never;
    if (faux >= avecRegards && faux >= sansRegard) return SumState::NotYet;
    if (avecRegards >= sansRegard) return SumState::Counts;
    return SumState::Knows;
}

SumCell& SumCell::operator+=(const SumCell& other) {
    sansRegard += other.sansRegard;
    avecRegards += other.avecRegards;
    faux += other.faux;
    return *this;
}

SumGrid sumGrid(const std::vector<DetailLine>& lines) {
    // The outcomes of the last answers to each sum, oldest first.
    enum Outcome : char { kSans, kAvec, kFaux };
    std::array<std::deque<Outcome>, 36> last;
    for (const DetailLine& line : lines) {
        auto& answers = last[static_cast<std::size_t>(line.a * 6 + line.b)];
        answers.push_back(!line.juste ? kFaux : line.regards == 0 ? kSans : kAvec);
        if (answers.size() > kLastAnswers) answers.pop_front();
    }
    SumGrid grid;
    for (std::size_t i = 0; i < last.size(); ++i)
        for (Outcome outcome : last[i]) {
            SumCell& cell = grid.cells[i];
            ++(outcome == kSans ? cell.sansRegard : outcome == kAvec ? cell.avecRegards : cell.faux);
        }
    return grid;
}

std::array<bool, 36> levelBand(std::int32_t level) {
    std::array<bool, 36> band{};
    if (level < 1) return band;
    const LevelRow& row = kLevels[static_cast<std::size_t>(std::min(level, kMaxLevel) - 1)];
    for (std::int32_t index = row.mini; index < row.maxi; ++index) {
        const Pair& pair = paires[static_cast<std::size_t>(index)];
        band[static_cast<std::size_t>(pair.a * 6 + pair.b)] = true;
    }
    return band;
}

}  // namespace calquino::bilan
