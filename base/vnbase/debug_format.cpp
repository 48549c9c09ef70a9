#include "debug_format.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#define CALLER_ARG(args, type) __builtin_va_arg(*(args), type)
#define CALLER_START(args, last) __builtin_ms_va_start(args, last)
#define CALLER_END(args) __builtin_ms_va_end(args)
#else
#define CALLER_ARG(args, type) __builtin_va_arg(*(args), type)
#define CALLER_START(args, last) __builtin_va_start(args, last)
#define CALLER_END(args) __builtin_va_end(args)
#endif

namespace vnbase {

namespace {

struct Output {
    char* out;
    int32_t size;
    int32_t length;

    void Append(const char* text, size_t n)
    {
        size_t room = static_cast<size_t>(size - 1 - length);
        if (n > room)
            n = room;
        std::memcpy(out + length, text, n);
        length += static_cast<int32_t>(n);
        out[length] = 0;
    }
};

enum class Width { Int, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble };

// One conversion: "%" flags width precision length conversion.  The
// specification handed to snprintf keeps flags, width and precision and
// uses the length modifier that matches the value fetched.
template <typename T>
void Emit(Output& o, const char* spec, int stars, const int* starValues, T value)
{
    char piece[512];
    int n = stars == 2   ? std::snprintf(piece, sizeof piece, spec, starValues[0], starValues[1], value)
            : stars == 1 ? std::snprintf(piece, sizeof piece, spec, starValues[0], value)
                         : std::snprintf(piece, sizeof piece, spec, value);
    if (n > 0)
        o.Append(piece, static_cast<size_t>(n) < sizeof piece ? n : sizeof piece - 1);
}

}  // namespace

int32_t VN_STDCALL FormatCallerArgs(char* out, int32_t size, const char* format, CallerArgs* args)
{
    if (!out || size <= 0)
        return 0;
    Output o{out, size, 0};
    out[0] = 0;
    if (!format)
        return 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
            o.Append(p, n);
            p += n;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            o.Append("%", 1);
            ++p;
            continue;
        }
        char spec[64];
        size_t specLength = 0;
        auto keep = [&](char c) {
            if (specLength < sizeof spec - 4)
                spec[specLength++] = c;
        };
        keep('%');
        int stars = 0;
        int starValues[2] = {0, 0};
        while (*p && std::strchr("-+ #0'", *p))
            keep(*p++);
        if (*p == '*') {
            starValues[stars++] = CALLER_ARG(args, int);
            keep(*p++);
        } else {
            while (*p >= '0' && *p <= '9')
                keep(*p++);
        }
        if (*p == '.') {
            keep(*p++);
            if (*p == '*') {
                starValues[stars++] = CALLER_ARG(args, int);
                keep(*p++);
            } else {
                while (*p >= '0' && *p <= '9')
                    keep(*p++);
            }
        }
        Width width = Width::Int;
        if (p[0] == 'h' && p[1] == 'h') {
            width = Width::Char;
            p += 2;
        } else if (*p == 'h') {
            width = Width::Short;
            ++p;
        } else if (p[0] == 'l' && p[1] == 'l') {
            width = Width::LongLong;
            p += 2;
        } else if (*p == 'l') {
            width = Width::Long;
            ++p;
        } else if (*p == 'L') {
            width = Width::LongDouble;
            ++p;
        } else if (*p == 'z') {
            width = Width::Size;
            ++p;
        } else if (*p == 'j') {
            width = Width::IntMax;
            ++p;
        } else if (*p == 't') {
            width = Width::PtrDiff;
            ++p;
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            width = Width::LongLong;
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (*p == 'I') {
            width = Width::Size;
            ++p;
        }
        char conversion = *p;
        if (!conversion || !std::strchr("diouxXcspfFeEgGaAn", conversion)) {
            // Not a conversion we know: show it as written.
            o.Append(start, static_cast<size_t>(p - start));
            continue;
        }
        ++p;
        bool isInteger = std::strchr("diouxX", conversion) != nullptr;
        bool isSigned = conversion == 'd' || conversion == 'i';
        if (isInteger) {
            keep('l');
            keep('l');
        }
        keep(conversion);
        spec[specLength] = 0;
        if (isInteger) {
            long long value;
            switch (width) {
            case Width::Char:
                value = isSigned ? static_cast<signed char>(CALLER_ARG(args, int))
                                 : static_cast<unsigned char>(CALLER_ARG(args, int));
                break;
            case Width::Short:
                value = isSigned ? static_cast<short>(CALLER_ARG(args, int))
                                 : static_cast<unsigned short>(CALLER_ARG(args, int));
                break;
            case Width::Int:
            case Width::LongDouble:
                if (isSigned)
                    value = CALLER_ARG(args, int);
                else
                    value = CALLER_ARG(args, unsigned int);
                break;
            case Width::Long:
                if (isSigned)
                    value = CALLER_ARG(args, long);
                else
                    value = static_cast<long long>(CALLER_ARG(args, unsigned long));
                break;
            default:
                value = CALLER_ARG(args, long long);
                break;
            }
            Emit(o, spec, stars, starValues, value);
        } else if (conversion == 'c') {
            Emit(o, spec, stars, starValues, CALLER_ARG(args, int));
        } else if (conversion == 's') {
            const char* text = CALLER_ARG(args, const char*);
            Emit(o, spec, stars, starValues, text ? text : "(null)");
        } else if (conversion == 'p') {
            Emit(o, spec, stars, starValues, CALLER_ARG(args, void*));
        } else if (conversion == 'n') {
            (void)CALLER_ARG(args, void*);
        } else {
            // The platform's long double is a double.
            Emit(o, spec, stars, starValues, CALLER_ARG(args, double));
        }
    }
    return o.length;
}

int32_t VN_CDECL FormatText(char* out, int32_t size, const char* format, ...)
{
    CallerArgs args;
    CALLER_START(args, format);
    int32_t n = FormatCallerArgs(out, size, format, &args);
    CALLER_END(args);
    return n;
}

}  // namespace vnbase
