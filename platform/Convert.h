#pragma once
// Number conversions that read and write "." as the decimal separator
// whatever the user's locale is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Ansi.h"
#include "Exceptions.h"

// Leading blanks, an optional sign, then decimal digits (or hex after "$"
// or "0x"); nothing may follow. Throws ConvertError
// "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int32_t& value);
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// Blanks around the number are ignored; sign, digits, "." and an exponent.
// Throws ConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

AnsiString IntToStr(int64_t value);

// Shortest form with up to 15 significant digits, like printf's "%.15g".
AnsiString FloatToStr(double value);
// FloatToStr's text written to out, which has room for kFloatTextMax bytes;
// returns its end. For exports that write it straight into their buffer.
inline constexpr size_t kFloatTextMax = 32;
char* WriteFloatText(char* out, double value);

// Formats with a picture such as "0", "0.0", "0.00", "#,##0.0": "0" is a
// digit always shown, "#" one shown when needed, "," asks for "," between
// thousands. Halves round away from zero; a result that rounds to
// zero never carries a minus sign.
AnsiString FormatFloat(std::string_view pattern, double value);
