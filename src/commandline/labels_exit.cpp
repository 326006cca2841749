#include "commandline/labels_exit.h"

#include <algorithm>
#include <new>
#include <string>

#include "commandline/labels_arguments.h"
#include "text/app_error.h"
#include "text/big5.h"

int ExitOf(const std::function<int()>& task, std::ostream& err) {
    try {
        return task();
    } catch (const UsageError& e) {
        err << "varrick-labels: " << e.message << "\n" << LabelsUsage();
        return kExitUsage;
    } catch (const IoError& e) {
        err << "varrick-labels: " << e.what() << '\n';
        return kExitUsage;
    } catch (const NothingListed& e) {
        err << e.what() << '\n';
        return kExitRefused;
    } catch (const Warning& w) {
        err << Big5ToUtf8(w.what()) << '\n';
        return kExitRefused;
    } catch (const AppError& e) {
        std::string text = Big5ToUtf8(ErrorDisplayText(e.message()));
        std::replace(text.begin(), text.end(), '\r', '\n');  // the message's line break, for a terminal
        err << text << '\n';
        return kExitRefused;
    } catch (const std::bad_alloc&) {
        err << "varrick-labels: out of memory\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        // No fault of ours may end the tool with an abort: said plainly, as a failure.
        err << "varrick-labels: unexpected error: " << e.what() << '\n';
        return kExitUsage;
    }
}
