#include "menutext.h"

#include <cstdlib>

namespace menufmt {

namespace {

bool IsMeta(char c) { return c == '!' || c == '(' || c == '/' || c == ';' || c == '^'; }

void Finish(ParsedItem& item, std::vector<ParsedItem>& out)
{
    item.separator = item.text == "-";
    out.push_back(item);
    item = ParsedItem();
}

}  // namespace

std::vector<ParsedItem> ParseItemText(const char* text, bool (*isLeadByte)(uint8_t))
{
    std::vector<ParsedItem> out;
    if (!text || !*text)
        return out;
    ParsedItem item;
    const char* p = text;
    while (*p) {
        char c = *p;
        if (isLeadByte && isLeadByte(uint8_t(c)) && p[1]) {
            item.text.append(p, 2);
            p += 2;
            continue;
        }
        if (!IsMeta(c)) {
            item.text += c;
            ++p;
            continue;
        }
        if (p[1] == c) {  // a doubled meta character stands for itself
            item.text += c;
            p += 2;
            continue;
        }
        switch (c) {
        case ';':
            Finish(item, out);
            ++p;
            break;
        case '(':
            item.disabled = true;
            ++p;
            break;
        case '!':
            if (p[1]) {
                item.mark = uint8_t(p[1]);
                p += 2;
            } else {
                ++p;
            }
            break;
        case '/':
            if (p[1] == '^' && p[2]) {
                item.commandChar = p[2];
                item.shift = true;
                p += 3;
            } else if (p[1]) {
                item.commandChar = p[1];
                p += 2;
            } else {
                ++p;
            }
            break;
        default: {  // '^' and a number: the icon, and a key code in bits 8-15
            char* end = nullptr;
            long n = std::strtol(p + 1, &end, 0);
            if (end == p + 1) {
                ++p;
                break;
            }
            item.hasIcon = true;
            item.icon = uint8_t(n & 0xFF);
            item.iconCommand = uint8_t((n >> 8) & 0xFF);
            p = end;
            break;
        }
        }
    }
    // A final ';' ends the last item; it does not open an empty one.
    if (!(p > text && p[-1] == ';' && item.text.empty() && !item.disabled && !item.hasIcon && !item.mark &&
          !item.commandChar))
        Finish(item, out);
    return out;
}

bool ParseMenuTitle(const std::string& raw, int16_t resourceId, std::string& title, int16_t& menuId,
                    bool& disabled)
{
    std::string text = raw;
    menuId = resourceId;
    size_t at = text.rfind('@');
    if (at != std::string::npos) {
        std::string digits = text.substr(at + 1);
        if (digits.empty() || digits.size() > 5)
            return false;
        long id = 0;
        for (char d : digits) {
            if (d < '0' || d > '9')
                return false;
            id = id * 10 + (d - '0');
        }
        if (id > 32767)
            return false;
        menuId = int16_t(id);
        text.erase(at);
    }
    title.clear();
    disabled = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '(') {
            title += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '(') {
            title += '(';
            ++i;
        } else {
            disabled = true;
        }
    }
    return true;
}

bool ReadItemAttributes(const uint8_t* data, size_t size, size_t count, std::vector<ItemAttributes>& out)
{
    out.clear();
    if (count == 0)
        return true;
    if (!data || size / kItemAttributesSize < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + i * kItemAttributesSize;
        ItemAttributes a;
        a.icon = int16_t(uint16_t(e[0] | (e[1] << 8)));
        a.keyCode = e[2];
        a.commandChar = e[3];
        a.mark = uint16_t(e[4] | (e[5] << 8));
        a.style = uint16_t(e[6] | (e[7] << 8));
        a.modifiers = e[8];
        a.refCon = int16_t(uint16_t(e[10] | (e[11] << 8)));
        out.push_back(a);
    }
    return true;
}

uint32_t ImageOfCommand(uint32_t command)
{
    uint32_t menu = (command >> 8) & 0xFF;
    uint32_t item = command & 0xFF;
    if (item == 255)
        item += (command >> 16) & 0xFF;
    if (item == 0)
        return 0;  // no item, no image
    return (menu << 16) | ((item - 1) & 0xFFFF);
}

}  // namespace menufmt
