#include "printing/service_status.h"

#include <cups/ipp.h>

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

}  // namespace

std::string ServiceStatusText(int ippStatus, const char* serviceWords) {
    if (!serviceWords || !*serviceWords) return {};
    try {
        const std::string words = Utf8ToBig5(serviceWords);
        for (const StatusName& name : kStatusNames)
            if (name.status == ippStatus) return " (" + Big5(name.chinese) + " [" + words + "])";
        return " (" + words + ")";
    } catch (const AppError&) {
        return {};
    }
}
