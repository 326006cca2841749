#include "commandline/serial_list.h"

SerialList ListOfRun(const SerialRequest& request, const LabelSettings& settings) {
    const SerialRun run(request, settings.edition, settings.maxChars);
    SerialList list;
    // Made one at a time straight into the form the sheet keeps, already in list order: the
    // run is held once, with no strings of its own, no sort and no order of indices.
    const auto count = static_cast<std::size_t>(run.Count());
    list.entries.Reserve(count, count * run.First().size());
    run.ForEach([&](std::string_view entry) {
        list.entries.Add(entry);
        return true;
    });
    list.places = [count = run.Count(), down = request.step < 0](std::size_t i) {
        const auto at = static_cast<std::int64_t>(i);
        return RunPlace(down ? count - 1 - at : at);
    };
    return list;
}
