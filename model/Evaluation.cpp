#include "Evaluation.h"

#include <algorithm>
#include <cmath>

#include "Convert.h"
#include "Utils.h"

namespace {

// Scores are products such as 100 * 1.15 that land a hair below the whole
// number they stand for; truncating them toward zero must not lose that
// point. Values beyond the int32 range are held just inside its ends,
// which stand for a missing score.
int32_t truncateScore(double value) {
    constexpr double kTolerance = 1e-9;
    if (std::isnan(value))
        return 0;
    const double whole =
        value >= 0 ? std::floor(value + kTolerance) : std::ceil(value - kTolerance);
    return static_cast<int32_t>(
        std::clamp(whole, kNoScorePercentage + 1.0, kNoScoreRankPoints - 1.0));
}

// How often equal results followed each other, weighted by the posts'
// factors: the measure of whether rank points still tell patrols apart.
struct TieCount {
    double total = 0.0;      // over all posts
    double longestRun = 0.0; // the longest run at one post
    int32_t longestRunPost = 0;
};

// A result takes part when its patrol is in the evaluated category. A
// result without a patrol belongs to none and is left out.
bool takesPart(const ValueListe& werte, const ValueData& v) {
    return v.Starter && werte.Passes(v);
}

// The percentages of one post: how much of the way from the 0 % value to
// the best result a result went.
class PostScale {
public:
    PostScale(const PostenData& post, const ValueListe& werte) : post_(post) {
        // The best values come from entered results only; the first one is
        // taken as it is, later ones only when strictly closer to the target.
        bool haveBest = false;
        double bestP = 0.0;
        double bestT = 0.0;
        for (int32_t j = 1; j <= werte.Count(); ++j) {
            const ValueData& v = *werte.At(j);
            if (!takesPart(werte, v) || !v.Erfasst)
                continue;
            if (!haveBest ||
                PointsDistance(post.ZielPunkte, v.Punkte) < PointsDistance(post.ZielPunkte, bestP))
                bestP = v.Punkte;
            if (!haveBest ||
                TimeDistance(post.ZielZeit, v.Zeit) < TimeDistance(post.ZielZeit, bestT))
                bestT = v.Zeit;
            haveBest = true;
        }
        // When even the best result lies at or beyond the 0 % value the
        // range would be zero or negative; a negative one would turn the
        // order round, so both count as no range.
        rangeP_ = PointsDistance(post.ZielPunkte, post.NullPunkte) -
                  PointsDistance(post.ZielPunkte, bestP);
        if (!(rangeP_ > 0))
            rangeP_ = 1.0;
        rangeT_ = TimeDistance(post.ZielZeit, post.NullZeit) - TimeDistance(post.ZielZeit, bestT);
        if (!(rangeT_ > 0))
            rangeT_ = 1.0 / 480;

        double maxCombined = 0.0;
        for (int32_t j = 1; j <= werte.Count(); ++j) {
            const ValueData& v = *werte.At(j);
            if (takesPart(werte, v) && v.Erfasst)
                maxCombined = std::max(maxCombined, combined(v));
        }
        if (maxCombined == 0.0)
            maxCombined = 1.0;
        scale_ = 100.0 / maxCombined;
    }

    // The result's percentage, the best result at the post scoring 100.
    int32_t Percent(const ValueData& v) const { return truncateScore(scale_ * combined(v)); }

private:
    double combined(const ValueData& v) const {
        double p = 0.0;
        if (post_.Bewertung != kJudgeTime) {
            const double span = PointsDistance(post_.ZielPunkte, post_.NullPunkte);
            p = std::max(0.0, (span - PointsDistance(post_.ZielPunkte, v.Punkte)) / rangeP_);
        }
        double t = 0.0;
        if (post_.Bewertung != kJudgePoints) {
            const double span = TimeDistance(post_.ZielZeit, post_.NullZeit);
            t = std::max(0.0, (span - TimeDistance(post_.ZielZeit, v.Zeit)) / rangeT_);
        }
        const double w = post_.Gewichtung;
        switch (post_.Bewertung) {
        case kJudgePointsThenTime:
            return w * p + (1 - w) * t;
        case kJudgeTimeThenPoints:
            return w * t + (1 - w) * p;
        default:
            return p + t;
        }
    }

    const PostenData& post_;
    double rangeP_ = 1.0;
    double rangeT_ = 1.0 / 480;
    double scale_ = 1.0;
};

void evaluatePost(PostenData& post, int32_t k, bool percentage, TieCount& ties) {
    ValueListe& werte = post.Werte;
    // Every result gets its post before the sort compares by the post's
    // targets, the results outside the category too.
    for (int32_t j = 1; j <= werte.Count(); ++j)
        werte.At(j)->Posten = &post;

    const PostScale scale(post, werte);

    werte.Sort(ValueData::kByResult);
    post.Sieger.Resize(0);
    post.MittelPunkte = 0.0;
    post.MittelZeit = 0.0;
    int32_t entered = 0;
    int32_t rank = 1;
    int32_t tiedWithRank = 0;
    double run = 0.0;
    const ValueData* prev = nullptr;
    const double factor = post.Wertungsfaktor;

    for (int32_t j = 1; j <= werte.Count(); ++j) {
        const ValueData& v = *werte.At(j);
        if (!takesPart(werte, v))
            continue;
        // Competition ranking: 1, 2, 2, 4. Results without an entry are
        // equal to each other too, but only entered pairs are real ties.
        if (prev) {
            if (v.Compare(*prev, ValueData::kByResult) == kCompareEqual) {
                ++tiedWithRank;
                if (v.Erfasst) {
                    ties.total += factor;
                    run += factor;
                    if (run > ties.longestRun) {
                        ties.longestRun = run;
                        ties.longestRunPost = k;
                    }
                }
            } else {
                rank += tiedWithRank + 1;
                tiedWithRank = 0;
                run = 0.0;
            }
        }
        prev = &v;

        StarterData& s = *v.Starter;
        if (!v.Erfasst) {
            // No total then, whatever earlier posts added.
            s.Wertung[k] = s.Punkte = percentage ? kNoScorePercentage : kNoScoreRankPoints;
            continue;
        }
        const int32_t pct = scale.Percent(v);
        const double score = (percentage ? pct : rank) * factor;
        s.Wertung[k] = truncateScore(score);
        // A total that lacks a post stays without one: adding to the
        // stand-in would make it look like a real total.
        if (IsScore(s.Punkte))
            s.Punkte = truncateScore(score + s.Punkte);
        if (post.Entscheidung)
            s.Wertung[0] = percentage ? pct : rank;

        ++entered;
        post.MittelPunkte += v.Punkte;
        post.MittelZeit += v.Zeit;
        const bool first = entered == 1;
        if (first || v.Punkte < post.MinPunkte)
            post.MinPunkte = v.Punkte;
        if (first || v.Punkte > post.MaxPunkte)
            post.MaxPunkte = v.Punkte;
        if (first || v.Zeit < post.MinZeit)
            post.MinZeit = v.Zeit;
        if (first || v.Zeit > post.MaxZeit)
            post.MaxZeit = v.Zeit;
        // Only when memory runs out does the list refuse; the winners list
        // then lacks this patrol and nothing else is harmed.
        if (rank == 1)
            post.Sieger.AddCopy(s);
    }
    // Without an entered result the statistics are none; the readers go
    // by this count, not by the values left from before.
    post.EnteredResults = entered;
    if (entered > 0) {
        post.MittelPunkte /= entered;
        post.MittelZeit /= entered;
    }
}

} // namespace

AnsiString Evaluate(int methode, PostenListe& posten, StarterListe& starter) {
    const bool percentage = methode == kMethodPercentage;

    starter.Sort(StarterData::kById);
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        StarterData& s = *starter.At(i);
        if (starter.Passes(s)) {
            s.Punkte = 0;
            s.Wertung[0] = 0;
        }
    }

    // The post list holds at most kMaxPosten posts, one per score slot.
    TieCount ties;
    const int32_t postCount = std::min(posten.Count(), kMaxPosten);
    for (int32_t k = 1; k <= postCount; ++k)
        evaluatePost(*posten.At(k), k, percentage, ties);

    starter.Sort(percentage ? StarterData::kByPercentage : StarterData::kByRankPoints);

    // Equal totals with equal deciding-post values share a rank, under
    // both methods; patrols outside the category keep theirs.
    int32_t patrols = 0;
    int32_t rank = 1;
    int32_t tiedWithRank = 0;
    const StarterData* prev = nullptr;
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        StarterData& s = *starter.At(i);
        if (!starter.Passes(s))
            continue;
        ++patrols;
        if (prev) {
            if (s.Compare(*prev, StarterData::kByRankPoints) == kCompareEqual) {
                ++tiedWithRank;
            } else {
                rank += tiedWithRank + 1;
                tiedWithRank = 0;
            }
        }
        s.Rang = rank;
        prev = &s;
    }

    if (percentage)
        return "";
    const double p = patrols;
    if (ties.longestRun > 0.2 * p || ties.total > 0.2 * p * posten.Count()) {
        return AnsiString("Es gibt sehr viele Patrouillen mit gleichen Postenbewertungen.\n") +
               "Die prozentuale Auswertung w\xE4"
               "re hier vermutlich besser geeignet als die Rangpunktemethode." +
               "\nMax:  " + FormatFloat("0.0", ties.longestRun) + "   bei Posten " +
               IntToStr(ties.longestRunPost) + "   Total:  " + FormatFloat("0.0", ties.total);
    }
    return "";
}
