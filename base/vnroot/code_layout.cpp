// Columns of one listing line: mnemonic at 26, operands at 34 and the
// memory values ending at 77, moved right or onto a second line when the
// parts do not fit.

#include <algorithm>

#include "code_decoder.h"

namespace crashcode {

namespace {

constexpr int kLineEnd = 77;
constexpr int kMnemonicColumn = 26;
constexpr int kOperandColumn = 34;

// One blank, then more until the line reaches column base + column.
void FillTo(std::string& line, size_t base, int column)
{
    line += ' ';
    while (int(line.size() - base) < column)
        line += ' ';
}

}  // namespace

std::string LayOutLine(const std::string& addressAndBytes, const std::string& prefix, const std::string& mnemonic,
                       const std::string& operands, const std::string& values)
{
    // With a prefix, the prefix stands in the mnemonic column and the
    // mnemonic leads the operand part.
    std::string first = prefix.empty() ? mnemonic : prefix;
    std::string second = prefix.empty() ? operands : mnemonic + (operands.empty() ? "" : " " + operands);
    const int B = int(addressAndBytes.size());
    const int m = int(first.size());
    const int o = int(second.size());
    const int v = int(values.size());

    bool twoLines;
    int mnemonicColumn, operandColumn;
    if (m + o > kLineEnd - 1) {
        twoLines = true;
        mnemonicColumn = 0;
        operandColumn = m + 1;
    } else {
        int late = kLineEnd - o - v - (v > 0 ? 1 : 0);
        int room = late - m - (o > 0 ? 1 : 0);
        if (B + 1 <= room) {
            twoLines = false;
            mnemonicColumn = B + 1 > kMnemonicColumn ? B + 1 : std::min(room, kMnemonicColumn);
        } else {
            twoLines = true;
            late = kLineEnd - o;
            room = late - m - (o > 0 ? 1 : 0);
            mnemonicColumn = std::min(room, kMnemonicColumn);
        }
        operandColumn = mnemonicColumn + m + 1 > kOperandColumn ? mnemonicColumn + m + 1 : std::min(late, kOperandColumn);
    }

    std::string line = addressAndBytes;
    size_t base = 0;
    if (twoLines) {
        if (v > 0) {
            FillTo(line, 0, kLineEnd - v);
            line += values;
            line += "\n        ";
        }
        base = line.size();
    }
    FillTo(line, base, mnemonicColumn);
    if (!prefix.empty()) {
        line += prefix;
        FillTo(line, base, operandColumn);
    }
    line += mnemonic;
    if (!operands.empty()) {
        FillTo(line, base, operandColumn);  // one blank after a prefixed mnemonic
        line += operands;
    }
    if (!twoLines && v > 0) {
        FillTo(line, base, kLineEnd - v);
        line += values;
    }
    return line;
}

}  // namespace crashcode
