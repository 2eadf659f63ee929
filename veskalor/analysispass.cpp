#include "veskalor/analysispass.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include "engine/engine.h"
#include "report/resultswriter.h"
#include "veskalor/lastsolvedset.h"
#include "veskalor/tokenpool.h"

namespace {

// The items and tokens of a pass, cleared for their next use by the
// in-order stage, which has just written them and so holds them in its
// cache, not by the input stage.
class ItemPool {
public:
    explicit ItemPool(std::size_t outputs) : outputs_(outputs) {}

    PassItem& take(PassItem::Kind kind) {
        PassItem& item = items_.take([this](PassItem& made) {
            made.record = std::make_unique<CaseData>();
            made.lines.resize(outputs_ + 1);
        });
        item.kind = kind;
        return item;
    }

    PassBatch& takeBatch() { return batches_.take(); }

    void giveBack(PassBatch& batch) {
        for (PassItem* item : batch.items) {
            item->leansOnLastSet = false;
            item->phiC = NAN;
            item->result.reset();
            for (PendingLines& lines : item->lines) lines.clear();
            items_.giveBack(*item);
        }
        batch.items.clear();
        batches_.giveBack(batch);
    }

private:
    std::size_t outputs_;
    TokenPool<PassItem> items_;
    TokenPool<PassBatch> batches_;
};

// The reader's record once a case's variable lines are read, for the
// case's sets. Neither the solve nor the set's lines read the fields of the
// last split line, so those are set aside while the record is copied; the
// title is shared.
std::shared_ptr<const CaseData> recordForSets(CaseData& data) {
    Fields fields;
    fields.swap(data.field);
    auto record = std::make_shared<const CaseData>(data);
    fields.swap(data.field);
    return record;
}

// On a worker: the record of a case header, the case's record, and a set's
// own record, the case's record with the set's nominal values, as the
// reader's record stood once it had read the set (a set's line changes
// nothing else in it). Made here rather than by the reader, which so hands
// on a set for the price of its values.
void prepareRecord(PassItem& item) {
    *item.record = *item.caseRecord;
    if (item.kind == PassItem::Kind::set) item.record->nominal = item.setNominal;
    item.caseRecord.reset();
}

// The items of the pass that have lines of their own, one at a time, or
// null once the pass has ended. Titles and case ends are formatted here, as
// they need no solving; case headers carry the case's record on, and sets
// that record and their own nominal values.
class ItemSource {
public:
    ItemSource(CaseReader& reader, PassGate& gate, ItemPool& pool)
        : cursor_(reader, gate), data_(reader.data()), pool_(pool) {}

    PassItem* next() {
        for (;;) {
            switch (cursor_.next()) {
                case PassStep::title: return formatted(PassItem::Kind::title, &ResultsWriter::title);
                case PassStep::variablesRead: {
                    caseRecord_ = recordForSets(data_);
                    PassItem& item = pool_.take(PassItem::Kind::caseHeader);
                    item.caseRecord = caseRecord_;
                    return &item;
                }
                case PassStep::set: {
                    PassItem& item = pool_.take(PassItem::Kind::set);
                    item.caseRecord = caseRecord_;
                    item.setNominal = data_.nominal;
                    item.leansOnLastSet = leansOnLastSet(data_);
                    return &item;
                }
                case PassStep::caseEnded: return formatted(PassItem::Kind::caseEnd, &ResultsWriter::caseEnd);
                case PassStep::passEnded: return nullptr;
                case PassStep::caseCount:
                case PassStep::header:
                case PassStep::variable: break;  // the results show these with the case header
            }
        }
    }

    const PassEnd& end() const { return cursor_.end(); }

private:
    PassItem* formatted(PassItem::Kind kind, void (ResultsWriter::*lines)()) {
        PassItem& item = pool_.take(kind);
        ResultsWriter writer(item.lines[0], data_);
        (writer.*lines)();
        return &item;
    }

    PassCursor cursor_;
    CaseData& data_;
    ItemPool& pool_;
    std::shared_ptr<const CaseData> caseRecord_;  // of the case under way
};

// The input stage: the next token of the pass, or null once the pass has
// ended. A token is full once it holds the pass's number of sets; the titles,
// case headers and case ends read after its last set still join it, so that
// no finished line waits in a token behind a set not yet solved, and the
// next set begins the next token. Whatever it holds, a token ends at
// kBatchItems items, so that a run of cases of no sets makes tokens of its
// own. A run whose gate counts iterations hands each set on in a token of its
// own the moment it is read: the gate is asked for nothing more until that
// set is counted.
class BatchSource {
public:
    BatchSource(CaseReader& reader, PassGate& gate, ItemPool& pool, int setsPerBatch)
        : items_(reader, gate, pool), pool_(pool), setsPerBatch_(setsPerBatch),
          oneSetAtATime_(gate.countsIterations()) {}

    PassBatch* next() {
        PassBatch& batch = pool_.takeBatch();
        int sets = 0;
        if (pending_ != nullptr) {
            batch.items.push_back(pending_);
            sets = 1;
            pending_ = nullptr;
        }
        while (!ended_ && !(oneSetAtATime_ && sets > 0) && batch.items.size() < kBatchItems) {
            PassItem* item = items_.next();
            if (item == nullptr) {
                ended_ = true;
            } else if (item->kind == PassItem::Kind::set && sets == setsPerBatch_) {
                pending_ = item;
                break;
            } else {
                batch.items.push_back(item);
                if (item->kind == PassItem::Kind::set) ++sets;
            }
        }
        if (!batch.items.empty()) return &batch;
        pool_.giveBack(batch);
        return nullptr;
    }

    const PassEnd& end() const { return items_.end(); }

private:
    ItemSource items_;
    ItemPool& pool_;
    int setsPerBatch_;
    bool oneSetAtATime_;
    bool ended_ = false;
    PassItem* pending_ = nullptr;  // a set read once the last token was full
};

// What the outputs read of a set beside its lines: its results, and with
// them its probabilities beyond FORM.
struct ResultsAsked {
    bool results = false;
    bool probabilities = false;
};

// The worker stage: solves a set and formats the item's lines for every
// output, on the item's own record; where an output reads them, the set's
// results with the exact check too.
void formatItem(PassItem& item, const std::vector<PassOutput*>& outputs, const ResultsAsked& asked) {
    CaseData& data = *item.record;
    ResultsWriter writer(item.lines[0], data);
    if (item.kind == PassItem::Kind::set) {
        const float givenNominal = data.nominal[1];
        fitAllDistributions(data);
        solveReliability(data);
        item.phiC = writer.setLines();
        if (asked.results) item.result = setResultOf(data, item.phiC, givenNominal, asked.probabilities);
    } else if (item.kind == PassItem::Kind::caseHeader) {
        writer.caseHeader();
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->format(item, item.lines[k + 1]);
}

ResultsAsked resultsAsked(const std::vector<PassOutput*>& outputs) {
    ResultsAsked asked;
    for (const PassOutput* output : outputs) {
        asked.results = asked.results || output->readsSetResults();
        asked.probabilities = asked.probabilities || output->readsProbabilities();
    }
    return asked;
}

// A set that leans on the set before is solved and formatted here, in file
// order, from what the last solved set left. No worker waits for another set,
// and the sets that lean on none stay on the workers. Only the last solved
// set's values are ever read, so they are kept from a token's last set, or
// from the set before a set that leans on it: the sets between leave no
// trace.
class SetCarry {
public:
    SetCarry(LastSolvedSet& lastSet, const std::vector<PassOutput*>& outputs, const ResultsAsked& asked)
        : lastSet_(lastSet), outputs_(outputs), asked_(asked) {}

    void carry(PassItem& item) {
        if (item.kind != PassItem::Kind::set) return;
        if (item.leansOnLastSet) {
            keepLast();
            lastSet_.carryInto(*item.record);
            formatItem(item, outputs_, asked_);
        }
        last_ = &item;
    }

    // At the end of a token, whose items are used again once written.
    void keepLast() {
        if (last_ != nullptr) lastSet_.keep(*last_->record);
        last_ = nullptr;
    }

private:
    LastSolvedSet& lastSet_;
    const std::vector<PassOutput*>& outputs_;
    ResultsAsked asked_;
    const PassItem* last_ = nullptr;  // the last solved set not yet kept
};

// The worker stage: the token's items one after the other, each set on its
// own record.
void solveBatch(PassBatch& batch, const std::vector<PassOutput*>& outputs, const ResultsAsked& asked) {
    for (PassItem* item : batch.items) {
        if (item->caseRecord) prepareRecord(*item);
        if (!item->leansOnLastSet) formatItem(*item, outputs, asked);
    }
}

// The in-order stage, the only one that writes: per token, the carry from
// set to set, then the report lines of all its items in one call, the sets'
// solver iterations counted to the gate, then each further output's lines of
// each item, in the order the outputs were given.
class BatchWriter {
public:
    BatchWriter(LastSolvedSet& lastSet, PassGate& gate, ReportFile& report, const std::vector<PassOutput*>& outputs,
                const ResultsAsked& asked)
        : carry_(lastSet, outputs, asked), gate_(gate), report_(report), outputs_(outputs) {}

    void write(const PassBatch& batch) {
        reportLines_.clear();
        for (PassItem* item : batch.items) {
            carry_.carry(*item);
            if (item->kind == PassItem::Kind::set) gate_.countIterations(item->record->solveIterations);
            reportLines_.push_back(&item->lines[0]);
        }
        carry_.keepLast();
        report_.lines(reportLines_);
        for (const PassItem* item : batch.items)
            for (std::size_t k = 0; k < outputs_.size(); ++k) outputs_[k]->write(*item, item->lines[k + 1]);
    }

private:
    SetCarry carry_;
    PassGate& gate_;
    ReportFile& report_;
    const std::vector<PassOutput*>& outputs_;
    std::vector<const PendingLines*> reportLines_;  // of the token under way, kept for the next
};

}  // namespace

PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads, bool designSets) {
    namespace tbb = oneapi::tbb;
    ItemPool pool(outputs.size());
    LastSolvedSet lastSet(reader.data());
    const int setsPerBatch = designSets ? 1 : kBatchSets;
    BatchSource source(reader, gate, pool, setsPerBatch);
    const ResultsAsked asked = resultsAsked(outputs);
    BatchWriter writer(lastSet, gate, report, outputs, asked);
    const int workers = threads > 0 ? threads : 1;
    // A gate that counts iterations reads them before each set: one token at
    // a time is in flight, so every set before it has been counted.
    const std::size_t inFlight =
        gate.countsIterations() ? 1 : static_cast<std::size_t>(workers) * (kSetsPerThread / setsPerBatch);
    tbb::task_arena arena(workers);
    arena.execute([&] {
        tbb::parallel_pipeline(
            inFlight,
            tbb::make_filter<void, PassBatch*>(tbb::filter_mode::serial_in_order,
                                               [&](tbb::flow_control& control) {
                                                   PassBatch* batch = source.next();
                                                   if (batch == nullptr) control.stop();
                                                   return batch;
                                               }) &
                tbb::make_filter<PassBatch*, PassBatch*>(tbb::filter_mode::parallel,
                                                         [&](PassBatch* batch) {
                                                             solveBatch(*batch, outputs, asked);
                                                             return batch;
                                                         }) &
                tbb::make_filter<PassBatch*, void>(tbb::filter_mode::serial_in_order, [&](PassBatch* batch) {
                    writer.write(*batch);
                    pool.giveBack(*batch);
                }));
    });
    return source.end();
}
