#include "printing/service_status.h"

#include <cups/ipp.h>

#include <string_view>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

struct StatusName {
    ipp_status_t status;
    const char* chinese;  // UTF-8
};

const StatusName kStatusNames[] = {
    {IPP_STATUS_ERROR_BAD_REQUEST, "要求格式錯誤"},
    {IPP_STATUS_ERROR_FORBIDDEN, "拒絕存取"},
    {IPP_STATUS_ERROR_NOT_AUTHENTICATED, "需要登入"},
    {IPP_STATUS_ERROR_NOT_AUTHORIZED, "沒有權限"},
    {IPP_STATUS_ERROR_NOT_POSSIBLE, "無法執行"},
    {IPP_STATUS_ERROR_TIMEOUT, "逾時"},
    {IPP_STATUS_ERROR_NOT_FOUND, "找不到"},
    {IPP_STATUS_ERROR_GONE, "已不存在"},
    {IPP_STATUS_ERROR_REQUEST_ENTITY, "工作太大"},
    {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "不支援此文件格式"},
    {IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "不支援的列印選項"},
    {IPP_STATUS_ERROR_DOCUMENT_ACCESS, "無法讀取文件"},
    {IPP_STATUS_ERROR_INTERNAL, "列印服務內部錯誤"},
    {IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED, "不支援此操作"},
    {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "列印服務無法使用"},
    {IPP_STATUS_ERROR_DEVICE, "印表機故障"},
    {IPP_STATUS_ERROR_TEMPORARY, "暫時無法列印"},
    {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "印表機不接受工作"},
    {IPP_STATUS_ERROR_BUSY, "印表機忙碌中"},
    {IPP_STATUS_ERROR_JOB_CANCELED, "工作已取消"},
    {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, "印表機已停用"},
    {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, "已取消登入"},
};

// The printer-state-reasons keywords a user meets most, without the -error, -warning or
// -report a printer may add.
struct ReasonName {
    const char* keyword;
    const char* chinese;  // UTF-8
};

const ReasonName kReasonNames[] = {
    {"media-empty", "缺紙"},
    {"media-needed", "需要放紙"},
    {"media-low", "紙張將用完"},
    {"media-jam", "卡紙"},
    {"paused", "已暫停"},
    {"offline", "離線"},
    {"shutdown", "已關機"},
    {"timed-out", "印表機沒有回應"},
    {"connecting-to-device", "正在連線到印表機"},
    {"toner-low", "碳粉不足"},
    {"toner-empty", "碳粉用完"},
    {"marker-supply-low", "耗材不足"},
    {"marker-supply-empty", "耗材用完"},
    {"marker-waste-almost-full", "廢料盒將滿"},
    {"marker-waste-full", "廢料盒已滿"},
    {"door-open", "機門開啟"},
    {"cover-open", "上蓋開啟"},
    {"input-tray-missing", "紙匣不在"},
    {"output-tray-missing", "出紙匣不在"},
    {"output-area-almost-full", "出紙匣將滿"},
    {"output-area-full", "出紙匣已滿"},
    {"fuser-over-temp", "加熱器過熱"},
    {"fuser-under-temp", "加熱器溫度不足"},
    {"spool-area-full", "佇列空間已滿"},
    {"stopped-partly", "部分功能停止"},
    {"moving-to-paused", "即將暫停"},
    {"cups-missing-filter", "缺少轉換程式"},
    {"other", "其他問題"},
};

constexpr std::string_view kReasonSuffixes[] = {"-error", "-warning", "-report"};

const char* ReasonChinese(std::string_view keyword) {
    for (const std::string_view suffix : kReasonSuffixes)
        if (keyword.size() > suffix.size() && keyword.ends_with(suffix)) {
            keyword.remove_suffix(suffix.size());
            break;
        }
    for (const ReasonName& name : kReasonNames)
        if (keyword == name.keyword) return name.chinese;
    return nullptr;
}

// "中文 [words]", or either alone; empty when Big5 cannot hold the words.
std::string Part(const char* chinese, const std::string& words) {
    try {
        const std::string big5 = Utf8ToBig5(words);
        if (!chinese) return big5;
        return Big5(chinese) + (big5.empty() ? "" : " [" + big5 + "]");
    } catch (const AppError&) {
        return {};
    }
}

std::vector<std::string> StateParts(const QueueState& state) {
    const char* said = !state.accepting ? "印表機不接受工作" : state.stopped ? "已暫停" : nullptr;
    std::string head = Part(said, state.message);
    // Whether it takes jobs matters more than words we cannot show.
    if (head.empty() && said) head = Big5(said);
    std::vector<std::string> parts{head};
    for (const std::string& reason : state.reasons) {
        const char* chinese = ReasonChinese(reason);
        // Said once: a paused queue's "paused" is its state.
        if (reason == "none" || (chinese && said && std::string_view(chinese) == said)) continue;
        parts.push_back(Part(chinese, reason));
    }
    if (state.jobMessage != state.message) parts.push_back(Part(nullptr, state.jobMessage));
    return parts;
}

std::string Bracketed(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty()) text += (text.empty() ? "" : Big5("；")) + part;
    return text.empty() ? text : " (" + text + ")";
}

}  // namespace

std::string ServiceStatusText(int ippStatus, const char* serviceWords) {
    if (!serviceWords || !*serviceWords) return {};
    const char* chinese = nullptr;
    for (const StatusName& name : kStatusNames)
        if (name.status == ippStatus) chinese = name.chinese;
    return Bracketed({Part(chinese, serviceWords)});
}

std::string QueueStateText(const QueueState& state) { return Bracketed(StateParts(state)); }

std::string ServiceStatusText(int ippStatus, const char* serviceWords, const QueueState& queue) {
    std::vector<std::string> parts = StateParts(queue);
    const std::string status = ServiceStatusText(ippStatus, serviceWords);
    // The status without its brackets, first.
    if (!status.empty()) parts.insert(parts.begin(), status.substr(2, status.size() - 3));
    return Bracketed(parts);
}

std::string PausedQueueText(const std::string& queue, const QueueState& state) {
    return Big5("印表機 ") + queue + QueueStateText(state) + Big5("：工作會留在佇列中，等印表機繼續才會印出");
}
