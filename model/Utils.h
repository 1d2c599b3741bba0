#pragma once
// Points and times as users type them and as the program shows them.
// Points are plain numbers; times are fractions of a day (1 h = 1/24,
// 1 min = 1/1440, 1 s = 1/86400). Both parsers raise Exception
// "falsche Eingabe" for text they do not accept.

#include "Ansi.h"
#include "Exceptions.h"

// An optional "-", digits, and optionally "." or "," and more digits; at
// most as many decimals as FormatZahl shows, so that what is stored is
// what the user sees.
double ParseZahl(const AnsiString& text);

// "s", "m:s" or "h:m:s", each field one or two digits (hours 0-23, minutes
// and seconds 0-59), with an optional fraction of a second after "." or ","
// of at most the milliseconds FormatZeit shows. Two fields are minutes and
// seconds, so callers reading an hour and minute multiply the result by 60.
double ParseZeit(const AnsiString& text);

// At most two decimals, without trailing zeros: 12.5, 10, -1.25.
AnsiString FormatZahl(double value);

// "m:ss" below one hour, "h:mm:ss" from one hour on, each with the fraction
// of the second (to the millisecond, trailing zeros dropped): 5:30, 0:45,
// 1:02:03.5.
AnsiString FormatZeit(double value);
// FormatZeit's text written to out, which has room for kZeitTextMax bytes;
// returns its end. For exports that write it straight into their buffer.
inline constexpr size_t kZeitTextMax = 64;
char* WriteZeitText(char* out, double value);

// "hh:nn" with the full hours, for a time that may pass midnight: 25 hours
// show as "25:00"; rounded to the millisecond before it is split. A
// negative value shows as "00:00".
AnsiString FormatHoursMinutes(double value);

// How far a result lies from its target, at the resolution users type:
// points to the millionth, times to the millisecond. Both ends are rounded
// to that step before they are subtracted, so two results equally far from
// the target are equally far here too, whatever their last bits hold. The
// distance comes back in the value's own unit (points, day fractions).
double PointsDistance(double target, double value);
double TimeDistance(double target, double value);

// 0 for the empty text, otherwise the number (raises ConvertError).
double StrToFloatOrZero(const AnsiString& text);

// The text without its blanks ("1 000" becomes "1000").
AnsiString RemoveThousandsMark(const AnsiString& text);

// A time of day as "hh:nn" (the hour within the day, so 2.0 shows
// "00:00"), rounded to the millisecond before it is split.
AnsiString FormatTimeOfDay(double value);

// "hh:nn" as typed into a time-of-day field: ParseZeit reads two fields as
// minutes and seconds, so its result times 60 is hours and minutes.
double ParseTimeOfDay(const AnsiString& text);
