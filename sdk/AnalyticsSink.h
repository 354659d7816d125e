#pragma once
// Where the stand-ins report what the vendors would have received: JSON lines in a file
// (<data-dir>/analytics.jsonl), one per call, with the Unix time in ms, the service ("firebase",
// "crashlytics", "messaging", "adjust"), the kind ("event", "user_property", "user_id",
// "ad_revenue", ...), the name, the parameters (numbers stay numbers) or a value, and the
// service's verdict ("error": its error code, absent when accepted). Lines are buffered and written whole at
// each Flush (every frame) and at Close; invalid UTF-8 is replaced.
#include <span>
#include <string>
#include <string_view>

#include "sdk/Parameter.h"

namespace sdk::AnalyticsSink {

// Starts writing to `path` (appending). False, with one error logged, when it cannot be
// opened: lines are then dropped until a later Open succeeds.
bool Open(const std::string& path);
void Close();
void Flush();

void Record(std::string_view sink, std::string_view kind, std::string_view name, std::span<const Parameter> params,
            int error = 0);
void RecordValue(std::string_view sink, std::string_view kind, std::string_view name, std::string_view value,
                 int error = 0);

// Appends `text` to `out` as the body of a JSON string (escaped, bad UTF-8 as U+FFFD).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace sdk::AnalyticsSink
