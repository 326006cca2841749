#include "journal/history_text.h"

#include <array>
#include <utility>

#include "text/big5.h"

namespace {

constexpr std::array<std::pair<JobOutcome, const char*>, 5> kOutcomeTexts = {{
    {JobOutcome::Sending, "傳送中"},
    {JobOutcome::Sent, "已送出"},
    {JobOutcome::Failed, "失敗"},
    {JobOutcome::Cancelled, "已取消"},
    {JobOutcome::Unknown, "未知"},
}};

constexpr std::array kCsvHeader = {"編號", "時間", "使用者", "主機", "目的地", "張數", "第一個值", "最後一個值",
                                   "驗證", "結果", "原因", "重印自"};

std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string VerifiedText(const JobSummary& job) {
    if (!job.verified) return Big5("未驗證");
    return Big5(*job.verified ? "通過" : "未通過");
}

}  // namespace

std::string JobOutcomeText(const JobSummary& job) {
    if (job.isVoid) return Big5("作廢");
    for (const auto& [outcome, text] : kOutcomeTexts)
        if (outcome == job.outcome) return Big5(text);
    return {};
}

std::string HistoryCsv(const std::vector<JobSummary>& jobs) {
    std::string csv;
    for (std::size_t i = 0; i < kCsvHeader.size(); ++i) csv += (i ? "," : "") + Big5(kCsvHeader[i]);
    csv += "\r\n";
    for (const JobSummary& job : jobs) {
        const std::string fields[] = {
            std::to_string(job.id),
            job.startedLocal,
            Utf8ToBig5Lossy(job.user),
            Utf8ToBig5Lossy(job.host),
            job.destination,
            std::to_string(job.labels),
            job.firstValue,
            job.lastValue,
            VerifiedText(job),
            JobOutcomeText(job),
            job.isVoid ? job.voidReason : job.reason,
            job.reprintOf ? std::to_string(*job.reprintOf) : std::string(),
        };
        bool first = true;
        for (const std::string& field : fields) {
            if (!first) csv += ',';
            csv += CsvField(field);
            first = false;
        }
        csv += "\r\n";
    }
    return csv;
}
