#include "analysispass.h"

#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include "engine.h"
#include "resultswriter.h"

namespace {

using ItemPointer = std::unique_ptr<PassItem>;

ItemPointer newItem(PassItem::Kind kind, std::size_t outputs) {
    auto item = std::make_unique<PassItem>();
    item->kind = kind;
    item->lines.resize(outputs + 1);
    return item;
}

// A set's copy of the reader's record. Neither the solve nor the set's lines
// read the title or the fields of the last split line, so those are set aside
// while the record is copied rather than copied with every set.
std::unique_ptr<CaseData> setRecord(CaseData& data) {
    Text title;
    Fields fields;
    title.swap(data.caseTitle);
    fields.swap(data.field);
    auto copy = std::make_unique<CaseData>(data);
    title.swap(data.caseTitle);
    fields.swap(data.field);
    return copy;
}

// The input stage: the next item of the pass that has lines of its own, or
// null once the pass has ended. Titles and case ends are formatted here, as
// they need no solving; case headers and sets carry their record on.
class ItemSource {
public:
    ItemSource(CaseReader& reader, PassGate& gate, std::size_t outputs)
        : cursor_(reader, gate), data_(reader.data()), outputs_(outputs) {}

    ItemPointer next() {
        for (;;) {
            switch (cursor_.next()) {
                case PassStep::title: return formatted(PassItem::Kind::title, &ResultsWriter::title);
                case PassStep::variablesRead: return withRecord(PassItem::Kind::caseHeader, std::make_unique<CaseData>(data_));
                case PassStep::set: return withRecord(PassItem::Kind::set, setRecord(data_));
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
    ItemPointer formatted(PassItem::Kind kind, void (ResultsWriter::*lines)()) {
        ItemPointer item = newItem(kind, outputs_);
        ResultsWriter writer(item->lines[0], data_);
        (writer.*lines)();
        return item;
    }

    ItemPointer withRecord(PassItem::Kind kind, std::unique_ptr<CaseData> record) {
        ItemPointer item = newItem(kind, outputs_);
        item->record = std::move(record);
        return item;
    }

    PassCursor cursor_;
    CaseData& data_;
    std::size_t outputs_;
};

// The worker stage: solves a set and formats the item's lines for every
// output, on the item's own record; where an output reads them, the set's
// results with the exact check too.
void formatItem(PassItem& item, const std::vector<PassOutput*>& outputs, bool setResults) {
    if (item.record) {
        CaseData& data = *item.record;
        ResultsWriter writer(item.lines[0], data);
        if (item.kind == PassItem::Kind::set) {
            const float givenNominal = data.nominal[1];
            fitAllDistributions(data);
            solveReliability(data);
            item.phiC = writer.setLines();
            if (setResults) item.result = setResultOf(data, item.phiC, givenNominal);
        } else {
            writer.caseHeader();
        }
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->format(item, item.lines[k + 1]);
}

bool anyReadsSetResults(const std::vector<PassOutput*>& outputs) {
    for (const PassOutput* output : outputs)
        if (output->readsSetResults()) return true;
    return false;
}

// The output stage: the item's lines, the report's first.
void writeItem(const PassItem& item, ReportFile& report, const std::vector<PassOutput*>& outputs) {
    report.lines(item.lines[0]);
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->write(item, item.lines[k + 1]);
}

}  // namespace

int passThreads(int requested) { return requested > 0 ? requested : oneapi::tbb::info::default_concurrency(); }

PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads) {
    namespace tbb = oneapi::tbb;
    ItemSource source(reader, gate, outputs.size());
    const bool setResults = anyReadsSetResults(outputs);
    const int workers = threads > 0 ? threads : 1;
    tbb::task_arena arena(workers);
    arena.execute([&] {
        tbb::parallel_pipeline(
            static_cast<std::size_t>(workers) * kItemsPerThread,
            tbb::make_filter<void, ItemPointer>(tbb::filter_mode::serial_in_order,
                                                [&](tbb::flow_control& control) {
                                                    ItemPointer item = source.next();
                                                    if (!item) control.stop();
                                                    return item;
                                                }) &
                tbb::make_filter<ItemPointer, ItemPointer>(tbb::filter_mode::parallel,
                                                           [&](ItemPointer item) {
                                                               formatItem(*item, outputs, setResults);
                                                               return item;
                                                           }) &
                tbb::make_filter<ItemPointer, void>(tbb::filter_mode::serial_in_order, [&](ItemPointer item) {
                    writeItem(*item, report, outputs);
                }));
    });
    return source.end();
}
