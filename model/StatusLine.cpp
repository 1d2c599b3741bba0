/*
 * Counts, over the patrols the starter list lets through, the patrols, those with a trailer and
 * every horse age above 0, and joins these with the post count into one line.
 */
#include "StatusLine.h"

#include "Convert.h"

AnsiString StatusLineText(const PostenListe& posten, const StarterListe& starter) {
    int32_t patrols = 0;
    int trailers = 0;
    int ages = 0;
    double ageSum = 0.0;
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        const StarterData& s = *starter.At(i);
        if (!starter.Passes(s))
            continue;
        ++patrols;
        if (s.Anhaenger)
            ++trailers;
        for (int32_t age : s.Alter)
            if (age > 0) {
                ageSum += age;
                ++ages;
            }
    }
    // No positive age at all gives 0.0 rather than a division by zero.
    double average = ages > 0 ? ageSum / ages : 0.0;
    AnsiString line = " ";
    line += IntToStr(posten.GetCount()) + " Posten    " + IntToStr(patrols) + " Patrouillen    " +
            IntToStr(trailers) + " Anh\xE4nger    " + "Durchschnittsalter der Pferde " +
            FormatFloat("0.0", average) + " Jahre";
    return line;
}
