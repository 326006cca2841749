#pragma once
// varrick-labels printing one job on the private print service, for tests that then read
// back what the queue's device wrote.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commandline/labels_command.h"
#include "support/print_service.h"

// Runs varrick-labels with `args`, which must make it print; fails unless the service took
// exactly one job and finished it.
inline void PrintOneJob(const PrivatePrintService& service, const std::vector<std::string>& args) {
    const SpoolWatch watch(service);
    std::ostringstream out, err;
    ASSERT_EQ(RunLabelsCommand(args, out, err), 0) << err.str();
    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
}
