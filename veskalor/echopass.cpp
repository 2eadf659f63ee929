/*
 * Echoes the case file through a three-stage oneTBB pipeline: a serial stage reads items into
 * batches, parallel workers turn them into lines, and a serial stage in file order writes them to
 * the reports. Batches are borrowed from a pool and go back after writing. The items hold what the
 * record showed at their step, since the reader has moved on by the time a worker formats them.
 * The cursor and the end flag belong to the serial reading stage, so they need no lock.
 */
#include "veskalor/echopass.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <memory>

#include "report/echowriter.h"
#include "veskalor/tokenpool.h"

namespace {

// What one item of the echo shows, taken from the record as it was read.
// Items are used again: what an item holds is read by its step.
struct EchoItem {
    PassStep step = PassStep::set;
    float caseCount = 0.0f;
    SharedText title;
    EchoHeader header;
    VariableLine variable;
    std::vector<Single> nominal;  // 1 .. varCount
    int varCount = 0;
};

// A token of the echo: its items in file order, and their lines once
// formatted.
struct EchoBatch {
    std::vector<EchoItem> items;
    // Items from this index on are left over from an earlier use of the batch and must not be
    // read.
    std::size_t used = 0;
    PendingLines lines;
};

// Resets a batch as it comes back, so that the next taker finds no used items and no lines. The
// items themselves stay in the vector, and their buffers serve the next token.
class EchoBatchPool {
public:
    EchoBatch& take() { return batches_.take(); }

    void giveBack(EchoBatch& batch) {
        // Lets go of the title now; otherwise the item would hold it until its next use as a
        // title.
        for (std::size_t k = 0; k < batch.used; ++k) batch.items[k].title.reset();
        batch.used = 0;
        batch.lines.clear();
        batches_.giveBack(batch);
    }

private:
    TokenPool<EchoBatch> batches_;
};

// The input stage: reads items until a token holds kEchoBatchLines of them
// that show a line, or the pass has ended; null once nothing more is left.
class EchoSource {
public:
    EchoSource(CaseReader& reader, PassGate& gate, EchoBatchPool& pool)
        : cursor_(reader, gate), data_(reader.data()), pool_(pool) {}

    // With 600 items the calls give batches of 256, 256 and 88, then null. With exactly 512 the
    // third call takes a batch, meets the end of the pass at once and gives the batch back unused.
    EchoBatch* next() {
        if (ended_) return nullptr;
        EchoBatch& batch = pool_.take();
        while (!ended_ && batch.used < static_cast<std::size_t>(kEchoBatchLines)) take(batch, cursor_.next());
        if (batch.used > 0) return &batch;
        pool_.giveBack(batch);
        return nullptr;
    }

    const PassEnd& end() const { return cursor_.end(); }

private:
    // Must run right after the cursor's step, before the next step changes the record that data_
    // refers to. Steps without a line add no item and so do not count towards kEchoBatchLines.
    void take(EchoBatch& batch, PassStep step) {
        switch (step) {
            case PassStep::caseCount: item(batch, step).caseCount = cursor_.end().caseCount; break;
            case PassStep::title: item(batch, step).title = data_.caseTitle; break;
            case PassStep::header: item(batch, step).header = echoHeaderOf(data_); break;
            case PassStep::variable: item(batch, step).variable = cursor_.variable(); break;
            case PassStep::set: {
                EchoItem& set = item(batch, step);
                set.varCount = data_.varCount;
                // Slot 0 goes along so that the indexes stay those of the record: a varCount of 3
                // copies four slots, 0 to 3, and one of 0 or less copies slot 0 alone.
                const std::size_t count = data_.varCount > 0 ? static_cast<std::size_t>(data_.varCount) + 1 : 1;
                set.nominal.assign(data_.nominal.begin(), data_.nominal.begin() + static_cast<std::ptrdiff_t>(count));
                break;
            }
            case PassStep::passEnded: ended_ = true; break;
            case PassStep::variablesRead:
            case PassStep::caseEnded: break;  // no line of their own
        }
    }

    // A reused item keeps the fields of its former step, so the caller must fill the field that
    // belongs to the new one. The reference holds only until the next call, which may grow the
    // vector.
    static EchoItem& item(EchoBatch& batch, PassStep step) {
        if (batch.used == batch.items.size()) batch.items.emplace_back();
        EchoItem& item = batch.items[batch.used++];
        item.step = step;
        return item;
    }

    PassCursor cursor_;
    const CaseData& data_;
    EchoBatchPool& pool_;
    bool ended_ = false;
};

// The worker stage: the token's lines.
void formatEcho(EchoBatch& batch) {
    for (std::size_t k = 0; k < batch.used; ++k) {
        const EchoItem& item = batch.items[k];
        switch (item.step) {
            case PassStep::caseCount: batch.lines.line(echoCountLine(item.caseCount)); break;
            case PassStep::title: batch.lines.sharedLine(item.title); break;
            case PassStep::header: batch.lines.line(echoHeaderLine(item.header)); break;
            case PassStep::variable: batch.lines.line(echoVariableLine(item.variable)); break;
            case PassStep::set: batch.lines.line(echoSetLine(item.nominal, item.varCount)); break;
            default: break;
        }
    }
}

}  // namespace

PassEnd runEchoPass(CaseReader& reader, PassGate& gate, const std::vector<ReportFile*>& reports, int threads) {
    namespace tbb = oneapi::tbb;
    EchoBatchPool pool;
    EchoSource source(reader, gate, pool);
    // A count below 1 becomes 1. The number sizes the arena and the tokens in flight: 4 threads
    // allow 8 batches, at most 2048 items.
    const int workers = threads > 0 ? threads : 1;
    tbb::task_arena arena(workers);
    arena.execute([&] {
        tbb::parallel_pipeline(
            static_cast<std::size_t>(workers) * kEchoBatchesPerThread,
            tbb::make_filter<void, EchoBatch*>(tbb::filter_mode::serial_in_order,
                                               [&](tbb::flow_control& control) {
                                                   EchoBatch* batch = source.next();
                                                   // Once stop is called oneTBB discards the returned
                                                   // null, so no worker gets to dereference it.
                                                   if (batch == nullptr) control.stop();
                                                   return batch;
                                               }) &
                tbb::make_filter<EchoBatch*, EchoBatch*>(tbb::filter_mode::parallel,
                                                         [](EchoBatch* batch) {
                                                             formatEcho(*batch);
                                                             return batch;
                                                         }) &
                tbb::make_filter<EchoBatch*, void>(tbb::filter_mode::serial_in_order, [&](EchoBatch* batch) {
                    for (ReportFile* report : reports) report->lines(batch->lines);
                    // Comes after the loop over the reports, as giving the batch back clears the
                    // lines they read.
                    pool.giveBack(*batch);
                }));
    });
    return source.end();
}
