#include "PostEditing.h"

#include <algorithm>

#include "ResultEntry.h"

void ClearEntscheidungsposten(PostenListe& posten) {
    for (int32_t i = 1; i <= posten.Count(); ++i)
        posten.At(i)->Entscheidung = 0;
}

EditResult AddPost(PostenListe& posten, const PostInput& input) {
    if (posten.Count() >= kMaxPosten)
        return EditResult::Refused(kTooManyPosten);
    int32_t highest = 0;
    for (int32_t i = 1; i <= posten.Count(); ++i)
        highest = std::max(highest, posten.At(i)->Position);
    PostenData* post = posten.Add();
    if (!post)
        return EditResult::Refused(kTooManyPosten);
    if (input.Entscheidung)
        ClearEntscheidungsposten(posten);
    post->Titel = input.Titel;
    post->ZielPunkte = input.ZielPunkte;
    post->ZielZeit = input.ZielZeit;
    post->Bewertung = input.Bewertung;
    post->Position = highest + 1;
    post->Entscheidung = input.Entscheidung ? 1 : 0;
    EditResult result;
    result.Post = post;
    return result;
}

namespace {

// What the results lack, and what is typed on "Daten Eingabe" to enter
// them again.
struct Missing {
    const char* lacks;
    const char* toType;
    bool plural;
};

Missing missingValues(const JudgedValues& values) {
    if (values.Second != JudgedValue::None)
        return {"weder Punkte noch Zeit", "Punkte und Zeit", true};
    if (values.First == JudgedValue::Zeit)
        return {"keine Zeit", "die Zeit", false};
    return {"keine Punkte", "die Punkte", true};
}

AnsiString lackingQuestion(int32_t count, const JudgedValues& missing) {
    const Missing m = missingValues(missing);
    const bool one = count == 1;
    AnsiString text = one ? AnsiString("1 erfasstes Resultat dieses Postens hat ")
                          : std::to_string(count) + " erfasste Resultate dieses Postens haben ";
    text += m.lacks;
    text += ", die neue Bewertung verlangt sie. Die eingegebenen Werte bleiben erhalten; ";
    text += one ? "das Resultat gilt" : "die Resultate gelten";
    text += " als nicht erfasst, bis ";
    text += m.toType;
    text += " auf \"Daten Eingabe\" nachgetragen ";
    text += m.plural ? "sind." : "ist.";
    return text + "\n\nPosten trotzdem \xE4ndern?";
}

} // namespace

int32_t EntriesLackingJudging(const PostenData& post, uint8_t bewertung) {
    if (NewlyJudgedValues(post.Bewertung, bewertung).First == JudgedValue::None)
        return 0;
    int32_t count = 0;
    for (int32_t i = 1; i <= post.Werte.Count(); ++i)
        count += IsEntered(*post.Werte.At(i)) ? 1 : 0;
    return count;
}

EditResult ChangePost(PostenListe& posten, PostenData& post, const PostInput& input,
                      const ConfirmEdit& confirm) {
    if (const int32_t lacking = EntriesLackingJudging(post, input.Bewertung); lacking > 0) {
        if (!confirm(lackingQuestion(lacking, NewlyJudgedValues(post.Bewertung, input.Bewertung))))
            return EditResult::Refused("");
        // The values stay: only the mark that they are complete goes.
        for (int32_t i = 1; i <= post.Werte.Count(); ++i)
            post.Werte.At(i)->Erfasst = 0;
    }
    if (input.Entscheidung)
        ClearEntscheidungsposten(posten);
    post.Titel = input.Titel;
    post.ZielPunkte = input.ZielPunkte;
    post.ZielZeit = input.ZielZeit;
    post.Bewertung = input.Bewertung;
    post.Entscheidung = input.Entscheidung ? 1 : 0;
    post.Wertungsfaktor = input.Wertungsfaktor;
    post.NullPunkte = input.NullPunkte;
    post.NullZeit = input.NullZeit;
    post.Gewichtung = input.Gewichtung;
    EditResult result;
    result.Post = &post;
    return result;
}

void NumberPosts(PostenListe& posten) {
    posten.Sort(PostenData::kByPosition);
    for (int32_t i = 1; i <= posten.Count(); ++i)
        posten.At(i)->Position = i;
}

EditResult MovePost(PostenListe& posten, int row, bool up) {
    const int32_t other = up ? row - 1 : row + 1;
    if (row < 0 || row >= posten.Count() || other < 0 || other >= posten.Count())
        return EditResult::Refused("");
    NumberPosts(posten);
    PostenData* moved = posten.At(row + 1);
    PostenData* neighbour = posten.At(other + 1);
    moved->Position = other + 1;
    neighbour->Position = row + 1;
    EditResult result;
    result.Post = moved;
    return result;
}

std::vector<AnsiString> SortedPostTitles(PostenListe& posten) {
    NumberPosts(posten);
    std::vector<AnsiString> titles;
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        titles.push_back(posten.GetItem(i)->Titel);
    return titles;
}

int PostRow(const PostenListe& posten, const PostenData* post) {
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        if (posten.GetItem(i) == post)
            return i - 1;
    return -1;
}
