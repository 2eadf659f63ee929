#include "veskalor/analysispass.h"

#include <oneapi/tbb/concurrent_queue.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include "engine/engine.h"
#include "report/resultswriter.h"
#include "veskalor/lastsolvedset.h"

namespace {

// The items of a pass. The input stage takes an item written earlier before
// it makes a new one; the last output stage gives each item back once
// written, cleared for its next use.
class ItemPool {
public:
    explicit ItemPool(std::size_t outputs) : outputs_(outputs) {}

    PassItem& take(PassItem::Kind kind) {
        PassItem* item = nullptr;
        if (!written_.try_pop(item)) {
            made_.push_back(std::make_unique<PassItem>());
            item = made_.back().get();
            item->record = std::make_unique<CaseData>();
            item->lines.resize(outputs_ + 1);
        }
        item->kind = kind;
        return *item;
    }

    // The item is cleared here, by the last output stage, which has just
    // written it and so holds it in its cache, not by the input stage.
    void giveBack(PassItem& item) {
        item.leansOnLastSet = false;
        item.phiC = NAN;
        item.result.reset();
        for (PendingLines& lines : item.lines) lines.clear();
        written_.push(&item);
    }

private:
    std::size_t outputs_;
    std::vector<std::unique_ptr<PassItem>> made_;  // the input stage's only
    oneapi::tbb::concurrent_queue<PassItem*> written_;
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

// On a worker: a set's own record, the case's record with the set's nominal
// values, as the reader's record stood once it had read the set (a set's
// line changes nothing else in it). Made here rather than by the reader,
// which so hands on a set for the price of its values.
void prepareSet(PassItem& item) {
    *item.record = *item.caseRecord;
    item.record->nominal = item.setNominal;
    item.caseRecord.reset();
}

// The input stage: the next item of the pass that has lines of its own, or
// null once the pass has ended. Titles and case ends are formatted here, as
// they need no solving; case headers carry their record on, and sets the
// case's record and their own nominal values.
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
                    *item.record = data_;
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

// The worker stage: solves a set and formats the item's lines for every
// output, on the item's own record; where an output reads them, the set's
// results with the exact check too.
void formatItem(PassItem& item, const std::vector<PassOutput*>& outputs, bool setResults) {
    CaseData& data = *item.record;
    ResultsWriter writer(item.lines[0], data);
    if (item.kind == PassItem::Kind::set) {
        const float givenNominal = data.nominal[1];
        fitAllDistributions(data);
        solveReliability(data);
        item.phiC = writer.setLines();
        if (setResults) item.result = setResultOf(data, item.phiC, givenNominal);
    } else if (item.kind == PassItem::Kind::caseHeader) {
        writer.caseHeader();
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->format(item, item.lines[k + 1]);
}

bool anyReadsSetResults(const std::vector<PassOutput*>& outputs) {
    for (const PassOutput* output : outputs)
        if (output->readsSetResults()) return true;
    return false;
}

// The stage after the workers, in file order: a set that leans on the set
// before is solved and formatted here, from what the last solved set left;
// every set's values are then kept for the sets after it. No worker waits
// for another set, and the sets that lean on none stay on the workers.
void carryItem(PassItem& item, LastSolvedSet& lastSet, const std::vector<PassOutput*>& outputs, bool setResults) {
    if (item.kind != PassItem::Kind::set) return;
    if (item.leansOnLastSet) {
        lastSet.carryInto(*item.record);
        formatItem(item, outputs, setResults);
    }
    lastSet.keep(*item.record);
}

// The report's stage: the item's report lines; a set's solver iterations
// are counted to the gate.
void writeReportLines(const PassItem& item, PassGate& gate, ReportFile& report) {
    if (item.kind == PassItem::Kind::set) gate.countIterations(item.record->solveIterations);
    report.lines(item.lines[0]);
}

// The outputs' stage: each further output's lines of the item, in the order
// the outputs were given.
void writeOutputLines(const PassItem& item, const std::vector<PassOutput*>& outputs) {
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->write(item, item.lines[k + 1]);
}

}  // namespace

PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads) {
    namespace tbb = oneapi::tbb;
    ItemPool pool(outputs.size());
    LastSolvedSet lastSet(reader.data());
    ItemSource source(reader, gate, pool);
    const bool setResults = anyReadsSetResults(outputs);
    const int workers = threads > 0 ? threads : 1;
    // A gate that counts iterations reads them before each set: one item at
    // a time is in flight, so every set before it has been counted.
    const std::size_t inFlight = gate.countsIterations() ? 1 : static_cast<std::size_t>(workers) * kItemsPerThread;
    tbb::task_arena arena(workers);
    arena.execute([&] {
        tbb::parallel_pipeline(
            inFlight,
            tbb::make_filter<void, PassItem*>(tbb::filter_mode::serial_in_order,
                                              [&](tbb::flow_control& control) {
                                                  PassItem* item = source.next();
                                                  if (item == nullptr) control.stop();
                                                  return item;
                                              }) &
                tbb::make_filter<PassItem*, PassItem*>(tbb::filter_mode::parallel,
                                                       [&](PassItem* item) {
                                                           if (item->kind == PassItem::Kind::set) prepareSet(*item);
                                                           if (!item->leansOnLastSet)
                                                               formatItem(*item, outputs, setResults);
                                                           return item;
                                                       }) &
                tbb::make_filter<PassItem*, PassItem*>(tbb::filter_mode::serial_in_order,
                                                       [&](PassItem* item) {
                                                           carryItem(*item, lastSet, outputs, setResults);
                                                           return item;
                                                       }) &
                tbb::make_filter<PassItem*, PassItem*>(tbb::filter_mode::serial_in_order,
                                                       [&](PassItem* item) {
                                                           writeReportLines(*item, gate, report);
                                                           return item;
                                                       }) &
                tbb::make_filter<PassItem*, void>(tbb::filter_mode::serial_in_order, [&](PassItem* item) {
                    writeOutputLines(*item, outputs);
                    pool.giveBack(*item);
                }));
    });
    return source.end();
}
