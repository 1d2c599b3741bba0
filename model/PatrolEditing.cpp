#include "PatrolEditing.h"

#include <algorithm>
#include <unordered_map>

#include "Utilities.h"

namespace {

AnsiString emailError(const PatrolInput& input) {
    for (const AnsiString& address : input.EMail)
        if (!IsValidEmail(address))
            return "ung\xFCltige Email Adresse (" + address + ")";
    return AnsiString();
}

void store(StarterData& patrol, const PatrolInput& input) {
    patrol.GruppenName = input.GruppenName;
    for (int k = 0; k < 2; ++k) {
        patrol.Reiter[k] = input.Reiter[k];
        patrol.Strasse[k] = input.Strasse[k];
        patrol.Ort[k] = input.Ort[k];
        patrol.EMail[k] = input.EMail[k];
        patrol.Telefon[k] = input.Telefon[k];
        patrol.Pferd[k] = input.Pferd[k];
        patrol.Rasse[k] = input.Rasse[k];
        patrol.Alter[k] = input.Alter[k];
    }
    patrol.IstStart = input.IstStart;
    patrol.WunschStart = input.WunschStart;
    patrol.Anhaenger = input.Anhaenger ? 1 : 0;
    patrol.Startgeld = input.Startgeld ? 1 : 0;
    patrol.Warteliste = input.Warteliste ? 1 : 0;
    patrol.Abgemeldet = input.Abgemeldet ? 1 : 0;
    patrol.Kategorie = input.Kategorie;
}

// The patrol's result at every post, found through each list sorted by
// patrol Id.
template <typename F> void forEachResult(PostenListe& posten, int32_t id, F&& f) {
    ValueData probe;
    probe.StarterId = id;
    for (int32_t i = 1; i <= posten.Count(); ++i) {
        ValueListe& werte = posten.At(i)->Werte;
        werte.Sort(ValueData::kByStarterId);
        if (ValueData* result = werte.Find(probe, ValueData::kByStarterId))
            f(*result);
    }
}

} // namespace

PatrolInput InputOf(const StarterData& patrol) {
    PatrolInput input;
    input.GruppenName = patrol.GruppenName;
    input.Kategorie = patrol.Kategorie;
    for (int k = 0; k < 2; ++k) {
        input.Reiter[k] = patrol.Reiter[k];
        input.Strasse[k] = patrol.Strasse[k];
        input.Ort[k] = patrol.Ort[k];
        input.EMail[k] = patrol.EMail[k];
        input.Telefon[k] = patrol.Telefon[k];
        input.Pferd[k] = patrol.Pferd[k];
        input.Rasse[k] = patrol.Rasse[k];
        input.Alter[k] = patrol.Alter[k];
    }
    input.WunschStart = patrol.WunschStart;
    input.IstStart = patrol.IstStart;
    input.Anhaenger = patrol.Anhaenger != 0;
    input.Startgeld = patrol.Startgeld != 0;
    input.Abgemeldet = patrol.Abgemeldet != 0;
    input.Warteliste = patrol.Warteliste != 0;
    return input;
}

int32_t NextStarterId(const StarterListe& starter) {
    int32_t highest = 0;
    for (int32_t i = 1; i <= starter.Count(); ++i)
        highest = std::max(highest, starter.At(i)->Id);
    return highest + 1;
}

bool IsValidEmail(const AnsiString& text) {
    return text.empty() || WildcardMatch(text.c_str(), "*@*.*", false) != nullptr;
}

StarterData* FindPatrol(const StarterListe& starter, int32_t id) {
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.At(i)->Id == id)
            return starter.At(i);
    return nullptr;
}

EditResult AddPatrol(StarterListe& starter, const PatrolInput& input) {
    if (AnsiString error = emailError(input); !error.empty())
        return EditResult::Refused(error);
    const int32_t id = NextStarterId(starter);
    StarterData* patrol = starter.Add();
    if (!patrol)
        return EditResult::Refused("Es ist kein Platz f\xFCr eine weitere Patrouille.");
    patrol->Id = id;
    patrol->StartNummer = id;
    store(*patrol, input);
    EditResult result;
    result.Id = id;
    return result;
}

EditResult ChangePatrol(StarterListe& starter, PostenListe& posten, int32_t id,
                        const PatrolInput& input) {
    if (AnsiString error = emailError(input); !error.empty())
        return EditResult::Refused(error);
    StarterData* patrol = FindPatrol(starter, id);
    if (!patrol)
        return EditResult::Refused("");
    store(*patrol, input);
    if (input.Warteliste || input.Abgemeldet)
        forEachResult(posten, id, [](ValueData& result) { result.Erfasst = 0; });
    EditResult result;
    result.Id = id;
    return result;
}

bool DeletePatrol(StarterListe& starter, int32_t id) {
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.At(i)->Id == id)
            return starter.Delete(i);
    return false;
}

void ClearPatrolValues(PostenListe& posten, int32_t id) {
    forEachResult(posten, id, [](ValueData& result) {
        result.Punkte = 0.0;
        result.Zeit = 0.0;
        result.Erfasst = 0;
    });
}

void RenumberStartNumbers(StarterListe& starter, const std::vector<int32_t>& ids) {
    std::unordered_map<int32_t, StarterData*> byId;
    for (int32_t i = 1; i <= starter.Count(); ++i)
        byId.emplace(starter.At(i)->Id, starter.At(i));
    int32_t number = 0;
    for (int32_t id : ids)
        if (auto it = byId.find(id); it != byId.end())
            it->second->StartNummer = ++number;
}

bool MatchesSearch(const StarterData& patrol, const AnsiString& upperText) {
    if (upperText.empty())
        return false;
    for (const AnsiString* field :
         {&patrol.GruppenName, &patrol.Reiter[0], &patrol.Reiter[1], &patrol.Pferd[0],
          &patrol.Pferd[1], &patrol.Ort[0], &patrol.Ort[1]})
        if (AnsiUpperCase(*field).find(upperText) != AnsiString::npos)
            return true;
    return false;
}

int FindPatrolRow(const StarterListe& starter, const StarterRows& rows, const AnsiString& text,
                  int start) {
    const AnsiString upper = AnsiUpperCase(text);
    for (int row = std::max(start, 0); row < rows.Count(); ++row)
        if (const StarterData* patrol = rows.PatrolOf(starter, row);
            patrol && MatchesSearch(*patrol, upper))
            return row;
    return -1;
}
