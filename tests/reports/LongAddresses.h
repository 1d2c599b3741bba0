#pragma once
// Addresses wider than a label of the usual 7 cm: a name a little wider
// (it fits when a little smaller), a name and a town far wider (they can
// only be shortened), and around them addresses that fit as they are.

#include "Ansi.h"
#include "ReportEvent.h"

inline const AnsiString kWiderName = Utf8ToAnsi("Françoise Schnyder von Wartensee");
inline const AnsiString kFarWiderName =
    Utf8ToAnsi("Maximiliane-Charlotte von Hohenlohe-Schillingsfürst-Ingelfingen");
inline const AnsiString kFarWiderTown =
    Utf8ToAnsi("3800 Interlaken-Unterseen-Matten bei Interlaken");

// Patrol 1 rides with the two long names, patrol 2's first rider lives in
// the long town; patrols 3 and on have short addresses. With both riders
// the long lines are on labels 1 to 3, the first row of the usual grid.
inline void AddLongAddresses(ReportEvent& event, int patrols) {
    for (int n = 1; n <= patrols; ++n)
        event.AddPatrol();
    StarterData& first = *event.patrols.At(1);
    first.Reiter[0] = kWiderName;
    first.Strasse[0] = "Hauptstrasse 104";
    first.Ort[0] = "9100 Herisau";
    first.Reiter[1] = kFarWiderName;
    first.Strasse[1] = "Schlossgasse 1";
    first.Ort[1] = "74653 Ingelfingen";
    if (patrols > 1)
        event.patrols.At(2)->Ort[0] = kFarWiderTown;
}
