#pragma once
// A small event in the file layout of every format version, built field by
// field, and the same event in memory.

#include <cstdint>
#include <string_view>

#include "Bytes.h"
#include "Eventfile.h"

namespace sample {

inline constexpr std::string_view kTitel = "Herbstritt";
inline constexpr std::string_view kKategorien = "1=offen\r\n2=OKV\r\n";
inline constexpr std::string_view kZusatzinfo = "Treffpunkt 8 Uhr\r\n";
inline constexpr std::string_view kSponsorBild = "/bilder/sponsor.jpg";

// The list versions the sample's blocks carry in a file of each version:
// the lists have versions of their own, which grew over the years.
inline int32_t postenListVersion(int32_t fileVersion) {
    return fileVersion < 2 ? 100 : 101;
}
inline int32_t starterListVersion(int32_t fileVersion) {
    return fileVersion < 2 ? 100 : fileVersion < 4 ? 101 : 102;
}

// One post with the result of the one patrol.
inline Bytes postenBlock(int32_t listVersion) {
    Bytes b;
    b.listHead("PostenData", listVersion, 1);
    b.str("Wassergraben");
    b.f64(7.5).f64(0.01);   // MittelPunkte, MittelZeit
    b.f64(10.0).f64(0.002); // ZielPunkte, ZielZeit
    b.u8(2).i32(1).u8(1);   // Bewertung, Position, Entscheidung
    if (listVersion > 100)
        b.f64(1.5).f64(2.0).f64(0.004).f64(0.7); // factor, 0 % points and time, weight
    b.listHead("ValueData", 100, 1);
    b.i32(7).f64(8.5).f64(0.003).u8(1); // StarterId, Punkte, Zeit, Erfasst
    return b;
}

// One patrol of two riders.
inline Bytes starterBlock(int32_t listVersion) {
    Bytes b;
    b.listHead("StarterData", listVersion, 1);
    b.i32(7).i32(12).str("Team Nord"); // Id, StartNummer, GruppenName
    b.str("Anna").str("Weg 1").str("1234 Dorf").str("Blitz").str("Haflinger");
    if (listVersion >= 101)
        b.str("anna@example.org").str("0123 45");
    b.i32(9).f64(0.375).i32(41); // Alter, IstStart, Punkte
    b.str("Ben").str("Gasse 2").str("5678 Stadt").str("Sturm").str("Noriker");
    if (listVersion >= 101)
        b.str("ben@example.org").str("0456 78");
    b.i32(11).f64(0.4).i32(3); // Alter, WunschStart, Wertung[0]
    b.u8(1);                   // Anhaenger
    if (listVersion >= 101)
        b.u8(0).u8(1).u8(0); // Startgeld, Abgemeldet, Warteliste
    if (listVersion >= 102)
        b.i32(2); // Kategorie
    return b;
}

// One node head of the options tree: name, flags, type.
inline Bytes node(std::string_view name, uint8_t type) {
    return Bytes().str(name).i32(0).u8(type);
}

// The options tree: "Options" holding "Sponsor" with its three settings.
inline Bytes optionsTree(std::string_view picture, uint8_t start, uint8_t rang) {
    Bytes b;
    b.chars("DataStorageObject 1.0").u8(0);
    b.append(node("Options", 1)).i32(1); // collection of one
    b.append(node("Sponsor", 1)).i32(3); // collection of three
    b.append(node("Picture", 5)).i32(static_cast<int32_t>(picture.size())).chars(picture);
    b.append(node("Start", 2)).u8(start); // bool
    b.append(node("Rang", 2)).u8(rang);
    return b;
}

// The sample event as a file of the given version.
inline Bytes file(int32_t version) {
    Bytes b;
    if (version == 0) {
        b.str(kTitel); // the byte count, then the title and its NUL
    } else {
        b.i32(-1).i32(version).str(kTitel);
        if (version >= 3)
            b.i32(1); // "Prozentual"
    }
    b.append(postenBlock(postenListVersion(version)));
    b.append(starterBlock(starterListVersion(version)));
    if (version >= 4)
        b.str(kKategorien).str(kZusatzinfo);
    if (version >= 5)
        b.append(optionsTree(kSponsorBild, 1, 0));
    return b;
}

// The event of file(5), in memory.
inline void fill(EventData& e) {
    e.Titel = kTitel;
    e.Methode = 1;
    PostenData* p = e.Posten.Add();
    p->Titel = "Wassergraben";
    p->MittelPunkte = 7.5;
    p->MittelZeit = 0.01;
    p->ZielPunkte = 10.0;
    p->ZielZeit = 0.002;
    p->Bewertung = 2;
    p->Position = 1;
    p->Entscheidung = 1;
    p->Wertungsfaktor = 1.5;
    p->NullPunkte = 2.0;
    p->NullZeit = 0.004;
    p->Gewichtung = 0.7;
    ValueData* v = p->Werte.Add();
    v->StarterId = 7;
    v->Punkte = 8.5;
    v->Zeit = 0.003;
    v->Erfasst = 1;

    StarterData* s = e.Starter.Add();
    s->Id = 7;
    s->StartNummer = 12;
    s->GruppenName = "Team Nord";
    const char* riders[2][7] = {
        {"Anna", "Weg 1", "1234 Dorf", "Blitz", "Haflinger", "anna@example.org", "0123 45"},
        {"Ben", "Gasse 2", "5678 Stadt", "Sturm", "Noriker", "ben@example.org", "0456 78"}};
    for (int r = 0; r < 2; ++r) {
        s->Reiter[r] = riders[r][0];
        s->Strasse[r] = riders[r][1];
        s->Ort[r] = riders[r][2];
        s->Pferd[r] = riders[r][3];
        s->Rasse[r] = riders[r][4];
        s->EMail[r] = riders[r][5];
        s->Telefon[r] = riders[r][6];
    }
    s->Alter[0] = 9;
    s->Alter[1] = 11;
    s->IstStart = 0.375;
    s->WunschStart = 0.4;
    s->Punkte = 41;
    s->Wertung[0] = 3;
    s->Anhaenger = 1;
    s->Startgeld = 0;
    s->Abgemeldet = 1;
    s->Warteliste = 0;
    s->Kategorie = 2;

    e.Kategorien = kKategorien;
    e.Zusatzinfo = kZusatzinfo;
    e.SponsorBild = kSponsorBild;
    e.SponsorStart = true;
    e.SponsorRang = false;
}

} // namespace sample
