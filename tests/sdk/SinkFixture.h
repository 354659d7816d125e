/*
 * Points the static sink at a file of its own for the fixture's lifetime and reads the output back
 * as parsed JSON. Keep one instance alive at a time, since the destructor closes the sink they
 * share.
 */
#pragma once
// A sink writing into a fresh temporary file, and the lines it wrote as JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/AnalyticsSink.h"

class SinkFile {
public:
    SinkFile() {
        static int counter = 0;
        // The pid separates parallel test processes; the counter separates fixtures within one.
        path = std::filesystem::temp_directory_path() /
               ("xs-sink-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".jsonl");
        std::filesystem::remove(path);
        sdk::AnalyticsSink::Open(path.string());
    }
    ~SinkFile() {
        sdk::AnalyticsSink::Close();
        std::filesystem::remove(path);
    }
    std::vector<nlohmann::ordered_json> Lines() const {
        sdk::AnalyticsSink::Flush();
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(path);
        // A blank or malformed line makes parse throw, so it cannot pass unnoticed.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // The lines of one service and kind, in order.
    std::vector<nlohmann::ordered_json> Of(const std::string& sink, const std::string& kind = "") const {
        std::vector<nlohmann::ordered_json> out;
        // The reference is non-const because operator[] inserts null for a missing key, which then
        // matches no string.
        for (auto& line : Lines())
            if (line["sink"] == sink && (kind.empty() || line["kind"] == kind)) out.push_back(line);
        return out;
    }
    std::filesystem::path path;
};
