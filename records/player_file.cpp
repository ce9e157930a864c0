#include "records/player_file.h"

namespace calquino {

namespace {
constexpr char kCtrlZ = 26;
}

std::string formatPlayerFile(const std::string& levelLine, const std::vector<std::string>& history) {
    std::string out;
    std::size_t size = kHeaderLine.size() + levelLine.size() + 4;
    for (const auto& line : history) size += line.size() + 2;
    out.reserve(size);
    out.append(kHeaderLine).append("\r\n");
    out.append(levelLine).append("\r\n");
    for (const auto& line : history) {
        // A line break or a Ctrl-Z inside a line (typed or pasted into the history box) would
        // read back as more lines, or as the end of the file, hiding every line after it.
        for (char c : line)
            if (c != '\r' && c != '\n' && c != kCtrlZ) out.push_back(c);
        out.append("\r\n");
    }
    return out;
}

bool LineReader::atEnd() const {
    return pos_ >= bytes_.size() || bytes_[pos_] == kCtrlZ;
}

std::string LineReader::readLine() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n' &&
           bytes_[pos_] != kCtrlZ)
        ++pos_;
    std::string line(bytes_.substr(start, pos_ - start));
    if (pos_ < bytes_.size()) {
        if (bytes_[pos_] == '\r') {
            ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        } else if (bytes_[pos_] == '\n') {
            ++pos_;
        }
        // Ctrl-Z stays where it is: the end has been reached for good.
    }
    return line;
}

PlayerFileLines readPlayerFile(std::string_view bytes) {
    LineReader reader(bytes);
    PlayerFileLines lines;
    lines.header = reader.readLine();
    lines.levelLine = reader.readLine();
    while (!reader.atEnd()) lines.history.push_back(reader.readLine());
    return lines;
}

}  // namespace calquino
