#pragma once
// Times an operation against its baseline in the same loop: a few of the
// one, then as many of the other, over and over; the ratio is the median
// of those blocks' ratios. A write to the disk spends much of its time
// waiting for it, and the disk's pace, like the processor's, drifts with
// whatever else the machine does: timed in repetitions of their own,
// seconds apart, an operation and its baseline met different machines, and
// their ratio swung by a third from run to run.
//
// Work that waits for the disk is timed in blocks of three of each: each
// is timed as it follows one of its own kind (a file written over waits
// until its previous write has reached the disk), and the first of each
// kind, which follows the other kind, is not counted. Work of the
// processor alone is timed one beside the other, every one counted, each
// after the same untimed step (the benchmark's before an operation,
// AddBaselines' prepare before a baseline): such work takes as long as
// what ran before leaves it in the processor's cache (an evaluation took
// 147 ms after a page was painted, and 104 ms after another evaluation,
// ten evaluations on).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

class PairedTimes {
public:
    enum class Work { WaitsForDisk, ProcessorAlone };
    explicit PairedTimes(Work work = Work::WaitsForDisk)
        : blockSize_(work == Work::WaitsForDisk ? 3 : 1),
          firstUntimed_(work == Work::WaitsForDisk) {}
    size_t BlockSize() const { return blockSize_; }

    // A new run of the benchmark: a block is not carried over from the run
    // before, past other benchmarks.
    void StartRun() {
        if (!blocks_.empty() && blocks_.back().baselineMs.size() < blockSize_)
            blocks_.pop_back();
    }

    // The time of one operation; true when its block is full and the
    // baselines are due (AddBaselines).
    bool AddOperation(double ms) {
        if (blocks_.empty() || blocks_.back().baselineMs.size() == blockSize_)
            blocks_.emplace_back();
        Block& block = blocks_.back();
        if (firstUntimed_ && !block.started) {
            block.started = true;
            return false;
        }
        block.operationMs.push_back(ms);
        return block.operationMs.size() == blockSize_;
    }

    // Runs the baseline as many times as the block holds operations, timed,
    // after once untimed where the first of each kind is; before each
    // timed one, prepare, untimed: what leaves the machine as each timed
    // operation finds it.
    template <class Baseline, class Prepare> void AddBaselines(Baseline baseline, Prepare prepare) {
        Block& block = blocks_.back();
        if (firstUntimed_)
            baseline();
        while (block.baselineMs.size() < blockSize_) {
            prepare();
            const auto start = std::chrono::steady_clock::now();
            baseline();
            block.baselineMs.push_back(MsSince(start));
        }
    }
    template <class Baseline> void AddBaselines(Baseline baseline) {
        AddBaselines(baseline, [] {});
    }

    struct Ratio {
        double ratio = 0, operationMs = 0, baselineMs = 0;
        size_t blocks = 0; // none: nothing was measured
    };
    // The median of the blocks' ratios (each block's median operation to
    // its median baseline), and the medians of all operations and of all
    // baselines.
    Ratio Result() const {
        std::vector<double> ratios, operations, baselines;
        for (const Block& b : blocks_) {
            if (b.baselineMs.size() < blockSize_)
                continue; // cut short by the end of the last run
            ratios.push_back(median(b.operationMs) / median(b.baselineMs));
            operations.insert(operations.end(), b.operationMs.begin(), b.operationMs.end());
            baselines.insert(baselines.end(), b.baselineMs.begin(), b.baselineMs.end());
        }
        Ratio r;
        r.blocks = ratios.size();
        if (ratios.empty())
            return r;
        r.ratio = median(ratios);
        r.operationMs = median(operations);
        r.baselineMs = median(baselines);
        return r;
    }

    static double MsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }

private:
    struct Block {
        bool started = false; // its untimed first operation ran
        std::vector<double> operationMs, baselineMs;
    };
    static double median(std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    size_t blockSize_;
    bool firstUntimed_;
    std::vector<Block> blocks_;
};
