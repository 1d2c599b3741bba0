/*
 * Carries out the post editor's edits on the course list: adding a post, changing one, moving it,
 * and numbering the posts by position. A change of judging is checked first. Entered results that
 * would lack a value the new judging asks for are counted and described in a German question. Only
 * on confirmation do they lose their entered mark; their values stay, and the old judging is kept
 * in EnteredUnder. A later judging change enters again those results that hold every value it asks
 * for. MovePost and SortedPostTitles call NumberPosts first, so their rows match positions.
 */
#include "PostEditing.h"

#include <algorithm>
#include <cmath>

#include "ResultEntry.h"

// Called before a post takes the deciding flag, so at most one post holds it afterwards.
void ClearEntscheidungsposten(PostenListe& posten) {
    for (int32_t i = 1; i <= posten.Count(); ++i)
        posten.At(i)->Entscheidung = 0;
}

EditResult AddPost(PostenListe& posten, const PostInput& input) {
    if (posten.Count() >= kMaxPosten)
        return EditResult::Refused(kTooManyPosten);
    // Positions may have gaps after deletes, so the new post gets one past the highest rather than
    // Count() + 1; positions 1, 2 and 5 give 6.
    int32_t highest = 0;
    for (int32_t i = 1; i <= posten.Count(); ++i)
        highest = std::max(highest, posten.At(i)->Position);
    PostenData* post = posten.Add();
    // Add returns null when the list cannot grow, and the same message is given then.
    if (!post)
        return EditResult::Refused(kTooManyPosten);
    // Clearing runs after Add, so it also clears the new record; its own flag is set from input
    // below.
    if (input.Entscheidung)
        ClearEntscheidungsposten(posten);
    // Only the five basic fields are taken; the extended settings keep the new record's defaults.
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

// What a result lacks, and what is typed on "Daten Eingabe" to enter it
// again.
struct Missing {
    const char* lacks;
    const char* toType;
    bool plural;
};

// A set Second means both values lack. Otherwise the single lacking value picks the wording, and
// plural fits the verb: "die Punkte ... sind" but "die Zeit ... ist".
Missing missingValues(const JudgedValues& values) {
    if (values.Second != JudgedValue::None)
        return {"weder Punkte noch Zeit", "Punkte und Zeit", true};
    if (values.First == JudgedValue::Zeit)
        return {"keine Zeit", "die Zeit", false};
    return {"keine Punkte", "die Punkte", true};
}

// The entered results that would lack a value, counted by what they lack:
// the points, the time, or both.
struct LackingCount {
    JudgedValues lacks;
    int32_t count = 0;
};
struct Lacking {
    LackingCount kinds[3];
    int32_t total = 0;

    // Slots fill from the front, so the used ones are those before the first empty slot.
    int kindCount() const {
        int n = 0;
        while (n < 3 && kinds[n].count > 0)
            ++n;
        return n;
    }
};

bool lacksAValue(const PostenData& post, const ValueData& result, uint8_t bewertung) {
    return IsEntered(result) && LackingValues(post, result, bewertung).First != JudgedValue::None;
}

Lacking countLacking(const PostenData& post, uint8_t bewertung) {
    Lacking lacking;
    for (int32_t i = 1; i <= post.Werte.Count(); ++i) {
        const ValueData& result = *post.Werte.At(i);
        const JudgedValues lacks = LackingValues(post, result, bewertung);
        if (!IsEntered(result) || lacks.First == JudgedValue::None)
            continue;
        ++lacking.total;
        // Each lacks goes into the first slot already holding it, else into the first empty one,
        // so kinds keep the order first met. Results lacking time, then both, then time give
        // time:2 and both:1.
        for (LackingCount& kind : lacking.kinds) {
            if (kind.count == 0)
                kind.lacks = lacks;
            if (kind.lacks == lacks) {
                ++kind.count;
                break;
            }
        }
    }
    return lacking;
}

// A judging changed back: the results an earlier change left not entered
// that hold every value the new judging asks for, typed when they were
// entered (a 0 included) or kept since, count again, as they did before.
std::vector<ValueData*> heldAgain(PostenData& post, uint8_t bewertung) {
    std::vector<ValueData*> held;
    const JudgedValues judged = JudgedValuesOf(bewertung);
    // Nothing is entered again when the judging does not change or judges no value.
    if (bewertung == post.Bewertung || judged.First == JudgedValue::None)
        return held;
    for (int32_t i = 1; i <= post.Werte.Count(); ++i) {
        ValueData& result = *post.Werte.At(i);
        // Only results marked as left by a judging change, and still not entered, qualify.
        if (!result.LeftByJudging || IsEntered(result))
            continue;
        const JudgedValues typed = JudgedValuesOf(result.EnteredUnder);
        // A value counts as held when the new judging does not ask for it, when it was typed under
        // the judging recorded in EnteredUnder, or when the result still keeps it.
        const auto holds = [&](JudgedValue value) {
            return value == JudgedValue::None || value == typed.First || value == typed.Second ||
                   IsKeptValue(result, value);
        };
        if (holds(judged.First) && holds(judged.Second))
            held.push_back(&result);
    }
    return held;
}

AnsiString countOf(int32_t count) {
    return std::to_string(count);
}

// The question names what the results lack, so that what it says of them
// holds for each: the values they keep show on "Daten Eingabe", and typing
// what it names enters them again.
AnsiString lackingQuestion(const Lacking& lacking) {
    const int kinds = lacking.kindCount();
    const bool one = lacking.total == 1;
    AnsiString text;
    // With one kind, two results lacking time read "2 erfasste Resultate dieses Postens haben
    // keine Zeit, ... bis die Zeit auf \"Daten Eingabe\" nachgetragen ist."
    if (kinds == 1) {
        const Missing m = missingValues(lacking.kinds[0].lacks);
        text = one ? AnsiString("1 erfasstes Resultat dieses Postens hat ")
                   : countOf(lacking.total) + " erfasste Resultate dieses Postens haben ";
        text += m.lacks;
        text += ", die neue Bewertung verlangt sie. Die eingegebenen Werte bleiben erhalten; ";
        text += one ? "das Resultat gilt" : "die Resultate gelten";
        text += " als nicht erfasst, bis ";
        text += m.toType;
        text += " auf \"Daten Eingabe\" nachgetragen ";
        text += m.plural ? "sind." : "ist.";
    } else {
        // With several kinds, each is listed with its own count, as in "Bei 3 erfassten Resultaten
        // ...: 2 haben keine Zeit, 1 hat weder Punkte noch Zeit".
        text = "Bei " + countOf(lacking.total) +
               " erfassten Resultaten dieses Postens fehlen Werte, die die neue Bewertung "
               "verlangt: ";
        for (int k = 0; k < kinds; ++k) {
            const LackingCount& kind = lacking.kinds[k];
            if (k > 0)
                text += ", ";
            text += countOf(kind.count) + (kind.count == 1 ? " hat " : " haben ");
            text += missingValues(kind.lacks).lacks;
        }
        text += ". Die eingegebenen Werte bleiben erhalten; die Resultate gelten als nicht "
                "erfasst, bis die fehlenden Werte auf \"Daten Eingabe\" nachgetragen sind.";
    }
    return text + "\n\nPosten trotzdem \xE4ndern?";
}

} // namespace

JudgedValues LackingValues(const PostenData& post, const ValueData& result, uint8_t bewertung) {
    JudgedValues lacks;
    // When the new judging asks for no value the present one does not, no result can fall short,
    // whatever it holds.
    if (NewlyJudgedValues(post.Bewertung, bewertung).First == JudgedValue::None)
        return lacks;
    const JudgedValues judged = JudgedValuesOf(bewertung);
    // Each judged value the result does not keep fills the first free slot of lacks, so a single
    // lacking value is always in First.
    for (JudgedValue value : {judged.First, judged.Second})
        if (value != JudgedValue::None && !IsKeptValue(result, value))
            (lacks.First == JudgedValue::None ? lacks.First : lacks.Second) = value;
    return lacks;
}

int32_t EntriesLackingJudging(const PostenData& post, uint8_t bewertung) {
    return countLacking(post, bewertung).total;
}

EditResult ChangePost(PostenListe& posten, PostenData& post, const PostInput& input,
                      const ConfirmEdit& confirm) {
    // Testing finiteness first keeps NaN, which compares false with every bound, from passing the
    // range test.
    if (!std::isfinite(input.Wertungsfaktor) ||
        std::fabs(input.Wertungsfaktor) > kMaxWertungsfaktor)
        return EditResult::Refused(kBadWertungsfaktor);
    // Taken before anything changes: a result this change leaves not
    // entered is not entered again by it, and one entered again is not
    // counted as lacking.
    const std::vector<ValueData*> reentered = heldAgain(post, input.Bewertung);
    if (const Lacking lacking = countLacking(post, input.Bewertung); lacking.total > 0) {
        if (!confirm(lackingQuestion(lacking)))
            return EditResult::Refused("");
        // The values stay: only the mark that they are complete goes, and
        // only where one is missing.
        for (int32_t i = 1; i <= post.Werte.Count(); ++i)
            if (ValueData& result = *post.Werte.At(i); lacksAValue(post, result, input.Bewertung)) {
                // EnteredUnder takes the post's judging before it is overwritten below, so
                // heldAgain can later tell which values were typed under it.
                result.Erfasst = 0;
                result.LeftByJudging = 1;
                result.EnteredUnder = post.Bewertung;
            }
    }
    for (ValueData* result : reentered) {
        result->Erfasst = 1;
        result->LeftByJudging = 0;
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
    // Positions may repeat or have gaps. Afterwards the list order and the positions agree: the
    // post at row r has position r + 1.
    posten.Sort(PostenData::kByPosition);
    for (int32_t i = 1; i <= posten.Count(); ++i)
        posten.At(i)->Position = i;
}

EditResult MovePost(PostenListe& posten, int row, bool up) {
    // row is 0-based and other is its neighbour, and both must lie in the list. So row 0 cannot
    // move up and the last row cannot move down.
    const int32_t other = up ? row - 1 : row + 1;
    if (row < 0 || row >= posten.Count() || other < 0 || other >= posten.Count())
        return EditResult::Refused("");
    // Numbering first makes each position its row + 1, so swapping two positions swaps exactly
    // these posts. Row 2 moved up gives it position 2 and its neighbour 3. The list order itself
    // changes at the next NumberPosts.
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
    // The titles come from the filtered view, in its order.
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        titles.push_back(posten.GetItem(i)->Titel);
    return titles;
}

int PostRow(const PostenListe& posten, const PostenData* post) {
    // Pointers are compared, so post must be the very record held by the list. The row matches a
    // display only when the list is numbered as NumberPosts leaves it.
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        if (posten.GetItem(i) == post)
            return i - 1;
    return -1;
}
