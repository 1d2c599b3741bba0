#pragma once
// Points and times as users type them and as the program shows them.
// Points are plain numbers; times are fractions of a day (1 h = 1/24,
// 1 min = 1/1440, 1 s = 1/86400). Both parsers raise Exception
// "falsche Eingabe" for text they do not accept.

#include <cstdint>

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
// minutes and seconds, so its result times 60 is hours and minutes. A
// time of day ends before 24:00: "24:00" or "30:15" raises "falsche
// Eingabe" like any other bad input, since the lists and printouts would
// show it as the next day's hour.
double ParseTimeOfDay(const AnsiString& text);

// The value ParseTimeOfDay gives for the "hh:nn" of that many whole
// minutes after midnight, to the last bit: a start time worked out by the
// program and the same time typed are one value, so "ändern" with nothing
// typed keeps it and the two sort as equal. Goes on past midnight with
// the same sum (25 hours for 1500).
double TimeOfDayOfMinutes(int32_t minutes);

// "hh:nn" of a field that may hold more than a day's hours (up to 99), as
// the start-time dialog's fields do: the last start it works out can lie
// past midnight, and the organiser is to see and read it back. One or two
// digits each, minutes 0 to 59; anything else raises "falsche Eingabe".
// Below 24:00 the value is ParseTimeOfDay's.
double ParseHoursMinutes(const AnsiString& text);
