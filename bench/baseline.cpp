// Reference point for the exporter's speed: the least work any exporter must
// do is read draft_content.json and parse it once. This does exactly that,
// with the fastest parser we have, and nothing else.
#include <simdjson.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vellora-bench-baseline DRAFT_FOLDER\n";
        return 1;
    }
    const std::string path = std::string(argv[1]) + "/draft_content.json";

    simdjson::padded_string json;
    if (auto error = simdjson::padded_string::load(path).get(json)) {
        std::cerr << path << ": " << simdjson::error_message(error) << '\n';
        return 1;
    }
    // The DOM parser validates the whole document (UTF-8 included) and builds
    // the tape, so the file cannot be skimmed past.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto error = parser.parse(json).get(root)) {
        std::cerr << path << ": " << simdjson::error_message(error) << '\n';
        return 1;
    }
    return 0;
}
