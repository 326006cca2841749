#include "commandline/serial_list.h"

SerialList ListOfRun(const SerialSpec& spec, const LabelSettings& settings) {
    const SerialRun run(spec, settings.edition, settings.maxChars);
    SerialList list;
    // Made straight in list order, as the run is already sorted: the entries are held once,
    // with no order of indices beside them as a file's lines need.
    list.entries.reserve(static_cast<std::size_t>(run.Count()));
    run.ForEach([&](std::string_view entry) {
        list.entries.emplace_back(entry);
        return true;
    });
    list.places = [count = run.Count(), down = spec.step < 0](std::size_t i) {
        const auto at = static_cast<std::int64_t>(i);
        return RunPlace(down ? count - 1 - at : at);
    };
    return list;
}
